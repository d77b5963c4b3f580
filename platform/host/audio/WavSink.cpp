/*
 * Turns elapsed game time into a number of frames, has the mixer render them and appends them to a
 * WAV file. Sound is written only between Open and Close, and Close completes the file.
 */
#include "platform/host/audio/WavSink.h"

#include "platform/host/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace host {

WavSink::~WavSink()
{
    Close();
}

bool WavSink::Open(AudioMixer& target)
{
    if (mixer)
        return true;
    AudioFormat format;
    format.rate = AudioMixer::kOutputRate;
    format.channels = 2;
    format.bits = 16;
    if (!writer.Begin(path, format))
        return false;
    mixer = &target;
    owedFrames = 0.0;
    return true;
}

void WavSink::Close()
{
    if (!mixer)
        return;
    writer.Finish();
    mixer = nullptr;
}

bool WavSink::TakeRemoval()
{
    const bool removed = removalPending;
    removalPending = false;
    return removed;
}

void WavSink::Advance(float seconds)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!mixer || !(seconds > 0.0f))
        return;
    // Fractions of a frame are carried over, so many short frames add up to the exact length.
    owedFrames += static_cast<double>(seconds) * AudioMixer::kOutputRate;
    // For example, 1/64 s is 689.0625 frames: 689 are rendered now and 0.0625 waits.
    auto frames = static_cast<uint64_t>(std::floor(owedFrames));
    owedFrames -= static_cast<double>(frames);
    constexpr uint64_t kBlockFrames = 4096;
    while (frames > 0) {
        // Bounded blocks keep the scratch buffer small on long steps: 10,000 frames go out as
        // 4096, 4096 and 1808.
        const uint64_t now = std::min(frames, kBlockFrames);
        block.resize(now * 2);
        mixer->Mix(block.data(), static_cast<int>(now));
        writer.Append(block.data(), block.size() * sizeof(int16_t));
        framesWritten += now;
        frames -= now;
    }
}

} // namespace host
