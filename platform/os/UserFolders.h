#pragma once

#include <string>
#include <string_view>

/// The per-user folders of the game, after the XDG base-directory rules, each one folder named after
/// the game under its base and written with a trailing "/":
/// - config: $XDG_CONFIG_HOME (else $HOME/.config): the options file and the settings store; it
///   stands for the roaming application-data folder.
/// - data: $XDG_DATA_HOME (else $HOME/.local/share): saves and the log file; it stands for the
///   documents' "My Games" folder of the game.
/// - cache: $XDG_CACHE_HOME (else $HOME/.cache): the shader cache and temporary files ("C:\TEMP\").
/// - runtime: $XDG_RUNTIME_DIR itself (else the cache folder): the single-instance lock.
/// A base given as a relative path is ignored, as the rules ask. Without a base and without $HOME the
/// folder is empty: files then go to the current folder. Main thread, at start-up.
struct UserFolders {
    using EnvironmentLookup = const char* (*)(const char* name);

    std::string config;
    std::string data;
    std::string cache;
    std::string runtime;

    /// The folders of the game named gameName, from the environment that lookup reads.
    static UserFolders Resolve(std::string_view gameName, EnvironmentLookup lookup);
    /// Creates config, cache and (unless skipData) data with their parents; false when one of them
    /// could not be made (the readers and writers that need it fail later with their own messages).
    bool Create(bool skipData) const;
    /// Creates a folder and its missing parents (mode 0700, as the XDG rules ask for new bases).
    static bool MakeDirectory(const std::string& path);
};
