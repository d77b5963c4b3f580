#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/world/RtcPlayer_Z.h"

#include <cstdint>
#include <vector>

class CreaturesMove_G;
class Skel_Z;
class RtcScriptAgent_G;

/// The jaw of one animated character of a cut-scene, opened by the loudness of its voice.
struct RtcJawRecord {
    static constexpr int32_t kJawDownBoneName = 33;
    float angle = 0.0f;
    float blend = 1.0f;
    float base = 0.0f;
    float amplitude = 0.2f;
    float phase = 0.0f;
    /// Index in the bone-name table; negative: the record is skipped.
    int32_t boneName = kJawDownBoneName;
};

/// Carries a character or object onto an object, over a duration or at once (negative).
struct RtcActorLink {
    Vec3f position;
    Quat rotation;
    Handle_Z reach;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Vec3f startPosition;
    Quat startRotation;
    uint8_t started = 0;
    uint8_t reached = 0;
    Handle_Z carried;
    CreaturesMove_G* carriedMove = nullptr;
    /// Let go of the carried creature once reached.
    uint8_t letGoWhenReached = 0;
};

/// Keeps a sub-node at the position of an object, seen from a reference node. Free while the
/// reference node is null.
struct RtcFollower {
    Handle_Z reference;
    /// A node, or the skeleton whose bone of boneSlot moves.
    Handle_Z subNode;
    Handle_Z followed;
    int32_t boneSlot = -1;
};

/// The game's cut-scene player: the engine player plus what the game's actors need: the jaws
/// that follow the voices, the walkers a script sends to marks, up to 16 links that carry an
/// actor onto an object and 16 followers, the skip input and the request to leave a loop.
/// Made by the game's cut-scene agent through the class manager; update group 5; main thread.
class RtcScripted_G : public RtcPlayer_Z {
public:
    static constexpr int32_t kLinks = 16;
    static constexpr int32_t kFollowers = 16;
    static constexpr int32_t kMsgActorArrived = 121;
    static constexpr int32_t kMsgSkip = 117;
    /// Skips are honoured after this time and before the last second.
    static constexpr float kSkipAfter = 0.25f;
    static constexpr float kSkipBeforeEnd = 1.0f;
    static constexpr float kSkipToBeforeEnd = 0.99f;
    static constexpr float kLeaveLoopWait = 0.5f;

    ~RtcScripted_G() override;
    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    /// The engine start, then the jaws (one per animation player), the input context and cleared
    /// links and followers.
    void Start() override;
    /// The engine's ground probe is not used by the game's cut-scenes.
    void PostEvaluate(float) override {}

    void SetAgent(Handle_Z owner) { agent = owner; }
    void AddWalker(Handle_Z move) { walkers.push_back(move); }
    void RemoveWalker(Handle_Z move);
    void ClearWalkers() { walkers.clear(); }
    const std::vector<Handle_Z>& Walkers() const { return walkers; }
    /// Carries target onto object over duration seconds (negative: at once); an existing link of
    /// the target restarts. Nothing when the target does not resolve or all 16 links are used.
    void LinkActor(Handle_Z target, Handle_Z object, float duration);
    /// The first link carrying that creature lets it go; the link itself stays.
    void UnlinkActor(Handle_Z target);
    /// Fills the first free follower; false when all 16 are used.
    bool AddFollower(Handle_Z reference, Handle_Z subNode, Handle_Z followed, int32_t boneSlot = -1);
    /// The link carrying object whose object to reach resolves; null when none.
    const RtcActorLink* FindLink(Handle_Z object) const;
    /// Command 270: wait half a second without loading, then leave the loop.
    void RequestLeaveLoop();
    bool IsLeaveLoopPending() const { return leaveLoopPending != 0; }
    float GetLeaveLoopTimer() const { return leaveLoopTimer; }
    /// The skip input of this frame (the input context's two skip actions).
    bool IsSkipPressed() const { return skipPressed != 0; }
    const std::vector<RtcJawRecord>& Jaws() const { return jaws; }
    const RtcActorLink& Link(int32_t index) const { return links[index]; }
    const RtcFollower& Follower(int32_t index) const { return followers[index]; }
    int32_t GetInputRow() const { return inputRow; }

    /// One jaw step for the loudness of the voice (negative: silent).
    static void UpdateJaw(RtcJawRecord& jaw, float loudness, float dt);
    /// Turns the jaw's bone of the skeleton: its opening angle about (0, -1, 0) and the sway about
    /// (0, 0, 1) over its rest rotation, blended from its current rotation; nothing for a bone
    /// name outside the skeleton.
    static void PoseJawBone(const RtcJawRecord& jaw, float sway, Skel_Z& skeleton);

private:
    RtcScriptAgent_G* Agent() const;
    void ClearActors();
    void UpdateLeaveLoop(float dt);
    void PostArrivedWalkers();
    void ReadSkipInput();
    bool SkipActionPressed() const;
    void UpdateLink(RtcActorLink& link, float dt);
    void UpdateFollowers();
    void UpdateJaws(float dt);
    void SetCameraView();

    [[maybe_unused]] uint32_t spareWord = 0;
    Handle_Z agent;
    std::vector<Handle_Z> walkers;
    uint8_t skipPressed = 0;
    uint8_t spareByte = 1;
    std::vector<RtcJawRecord> jaws;
    RtcActorLink links[kLinks];
    RtcFollower followers[kFollowers];
    float leaveLoopTimer = 0.0f;
    uint8_t leaveLoopPending = 0;
    int32_t inputRow = -1;
};
