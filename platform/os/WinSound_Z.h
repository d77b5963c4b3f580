#pragma once

#include "engine/kernel/SoundManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/host/audio/AudioOutput.h"
#include "platform/os/WinSndStream_Z.h"
#include "platform/os/WinSoundBF_Z.h"

#include <cstdint>
#include <memory>
#include <vector>

class Sound_Z;

/// The platform's sound manager: the engine's 80 tracks played on the 80 voices of our mixer, whose
/// sound goes to an AudioOutput (SDL2 audio, or a WAV file). No output means a silent game: Init
/// still answers true and every play answers −1. Installed in gData.soundManager by the platform
/// modules; main thread (the output's own thread only pulls the mixer).
class WinSound_Z : public SoundManager_Z {
public:
    /// Per-track state of the output beside the mixer's voice.
    struct SoundVoice {
        float clock = -1.0f; ///< seconds since a streamed dialogue line started; −1 otherwise
        WinSndStream_Z stream;
        std::vector<uint8_t> levels; ///< a dialogue line's loudness, one byte per 1/30 s
        int32_t ringBuffer = -1;     ///< the mixer buffer of a streamed track
    };

    /// Voices after the tracks' own, for the sound tracks of playing movies.
    static constexpr int kFirstMovieVoice = kTrackCount;
    static constexpr int kMovieVoiceCount = 8;

    explicit WinSound_Z(std::unique_ptr<host::AudioOutput> output);
    ~WinSound_Z() override;

    void Shutdown() override;
    bool Init() override;
    bool IsDeviceLost() override;
    bool CheckDevice() override;
    void Update(float dt) override;
    void CheckTrackEnded(int track) override;
    void StopAllSounds() override;
    void SetMuteMask(uint32_t mask) override;
    int PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject) override;
    void StopTrack(int track) override;
    int32_t CreateSoundBuffer(BaseObject_Z* sound) override;
    void ReleaseSound(int32_t buffer) override;
    float GetTrackTime(int track) override;
    float GetTrackClock(int track) override;

    // Music and dialogue: streamed tracks, fed by their voice's stream.
    void OpenSoundBank(const char* name) override;
    void CloseSoundBank() override;
    int LoadDialog(const char* name) override;
    int PlayDialog(const char* name, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject,
                   Handle_Z notifyAgent, uint32_t notifyWord) override;
    void StopDialog(const char* name) override;
    float GetDialogDuration(const char* name) override;
    bool IsDialogLoaded(const char* name) override;
    bool IsDialogPlaying() override;
    float GetDialogLevel(Handle_Z node) override;
    int LoadMusic(const char* name) override;
    void PlayMusic(const char* name, uint32_t flags, float fade) override;
    void AddMusicCue(uint32_t startKey, uint32_t endKey, int32_t type, bool clearFirst) override;
    int32_t GetMusicCueCount() override;
    float GetMusicPosition() override;
    void StopMusic(float fade) override;
    bool IsMusicPlaying() override;

    WinSndStream_Z& Stream(int track) { return voices[track].stream; }
    const WinSoundBF_Z& Bank() const { return bank; }
    bool IsLoopingSound(Handle_Z sound) override;

    bool IsReady() const { return ready; }
    int32_t GetMusicTrack() const { return musicTrack; }
    host::AudioMixer& Mixer() { return mixer; }
    host::AudioOutput& Output() { return *output; }

protected:
    int32_t GetSampleRate(Handle_Z sound) override;

private:
    bool OpenDevice();
    bool CloseDevice();
    /// Closes and opens the output again; true when it is open afterwards.
    bool ReopenDevice();
    void RunDeviceCheck();
    /// False when the rest of this frame's update must be skipped (the device was reopened).
    bool StartTrack(int track);
    void PushTrackParameters(int track, float volume, float pan);
    static Sound_Z* ResolveSound(Handle_Z sound);
    /// The stream part of a streamed track's update; false while the track waits this frame.
    bool UpdateStream(int track);
    /// The ring buffer of a streamed track in the output format, bound to its voice.
    bool CreateRing(int track);
    void ReleaseVoice(int track);
    /// The last loaded, silent streamed track of that name and kind, from 79 down, or −1.
    int FindLoadedStream(const char* name, uint32_t trackFlags, const char* kind) const;
    bool FindMusicFile(const char* name, WaveInfo& info, char* path, size_t pathSize);

    float deviceCheckTimer = 0.0f;
    bool ready = false;
    host::AudioMixer mixer{kTrackCount + kMovieVoiceCount};
    std::unique_ptr<host::AudioOutput> output;
    SoundVoice voices[kTrackCount];
    int32_t musicTrack = -1;
    WinSoundBF_Z bank;
};
