#pragma once

#include "engine/anim/AnimRequest.h"
#include "engine/agents/AnimatedMsgAgent_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class AnimPlayerLink;
class BaseObject_Z;
class BoneNode_Z;
class SequenceMixerLink;
struct PlayerBoneRecord;
struct Quat;
struct Vec3f;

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
    /// The animation manager's slot of a key, -1 when none.
    int32_t GetAnimSlot(int32_t key) const;

    // Bones of the skeleton the player drives, by bone index; an index outside the skeleton's
    // bone count (or an agent without player or skeleton) answers false or nothing.
    /// The turn the player applies to the bone.
    bool GetBoneTransform(int32_t index, Quat& out) const;
    /// Where the player keeps a bone's rotation, for code that overrides it for a frame; null
    /// for an index outside the skeleton.
    Quat* GetBoneRotationSlot(int32_t index);
    /// The skeleton's rest rotation of a bone; false (out untouched) outside the skeleton.
    bool GetBoneBindRotation(int32_t index, Quat& out) const;
    /// Turns the bone by angleX around X, then angleY around Y, over its rest rotation.
    void AimBone(int32_t index, float angleX, float angleY);
    /// Turns the bone so that it points the way from the target bone to a point of the node's space.
    void AimBoneAt(int32_t index, int32_t targetBone, const Vec3f& point);
    /// The unit vector from one bone to the other, in the node's space; false when they coincide.
    bool GetBoneVector(Vec3f& out, int32_t bone, int32_t otherBone) const;
    /// The same vector turned into the world by the node's world matrix.
    bool GetBoneVectorWorld(Vec3f& out, int32_t bone, int32_t otherBone) const;
    /// The object bound to the bone, or null.
    BaseObject_Z* GetBoneObject(int32_t index) const;
    bool GetBoneOffset(int32_t index, Vec3f& out) const;
    void SetBoneOffset(int32_t index, const Vec3f& offset);
    bool GetBoneScale(int32_t index, Vec3f& out) const;
    void SetBoneScale(int32_t index, const Vec3f& scale);
    /// Writes the offset (scale) in the player and as the skeleton bone's local position (scale).
    void SetAllBoneOffsets(int32_t index, const Vec3f& offset);
    void SetAllBoneScales(int32_t index, const Vec3f& scale);
    Handle_Z GetBoneHandle(int32_t index) const;
    void SetBoneHandle(int32_t index, Handle_Z object);

    Handle_Z GetPlayer() const { return player; }
    Handle_Z GetSequence() const { return sequence; }
    int32_t GetAnimBankIndex() const { return animBank; }

protected:
    AnimPlayerLink* Player() const;
    SequenceMixerLink* Mixer() const;
    /// The node object's bank index, -1 when it has none.
    int32_t LookUpBank() const;
    /// The player's record of a valid bone index, else null.
    PlayerBoneRecord* BoneRecord(int32_t index) const;
    /// The skeleton's bone of a valid bone index, else null.
    BoneNode_Z* SkeletonBone(int32_t index) const;
    void ReadActivationText();

    Handle_Z sequence;
    Handle_Z player;
    int32_t animBank = -1;
    Handle_Z animLink;
};
