/*
 * Does the bookkeeping for a fixed pool of playback tracks and leaves audible output to overrides;
 * the device calls here do nothing or return a fixed answer. PlaySound asks the scene about the
 * node, refuses what is out of range, looks for a replay with FindTrack and otherwise takes a slot
 * from AllocTrack. Later calls reach a track either by its sound, node and sub-object through
 * FindTrack, or by a reference that IsTrackRefValid checks first. Update drives the music
 * hand-over and refreshes the listener zones that the placement code reads.
 */
#include "engine/kernel/SoundManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/maths/CRandom.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/SoundSceneLink.h"

#include <cmath>
#include <cstdio>
#include <cstring>

SoundManager_Z::SoundManager_Z()
{
    for (int i = 0; i < kTrackCount; ++i) {
        SoundTrack& track = tracks[i];
        // The index sits in the top byte, so track 5 starts at 0x05000000; the reference calls get
        // it back with ref >> 24.
        track.id = static_cast<uint32_t>(i) << 24;
        ResetTrack(i);
        // The listing tells tracks apart by colour; the shared generator keeps runs comparable.
        for (int c = 0; c < 3; ++c)
            track.debugColour[c] = static_cast<float>(SharedCRandom().Next()) / 65536.0f;
        track.debugColour[3] = 1.0f;
    }
    if (gData.console)
        RegisterSoundCommands(*gData.console);
}

SoundManager_Z::~SoundManager_Z() = default;

void SoundManager_Z::Shutdown()
{
}

bool SoundManager_Z::Init()
{
    return true;
}

bool SoundManager_Z::IsDeviceLost()
{
    return false;
}

bool SoundManager_Z::CheckDevice()
{
    return false;
}

void SoundManager_Z::InitFrame()
{
}

void SoundManager_Z::Update(float dt)
{
    if (musicFade.Step(dt)) {
        StopMusic(0.0f);
        if (pendingMusic[0] != '\0') {
            // The name is copied out and the queue emptied before PlayMusic runs, so an override
            // that queues more music neither overwrites its own argument nor has the new entry
            // cleared afterwards.
            char name[sizeof pendingMusic];
            std::memcpy(name, pendingMusic, sizeof name);
            pendingMusic[0] = '\0';
            PlayMusic(name, pendingMusicFlags, 0.0f);
        }
    }
    UpdateListenerZones();
}

void SoundManager_Z::UpdateListenerZones()
{
    const int count = scene ? scene->ViewportCount() : 0;
    // The loop covers all six entries, so a viewport that has gone away falls back to -1, and
    // GetTrack3DParams then skips its occlusion test.
    for (int v = 0; v < kMaxViewports; ++v)
        listenerZone[v] = v < count ? scene->FindListenerZone(v) : -1;
}

void SoundManager_Z::CheckTrackEnded(int)
{
}

void SoundManager_Z::StopAllSounds()
{
    // Each reset frees the slot and notifies the agent, but StopTrack is not called, so silencing
    // a real output is up to the override.
    for (int i = 0; i < kTrackCount; ++i)
        ResetTrack(i);
}

void SoundManager_Z::SetMuteMask(uint32_t mask)
{
    muteMask = mask;
}

