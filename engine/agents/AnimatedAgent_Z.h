#pragma once

#include "engine/agents/AnimRequest.h"
#include "engine/agents/AnimatedMsgAgent_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>
#include <string_view>

class AnimPlayerLink;
class SequenceMixerLink;

/// An agent that plays key-frame animations on its node: a player bound to the node, a
/// sequence mixer fed with animation requests, and the agent's animation bank. Players and
/// mixers are created by class name; while their classes have no creator the agent plays
/// nothing. Created by the class manager; main thread.
class AnimatedAgent_Z : public OwnBehaviorTable<AnimatedAgent_Z, AnimatedMsgAgent_Z> {
public:
    /// Flag bits read by the animated agents.
    static constexpr uint32_t kFlagMakesPlayer = 0x80;
    static constexpr uint32_t kFlagBlendPlayer = 0x100;
    static constexpr uint32_t kFlagKeepAwake = 0x20000;
    static constexpr uint32_t kDefaultFlags = 0x4480;
    /// Node flag of the nodes that can carry a player.
    static constexpr uint32_t kNodeAnimated = 0x4000;

    AnimatedAgent_Z();

    void Init() override;
    bool Mark() override;
    void Sleep() override;
    void WakeUp() override;
    /// Messages and behaviours back to the start, links cleared, every animation stopped, the
    /// player reset and the default animation (key 0) played.
    void Reset() override;
    void SetNode(Handle_Z nodeHandle) override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    void RemoveFromWorldKeepNode() override;
    bool GetAnimLink(Handle_Z& out) const override;
    void SetAnimLink(Handle_Z handle) override;
    virtual void OnAnimEvent(int32_t argument);

    /// The animation of key in the agent's bank; a null handle when unknown.
    Handle_Z FindAnim(int32_t key) const;
    void PlayAnim(int32_t key, int32_t argument = 0);
    void PlayAnimOnce(int32_t key, int32_t argument = 0);
    void PlayMsgAnim(Handle_Z animation);
    void PlayAnimEx(int32_t key, float value, int32_t argument, float factor);
    void QueueAnim(int32_t key);
    void QueueAnimTimed(int32_t key, float time);
    void QueueAnimAt(int32_t key);
    void QueueAnimAtEx(int32_t key, float value, int32_t argument, float factor);
    void StartAnimOnPlayer(const AnimRequest& request, int32_t argument);
    void StopAnim();
    void SetPlayerSpeed(float speed, int32_t argument);
    void SetPlayerTime(float time, int32_t argument);
    /// The animation resource of the node's object in the animation manager.
    Handle_Z GetAnimBankHandle() const;
    Handle_Z FindSequence() const { return GetAnimBankHandle(); }

    Handle_Z GetPlayer() const { return player; }
    Handle_Z GetSequence() const { return sequence; }
    int32_t GetAnimBankIndex() const { return animBank; }

    /// The first value of a "DISTACTIVE_" mention in text; false when there is none.
    static bool ReadActivationDistance(std::string_view text, float& distance);

protected:
    AnimPlayerLink* Player() const;
    SequenceMixerLink* Mixer() const;
    /// The node object's bank index, -1 when it has none.
    int32_t LookUpBank() const;
    void ReadActivationText();

    Handle_Z sequence;
    Handle_Z player;
    int32_t animBank = -1;
    Handle_Z animLink;
};
