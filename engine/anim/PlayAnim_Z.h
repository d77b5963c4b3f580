#pragma once

#include "engine/anim/AnimTracks.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/FiredEventRecord.h"

#include <array>
#include <cstdint>
#include <vector>

class Animation_Z;
class BoneNode_Z;

/// The player that agents use: three channels that each play one skeletal animation and write
/// the skeleton's bones in channel order, blended starts through a generated two-key transition
/// clip, loop sections between marks with repeat counts, and the animations' events acted on and
/// posted to the target's agent. Created through the class manager; update group 5; main thread.
class PlayAnim_Z : public BasePlayAnim_Z {
public:
    static constexpr int32_t kChannelCount = 3;
    static constexpr uint16_t kStarted = 0x001;
    static constexpr uint16_t kLoopActive = 0x002;
    static constexpr uint16_t kCountArmed = 0x004;
    static constexpr uint16_t kTransition = 0x008;
    static constexpr uint16_t kIgnoreLoopMarks = 0x010;
    static constexpr uint16_t kReset = 0x020;
    static constexpr uint16_t kStopAtEnd = 0x040;
    static constexpr uint16_t kFromKeyOne = 0x080;
    static constexpr uint16_t kFromKeyOneOnce = 0x100;
    static constexpr int32_t kLoopMarkCode = 12;
    static constexpr int32_t kLoopEndCode = 13;
    static constexpr int32_t kLoopMarkRecords = 64;

    struct PlayChannel : PlayerChannel {
        float loopStart = 0.0f;
        float blendTime = PlayRequest::kDefaultBlendFactor;
        float transitionTime = 0.0f;
        float transitionRate = 1.0f;
        int16_t loopCount = 0;
        uint16_t flags = 0;
        float transitionLength = 0.0f;
        ChannelCursors cursors;
        std::vector<BoneTrack> transitionTracks;
        AnimationPools transitionPools;
    };

    PlayAnim_Z();

    bool Mark() override;
    /// Skeleton to its reference pose; every channel idle, the first marked reset, the others
    /// reset and evaluated from key 1.
    void Reinit() override;
    void Update(float dt) override;

    /// The base's target; a skeleton with dynamic bones gets its secondary dynamics (made once).
    bool SetTarget(Handle_Z node) override;
    void PlayOnChannel(const PlayRequest& request, int32_t channel) override;
    bool SetAllChannels(float time) override;
    bool IsPlaying(Handle_Z animation) const override;
    float GetChannelTime(int32_t channel) const override;
    void SetChannelSpeed(float speed, int32_t channel) override;
    float GetChannelSpeed(int32_t channel) const override;
    void StopChannel(int32_t channel) override;
    void SetChannelBlendTime(float time, int32_t channel) override;

    /// The channel's record; null outside the three channels.
    const PlayChannel* GetChannel(int32_t channel) const override
    {
        return IsChannel(channel) ? &channels[static_cast<size_t>(channel)] : nullptr;
    }

private:
    static bool IsChannel(int32_t channel) { return channel >= 0 && channel < kChannelCount; }
    Animation_Z* AnimationOf(const PlayChannel& channel) const;
    void StepChannel(int32_t index, float step);
    /// Loop marks, then the evaluation of what is left of the window.
    void PlayWindow(int32_t index, float from, float duration);
    void RunLoopMarks(int32_t index, float& from, float duration);
    void EvaluateWindow(int32_t index, float from, float to, float duration);
    FiredEventRecord MakeFirer() const override;
    void BuildTransition(PlayChannel& channel, const Animation_Z& animation, float targetTime);
    void ApplyTransition(const PlayChannel& channel, float time);
    /// Every bone track from key 1 with default copies, without events.
    void ApplyAnimationPose(const Animation_Z& animation, float time);

    std::array<PlayChannel, kChannelCount> channels;
    FiredEventList loopMarks{kLoopMarkRecords};
};