float SoundManager_Z::ClampVolume(float volume)
{
    // Written so that a NaN fails the first test and stores 0.
    if (!(volume > 0.0f))
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

void SoundManager_Z::SetFxVolume(float volume)
{
    fxVolume = ClampVolume(volume);
}

float SoundManager_Z::GetFxVolume()
{
    return fxVolume;
}

void SoundManager_Z::SetDialogVolume(float volume)
{
    dialogVolume = ClampVolume(volume);
}

float SoundManager_Z::GetDialogVolume()
{
    return dialogVolume;
}

void SoundManager_Z::SetMusicVolume(float volume)
{
    musicVolume = ClampVolume(volume);
}

float SoundManager_Z::GetMusicVolume()
{
    return musicVolume;
}

void SoundManager_Z::SetMasterLevel(float level)
{
    masterLevel = ClampVolume(level);
}

float SoundManager_Z::GetMasterLevel()
{
    return masterLevel;
}

void SoundManager_Z::SetPitchVariation(float down, float up)
{
    pitchDown = down;
    pitchUp = up;
}

void SoundManager_Z::SetDialogPath(const char*)
{
}

void SoundManager_Z::ReloadDialogList()
{
}

void SoundManager_Z::OpenSoundBank(const char*)
{
}

void SoundManager_Z::CloseSoundBank()
{
}

int SoundManager_Z::LoadDialog(const char*)
{
    return -1;
}

int SoundManager_Z::PlayDialog(const char*, uint32_t, Handle_Z, const BaseObject_Z*, Handle_Z, uint32_t)
{
    return -1;
}

void SoundManager_Z::StopDialog(const char*)
{
}

float SoundManager_Z::GetDialogDuration(const char*)
{
    return 0.0f;
}

bool SoundManager_Z::IsDialogLoaded(const char*)
{
    return false;
}

bool SoundManager_Z::IsDialogPlaying()
{
    return false;
}

int SoundManager_Z::LoadMusic(const char*)
{
    return -1;
}

void SoundManager_Z::PlayMusic(const char*, uint32_t, float)
{
}

void SoundManager_Z::AddMusicCue(uint32_t, uint32_t, int32_t, bool)
{
}

int32_t SoundManager_Z::GetMusicCueCount()
{
    return -1;
}

float SoundManager_Z::GetMusicPosition()
{
    return 0.0f;
}

void SoundManager_Z::StopMusic(float)
{
}

bool SoundManager_Z::IsMusicPlaying()
{
    return false;
}

float SoundManager_Z::GetDialogLevel(Handle_Z)
{
    return -1.0f;
}

void SoundManager_Z::StopTrack(int)
{
}

int32_t SoundManager_Z::CreateSoundBuffer(BaseObject_Z*)
{
    return 0;
}

void SoundManager_Z::ReleaseSound(int32_t)
{
}

bool SoundManager_Z::CanPlayStereo()
{
    return false;
}

bool SoundManager_Z::CanStream()
{
    return true;
}

bool SoundManager_Z::CanPlaceIn3D()
{
    return true;
}

float SoundManager_Z::GetTrackTime(int track)
{
    return tracks[track].elapsed;
}

float SoundManager_Z::GetTrackClock(int)
{
    return -1.0f;
}

void SoundManager_Z::SetPendingMusic(const char* name, uint32_t flags)
{
    // A name longer than 255 characters is cut to fit. An empty name cancels the queued music,
    // because Update looks only at the first character.
    std::snprintf(pendingMusic, sizeof pendingMusic, "%s", name);
    pendingMusicFlags = flags;
}

void SoundManager_Z::ResetTrack(int index)
{
    SoundTrack& track = tracks[index];
    // The agent is told while the track still holds its old state. Clearing notifyAgent further
    // down keeps a second reset from notifying it again.
    if (track.notifyAgent && scene)
        scene->NotifyAgent(track.notifyAgent, track.notifyWord);
    // The new serial is what makes references to the slot's earlier use go stale.
    track.AdvanceSerial();
    track.startFrame = gData.frameCounter;
    track.flags = 0;
    track.elapsed = 0.0f;
    track.fadeRate = 0.0f;
    track.distance = 0.0f;
    track.inUse = 0;
    track.sound = Handle_Z();
    track.node = Handle_Z();
    track.notifyAgent = Handle_Z();
    track.occlusionFactor = 1.0f;
    for (int32_t& word : track.userWords)
        word = -1;
}

int SoundManager_Z::AllocTrack()
{
    // A free slot is taken before stealing is considered, and nothing below firstTrack is handed
    // out.
    for (int i = firstTrack; i < kTrackCount; ++i)
        if (!tracks[i].inUse)
            return i;
    constexpr uint32_t kKept = SoundTrackFlag::kStreamed | SoundTrackFlag::kLinked | SoundTrackFlag::kLooping;
    int victim = -1;
    for (int i = firstTrack; i < kTrackCount; ++i) {
        // Streamed, linked and looping tracks are not stolen. If the whole pool consists of them,
        // the result is -1 and PlaySound counts a miss.
        if ((tracks[i].flags & kKept) != 0)
            continue;
        // The strict comparison keeps the lowest index on a tie: of elapsed times 2, 5 and 5, the
        // second track is taken.
        if (victim < 0 || tracks[i].elapsed > tracks[victim].elapsed)
            victim = i;
    }
    if (victim >= 0) {
        // The stop comes first because an override may need the sound and flags that ResetTrack
        // wipes.
        StopTrack(victim);
        ResetTrack(victim);
    }
    return victim;
}

bool SoundManager_Z::FindTrack(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, int& found) const
{
    for (int i = 0; i < kTrackCount; ++i) {
        const SoundTrack& track = tracks[i];
        if (track.inUse && track.sound == sound && track.node == node && track.subObject == subObject) {
            found = i;
            return true;
        }
    }
    return false;
}

int SoundManager_Z::PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject)
{
    SoundEmitterPlace place;
    // Culling and replay detection apply only to a node the scene resolves. Without a scene, or
    // with a null or unknown node, the sound goes straight to a new track.
    if (scene && node && scene->FindEmitter(node, subObject, place)) {
        if ((flags & SoundPlayFlag::kNeverCull) == 0 && IsOutOfRange(node))
            return -1;
        int replay = -1;
        // The offset tells a replay from a new start: track 5 comes back as 85, and the caller
        // must subtract 80 before using it as an index.
        if ((flags & SoundPlayFlag::kNewTrack) == 0 && FindTrack(sound, node, subObject, replay))
            return replay + kTrackCount;
    }
    const int index = AllocTrack();
    if (index < 0) {
        ++missedTrackCount;
        LogF(kLogChannel, 0, "Not enough free track");
        return -1;
    }
    SoundTrack& track = tracks[index];
    track.inUse = 1;
    track.sound = sound;
    track.node = node;
    track.subObject = subObject;
    track.finalVolume = 0.0f;
    track.elapsed = 0.0f;
    track.startFrame = gData.frameCounter;
    track.AdvanceSerial();
    return index;
}

