/*
 * Stands in for an animation player and a sequence mixer by keeping what callers pass in public
 * fields for a test to read. Setters overwrite their field, so only the latest value remains,
 * while calls and requests grow in order and keep the history. Nothing is animated, and no method
 * clears what was recorded.
 */
#pragma once

#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/AnimRequest.h"
#include "engine/anim/PlayerBoneRecord.h"
#include "engine/anim/SequenceMixerLink.h"
#include "engine/kernel/Handle_Z.h"

#include <string>
#include <vector>

/// A player that records what the agents ask of it, for tests; registered under
/// "PlayAnim_Z" or "PlayBlendAnim_Z" by a test's class manager.
class RecordingAnimPlayer : public AnimPlayerLink {
public:
    void Update(float) override {}
    bool BindNode(Handle_Z node) override
    {
        boundNode = node;
        calls.push_back("bind");
        return true;
    }
    // Two plays in a row leave two "play" entries in calls, but only the second animation, blend
    // and loop flag.
    void Play(Handle_Z animation, float blend, bool loop) override
    {
        played = animation;
        playBlend = blend;
        playLoop = loop;
        calls.push_back("play");
    }
    // Only noted: played, speed and time keep their values and can still be read afterwards.
    void ResetPlayer() override { calls.push_back("reset"); }
    void SetSpeed(float value, int32_t) override { speed = value; }
    void SetTime(float value, int32_t) override { time = value; }
    Skel_Z* GetSkeleton() const override { return skeleton; }
    // The pointer leads into bones, so resizing that vector invalidates it. With two bones,
    // indices 0 and 1 are valid, while -1 and 2 give null.
    PlayerBoneRecord* GetBoneRecord(int32_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < bones.size() ? &bones[static_cast<size_t>(index)] : nullptr;
    }

    Skel_Z* skeleton = nullptr;
    std::vector<PlayerBoneRecord> bones;
    Handle_Z boundNode;
    Handle_Z played;
    float playBlend = -1.0f;
    bool playLoop = false;
    float speed = 0.0f;
    float time = 0.0f;
    std::vector<std::string> calls;
};

/// The blending player's double.
class RecordingBlendPlayer : public RecordingAnimPlayer {};

/// A sequence mixer that records the requests of its three entries and its stops.
class RecordingSequenceMixer : public SequenceMixerLink {
public:
    struct Entry {
        int entryPoint;             ///< 1 start, 2 queue, 3 queue at
        AnimRequest request;
        // Stays 0 for both queue entries, which take no argument.
        int32_t argument;
    };

    void AttachPlayer(Handle_Z handle) override { player = handle; }
    void SetAgent(Handle_Z handle) override { agent = handle; }
    void StartRequest(const AnimRequest& request, int32_t argument) override { requests.push_back({1, request, argument}); }
    void QueueRequest(const AnimRequest& request) override { requests.push_back({2, request, 0}); }
    void QueueRequestAt(const AnimRequest& request) override { requests.push_back({3, request, 0}); }
    void StopAll() override { ++stops; }

    Handle_Z player;
    Handle_Z agent;
    std::vector<Entry> requests;
    int stops = 0;
};
