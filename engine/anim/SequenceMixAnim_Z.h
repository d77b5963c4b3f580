#pragma once

#include "engine/anim/SequenceAnim_Z.h"

/// A sequence with one queue for each of the player's three channels. Channels outside 0 to 2
/// are ignored. Created through the class manager; main thread.
class SequenceMixAnim_Z : public SequenceAnim_Z {
public:
    static constexpr int32_t kChannelCount = 3;

    using SequenceAnim_Z::Reset;
    void Reset(int32_t channel, bool stop) override;
    bool PlayNext(int32_t channel) override;
    void NotifyDone(int32_t channel) override;
    void PlayNow(const PlayRequest& request, int32_t channel) override;
    void ReplaceQueued(const PlayRequest& request, int32_t channel) override;
    void Enqueue(const PlayRequest& request, int32_t channel) override;
    int32_t GetChannelCount() const override { return kChannelCount; }

protected:
    Queue& QueueOf(int32_t channel) override;

private:
    static bool IsChannel(int32_t channel) { return channel >= 0 && channel < kChannelCount; }

    std::array<Queue, kChannelCount> channels{};
};
