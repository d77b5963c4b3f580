#pragma once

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
};
