/*
 * Keeps sample buffers under integer ids and a fixed row of voices, and sums the playing voices
 * into one stereo block. A buffer is created first, bound to a voice with Duplicate and then
 * started with Play; Mix later pulls sound from the voices. The buffer table, the voices and the
 * mix block share one mutex, so a change to a voice lands between two blocks and not inside one.
 */
#include "platform/host/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace host {

// A negative count gives a mixer without voices. The vector keeps this size for good, so pointers
// from VoiceAt stay valid.
AudioMixer::AudioMixer(int voiceCount) : voices(static_cast<size_t>(std::max(voiceCount, 0)))
{
}

// Takes no lock itself: callers already hold the mutex, which is not recursive. Null for an index
// out of range, which the callers turn into a no-op, false or 0.
AudioVoice* AudioMixer::VoiceAt(int voice)
{
    if (voice < 0 || voice >= static_cast<int>(voices.size()))
        return nullptr;
    return &voices[static_cast<size_t>(voice)];
}

int32_t AudioMixer::CreateBuffer(const AudioFormat& format, const uint8_t* data, size_t size)
{
    if ((format.channels != 1 && format.channels != 2) || (format.bits != 8 && format.bits != 16) || format.rate == 0)
        return -1;
    // Built before the lock is taken, so that copying a large sound does not hold up Mix on the
    // audio thread.
    auto buffer = std::make_shared<AudioBuffer>(format, data, size);
    std::lock_guard guard(lock);
    const int32_t id = nextBufferId++;
    buffers.emplace(id, std::move(buffer));
    return id;
}

int32_t AudioMixer::CreateStreamBuffer(const AudioFormat& format, size_t size)
{
    // 8-bit samples are unsigned with their midpoint at 0x80, while 16-bit samples are signed and
    // rest at 0.
    const std::vector<uint8_t> silence(size, format.bits == 8 ? 0x80 : 0);
    return CreateBuffer(format, silence.data(), silence.size());
}

bool AudioMixer::WriteBuffer(int32_t id, size_t offset, const uint8_t* data, size_t size)
{
    std::lock_guard guard(lock);
    const auto found = buffers.find(id);
    return found != buffers.end() && found->second->Write(offset, data, size);
}

void AudioMixer::ReleaseBuffer(int32_t id)
{
    // Declared outside the locked scope, so that if this is the last reference, the samples are
    // freed after the mutex is released.
    std::shared_ptr<const AudioBuffer> last;
    {
        std::lock_guard guard(lock);
        const auto found = buffers.find(id);
        if (found == buffers.end())
            return;
        last = std::move(found->second);
        buffers.erase(found);
    }
}

bool AudioMixer::Duplicate(int32_t bufferId, int voice)
{
    std::lock_guard guard(lock);
    const auto found = buffers.find(bufferId);
    AudioVoice* v = VoiceAt(voice);
    if (found == buffers.end() || !v)
        return false;
    // The voice shares the buffer instead of copying it, so later WriteBuffer calls are heard.
    // Binding also stops and rewinds the voice.
    v->Bind(found->second);
    return true;
}

void AudioMixer::ReleaseVoice(int voice)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->Unbind();
}

bool AudioMixer::HasBuffer(int voice)
{
    std::lock_guard guard(lock);
    const AudioVoice* v = VoiceAt(voice);
    return v && v->HasBuffer();
}

void AudioMixer::Play(int voice, bool looping)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->Play(looping);
}

void AudioMixer::Stop(int voice)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->Stop();
}

bool AudioMixer::IsPlaying(int voice)
{
    std::lock_guard guard(lock);
    const AudioVoice* v = VoiceAt(voice);
    return v && v->IsPlaying();
}

void AudioMixer::SetCurrentPosition(int voice, uint32_t bytes)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->SetCurrentPosition(bytes);
}

uint32_t AudioMixer::GetCurrentPosition(int voice)
{
    std::lock_guard guard(lock);
    const AudioVoice* v = VoiceAt(voice);
    return v ? v->GetCurrentPosition() : 0;
}

void AudioMixer::SetVolume(int voice, int32_t centibels)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->SetVolume(centibels);
}

void AudioMixer::SetPan(int voice, int32_t centibels)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->SetPan(centibels);
}

void AudioMixer::SetFrequency(int voice, uint32_t hz)
{
    std::lock_guard guard(lock);
    if (AudioVoice* v = VoiceAt(voice))
        v->SetFrequency(hz);
}

AudioVoice AudioMixer::Snapshot(int voice)
{
    std::lock_guard guard(lock);
    const AudioVoice* v = VoiceAt(voice);
    // The copy shares the sample data and keeps it alive; an unknown voice gives a default one.
    return v ? *v : AudioVoice();
}

void AudioMixer::Mix(int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    std::lock_guard guard(lock);
    // Voices add to what is there, so the block must start at zero, with two floats per frame.
    mixBlock.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (AudioVoice& voice : voices)
        voice.MixInto(mixBlock.data(), frames, kOutputRate);
    // Many loud voices clip at the 16-bit limits rather than wrap around.
    for (size_t i = 0; i < mixBlock.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(mixBlock[i]), -32768L, 32767L));
}

} // namespace host
