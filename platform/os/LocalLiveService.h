#pragma once

#include "platform/os/DataProtection.h"
#include "platform/os/WideText.h"

#include <optional>
#include <string>
#include <utility>

class Options;

/// The local stand-in for the online service's roles that the save device needs: who is signed in
/// (a gamer is signed in, state 1, whenever a gamer name is known) and the installation's secret that
/// keys the data protection. The secret is 16 random bytes made once in the config folder
/// ("dataprotect.key", owner-only); a damaged key file is reported and left alone, never replaced,
/// so saves made under it stay loadable once it is restored. It also tells where a title update waits:
/// the settings store's "TitleUpdateFolder", none when unset. One object, owned by the platform
/// modules. Main thread.
class LocalLiveService {
public:
    static constexpr size_t kMaxGamerName = 16;
    static constexpr const char* kSecretFileName = "dataprotect.key";
    /// The update information record: its size in its first u32, the folder as a wide text of 260
    /// characters from byte 16.
    static constexpr size_t kUpdateInfoBytes = 536;
    static constexpr size_t kUpdateInfoFolderOffset = 16;

    LocalLiveService(std::string configFolder, std::string gamerName);

    /// The settings store's "GamerName", else the login name; at most 16 characters.
    static std::string FindGamerName(const Options& options);

    /// 0: nobody signed in; 1: the local gamer is.
    int GetSigninState() const { return gamerName.empty() ? 0 : 1; }
    const std::string& GetGamerName() const { return gamerName; }
    void SetGamerName(std::string name);

    /// The settings store's "TitleUpdateFolder"; empty when unset.
    static std::string FindTitleUpdateFolder(const Options& options);
    void SetTitleUpdateFolder(std::string folder) { titleUpdateFolder = std::move(folder); }
    /// Fills the record's folder (zero-filled past it). kResultInvalidArgument when the record's size
    /// word is not 536, kResultFail when no update folder is set, kResultInsufficientBuffer when the
    /// folder does not fit (the record is then left as it was).
    HResult GetTitleUpdateInfo(uint8_t (&record)[kUpdateInfoBytes]) const;

    /// The installation's secret, made on first use; none (with a ">?" line) when the key file is
    /// damaged or cannot be made.
    std::optional<DataProtection::Secret> GetSecret();

private:
    std::string SecretPath() const { return configFolder + kSecretFileName; }

    std::string configFolder;
    std::string gamerName;
    std::string titleUpdateFolder;
    std::optional<DataProtection::Secret> secret;
};
