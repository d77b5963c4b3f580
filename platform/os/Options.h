#pragma once

#include "platform/os/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// The options object: the fourteen settings of the options file "config.opt", which the game only
/// reads, and the settings store that stands in for the registry key "Software\<application name>"
/// when there is no whole options file. Readers look a setting up in the file first, then in the
/// store, then use their own default. Member of the platform globals; filled once on the main thread
/// before the engine starts and only read afterwards.
class Options {
public:
    static constexpr int kSettingCount = 14;
    static constexpr size_t kFileBytes = 56;    ///< 14 little-endian 32-bit values; more is ignored
    static constexpr size_t kStringBytes = 256; ///< output of ReadRegistryString, terminator included
    static constexpr int32_t kDefaultLanguage = 1;

    /// The setting names in file order ("Version" at offset 0 ... "UserLanguageID" at 52).
    static const char* const kSettingNames[kSettingCount];

    /// The options file when it holds at least 56 bytes; otherwise (">!" when missing, ">?" when
    /// short or unreadable) the settings store file, whose key "Software\<appName>" is then open when
    /// it exists; without both every lookup fails and readers take their defaults (">!" line).
    void Read(const std::string& optionsPath, const std::string& storePath, const std::string& appName);
    /// Takes the fourteen values from the first 56 bytes; false (nothing changed) when fewer.
    bool ReadFileBytes(const uint8_t* bytes, size_t size);

    /// True when the options file was read and name (exact, case-sensitive) is one of its fourteen.
    bool LookupOption(const char* name, uint32_t& out) const;
    /// True when the settings key is open and holds a 32-bit value of that name.
    bool ReadRegistryDword(const char* name, uint32_t& out) const;
    /// True when the settings key is open and holds a text of that name of at most 127 UTF-16 units
    /// that fits the 256-byte output with its terminator; out gets the UTF-8 text.
    bool ReadRegistryString(const char* name, char (&out)[kStringBytes]) const;
    /// The language index 0 to 19 of "UserLanguageID" (a Windows language code); 1 when absent.
    int32_t GetUserLanguage() const;
    static int32_t LanguageIndexOfCode(uint32_t code);

    /// Writes the store back when something changed it and closes the key (program exit).
    void CloseRegistry();

    bool IsRegistryOpen() const { return registryOpen; }
    bool IsReadFromFile() const { return readFromFile; }
    uint32_t Setting(int index) const { return settings[index]; }
    const std::string& KeyPath() const { return keyPath; }
    SettingsStore& Store() { return store; }
    const SettingsStore& Store() const { return store; }

private:
    bool ReadOptionsFile(const std::string& optionsPath);
    void OpenRegistry(const std::string& storePath, const std::string& appName);

    bool registryOpen = false;
    uint32_t settings[kSettingCount] = {};
    bool readFromFile = false;
    SettingsStore store;
    std::string storePath;
    std::string keyPath;
};
