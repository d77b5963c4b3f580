#pragma once

#include "engine/kernel/SoundManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/host/audio/AudioOutput.h"

#include <cstdint>
#include <memory>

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
    };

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

    float deviceCheckTimer = 0.0f;
    bool ready = false;
    host::AudioMixer mixer{kTrackCount};
    std::unique_ptr<host::AudioOutput> output;
    SoundVoice voices[kTrackCount];
    int32_t musicTrack = -1;
};
