/*
 * Plays the engine's tracks on mixer voices of the same index. PlaySound only books a track and
 * sets its flags; a later Update finds kStartPending, lets StartTrack attach the sample's buffer,
 * then pushes pan, volume and frequency. Streamed tracks go through the same loop but play a ring
 * fed by their voice's stream. StopTrack is the common way out and gives back stream, ring and
 * voice. Closing the device stops the tracks and drops the sample buffers, which StartTrack
 * creates anew when a sample is next started.
 */
#include "platform/os/WinSound_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/maths/CRandom.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/resources/Sound_Z.h"

#include <cmath>

namespace {

// In seconds; deviceCheckTimer runs down from 0 to minus this value.
constexpr float kDeviceCheckPeriod = 2.0f;
// Bits of the mask given to SetMuteMask, which picks exactly one of them for a track.
constexpr uint32_t kMuteOneShot = 0x1;
constexpr uint32_t kMuteLooping = 0x2;
constexpr uint32_t kMuteDialog = 0x4;
constexpr uint32_t kMuteMusic = 0x8;

} // namespace

WinSound_Z::WinSound_Z(std::unique_ptr<host::AudioOutput> audioOutput) : output(std::move(audioOutput))
{
}

WinSound_Z::~WinSound_Z()
{
    CloseDevice();
}

Sound_Z* WinSound_Z::ResolveSound(Handle_Z sound)
{
    // Null for an empty handle or an object of another class, so callers test the result.
    return dynamic_cast<Sound_Z*>(sound.Get());
}

bool WinSound_Z::Init()
{
    deviceCheckTimer = 0.0f;
    ready = false;
    musicTrack = -1;
    OpenDevice();
    // A machine without sound runs silent rather than refusing to start.
    return true;
}

void WinSound_Z::Shutdown()
{
    CloseDevice();
}

bool WinSound_Z::OpenDevice()
{
    ready = output && output->Open(mixer);
    return ready;
}

bool WinSound_Z::CloseDevice()
{
    DynArray_Z<Handle_Z, 32> samples;
    if (gData.classManager && gData.classManager->CollectObjectsOfClass(NameKeyOf("Sound_Z"), samples)) {
        for (uint32_t i = 0; i < samples.GetCount(); ++i)
            if (Sound_Z* sound = ResolveSound(samples[i])) {
                // The id is cleared only after the release, because ReleaseSound finds the tracks
                // to stop by comparing their sample's bufferId. The −1 then makes StartTrack
                // create a new buffer once the device is open again.
                ReleaseSound(sound->bufferId);
                sound->bufferId = -1;
            }
    }
    if (output && output->IsOpen()) {
        for (int i = 0; i < kTrackCount; ++i)
            if (Track(i).inUse)
                StopTrack(i);
        output->Close();
    }
    ready = false;
    deviceCheckTimer = 0.0f;
    musicTrack = -1;
    return true;
}

bool WinSound_Z::ReopenDevice()
{
    // CloseDevice answers true in every case, so the result is that of OpenDevice.
    return CloseDevice() && OpenDevice();
}

bool WinSound_Z::IsDeviceLost()
{
    return output && output->TakeRemoval();
}

void WinSound_Z::RunDeviceCheck()
{
    // With frames of 0.5 s the timer reads −0.5, −1, −1.5 and then −2, so the fourth frame gets
    // past this test.
    if (deviceCheckTimer > -kDeviceCheckPeriod)
        return;
    deviceCheckTimer = 0.0f;
    if (IsDeviceLost())
        ReopenDevice();
}

bool WinSound_Z::CheckDevice()
{
    if (!ready)
        return false;
    // Taking off a whole period makes the check immediate: from 0 the timer drops to −2, which is
    // not above −2. True is returned only when the device was lost and has been reopened.
    deviceCheckTimer -= kDeviceCheckPeriod;
    if (deviceCheckTimer > -kDeviceCheckPeriod)
        return false;
    deviceCheckTimer = 0.0f;
    return IsDeviceLost() && ReopenDevice();
}