int SoundManager_Z::StopSound(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float fade)
{
    if (!sound.Get())
        return -1;
    int index = -1;
    if (!FindTrack(sound, node, subObject, index))
        return -1;
    SoundTrack& track = tracks[index];
    if (fade >= 0.0f) {
        // A fade of 0 gives an infinite rate: the next frame's step takes the level below 0.
        track.flags |= SoundTrackFlag::kFadingOut;
        // A fade of 2 seconds gives a rate of 0.5 per second. ComputeTrackVolume lowers the level
        // by it and stops the track below 0; until then the track stays in use. Stopping it again
        // restarts the fade from full level.
        track.fadeRate = 1.0f / fade;
        track.fadeLevel = 1.0f;
    } else {
        StopTrack(index);
    }
    return index;
}

void SoundManager_Z::StopSoundTracks(Handle_Z node, bool onlyLooping)
{
    for (int i = 0; i < kTrackCount; ++i) {
        const SoundTrack& track = tracks[i];
        if (!track.inUse || track.node != node || (track.flags & SoundTrackFlag::kStreamed) != 0)
            continue;
        if (onlyLooping && (track.flags & SoundTrackFlag::kLooping) == 0)
            continue;
        StopSound(track.sound, node, nullptr, -1.0f);
    }
}

bool SoundManager_Z::IsSoundPlaying(Handle_Z sound, Handle_Z node) const
{
    for (const SoundTrack& track : tracks)
        if (track.inUse && track.sound == sound && track.node == node)
            return true;
    return false;
}

// Skins and level-of-detail objects register their sound tables under the pair (key, key); a
// bank added under the owner's key alone is found as well.
int32_t SoundManager_Z::FindSoundBank(uint32_t ownerKey)
{
    int32_t index = -1;
    if (bankTable.FindOrAdd(index, ownerKey, ownerKey, false))
        return index;
    return bankTable.FindOrAdd(index, ownerKey, 0, false) ? index : -1;
}

Handle_Z SoundManager_Z::GetBankSound(int32_t bank, int32_t symbol) const
{
    // The sign is tested first, so the -1 that FindSoundBank gives for an unknown owner does not
    // reach the table.
    if (bank < 0 || !bankTable.IsUsed(bank))
        return Handle_Z();
    return Handle_Z(bankTable.FindMember(bank, static_cast<uint32_t>(symbol)));
}

void SoundManager_Z::SetTrackVolume(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float volume)
{
    int index = -1;
    // The value is stored unclamped and is heard from the next ComputeTrackVolume on, which
    // multiplies it in.
    if (FindTrack(sound, node, subObject, index))
        tracks[index].ownVolume = volume;
}

void SoundManager_Z::SetTrackPitch(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float factor)
{
    int index = -1;
    if (!FindTrack(sound, node, subObject, index))
        return;
    ApplyPitch(tracks[index], factor);
}

void SoundManager_Z::ApplyPitch(SoundTrack& track, float factor)
{
    const float rate = static_cast<float>(GetSampleRate(track.sound));
    // A factor of 1.5 on a 22050 Hz sample gives 33075. Without an override of GetSampleRate the
    // rate is 0, and so is the result.
    track.frequency = static_cast<int32_t>(std::lround(rate * factor));
}

int32_t SoundManager_Z::GetSampleRate(Handle_Z)
{
    return 0;
}

bool SoundManager_Z::IsLoopingSound(Handle_Z)
{
    return false;
}

bool SoundManager_Z::IsTrackRefValid(TrackRef& ref)
{
    if (ref == 0)
        return false;
    const uint32_t index = ref >> 24;
    // The top byte can hold values up to 255, so the bound must be tested before tracks is
    // indexed.
    if (index < kTrackCount && tracks[index].Matches(ref))
        return true;
    // Clearing the caller's copy makes its later calls fail at the zero test above.
    ref = 0;
    return false;
}

bool SoundManager_Z::SetTrackVolumeByRef(TrackRef& ref, float volume)
{
    if (!IsTrackRefValid(ref))
        return false;
    tracks[ref >> 24].ownVolume = volume;
    return true;
}

bool SoundManager_Z::SetTrackPitchByRef(TrackRef& ref, float factor)
{
    if (!IsTrackRefValid(ref))
        return false;
    ApplyPitch(tracks[ref >> 24], factor);
    return true;
}

bool SoundManager_Z::StopTrackByRef(TrackRef& ref)
{
    if (!IsTrackRefValid(ref))
        return false;
    StopTrack(static_cast<int>(ref >> 24));
    // The reference is spent whatever StopTrack did, so the caller cannot act on the track through
    // it again.
    ref = 0;
    return true;
}
