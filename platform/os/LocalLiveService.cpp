/*
 * Answers locally for the signed-in gamer, the data protection secret and the title update folder.
 * The static finders read the name and the folder from the settings store, and the object takes
 * them through its constructor and setters. The secret comes from its key file, or is made there,
 * and is then served from memory.
 */
#include "platform/os/LocalLiveService.h"

#include "engine/kernel/Log_Z.h"
#include "platform/os/Options.h"
#include "platform/os/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <span>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string CutGamerName(std::string name)
{
    if (name.size() > LocalLiveService::kMaxGamerName)
        name.resize(LocalLiveService::kMaxGamerName);
    return name;
}

std::string LoginName()
{
    char buffer[1024];
    passwd entry{};
    passwd* found = nullptr;
    // pw_name points into buffer, so the returned string must copy it before this function ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

// 0: read; 1: no file; 2: damaged or unreadable.
int ReadSecretFile(const std::string& path, DataProtection::Secret& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file may lead to a new key. Any other failure counts as damage, so that an
    // existing key is not overwritten.
    if (fd < 0)
        return errno == ENOENT ? 1 : 2;
    // One byte more than the secret: a file that is too long reads as 17 bytes and is refused,
    // instead of passing as its first 16.
    uint8_t bytes[DataProtection::Secret{}.size() + 1];
    const ssize_t got = ::read(fd, bytes, sizeof(bytes));
    ::close(fd);
    if (got != static_cast<ssize_t>(out.size()))
        return 2;
    std::copy(bytes, bytes + out.size(), out.begin());
    return 0;
}

bool MakeSecret(DataProtection::Secret& out)
{
    size_t filled = 0;
    // getrandom may be interrupted by a signal or deliver fewer bytes than asked, so the loop
    // continues from what is already filled.
    while (filled < out.size()) {
        const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        filled += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

LocalLiveService::LocalLiveService(std::string configFolder, std::string gamerName)
    : configFolder(std::move(configFolder)), gamerName(CutGamerName(std::move(gamerName)))
{
}

std::string LocalLiveService::FindGamerName(const Options& options)
{
    char name[Options::kStringBytes];
    // An empty stored name counts as unset and falls through to the login name.
    if (options.ReadRegistryString("GamerName", name) && name[0] != '\0')
        return CutGamerName(name);
    return CutGamerName(LoginName());
}

void LocalLiveService::SetGamerName(std::string name)
{
    gamerName = CutGamerName(std::move(name));
}

std::optional<DataProtection::Secret> LocalLiveService::GetSecret()
{
    if (secret)
        return secret;
    DataProtection::Secret bytes{};
    const std::string path = SecretPath();
    const int read = ReadSecretFile(path, bytes);
    if (read == 2) {
        LogF(kLogChannel, 0, ">? Data protection key %s is damaged: saves cannot be written or read", path.c_str());
        return std::nullopt;
    }
    if (read == 1) {
        // The span refers to bytes rather than copying them, so Write sees the random content that
        // MakeSecret puts there first.
        const std::span<const uint8_t> parts[] = {{bytes.data(), bytes.size()}};
        if (!MakeSecret(bytes) || !ReplaceFile::Write(path, parts)) {
            LogF(kLogChannel, 0, ">? Cannot make data protection key %s", path.c_str());
            return std::nullopt;
        }
    }
    // Kept only once the key file was read or written; after a failure the next call tries again.
    secret = bytes;
    return secret;
}

std::string LocalLiveService::FindTitleUpdateFolder(const Options& options)
{
    char folder[Options::kStringBytes];
    if (options.ReadRegistryString("TitleUpdateFolder", folder))
        return folder;
    return std::string();
}

HResult LocalLiveService::GetTitleUpdateInfo(uint8_t (&record)[kUpdateInfoBytes]) const
{
    // Little-endian: 536 arrives as the bytes 0x18, 0x02, 0, 0.
    const uint32_t size = record[0] | (record[1] << 8) | (record[2] << 16) | (uint32_t(record[3]) << 24);
    if (size != kUpdateInfoBytes)
        return kResultInvalidArgument;
    if (titleUpdateFolder.empty())
        return kResultFail;
    const std::u16string folder = WideText::FromUtf8(titleUpdateFolder);
    // (536 - 16) / 2 = 260 units. The check below refuses 260 itself, which leaves room for a
    // terminator after at most 259.
    constexpr size_t kFolderChars = (kUpdateInfoBytes - kUpdateInfoFolderOffset) / 2;
    if (folder.size() >= kFolderChars)
        return kResultInsufficientBuffer;
    // Supplies the terminator, which the loop does not write. It comes after the checks, so a
    // refused call changes nothing.
    std::fill(record + kUpdateInfoFolderOffset, record + kUpdateInfoBytes, uint8_t{0});
    for (size_t i = 0; i < folder.size(); ++i) {
        record[kUpdateInfoFolderOffset + 2 * i] = static_cast<uint8_t>(folder[i] & 0xFF);
        record[kUpdateInfoFolderOffset + 2 * i + 1] = static_cast<uint8_t>(folder[i] >> 8);
    }
    return kResultOk;
}
