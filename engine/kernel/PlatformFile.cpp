#include "engine/kernel/PlatformFile.h"

namespace {

// Stands in until the platform installs its back end: every file is missing.
class NoPlatformFile final : public PlatformFile {
public:
    bool Open(PlatformFileRecord& file, const char*, uint32_t flags) override
    {
        file.handle = -1;
        file.flags = flags;
        file.errorFlag = 1;
        // Reported as a missing file, with no system error code set.
        file.missing = true;
        return false;
    }
    uint32_t Read(PlatformFileRecord& file, void*, uint32_t) override { return Fail(file); }
    uint32_t Write(PlatformFileRecord& file, const void*, uint32_t) override { return Fail(file); }
    int64_t Seek(PlatformFileRecord& file, int, int64_t) override { return Fail(file) - 1; }
    uint64_t GetSize(PlatformFileRecord&) override { return 0; }
    bool Close(PlatformFileRecord& file) override
    {
        file.handle = -1;
        return true;
    }
    bool Exists(const char*) override { return false; }
    uint64_t GetFileTime(const char*) override { return kUnknownFileTime; }
    bool SetFileTime(const char*, uint64_t) override { return false; }
    bool Rename(const char*, const char*) override { return false; }
    bool MakeDirectory(const char*) override { return false; }
    bool ListFolder(const char*, std::vector<std::string>&) override { return false; }
    std::string GetErrorText(const PlatformFileRecord&) override { return "no file back end"; }

private:
    static uint32_t Fail(PlatformFileRecord& file)
    {
        file.errorFlag = 1;
        return 0;
    }
};

NoPlatformFile noPlatformFile;
// Initialised with a constant address, so it is already set when constructors of other static
// objects call GetPlatformFile.
PlatformFile* installedFile = &noPlatformFile;

} // namespace

PlatformFile::~PlatformFile() = default;

PlatformFile& GetPlatformFile()
{
    return *installedFile;
}

PlatformFile* SetPlatformFile(PlatformFile* backEnd)
{
    PlatformFile* previous = installedFile;
    installedFile = backEnd ? backEnd : &noPlatformFile;
    return previous;
}
