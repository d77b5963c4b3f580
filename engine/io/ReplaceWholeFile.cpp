/*
 * Fills a temporary beside the target and renames it over the target only after every part is
 * written and the close has succeeded. The one-block overload goes through the list version. The
 * failure reason travels in errno to CannotWriteText, so nothing that may change errno should run
 * in between.
 */
#include "engine/io/ReplaceWholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Drops the temporary and keeps errno as the failing step left it: the caller's message names that
// reason, not the removal's.
bool FailReplace(const std::string& temporary)
{
    // A short write need not set errno; EIO then stands in, so the reason is never 0.
    const int reason = errno != 0 ? errno : EIO;
    std::remove(temporary.c_str());
    errno = reason;
    return false;
}

} // namespace

bool ReplaceWholeFile(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts)
{
    // Cleared so that an older error is not reported as this call's reason.
    errno = 0;
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    for (const std::span<const uint8_t> part : parts)
        written = written && std::fwrite(part.data(), 1, part.size(), file) == part.size();
    if (!written) {
        std::fclose(file);
        return FailReplace(temporary);
    }
    // fclose flushes the last buffered bytes, so a full disk may show only here, before the
    // rename.
    if (std::fclose(file) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
        return FailReplace(temporary);
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::span<const uint8_t> bytes)
{
    return ReplaceWholeFile(path, {bytes});
}

std::string CannotWriteText(const std::string& path)
{
    return "cannot write " + path + " (" + std::strerror(errno != 0 ? errno : EIO) + ")";
}