int32_t WinSound_Z::CreateSoundBuffer(BaseObject_Z* object)
{
    auto* sound = dynamic_cast<Sound_Z*>(object);
    if (!ready || !sound || !sound->GetData())
        return -1;
    // An empty sample has nothing to play; that is not a lost device.
    if (sound->GetDataSize() == 0)
        return -1;
    host::AudioFormat format;
    format.rate = sound->GetSampleRate();
    format.channels = sound->IsStereo() ? 2 : 1;
    format.bits = (sound->GetFormatFlags() & Sound_Z::kFormat16Bit) ? 16 : 8;
    const int32_t buffer = mixer.CreateBuffer(format, sound->GetData(), sound->GetDataSize());
    // A refusal for a sample that has data is treated as a lost device. The reopen stops the
    // tracks in use, so the caller's own track may be gone when −1 comes back.
    if (buffer < 0) {
        ReopenDevice();
        return -1;
    }
    return buffer;
}

void WinSound_Z::ReleaseSound(int32_t buffer)
{
    if (buffer == -1)
        return;
    mixer.ReleaseBuffer(buffer);
    for (int i = 0; i < kTrackCount; ++i) {
        const Sound_Z* sound = Track(i).inUse ? ResolveSound(Track(i).sound) : nullptr;
        if (sound && sound->bufferId == buffer)
            StopTrack(i);
    }
}

int WinSound_Z::PlaySound(Handle_Z soundHandle, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject)
{
    Sound_Z* sound = ResolveSound(soundHandle);
    if (!ready || !sound)
        return -1;
    int index = SoundManager_Z::PlaySound(soundHandle, flags, node, subObject);
    if (index < 0)
        return -1;
    SoundTrack& track = Track(index % kTrackCount);
    // A result of kTrackCount or more names a track that keeps its flags and is restarted rather
    // than started: with 80 tracks, 85 means track 5. A looping sound simply plays on.
    if (index < kTrackCount) {
        // Assigned, not added, so no flag survives from the track's previous use.
        track.flags = SoundTrackFlag::kStartPending;
    } else {
        index -= kTrackCount;
        if (!sound->IsLooping())
            track.flags |= SoundTrackFlag::kRestartPending;
    }
    track.flags |= SoundTrackFlag::kActive;
    if (sound->IsLooping())
        track.flags |= SoundTrackFlag::kLooping;
    if ((flags & SoundPlayFlag::kStereo) == 0)
        track.flags |= SoundTrackFlag::kNoStereo;
    if ((flags & SoundPlayFlag::kAttenuate) == 0)
        track.flags |= SoundTrackFlag::kNoAttenuation;
    if ((flags & SoundPlayFlag::kRecorded) == 0)
        track.flags |= SoundTrackFlag::kCallerBit4Clear;
    if ((flags & SoundPlayFlag::kNeverCull) != 0)
        track.flags |= SoundTrackFlag::kNeverCulled;
    if (sound->IsStereo())
        track.flags |= SoundTrackFlag::kTwoChannels;
    if ((flags & SoundPlayFlag::kOcclusion) != 0)
        track.flags |= SoundTrackFlag::kOcclusionTest;
    if ((flags & SoundPlayFlag::kIgnoreCategory) != 0)
        track.flags |= SoundTrackFlag::kIgnoreCategory;
    const auto rate = static_cast<int32_t>(sound->GetSampleRate());
    track.frequency = rate;
    if ((flags & SoundPlayFlag::kRandomPitch) != 0) {
        const auto low = static_cast<int32_t>(std::trunc(static_cast<float>(rate) * (1.0f - GetPitchDown())));
        const auto high = static_cast<int32_t>(std::trunc(static_cast<float>(rate) * (1.0f + GetPitchUp())));
        // At rate 16000 with both pitch ranges 0.25, low is 12000 and high 20000; the + 1 makes
        // 20000 itself reachable. The test also keeps a divisor of zero or less out of the modulo
        // when high falls below low.
        if (high > low)
            track.frequency = low + SharedCRandom().Next() % (high - low + 1);
        else
            track.frequency = low;
    }
    track.ownVolume = 1.0f;
    return index;
}

