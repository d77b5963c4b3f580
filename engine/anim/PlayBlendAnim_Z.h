#pragma once

#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <array>
#include <cstdint>
#include <vector>

class Animation_Z;

/// The blended player: its three channels evaluate into private pose blocks, mixed per bone
/// with the layer weights of channels 1 and 2 over channel 0, then with the pose held before
/// the update (hold weight), then with a one-update override. No transitions, loop sections,
/// sounds or messages; of the events only the bone-tree marks 16 and 17 act. A non-looping
/// animation never ends here: its time runs on and its last keys hold. Created through the
/// class manager; update group 5; main thread.
class PlayBlendAnim_Z : public BasePlayAnim_Z {
public:
    static constexpr int32_t kChannelCount = 3;
    static constexpr int32_t kHoldBlock = 3;
    static constexpr int32_t kOverrideBlock = 4;
    static constexpr int32_t kResultBlock = 5;
    static constexpr int32_t kBlockCount = 7;

    /// A bone's local pose with its weight.
    struct BlendPose {
        float weight = 1.0f;
        Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        Vec3f scale{0.0f, 0.0f, 0.0f};
        uint32_t flags = 0;
        Vec3f position;
    };
    struct BlendBoneRecord {
        int32_t slot = -1;
        std::array<BlendPose, kBlockCount> blocks{};
    };
    struct BlendChannel : PlayerChannel {
        float blendTime = 0.1f;
        float transitionTime = 0.0f;
        float transitionRate = 1.0f;
        uint16_t flags = 0;
        ChannelCursors cursors;
        int32_t number = 0;
        float weight = 0.0f;
        uint8_t muteEvents = 0;
    };

    PlayBlendAnim_Z();

    bool Mark() override;
    void Reinit() override;
    void Update(float dt) override;
    /// The base's target; a new skeleton rebuilds the bone records and the slot map.
    bool SetTarget(Handle_Z node) override;
    void PlayOnChannel(const PlayRequest& request, int32_t channel) override;
    float GetChannelTime(int32_t channel) const override;
    void SetChannelSpeed(float speed, int32_t channel) override;
    float GetChannelSpeed(int32_t channel) const override;
    float GetLayerWeight(int32_t channel) const override;
    /// Channels 1 and 2 only.
    void SetLayerWeight(float weight, int32_t channel) override;
    void MuteLayerEvents(uint8_t mute, int32_t channel) override;
    float GetHoldWeight() const override { return holdWeight; }
    void SetHoldWeight(float weight) override { holdWeight = weight; }
    bool SetBoneOverride(int32_t slot, const Quat& rotation, const Vec3f& scale, const Vec3f& position,
                         float weight) override;

    /// The channel's record; null outside the three channels.
    const BlendChannel* GetChannel(int32_t channel) const override
    {
        return IsChannel(channel) ? &channels[static_cast<size_t>(channel)] : nullptr;
    }
    const std::vector<BlendBoneRecord>& GetRecords() const { return records; }

private:
    static bool IsChannel(int32_t channel) { return channel >= 0 && channel < kChannelCount; }
    Animation_Z* AnimationOf(const BlendChannel& channel) const;
    void RebuildRecords();
    void StepChannel(BlendChannel& channel, float step);
    void EvaluateWindow(BlendChannel& channel, float from, float to, float duration);
    void Blend(BlendBoneRecord& record) const;
    static void ResetOverride(BlendPose& pose);

    std::array<BlendChannel, kChannelCount> channels;
    std::vector<BlendBoneRecord> records;
    uint8_t stepped = 0;
    std::vector<int32_t> slotMap;
    float holdWeight = 0.0f;
};
