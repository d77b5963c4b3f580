#pragma once

#include "platform/host/audio/AudioBuffer.h"
#include "platform/host/audio/AudioVoice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

/// Mixes a fixed set of voices into 16-bit stereo at 44,100 Hz, saturating at the 16-bit range.
/// Sample buffers are made once and shared by the voices that duplicate them. Every method locks:
/// the sound code calls from the main thread, the output's callback calls Mix from the audio thread.
class AudioMixer {
public:
    static constexpr uint32_t kOutputRate = 44100;

    explicit AudioMixer(int voiceCount);

    /// A new buffer holding a copy of data; its id (≥ 0), or −1 for a format it cannot play.
    int32_t CreateBuffer(const AudioFormat& format, const uint8_t* data, size_t size);
    /// A silent buffer of size bytes that WriteBuffer fills while voices play it (a stream's ring).
    int32_t CreateStreamBuffer(const AudioFormat& format, size_t size);
    /// Writes into a buffer made by CreateStreamBuffer (data null: silence); false for an unknown
    /// buffer or a range that does not fit.
    bool WriteBuffer(int32_t id, size_t offset, const uint8_t* data, size_t size);
    /// Forgets the buffer; voices playing it keep their data until they let go.
    void ReleaseBuffer(int32_t id);
    /// Binds the voice to the buffer (its duplicate); false for an unknown buffer or voice.
    bool Duplicate(int32_t bufferId, int voice);
    /// Stops the voice and lets go of its buffer.
    void ReleaseVoice(int voice);

    bool HasBuffer(int voice);
    void Play(int voice, bool looping);
    void Stop(int voice);
    bool IsPlaying(int voice);
    void SetCurrentPosition(int voice, uint32_t bytes);
    uint32_t GetCurrentPosition(int voice);
    void SetVolume(int voice, int32_t centibels);
    void SetPan(int voice, int32_t centibels);
    void SetFrequency(int voice, uint32_t hz);
    /// A copy of the voice's state, for tests and the debug listing.
    AudioVoice Snapshot(int voice);
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    /// Writes frames of interleaved stereo; audio thread or any caller.
    void Mix(int16_t* out, int frames);

private:
    AudioVoice* VoiceAt(int voice);

    std::mutex lock; ///< guards everything below: the main thread and the output's audio thread
    std::vector<AudioVoice> voices;
    std::map<int32_t, std::shared_ptr<AudioBuffer>> buffers;
    int32_t nextBufferId = 1;
    std::vector<float> mixBlock;
};

} // namespace host
