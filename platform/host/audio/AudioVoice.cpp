/*
 * Plays one shared sample buffer by moving a fractional cursor through its frames and adding the
 * interpolated result to a stereo float block. Volume and pan are turned into two gains when they
 * are set, so mixing only multiplies. The class does no locking of its own.
 */
#include "platform/host/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace host {

// For example, −2000 gives 0.1 and −600 gives about 0.5.
float AudioVoice::Amplitude(int32_t centibels)
{
    return std::pow(10.0f, static_cast<float>(centibels) / 2000.0f);
}

void AudioVoice::Bind(std::shared_ptr<const AudioBuffer> data)
{
    buffer = std::move(data);
    cursor = 0.0;
    playing = false;
    // A new binding returns to the buffer's own rate, while volume and pan carry over from before.
    frequency = buffer ? buffer->Format().rate : 0;
}

void AudioVoice::Unbind()
{
    buffer.reset();
    playing = false;
    cursor = 0.0;
}

void AudioVoice::Play(bool loop)
{
    if (!buffer)
        return;
    looping = loop;
    playing = true;
}

void AudioVoice::SetCurrentPosition(uint32_t bytes)
{
    if (!buffer)
        return;
    // Rounds down to a whole frame: with 4-byte frames, byte 10 becomes frame 2 and reads back as
    // 8.
    const uint32_t frame = bytes / std::max(1u, buffer->Format().BlockAlign());
    cursor = static_cast<double>(std::min(frame, buffer->FrameCount()));
}

uint32_t AudioVoice::GetCurrentPosition() const
{
    if (!buffer)
        return 0;
    return static_cast<uint32_t>(std::floor(cursor)) * buffer->Format().BlockAlign();
}

void AudioVoice::SetVolume(int32_t centibels)
{
    volume = std::clamp(centibels, -10000, 0);
    UpdateGains();
}

void AudioVoice::SetPan(int32_t centibels)
{
    pan = std::clamp(centibels, -10000, 10000);
    UpdateGains();
}

void AudioVoice::UpdateGains()
{
    // A pan lowers only the far side, so a centred voice keeps its full level on both.
    const float level = Amplitude(volume);
    // At volume 0, a pan of 2000 gives 0.1 on the left and 1.0 on the right.
    leftGain = level * (pan > 0 ? Amplitude(-pan) : 1.0f);
    rightGain = level * (pan < 0 ? Amplitude(pan) : 1.0f);
}

float AudioVoice::Interpolated(int channel, uint32_t frame, float fraction) const
{
    const float a = buffer->Sample(frame, channel);
    if (fraction == 0.0f)
        return a;
    uint32_t next = frame + 1;
    if (next >= buffer->FrameCount())
        next = looping ? 0 : frame;     // a loop reads across its seam, so it does not click
    return a + (buffer->Sample(next, channel) - a) * fraction;
}

void AudioVoice::MixInto(float* mix, int frames, uint32_t outputRate)
{
    if (!playing || !buffer || buffer->FrameCount() == 0 || outputRate == 0) {
        // A voice with nothing to play stops here, but an output rate of 0 alone leaves it
        // playing.
        playing = playing && buffer && buffer->FrameCount() != 0;
        return;
    }
    // Source frames per output frame: 22,050 Hz into 44,100 Hz steps by 0.5.
    const double step = static_cast<double>(frequency == 0 ? buffer->Format().rate : frequency) / outputRate;
    const double length = buffer->FrameCount();
    for (int f = 0; f < frames; ++f) {
        const auto frame = static_cast<uint32_t>(cursor);
        const auto fraction = static_cast<float>(cursor - frame);
        mix[2 * f] += Interpolated(0, frame, fraction) * leftGain;
        mix[2 * f + 1] += Interpolated(1, frame, fraction) * rightGain;
        cursor += step;
        if (cursor < length)
            continue;
        if (!looping) {
            playing = false;
            cursor = 0.0;
            return;
        }
        // Keeps the overshoot so the loop holds its pitch: with 100 frames, 100.5 goes on at 0.5.
        // The remainder also covers steps longer than the buffer.
        cursor = std::fmod(cursor, length);
    }
}

} // namespace host
