#pragma once

#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/ChannelCursors.h"
#include "engine/anim/PlayRequest.h"
#include "engine/anim/PlayerBoneRecord.h"
#include "engine/anim/PlayerChannel.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class Animation_Z;
class DynamicAnim2_Z;
class Skel_Z;
class SequenceAnim_Z;
struct FiredEventRecord;

/// What every animation player shares: the target node, its skeleton, the secondary-dynamics
/// manipulator and the sequence told when animations end. The base plays nothing; PlayAnim_Z
/// and PlayBlendAnim_Z play channels. Agents reach a player through its AnimPlayerLink
/// operations, which map onto the channel operations below. Created through the class manager;
/// runs in update group 5; main thread; times in seconds.
class BasePlayAnim_Z : public AnimPlayerLink {
public:
    /// Idle list, times cleared, update group 5, then Reinit.
    void Init() override;
    bool Mark() override;
    /// The skeleton back to its reference pose.
    void Reinit() override;
    void Update(float dt) override;

    /// Stores the node and finds its skeleton (the skin binding's: the node's data, else the
    /// skin object's); true when a skeleton resolved and differs from the stored one, which it
    /// replaces. An unresolved node clears target and skeleton.
    virtual bool SetTarget(Handle_Z node);
    /// Stores the sequence told about the ends of passes.
    virtual void SetSecondTarget(Handle_Z sequence);
    virtual void PlayOnChannel(const PlayRequest& request, int32_t channel);
    /// A request with the defaults (blend factor 0.1, rates, weight and speed 1) played on the channel.
    virtual void PlayByKey(Handle_Z animation, int32_t channel, bool blendedStart, float startTime);
    /// Every channel at that time, cursors reset, loop sections off and loop marks ignored; true
    /// when one of them had a loop section active.
    virtual bool SetAllChannels(float time);
    virtual bool IsPlaying(Handle_Z animation) const;
    /// The channel's record; the base keeps none and answers its spare reference (null).
    virtual const PlayerChannel* GetChannel(int32_t channel) const;
    virtual float GetChannelTime(int32_t channel) const;
    virtual void SetChannelSpeed(float speed, int32_t channel);
    virtual float GetChannelSpeed(int32_t channel) const;
    /// The channel stops at the end of its current pass.
    virtual void StopChannel(int32_t channel);
    virtual void SetChannelBlendTime(float time, int32_t channel);
    virtual float GetLayerWeight(int32_t channel) const;
    virtual void SetLayerWeight(float weight, int32_t channel);
    virtual void MuteLayerEvents(uint8_t mute, int32_t channel);
    virtual float GetHoldWeight() const;
    virtual void SetHoldWeight(float weight);
    /// The override pose of a bone slot for the next update; false when the player keeps none.
    virtual bool SetBoneOverride(int32_t slot, const Quat& rotation, const Vec3f& scale, const Vec3f& position,
                                 float weight);

    /// Flushed records reach the agent with their index moved past the fired list.
    static constexpr int32_t kFlushedIndexOffset = 512;

    /// Force sources for the secondary dynamics of the coming update (nothing without dynamics).
    void AddDynamicsCone(const Vec3f& position, const Vec3f& direction, float strength, float cosInner, float cosOuter,
                         float startDistance, float fullDistance);
    /// sphere: centre and radius (w).
    void AddDynamicsSphere(const float sphere[4], float strength);
    void SetDynamicsCollisionNormal(const Vec3f& normal);
    void Activated() override;
    void Deactivated() override;

    // The agents' entries.
    /// The target becomes the node; true when the node drives a skeleton, whose bones get a
    /// player record each.
    bool BindNode(Handle_Z node) override;
    /// The animation on the first channel at once (a blended start when blend is above 0); a
    /// non-looping play stops at the end of its pass.
    void Play(Handle_Z animation, float blend, bool loop) override;
    /// Reinit: the skeleton's reference pose, every channel idle.
    void ResetPlayer() override;
    /// The speed of channel argument (the first channel when argument names none).
    void SetSpeed(float speed, int32_t argument) override;
    /// Every channel at that time.
    void SetTime(float time, int32_t argument) override;
    Skel_Z* GetSkeleton() const override;
    PlayerBoneRecord* GetBoneRecord(int32_t index) override;

    Handle_Z GetDynamicsHandle() const { return dynamics; }
    Handle_Z GetTarget() const { return target; }
    Handle_Z GetSequenceHandle() const { return sequence; }
    SequenceAnim_Z* GetSequence() const;

    /// The player evaluates only once the gathered time reaches it (0: every update).
    float updatePeriod = 0.0f;

protected:
    /// Gathers dt; true with the whole gathered time in step when it reaches the update period.
    bool GatherTime(float dt, float& step);
    /// The owner agent of the target node receives (key, this player, value).
    void PostToOwner(int32_t key, float value) const;
    /// The words of the records this player fires: skeleton and node (and the channels' animations).
    virtual FiredEventRecord MakeFirer() const;
    /// Acts on and posts every record of the write list from first on; a flush starts no sound
    /// and posts with the index past the list.
    void ActOnRecords(int32_t first, bool flushing);
    /// False when the record is skipped entirely (not posted).
    bool ActOnRecord(const FiredEventRecord& record, bool flushing);
    /// The remaining state events of a replaced animation over [time, duration] act and are
    /// posted; every part track takes its last key.
    void FlushAnimation(const Animation_Z* animation, float time);

    DynamicAnim2_Z* Dynamics() const;

    float accumulatedTime = 0.0f;
    Handle_Z skeleton;
    Handle_Z target;
    Handle_Z dynamics;
    uint8_t spareFlag = 0;
    Handle_Z sequence;
    ChannelCursors baseCursors;
    const PlayerChannel* spareChannel = nullptr;
    /// One record per bone of the skeleton, sized when a node is bound.
    std::vector<PlayerBoneRecord> boneRecords;
};
