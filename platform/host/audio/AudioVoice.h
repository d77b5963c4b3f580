#pragma once

#include "platform/host/audio/AudioBuffer.h"

#include <cstdint>
#include <memory>

namespace host {

/// One voice of the mixer, behaving as a secondary sound buffer: it plays a shared AudioBuffer
/// from a play cursor, once or looping, at its own volume (hundredths of a decibel, 0 to −10000),
/// pan (hundredths of a decibel, negative lowers the right side, positive the left) and frequency
/// (Hz, by resampling). Owned by AudioMixer, which guards it with its lock.
class AudioVoice {
public:
    void Bind(std::shared_ptr<const AudioBuffer> data);
    void Unbind();
    bool HasBuffer() const { return buffer != nullptr; }
    const AudioBuffer* Buffer() const { return buffer.get(); }

    void Play(bool looping);
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    bool IsLooping() const { return looping; }
    /// Play cursor in bytes of the buffer.
    void SetCurrentPosition(uint32_t bytes);
    uint32_t GetCurrentPosition() const;
    void SetVolume(int32_t centibels);
    void SetPan(int32_t centibels);
    void SetFrequency(uint32_t hz) { frequency = hz; }
    int32_t GetVolume() const { return volume; }
    int32_t GetPan() const { return pan; }
    uint32_t GetFrequency() const { return frequency; }

    /// Adds frames of interleaved stereo at outputRate to mix; stops at the end of a one-shot.
    void MixInto(float* mix, int frames, uint32_t outputRate);

    /// Amplitude of a level in hundredths of a decibel: 10^(cB / 2000).
    static float Amplitude(int32_t centibels);

private:
    void UpdateGains();
    float Interpolated(int channel, uint32_t frame, float fraction) const;

    std::shared_ptr<const AudioBuffer> buffer;
    double cursor = 0.0;        ///< in source frames
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;     ///< 0: the buffer's own rate
    float leftGain = 1.0f;
    float rightGain = 1.0f;
};

} // namespace host
