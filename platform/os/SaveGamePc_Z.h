#pragma once

#include "engine/kernel/SaveGame_Z.h"
#include "platform/os/DataProtection.h"
#include "platform/os/ReplaceFile.h"

#include <memory>
#include <string>

class LocalLiveService;

/// The save device: each save is one file "<user data folder>/<gamer>/<name>.sav" in the layout of
/// SaveFile, tied to the signed-in gamer by the data protection. A save is written whole to a
/// temporary file and renamed into place, so a failed or interrupted write keeps the previous save.
/// Gamer and save names are single folder and file names: one with a separator, a drive, "." or
/// ".." is refused (9 on a write, 7 on a read). Created by the platform modules in the save slot;
/// saves and loads run at once on the calling thread, and the asynchronous forms only differ in
/// that GetStatus reports their end once. Main thread.
class SaveGamePc_Z : public SaveGame_Z {
public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateFinished = 2;
    static constexpr int32_t kCheckDeviceAnswer = 27;
    static constexpr uint32_t kMaxFreeSpace = 0x7FFFFFFFu;

    /// dataFolder: the user data folder with its trailing "/".
    SaveGamePc_Z(std::string dataFolder, LocalLiveService& live);
    ~SaveGamePc_Z() override;

    void Init() override;
    bool Open() override;
    void Close() override;
    void InstallFiles() override;
    int32_t WriteSave(const char* name, const void* data, uint32_t size) override;
    int32_t WriteSaveAsync(const char* name, const void* data, uint32_t size) override;
    int32_t ReadSave(const char* name, void* buffer, uint32_t size) override;
    int32_t ReadSaveAsync(const char* name, void* buffer, uint32_t size) override;
    int32_t CheckDevice() override;
    /// Free space of the data folder's file system in KiB, 0x7FFFFFFF from 0x7FFFFFFF bytes on, 0
    /// when it cannot be asked.
    uint32_t GetFreeSpace() override;
    void SizeToKiB(int32_t bytes, int32_t& out) override;
    uint32_t ProtectedSize(uint32_t size) override;
    /// The live service's gamer name.
    const char* GetGamerName() const override;
    /// state: 2 once after a save or load ended (result is then its code), 0 otherwise.
    void GetStatus(int32_t& state, int32_t& result) override;

    /// True for a name that can only name one entry inside its folder.
    static bool IsSafeName(const char* name);
    /// The path of a save, or empty when the gamer or save name is refused.
    std::string SavePath(const char* name) const;
    /// How many protection contexts were made; one per change of sign-in kind.
    int ContextsMade() const { return contextsMade; }

    /// The write step of the save file; tests give one that fails part-way.
    ReplaceFile::WriteStep writeStep;

private:
    bool EnsureContext();
    int32_t Finish(int32_t result);
    int32_t DoWrite(const char* name, const uint8_t* data, uint32_t size);
    int32_t DoRead(const char* name, uint8_t* buffer, uint32_t size);

    std::string dataFolder;
    LocalLiveService& live;
    std::unique_ptr<DataProtection> context;
    uint32_t infoSize = 8;
    uint32_t infoFlags = 0;
    int32_t lastResult = 0;
    int32_t operationState = kStateIdle;
    int contextsMade = 0;
};
