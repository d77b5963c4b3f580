#pragma once

#include "engine/kernel/ClassNameResManager_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/MusicFade.h"
#include "engine/kernel/SoundTrack.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class BaseObject_Z;
class Console_Z;
class SoundSceneLink;

/// The engine's sound manager: 80 playback tracks that every effect, dialogue line and the music
/// play on, how loud each track is and where it sits in the stereo field, track stealing, fades,
/// the music cross-fade and the three category volumes. Platform-neutral: every operation that
/// touches an output device is virtual and does nothing here (the platform's subclass plays).
/// Lives in gData.soundManager from start-up to shutdown. Main thread; dt in seconds.
class SoundManager_Z {
public:
    static constexpr int kTrackCount = 80;
    static constexpr int kMaxViewports = 6;
    static constexpr float kDefaultStartDistance = 6.0f;
    static constexpr float kDefaultEndDistance = 140.0f;
    static constexpr int kSpeakerDirections = 512;
    static constexpr int kMaxSpeakers = 9;

    /// Clears every track and registers the sound commands with gData.console when it exists.
    SoundManager_Z();
    virtual ~SoundManager_Z();
    SoundManager_Z(const SoundManager_Z&) = delete;
    SoundManager_Z& operator=(const SoundManager_Z&) = delete;

    virtual void Shutdown();
    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    /// Builds the per-direction speaker gain table; angles in radians, ascending.
    virtual void SetSpeakerLayout(int count, const float* angles, const int* channels);
    virtual bool IsDeviceLost();
    /// Checks the output device at once; true only when it was reopened.
    virtual bool CheckDevice();
    /// Once per frame after the renderer's begin.
    virtual void InitFrame();
    /// Once per frame after the game's updates: the music fade and the listener zones.
    virtual void Update(float dt);
    /// The debug listing of the tracks, while debug flag 0x20000000 is set.
    virtual void DisplaySoundInfo();
    /// The track's volume (category × own × 3D gain × fade) and pan; may stop the track.
    virtual void ComputeTrackVolume(float dt, int track, float& volume, float& pan, Vec3f& direction);
    virtual void CheckTrackEnded(int track);
    /// Base: resets all 80 tracks.
    virtual void StopAllSounds();
    /// Keeps the category mask of muted tracks (bit 1 one-shot effects, 2 looping effects, 4
    /// dialogue, 8 music); a platform manager applies it to its tracks.
    virtual void SetMuteMask(uint32_t mask);
    /// Category volumes, factors from 0 to 1: a value at or below 0 (or not a number) stores 0, a
    /// value above 1 stores 1.
    virtual void SetFxVolume(float volume);
    virtual float GetFxVolume();
    virtual void SetDialogVolume(float volume);
    virtual float GetDialogVolume();
    virtual void SetMusicVolume(float volume);
    virtual float GetMusicVolume();
    virtual void SetPitchVariation(float down, float up);
    virtual void OpenSoundBank(const char* name);
    virtual void CloseSoundBank();
    virtual int LoadDialog(const char* name);
    virtual int PlayDialog(const char* name, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject,
                           Handle_Z notifyAgent, uint32_t notifyWord);
    virtual void StopDialog(const char* name);
    virtual float GetDialogDuration(const char* name);
    virtual bool IsDialogLoaded(const char* name);
    virtual bool IsDialogPlaying();
    virtual int LoadMusic(const char* name);
    /// flags 0x100: loop.
    virtual void PlayMusic(const char* name, uint32_t flags, float fade);
    virtual void AddMusicCue(uint32_t startKey, uint32_t endKey, int32_t type, bool clearFirst);
    virtual int32_t GetMusicCueCount();
    virtual float GetMusicPosition();
    virtual void StopMusic(float fade);
    virtual bool IsMusicPlaying();
    virtual float GetDialogLevel(Handle_Z node);
    /// A track for sound (SoundPlayFlag bits), or -1. A replay of a sound already playing on the
    /// same node and sub-object answers that track's index + 80 unless kNewTrack is given.
    virtual int PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject);
    virtual void StopTrack(int track);
    /// Fades out (fade ≥ 0, seconds) or stops at once (fade < 0) the first matching track; its
    /// index, or -1.
    virtual int StopSound(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float fade);
    virtual int32_t CreateSoundBuffer(BaseObject_Z* sound);
    virtual void ReleaseSound(int32_t buffer);
    virtual bool CanPlayStereo();
    virtual bool CanStream();
    virtual bool CanPlaceIn3D();
    virtual void GetTrack3DParams(int track, float& gain, float& pan, float& spare, Vec3f& direction);
    virtual void GetSpeakerGains(const Vec3f& direction, float* gains);
    virtual float GetTrackTime(int track);
    /// Appends the track's description to out (size bytes in all).
    virtual void GetTrackDebugText(int track, char* out, int size);
    virtual float GetTrackClock(int track);
    /// "Snd Tracks: used/80 (missed)"; resets the missed count. One buffer, overwritten each call.
    virtual const char* GetStatsText();

    /// Makes folder (a data path such as "\MUSIC\DIALOG\01") the folder of spoken dialogue.
    virtual void SetDialogPath(const char* folder);
    /// Reads the dialogue list of the dialogue folder again.
    virtual void ReloadDialogList();
    /// The level that scales every category, clamped as the volumes are.
    virtual void SetMasterLevel(float level);
    virtual float GetMasterLevel();
    /// Whether the sample loops (its format's looping bit); false here, the platform reads it.
    virtual bool IsLoopingSound(Handle_Z sound);

    void StopSoundTracks(Handle_Z node, bool onlyLooping);
    /// True while one of the 80 tracks plays the sound on the node.
    bool IsSoundPlaying(Handle_Z sound, Handle_Z node) const;
    /// The sound banks: one resource set per owning object's name key, mapping sound symbols to
    /// the handles of their Sound_Z. The index of the owner's bank (the set of the pair (key, key)
    /// that skins and level-of-detail objects register, else of (key, 0)), -1 when it has none.
    int32_t FindSoundBank(uint32_t ownerKey);
    /// The sound of the symbol in the bank, a null handle when the bank or the symbol is unknown.
    Handle_Z GetBankSound(int32_t bank, int32_t symbol) const;
    ClassNameResManager_Z& GetBankTable() { return bankTable; }
    void SetTrackVolume(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float volume);
    void SetTrackPitch(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, float factor);
    /// The reference checks: a stale non-zero reference is set to 0 and the call answers false.
    bool IsTrackRefValid(TrackRef& ref);
    bool SetTrackVolumeByRef(TrackRef& ref, float volume);
    bool SetTrackPitchByRef(TrackRef& ref, float factor);
    bool StopTrackByRef(TrackRef& ref);

    /// Frees the track (notifying its agent) and advances its serial.
    void ResetTrack(int track);
    /// A free track from firstTrack on, else the oldest stealable one stopped; -1 when none.
    int AllocTrack();
    /// Refused when no enabled viewport of the node's world has its camera within 1.5 × range.
    bool IsOutOfRange(Handle_Z node);
    /// Emitter position and distances of node; false when the node does not resolve.
    bool GetSoundRange(Handle_Z node, const BaseObject_Z* subObject, float scale, float& minDistance,
                       Vec3f& position, float& maxDistance);

    SoundTrack& Track(int track) { return tracks[track]; }
    const SoundTrack& Track(int track) const { return tracks[track]; }
    uint32_t GetMuteMask() const { return muteMask; }
    int32_t GetMissedTrackCount() const { return missedTrackCount; }
    int32_t GetFirstTrack() const { return firstTrack; }
    int32_t GetListenerZone(int viewport) const { return listenerZone[viewport]; }
    float GetPitchDown() const { return pitchDown; }
    float GetPitchUp() const { return pitchUp; }
    MusicFade& GetMusicFade() { return musicFade; }
    void SetOutputChannels(int32_t count) { outputChannels = count; }
    /// The scene seam; null (the default) means no node resolves.
    void SetSceneLink(SoundSceneLink* link) { scene = link; }
    SoundSceneLink* GetSceneLink() const { return scene; }
    /// Music that starts when the running fade-out ends; empty for none.
    void SetPendingMusic(const char* name, uint32_t flags);
    const char* GetPendingMusic() const { return pendingMusic; }

    /// The volume rule of the setters.
    static float ClampVolume(float volume);
    /// Volume factor to hundredths of a decibel for the output: [−10000, 0].
    static int32_t VolumeToCentibels(float volume);
    /// Pan (−1 left to 1 right) to hundredths of a decibel: [−10000, 10000].
    static int32_t PanToCentibels(float pan);
    /// Frequency sent to the output: [100, 100000] Hz.
    static int32_t ClampFrequency(int32_t frequency);

