#pragma once

#include "platform/os/DataProtection.h"

#include <optional>
#include <string>

class Options;

/// The local stand-in for the online service's roles that the save device needs: who is signed in
/// (a gamer is signed in, state 1, whenever a gamer name is known) and the installation's secret that
/// keys the data protection. The secret is 16 random bytes made once in the config folder
/// ("dataprotect.key", owner-only); a damaged key file is reported and left alone, never replaced,
/// so saves made under it stay loadable once it is restored. One object, owned by the platform
/// modules. Main thread.
class LocalLiveService {
public:
    static constexpr size_t kMaxGamerName = 16;
    static constexpr const char* kSecretFileName = "dataprotect.key";

    LocalLiveService(std::string configFolder, std::string gamerName);

    /// The settings store's "GamerName", else the login name; at most 16 characters.
    static std::string FindGamerName(const Options& options);

    /// 0: nobody signed in; 1: the local gamer is.
    int GetSigninState() const { return gamerName.empty() ? 0 : 1; }
    const std::string& GetGamerName() const { return gamerName; }
    void SetGamerName(std::string name);

    /// The installation's secret, made on first use; none (with a ">?" line) when the key file is
    /// damaged or cannot be made.
    std::optional<DataProtection::Secret> GetSecret();

private:
    std::string SecretPath() const { return configFolder + kSecretFileName; }

    std::string configFolder;
    std::string gamerName;
    std::optional<DataProtection::Secret> secret;
};
