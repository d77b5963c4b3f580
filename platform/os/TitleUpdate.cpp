/*
 * Builds the texts that hand the game over to an updater: where the updater is, and parameters
 * carrying a process handle and the line that starts the game again. PrepareTitleUpdate runs the
 * steps in order, and the parameters need the restart line built just before them. The process is
 * reached through the functions in Process, where an empty function counts as a failure of its
 * step. A handle is opened only after the path and the restart line have succeeded.
 */
#include "platform/os/TitleUpdate.h"

#include "platform/os/LocalLiveService.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

constexpr size_t kInfoRecordBytes = LocalLiveService::kUpdateInfoBytes;
constexpr size_t kInfoFolderOffset = LocalLiveService::kUpdateInfoFolderOffset;

HResult ReadModulePath(std::u16string& path)
{
    char bytes[TitleUpdate::kModulePathChars + 1];
    // readlink writes no terminator, so the text is taken by its length. The longest path accepted
    // is 258 bytes.
    const ssize_t length = readlink("/proc/self/exe", bytes, TitleUpdate::kModulePathChars);
    // A path that fills the buffer may have been cut: the design's module path call fails the same way.
    if (length <= 0 || static_cast<size_t>(length) >= TitleUpdate::kModulePathChars)
        return kResultInsufficientBuffer;
    path = WideText::FromUtf8(std::string_view(bytes, static_cast<size_t>(length)));
    return path.size() < TitleUpdate::kModulePathChars ? kResultOk : kResultInsufficientBuffer;
}

intptr_t OpenProcessHandle()
{
    const long fd = syscall(SYS_pidfd_open, getpid(), 0);
    if (fd < 0)
        return -1;
    // The updater inherits it: the close-on-exec flag that pidfd_open sets comes off.
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    // Only the close-on-exec bit is cleared, the other descriptor flags stay. If that fails the
    // descriptor is closed here, since the caller gets just -1.
    if (flags < 0 || fcntl(static_cast<int>(fd), F_SETFD, flags & ~FD_CLOEXEC) < 0) {
        close(static_cast<int>(fd));
        return -1;
    }
    return fd;
}

} // namespace

TitleUpdate::Process TitleUpdate::ThisProcess(const std::string& commandLine)
{
    Process process;
    process.modulePath = &ReadModulePath;
    // The line is converted once and kept in the function. An empty one is reported as not
    // available, which BuildRestartLine answers with kResultPathNotFound.
    process.commandLine = [line = WideText::FromUtf8(commandLine)]() -> std::optional<std::u16string> {
        if (line.empty())
            return std::nullopt;
        return line;
    };
    process.duplicateHandle = &OpenProcessHandle;
    process.closeHandle = [](intptr_t handle) { close(static_cast<int>(handle)); };
    return process;
}

TitleUpdate::TitleUpdate(LocalLiveService& live, Process process, std::u16string restartName)
    : live(live), process(std::move(process)), restartName(std::move(restartName))
{
}

HResult TitleUpdate::BuildRestartLine(const Process& process, std::u16string_view restartName,
                                      char16_t (&line)[kChars])
{
    // Cleared first, so that an early return leaves an empty text and not the one of an earlier
    // call.
    line[0] = u'\0';
    std::u16string modulePath;
    const HResult pathResult = process.modulePath ? process.modulePath(modulePath) : kResultInsufficientBuffer;
    if (pathResult < 0)
        return kResultInsufficientBuffer;
    const size_t slash = modulePath.rfind(u'/');
    if (slash == std::u16string::npos)
        return kResultPathNotFound;
    const std::u16string_view fileName = std::u16string_view(modulePath).substr(slash + 1);
    const std::optional<std::u16string> commandLine = process.commandLine ? process.commandLine() : std::nullopt;
    if (!commandLine)
        return kResultPathNotFound;
    const size_t at = commandLine->find(fileName);
    // Searching for an empty name succeeds at position 0, so a module path that ends in "/" needs
    // its own test.
    if (at == std::u16string::npos || fileName.empty())
        return kResultPathNotFound;
    // With the file name "game" and restartName "start", "/opt/yurn/game -w" is split at 10 and
    // becomes "/opt/yurn/start -w".
    const std::u16string_view whole(*commandLine);
    HResult result = WideText::Copy(line, kChars, whole.substr(0, at));
    if (result >= 0)
        result = WideText::Append(line, kChars, restartName);
    if (result >= 0)
        result = WideText::Append(line, kChars, whole.substr(at + fileName.size()));
    return result;
}

HResult TitleUpdate::BuildUpdaterPath()
{
    uint8_t record[kInfoRecordBytes] = {};
    // The record carries its own size in its first two bytes, low byte first, before the service
    // is asked.
    record[0] = static_cast<uint8_t>(kInfoRecordBytes & 0xFF);
    record[1] = static_cast<uint8_t>(kInfoRecordBytes >> 8);
    const HResult asked = live.GetTitleUpdateInfo(record);
    if (asked < 0)
        return asked;
    char16_t folder[kChars] = {};
    // Units are put together from bytes, low byte first: 0x2F, 0x00 gives "/". The loop stops one
    // short of kChars, so the last unit stays 0 and ends the text even if the record holds no
    // terminator.
    for (size_t i = 0; i + 1 < kChars; ++i)
        folder[i] = static_cast<char16_t>(record[kInfoFolderOffset + 2 * i] | (record[kInfoFolderOffset + 2 * i + 1] << 8));
    HResult result = WideText::Copy(updaterPath, kChars, folder);
    if (result >= 0)
        result = WideText::Append(updaterPath, kChars, u"/");
    if (result >= 0)
        result = WideText::Append(updaterPath, kChars, kUpdaterName);
    return result;
}

HResult TitleUpdate::BuildUpdaterParameters()
{
    HResult result = BuildRestartLine();
    if (result < 0)
        return result;
    const intptr_t handle = process.duplicateHandle ? process.duplicateHandle() : -1;
    if (handle < 0)
        return kResultFail;
    char hex[32];
    // Handle 26 gives "/p 1a /r "; the restart line follows directly after the last space.
    std::snprintf(hex, sizeof(hex), "/p %lx /r ", static_cast<unsigned long>(handle));
    result = WideText::Copy(updaterParameters, kChars, WideText::FromUtf8(hex));
    if (result >= 0)
        result = WideText::Append(updaterParameters, kChars, restartLine);
    // On success the handle stays open, because the parameters now name its number.
    if (result < 0 && process.closeHandle)
        process.closeHandle(handle);
    return result;
}

HResult TitleUpdate::PrepareTitleUpdate()
{
    HResult result = BuildUpdaterPath();
    if (result >= 0)
        result = BuildUpdaterParameters();
    if (result >= 0)
        requested = true;
    return result;
}
