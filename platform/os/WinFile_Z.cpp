/*
 * Carries out file and folder requests with POSIX calls and leaves the outcome in the caller's
 * PlatformFileRecord. Open resets the record and puts the descriptor in its handle; Read, Write,
 * Seek and GetSize then work on that handle until Close sets it back to -1. Failures in Open,
 * Read, Write, Seek and Close set errorFlag and systemError, which GetErrorText turns into words.
 * The methods that take a path need no open record and report failure through their return value
 * alone.
 */
#include "platform/os/WinFile_Z.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kOpenAttempts = 3;
constexpr int kOpenRetryMs = 2;
constexpr int kFolderAttempts = 10;
constexpr int kFolderRetryMs = 100;
constexpr int kDeepestFolder = 64;

void SleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Whole nanoseconds in one number: 2 s and 500 ns give 2000000500. SetFileTime splits the number
// the same way, so a time read from one file can be put on another.
uint64_t ToFileTime(const struct timespec& t)
{
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

// Access and creation mode from the open flags; -1 for a mode Linux cannot express.
int OpenMode(uint32_t flags)
{
    int mode = O_RDONLY;
    if (flags & kFileReadWrite)
        mode = O_RDWR;
    else if (flags & kFileWrite)
        mode = O_WRONLY;
    if (flags & kFileCreate)
        mode |= O_CREAT;
    if (flags & kFileTruncate) {
        // Truncating needs write access, as it does on the system the flags come from.
        if ((mode & O_ACCMODE) == O_RDONLY)
            return -1;
        mode |= O_TRUNC;
    }
    // O_CLOEXEC keeps the descriptor from leaking into a program started with exec.
    return mode | O_CLOEXEC;
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined counts as none.
bool IsFolder(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void Fail(PlatformFileRecord& file, int error)
{
    file.errorFlag = 1;
    file.systemError = error;
}

} // namespace

WinFile_Z::WinFile_Z() : sleep(&SleepFor)
{
}

WinFile_Z::WinFile_Z(Sleep sleepFunction) : sleep(std::move(sleepFunction))
{
}

bool WinFile_Z::Open(PlatformFileRecord& file, const char* hostPath, uint32_t flags)
{
    file.handle = -1;
    file.flags = flags;
    file.errorFlag = 0;
    file.systemError = 0;
    file.missing = false;
    const int mode = OpenMode(flags);
    if (mode < 0) {
        Fail(file, EINVAL);
        return false;
    }
    int fd = -1;
    // Any error is tried again, a missing file included, so a failed open costs two waits of 2 ms
    // and adds 2 to the retry counter.
    for (int attempt = 0; attempt < kOpenAttempts && fd < 0; ++attempt) {
        if (attempt > 0) {
            sleep(kOpenRetryMs);
            ++retries;
        }
        fd = ::open(hostPath, mode, 0644);
        // errno is saved at once because the wait before the next attempt may change it. The last
        // attempt's error is the one reported.
        if (fd < 0)
            file.systemError = errno;
    }
    if (fd < 0) {
        file.errorFlag = 1;
        file.missing = file.systemError == ENOENT || file.systemError == ENOTDIR;
        return false;
    }
    struct stat info {};
    // Linux opens a folder for reading without complaint, so the kind of file has to be checked on
    // the descriptor afterwards.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fail(file, EISDIR);
        return false;
    }
    file.handle = fd;
    // Clears the error an earlier attempt may have left, for example when the first open fails and
    // the second succeeds.
    file.systemError = 0;
    if (flags & kFileRead)
        file.lastWriteTime = ToFileTime(info.st_mtim);
    return true;
}

uint32_t WinFile_Z::Read(PlatformFileRecord& file, void* destination, uint32_t count)
{
    // Unbuffered files are read in whole sectors by their callers; rounding the request up here
    // could only write past the caller's buffer, so exactly count bytes are asked for.
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t done = 0;
    // read may return less than was asked, so the loop goes on until count bytes, the end or an
    // error. With 60 bytes left and 100 asked, it gets 60, then 0, and returns 60 with the error
    // flag set.
    while (done < count) {
        const ssize_t got = ::read(static_cast<int>(file.handle), out + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The end of the file sets the flag with system error 0; GetErrorText tells it from a
            // real failure by that pair.
            Fail(file, got < 0 ? errno : 0);
            break;
        }
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t WinFile_Z::Write(PlatformFileRecord& file, const void* source, uint32_t count)
{
    const auto* in = static_cast<const uint8_t*>(source);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(static_cast<int>(file.handle), in + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that takes no bytes sets no errno, so EIO stands in and the loop cannot
            // spin.
            Fail(file, put < 0 ? errno : EIO);
            break;
        }
        done += static_cast<uint32_t>(put);
    }
    return done;
}

int64_t WinFile_Z::Seek(PlatformFileRecord& file, int mode, int64_t distance)
{
    int whence = SEEK_SET;
    if (mode == kSeekFromCurrent)
        whence = SEEK_CUR;
    else if (mode == kSeekFromEnd)
        whence = SEEK_END;
    else if (mode != kSeekFromStart) {
        Fail(file, EINVAL);
        return -1;
    }
    const off_t position = ::lseek(static_cast<int>(file.handle), static_cast<off_t>(distance), whence);
    if (position < 0) {
        Fail(file, errno);
        return -1;
    }
    // The new position counts from the start of the file, whichever mode was used.
    return position;
}

uint64_t WinFile_Z::GetSize(PlatformFileRecord& file)
{
    struct stat info {};
    // A closed record or a failed query gives 0, the same answer as an empty file, and records no
    // error.
    if (file.handle == -1 || ::fstat(static_cast<int>(file.handle), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

bool WinFile_Z::Close(PlatformFileRecord& file)
{
    if (file.handle == -1)
        return true;
    const int fd = static_cast<int>(file.handle);
    // The handle is forgotten before the close, since Linux frees the descriptor even when close
    // reports an error. A second Close then returns true and cannot hit a reused number.
    file.handle = -1;
    if (::close(fd) != 0) {
        Fail(file, errno);
        return false;
    }
    return true;
}

bool WinFile_Z::Exists(const char* hostPath)
{
    // A file that is present but not readable by this process counts as absent, and so does a
    // folder.
    return ::access(hostPath, R_OK) == 0 && !IsFolder(hostPath);
}

uint64_t WinFile_Z::GetFileTime(const char* hostPath)
{
    struct stat info {};
    if (::stat(hostPath, &info) != 0)
        return kUnknownFileTime;
    return ToFileTime(info.st_mtim);
}

bool WinFile_Z::SetFileTime(const char* hostPath, uint64_t time)
{
    if (time == kUnknownFileTime)
        return false;
    struct timespec times[2] = {};
    // Entry 0 is the access time, which stays as it is; entry 1 is the modification time. A time
    // of 1500000000 becomes 1 s and 500000000 ns.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(time / 1000000000ull);
    times[1].tv_nsec = static_cast<long>(time % 1000000000ull);
    return ::utimensat(AT_FDCWD, hostPath, times, 0) == 0;
}

bool WinFile_Z::Rename(const char* from, const char* to)
{
    // An existing target file is replaced in one step. A move to another file system fails.
    return ::rename(from, to) == 0;
}

bool WinFile_Z::MakeDirectory(const char* hostPath)
{
    std::string path = hostPath;
    // Trailing slashes would make the parent search find the folder itself: "data/cache/" becomes
    // "data/cache". A lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return !path.empty() && MakeOneFolder(path, 0);
}

// Tries the deepest folder first and climbs only when a parent is missing. For "a/b/c" with
// nothing there, the calls go down to "a", which is created, and each caller then repeats its own
// mkdir.
bool WinFile_Z::MakeOneFolder(const std::string& path, int depth)
{
    if (depth > kDeepestFolder)
        return false;
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        if (::mkdir(path.c_str(), 0755) == 0)
            return true;
        const int error = errno;
        // The folder may have been there before or been made meanwhile by someone else; both are
        // success, unless the name belongs to a file.
        if (error == EEXIST)
            return IsFolder(path.c_str());
        if (error == ENOENT) {
            const size_t slash = path.rfind('/');
            if (slash == std::string::npos || slash == 0)
                return false;
            if (!MakeOneFolder(path.substr(0, slash), depth + 1))
                return false;
            continue;
        }
        // Waiting does not help with these errors, so they end the attempts at once. Others are
        // retried after 100 ms.
        if (error == EACCES || error == EROFS || error == ENOTDIR || error == ENAMETOOLONG)
            return false;
        sleep(kFolderRetryMs);
    }
    return false;
}

bool WinFile_Z::ListFolder(const char* hostPath, std::vector<std::string>& names)
{
    DIR* folder = ::opendir(hostPath);
    if (!folder)
        return false;
    // The caller's list is emptied only once the folder is open, so a failed call leaves it
    // untouched. Names come without their path, in the order the file system gives them,
    // subfolders included.
    names.clear();
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    return true;
}

std::string WinFile_Z::GetErrorText(const PlatformFileRecord& file)
{
    if (file.systemError == 0)
        return file.errorFlag ? "Reached the end of the file." : "";
    char text[1024];
    // This strerror_r returns the message pointer, which need not point into the buffer, so the
    // result is used and not text itself.
    return ::strerror_r(file.systemError, text, sizeof(text));
}
