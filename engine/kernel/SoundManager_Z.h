#pragma once

#include <cstdint>

/// The sound service's base: the generic manager that the kernel puts in gData.soundManager when
/// the platform gave none. Every operation does nothing or answers a fixed value, so the engine runs
/// without sound. Lives from start-up to shutdown. Main thread; dt in seconds.
class SoundManager_Z {
public:
    SoundManager_Z() = default;
    virtual ~SoundManager_Z();
    SoundManager_Z(const SoundManager_Z&) = delete;
    SoundManager_Z& operator=(const SoundManager_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    /// Once per frame after the renderer's begin.
    virtual void InitFrame();
    /// Once per frame after the game's updates.
    virtual void Update(float dt);
    /// Stops every playing track that lacks the keep flag 0x400.
    virtual void StopAllSounds();
    /// Makes folder (a data path such as "\MUSIC\DIALOG\01") the folder of spoken dialogue.
    virtual void SetDialogPath(const char* folder);
    /// Reads the dialogue list of the dialogue folder again.
    virtual void ReloadDialogList();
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
    /// The level that scales every category, clamped as the volumes are.
    virtual void SetMasterLevel(float level);
    virtual float GetMasterLevel();

    uint32_t GetMuteMask() const { return muteMask; }

    /// The volume rule of the setters.
    static float ClampVolume(float volume);

private:
    uint32_t muteMask = 0;
    float musicVolume = 1.0f;
    float fxVolume = 1.0f;
    float dialogVolume = 1.0f;
    float masterLevel = 1.0f;
};