protected:
    /// The sample rate of a Sound_Z, which only the platform's subclass can read; 0 here.
    virtual int32_t GetSampleRate(Handle_Z sound);

private:
    void ApplyPitch(SoundTrack& track, float factor);
    void RegisterSoundCommands(Console_Z& console);
    void UpdateListenerZones();
    bool FindTrack(Handle_Z sound, Handle_Z node, const BaseObject_Z* subObject, int& track) const;
    void DrawTrackLine(int track, float y);

    SoundTrack tracks[kTrackCount];
    int32_t missedTrackCount = 0;
    int32_t listenerZone[kMaxViewports] = {-1, -1, -1, -1, -1, -1};
    int32_t firstTrack = 0;
    int32_t outputChannels = 2;
    uint32_t muteMask = 0;
    float musicVolume = 1.0f;
    float fxVolume = 1.0f;
    float dialogVolume = 1.0f;
    float masterLevel = 1.0f;
    float pitchDown = 0.05f;
    float pitchUp = 0.0f;
    MusicFade musicFade;
    char pendingMusic[256] = {};
    uint32_t pendingMusicFlags = 0;
    float speakerGains[kSpeakerDirections][kMaxSpeakers] = {};
    int32_t speakerCount = 0;
    SoundSceneLink* scene = nullptr;
    char statsText[64] = {};
    ClassNameResManager_Z bankTable;
};