void WinSound_Z::StopTrack(int track)
{
    ResetTrack(track);
    // Update and SetMuteMask recognise music by this index alone, so a stale value would give the
    // next sound on this track the music volume and mute bit.
    if (track == musicTrack)
        musicTrack = -1;
    ReleaseVoice(track);
}

void WinSound_Z::ReleaseVoice(int track)
{
    SoundVoice& voice = voices[track];
    // The stream closes first so that it stops feeding the ring, and the voice lets go of the ring
    // before the buffer is released. A sample's buffer is not released here, since other tracks
    // may be playing it.
    voice.stream.Close();
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint8_t>().swap(voice.levels);
    mixer.Stop(track);
    mixer.ReleaseVoice(track);
    if (voice.ringBuffer >= 0) {
        mixer.ReleaseBuffer(voice.ringBuffer);
        voice.ringBuffer = -1;
    }
    voice.clock = -1.0f;
}

void WinSound_Z::CheckTrackEnded(int track)
{
    if (!mixer.IsPlaying(track))
        StopTrack(track);
}

void WinSound_Z::StopAllSounds()
{
    if (!ready)
        return;
    // Streamed tracks, meaning music and dialogue, play on.
    for (int i = 0; i < kTrackCount; ++i)
        if (Track(i).inUse && (Track(i).flags & SoundTrackFlag::kStreamed) == 0)
            StopTrack(i);
}

void WinSound_Z::SetMuteMask(uint32_t mask)
{
    SoundManager_Z::SetMuteMask(mask);
    if (!ready)
        return;
    for (int i = 0; i < kTrackCount; ++i) {
        SoundTrack& track = Track(i);
        if (!track.inUse)
            continue;
        // Later tests override earlier ones: a looping track that is also the music track answers
        // to kMuteMusic only, so a mask of 0x2 leaves it audible.
        uint32_t bit = (track.flags & SoundTrackFlag::kLooping) ? kMuteLooping : kMuteOneShot;
        if ((track.flags & SoundTrackFlag::kDialog) != 0)
            bit = kMuteDialog;
        if (i == musicTrack)
            bit = kMuteMusic;
        if ((mask & bit) != 0)
            track.flags |= SoundTrackFlag::kMuted;
        else
            track.flags &= ~SoundTrackFlag::kMuted;
        if ((track.flags & SoundTrackFlag::kStreamed) == 0)
            continue;
        // A muted stream stops its ring; unmuted, it plays on when it holds data.
        WinSndStream_Z& stream = voices[i].stream;
        stream.paused = (track.flags & SoundTrackFlag::kMuted) != 0;
        if (stream.paused)
            mixer.Stop(i);
        else if (stream.buffered > 0 && stream.started)
            mixer.Play(i, true);
    }
}

float WinSound_Z::GetTrackTime(int track)
{
    if (!ready || !Track(track).inUse || !mixer.HasBuffer(track))
        return 0.0f;
    if ((Track(track).flags & SoundTrackFlag::kStreamed) != 0)
        return voices[track].stream.Position();
    const host::AudioVoice voice = mixer.Snapshot(track);
    const host::AudioFormat& format = voice.Buffer()->Format();
    // Bytes become whole frames, then seconds: 88200 bytes in blocks of 4 are 22050 frames, or 1 s
    // at rate 22050. The sample's own rate is used, so a shifted pitch makes this a position in
    // the sample, not elapsed time.
    return static_cast<float>(voice.GetCurrentPosition() / format.BlockAlign()) / static_cast<float>(format.rate);
}

float WinSound_Z::GetTrackClock(int track)
{
    return voices[track].clock;
}

int32_t WinSound_Z::GetSampleRate(Handle_Z sound)
{
    const Sound_Z* sample = ResolveSound(sound);
    return sample ? static_cast<int32_t>(sample->GetSampleRate()) : 0;
}

bool WinSound_Z::IsLoopingSound(Handle_Z sound)
{
    const Sound_Z* sample = ResolveSound(sound);
    return sample != nullptr && sample->IsLooping();
}

