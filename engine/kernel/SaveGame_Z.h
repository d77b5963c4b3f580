#pragma once

#include <cstdint>

/// The save device's base: the generic manager that the kernel puts in gData.saveManager when the
/// platform gave none. It reports a ready device with 102400 bytes free and saves nothing. Lives
/// from start-up to shutdown. Main thread; dt in seconds.
class SaveGame_Z {
public:
    static constexpr uint32_t kFreeSpace = 102400;
    static constexpr int32_t kStateReady = 2;

    SaveGame_Z() = default;
    virtual ~SaveGame_Z();
    SaveGame_Z(const SaveGame_Z&) = delete;
    SaveGame_Z& operator=(const SaveGame_Z&) = delete;

    virtual void Init();
    /// Prepares the save location; false ends start-up with this manager's fatal message.
    virtual bool Open();
    /// The first save-side step of the shutdown.
    virtual void Close();
    virtual uint32_t GetFreeSpace();
    virtual void GetStatus(int32_t& state, int32_t& result);
    virtual void Update(float dt);
    /// Installs the game's files on the save device; nothing to install here.
    virtual void InstallFiles();

protected:
    uint32_t word = 0;
    int32_t state = kStateReady;
};
