#pragma once

#include <cstdint>

/// The save device's base: the generic manager that the kernel puts in gData.saveManager when the
/// platform gave none. It reports a ready device with 102400 bytes free and saves nothing. Lives
/// from start-up to shutdown. Main thread; dt in seconds.
class SaveGame_Z {
public:
    static constexpr uint32_t kFreeSpace = 102400;
    static constexpr int32_t kStateReady = 2;

    /// Result codes of the save and load operations.
    static constexpr int32_t kResultOk = 0;
    static constexpr int32_t kResultMissing = 7;    ///< the file cannot be opened or its start read
    static constexpr int32_t kResultReadFailed = 8; ///< empty, short, or its protection does not hold
    static constexpr int32_t kResultWriteFailed = 9;
    static constexpr int32_t kResultNoDevice = 12;  ///< nobody signed in, or no protection context
    static constexpr int32_t kResultDamaged = 23;   ///< the check value differs from the payload's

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
    /// Stores size bytes under name; the last 4 bytes of data are the save's check value. The base
    /// device keeps nothing and says so.
    virtual int32_t WriteSave(const char* name, const void* data, uint32_t size);
    virtual int32_t WriteSaveAsync(const char* name, const void* data, uint32_t size);
    /// Reads exactly size bytes of the save name into buffer.
    virtual int32_t ReadSave(const char* name, void* buffer, uint32_t size);
    virtual int32_t ReadSaveAsync(const char* name, void* buffer, uint32_t size);
    /// The device check of the career's save flow.
    virtual int32_t CheckDevice();
    /// Whole KiB of a byte count for the save screens.
    virtual void SizeToKiB(int32_t bytes, int32_t& out);
    /// The stored size of the protected form of a block of size bytes.
    virtual uint32_t ProtectedSize(uint32_t size);
    /// The signed-in gamer's name (the racers' name of the player); empty when nobody is signed
    /// in, as on the base device.
    virtual const char* GetGamerName() const { return ""; }

protected:
    uint32_t word = 0;
    int32_t state = kStateReady;
};