bool WinSound_Z::StartTrack(int index)
{
    SoundTrack& track = Track(index);
    Sound_Z* sound = ResolveSound(track.sound);
    // Returning with kStartPending still set makes a later Update try again, and true lets the
    // loop go on to the other tracks.
    if (!sound || !sound->RequestStream(0.0f))
        return true;
    if (sound->bufferId == -1)
        sound->bufferId = CreateSoundBuffer(sound);
    if (sound->bufferId == -1) {
        ResetTrack(index);
        return true;
    }
    // A voice that already has a buffer is reused. If attaching one fails, the reopen has stopped
    // the tracks, and false ends Update's loop.
    if (!mixer.HasBuffer(index) && !mixer.Duplicate(sound->bufferId, index)) {
        ReopenDevice();
        return false;
    }
    mixer.Stop(index);
    mixer.SetCurrentPosition(index, 0);
    mixer.Play(index, (track.flags & SoundTrackFlag::kLooping) != 0);
    track.flags &= ~SoundTrackFlag::kStartPending;
    return true;
}

void WinSound_Z::PushTrackParameters(int index, float volume, float pan)
{
    const SoundTrack& track = Track(index);
    // Two-channel sounds get no pan from the track's position.
    if ((track.flags & SoundTrackFlag::kTwoChannels) == 0)
        mixer.SetPan(index, PanToCentibels(pan));
    // Music ignores the computed track volume: a fade level of 0.5 at music volume 0.8 plays at
    // 0.4.
    if (index == musicTrack)
        volume = GetMusicFade().level * GetMusicVolume();
    mixer.SetVolume(index, VolumeToCentibels(volume));
    mixer.SetFrequency(index, static_cast<uint32_t>(ClampFrequency(track.frequency)));
}

void WinSound_Z::Update(float dt)
{
    if (!ready)
        return;
    deviceCheckTimer -= dt;
    RunDeviceCheck();
    // Asked again because the device check may have closed the output without managing to reopen
    // it.
    if (!ready)
        return;
    SoundManager_Z::Update(dt);
    for (int i = GetFirstTrack(); i < kTrackCount; ++i) {
        SoundTrack& track = Track(i);
        if ((track.flags & SoundTrackFlag::kActive) == 0)
            continue;
        track.elapsed += dt;
        float volume = 1.0f;
        float pan = 0.0f;
        Vec3f direction;
        ComputeTrackVolume(dt, i, volume, pan, direction);
        if ((track.flags & SoundTrackFlag::kActive) == 0)
            continue;
        const bool streamed = (track.flags & SoundTrackFlag::kStreamed) != 0;
        if (streamed && !UpdateStream(i))
            continue;
        if (streamed && (track.flags & SoundTrackFlag::kStartPending) != 0) {
            mixer.Stop(i);
            mixer.SetCurrentPosition(i, 0);
            // The loop is that of the ring, not of the sound: the voice goes round while played
            // halves are refilled. Such a voice does not stop by itself at the end of the sound,
            // hence no CheckTrackEnded for streamed tracks below.
            mixer.Play(i, true);
            track.flags &= ~SoundTrackFlag::kStartPending;
        } else if ((track.flags & SoundTrackFlag::kStartPending) != 0) {
            if (!StartTrack(i))
                break;
            // Still pending means the sample is not ready, and not in use means the track was
            // given up. Going on would let CheckTrackEnded take the silent voice for a finished
            // one and stop a track that is only waiting.
            if ((track.flags & SoundTrackFlag::kStartPending) != 0 || !track.inUse)
                continue;
        } else if ((track.flags & SoundTrackFlag::kRestartPending) != 0) {
            track.flags &= ~SoundTrackFlag::kRestartPending;
            mixer.SetCurrentPosition(i, 0);
            if (voices[i].clock >= 0.0f)
                voices[i].clock += dt;
        }
        if (Sound_Z* sound = ResolveSound(track.sound))
            sound->RequestStream(0.0f);
        PushTrackParameters(i, volume, pan);
        if (!streamed)
            CheckTrackEnded(i);
    }
    // Also reached after the break above. The pointer is not null here, since ready becomes true
    // only with an output present.
    output->Advance(dt);
}
