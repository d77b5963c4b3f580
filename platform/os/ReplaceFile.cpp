/*
 * Writes the parts to a temporary file, syncs and closes it, and renames it over the target only
 * when every step before has succeeded.
 */
#include "platform/os/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool ReplaceFile::WriteAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // write may take fewer bytes than asked: after 60 of 100, the loop goes on with the
        // remaining 40.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ReplaceFile::Write(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                        const WriteStep& write)
{
    // Lies in the target's own directory, since rename cannot move a file across file systems.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    for (const std::span<const uint8_t> part : parts) {
        written = write ? write(fd, part.data(), part.size()) : WriteAll(fd, part.data(), part.size());
        if (!written)
            break;
    }
    written = written && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        written = false;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
