#pragma once

#include "engine/kernel/PlatformFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The POSIX file primitives under File_Z and the stream manager. Opens are tried three times
/// 2 ms apart; times are nanoseconds since 1970. Sharing modes, the hidden attribute and the
/// unbuffered flag have no Linux meaning and change nothing. Main thread and stream thread: the
/// object keeps nothing but its retry counter and its sleep function.
class WinFile_Z final : public PlatformFile {
public:
    /// Waits a number of milliseconds between attempts; tests pass one that only counts.
    using Sleep = std::function<void(int milliseconds)>;

    WinFile_Z();
    explicit WinFile_Z(Sleep sleep);

    bool Open(PlatformFileRecord& file, const char* hostPath, uint32_t flags) override;
    uint32_t Read(PlatformFileRecord& file, void* destination, uint32_t count) override;
    uint32_t Write(PlatformFileRecord& file, const void* source, uint32_t count) override;
    int64_t Seek(PlatformFileRecord& file, int mode, int64_t distance) override;
    uint64_t GetSize(PlatformFileRecord& file) override;
    bool Close(PlatformFileRecord& file) override;
    bool Exists(const char* hostPath) override;
    uint64_t GetFileTime(const char* hostPath) override;
    bool SetFileTime(const char* hostPath, uint64_t time) override;
    bool Rename(const char* from, const char* to) override;
    /// Creates the folder and its missing parents, at most ten attempts per folder.
    bool MakeDirectory(const char* hostPath) override;
    bool ListFolder(const char* hostPath, std::vector<std::string>& names) override;
    std::string GetErrorText(const PlatformFileRecord& file) override;

    /// Open attempts that had to be repeated since start-up.
    uint32_t GetRetryCount() const { return retries.load(); }

private:
    bool MakeOneFolder(const std::string& path, int depth);

    Sleep sleep;
    std::atomic<uint32_t> retries{0};
};
