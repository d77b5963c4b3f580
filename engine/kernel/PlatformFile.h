#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Last-write time of a file: nanoseconds since 1970 on the host, kUnknownFileTime when unknown.
constexpr uint64_t kUnknownFileTime = ~0ull;

/// Open flags of File_Z and of the platform's file primitives.
constexpr uint32_t kFileRead = 0x1u;          ///< read; also fetches the last-write time
constexpr uint32_t kFileWrite = 0x2u;
constexpr uint32_t kFileReadWrite = 0x4u;     ///< read and write, shared
constexpr uint32_t kFileCreate = 0x8u;        ///< open always; with kFileTruncate: create always
constexpr uint32_t kFileTruncate = 0x10u;     ///< truncate an existing file; with kFileCreate: create always
constexpr uint32_t kFileHidden = 0x20u;
constexpr uint32_t kFileUnbuffered = 0x80u;   ///< reads in whole 2,048-byte sectors
constexpr uint32_t kFileNoPreload = 0x100u;   ///< keep the handle and read from the file
constexpr uint32_t kFileMemory = 0x400u;      ///< set by callers of memory files; Open does not test it

/// Seek origins of PlatformFile::Seek.
constexpr int kSeekFromStart = 0;
constexpr int kSeekFromCurrent = 1;
constexpr int kSeekFromEnd = 2;

/// The platform's side of one open file, kept inside its owner (File_Z or a stream slot).
struct PlatformFileRecord {
    int64_t handle = -1;                      ///< -1 when closed
    uint64_t lastWriteTime = kUnknownFileTime;
    uint32_t errorFlag = 0;                   ///< 1 after a failed open, read, write or seek
    uint32_t flags = 0;
    int systemError = 0;                      ///< the host's code of the last failed call, 0 when none
    bool missing = false;                     ///< the last failed open found no such file
};

/// The operating-system file primitives under File_Z and the stream manager. The kernel declares
/// them; the platform layer installs the real back end at start-up and tests install fakes.
/// Paths given here are host paths (already translated by DbPath). A back end is called from the
/// main thread and from the stream thread, so it keeps no state outside the records it is given.
class PlatformFile {
public:
    virtual ~PlatformFile();
    /// Opens with access and creation mode from the flags, up to three attempts; false (and the
    /// record's error flag) when no handle was obtained. Read opens fetch the last-write time.
    virtual bool Open(PlatformFileRecord& file, const char* hostPath, uint32_t flags) = 0;
    /// Bytes read; fewer than count sets the error flag.
    virtual uint32_t Read(PlatformFileRecord& file, void* destination, uint32_t count) = 0;
    /// Bytes written; fewer than count sets the error flag.
    virtual uint32_t Write(PlatformFileRecord& file, const void* source, uint32_t count) = 0;
    /// New position, or -1 (and the error flag) for a failed seek or an unknown mode.
    virtual int64_t Seek(PlatformFileRecord& file, int mode, int64_t distance) = 0;
    /// Size in bytes, 0 when unknown.
    virtual uint64_t GetSize(PlatformFileRecord& file) = 0;
    /// True when closed or already closed.
    virtual bool Close(PlatformFileRecord& file) = 0;
    /// True when the file can be opened for reading.
    virtual bool Exists(const char* hostPath) = 0;
    /// The file's last-write time, or kUnknownFileTime.
    virtual uint64_t GetFileTime(const char* hostPath) = 0;
    /// Sets the last-write time of an existing file unless time is kUnknownFileTime.
    virtual bool SetFileTime(const char* hostPath, uint64_t time) = 0;
    /// Replaces to with from (the last step of writing a file through a temporary one).
    virtual bool Rename(const char* from, const char* to) = 0;
    /// Creates a folder and its missing parents.
    virtual bool MakeDirectory(const char* hostPath) = 0;
    /// The names in a folder ("." and ".." left out); false when it cannot be listed.
    virtual bool ListFolder(const char* hostPath, std::vector<std::string>& names) = 0;
    /// The system's text for the record's last failure.
    virtual std::string GetErrorText(const PlatformFileRecord& file) = 0;
};

/// The back end that File_Z objects use unless given one; fails every open until the platform
/// installs its own.
PlatformFile& GetPlatformFile();

/// Installs a back end and returns the previous one; null restores the failing default.
PlatformFile* SetPlatformFile(PlatformFile* backEnd);
