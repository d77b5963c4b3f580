/*
 * Serves the game's settings from one of two sources: a binary options file of fixed size, or a
 * key in the settings store. Read tries the file and opens the store only when the file is
 * missing, unreadable or too short. LookupOption answers from the file's words and the
 * ReadRegistry methods from the store, so a caller that accepts both asks one after the other, as
 * GetUserLanguage does. CloseRegistry flushes the store and ends reading from it.
 */
#include "platform/os/Options.h"

#include "engine/kernel/Log_Z.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// The order is the file's layout: name i belongs to the 32-bit word at byte 4 * i, so
// "VideoResolution", index 2, is at bytes 8 to 11. Moving a name changes which word it reads.
const char* const Options::kSettingNames[kSettingCount] = {
    "Version",          "VideoMode",        "VideoResolution",  "VideoAdapter",      "VideoMultisample",
    "VideoAnisotropic", "VideoHDRI",        "VideoTextureQuality", "VideoTextureFiltering", "InvertYAxis",
    "MouseSensitivity", "PadsSensitivity",  "NbPlayer",         "UserLanguageID",
};

namespace {

// Pairs a Windows language identifier with the game's own language index.
struct LanguageCode {
    uint32_t code;
    int32_t index;
};

// For example 1036, French, is index 2. Codes without a row get the default language.
constexpr LanguageCode kLanguageCodes[] = {
    {1041, 0},  {1036, 2},  {1034, 3},  {1031, 4},  {1040, 5},  {1043, 6},  {1044, 7},
    {1045, 8},  {1042, 9},  {2057, 10}, {1029, 11}, {1030, 12}, {1053, 13}, {1046, 14},
    {1032, 15}, {1037, 16}, {1049, 17}, {2070, 18}, {3084, 19},
};

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    // The casts keep the shift of the top byte out of signed arithmetic. The bytes 20 03 58 02
    // (hex) give 0x02580320.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

/// UTF-16 units of a UTF-8 text: one per character, two for characters past U+FFFF (4-byte forms).
size_t Utf16Units(const std::string& text)
{
    size_t units = 0;
    for (unsigned char c : text) {
        // Continuation bytes (10xxxxxx) add nothing, so only lead bytes count: a two-byte letter
        // is one unit, and a character led by 0xF0 is two.
        if ((c & 0xC0) != 0x80)
            units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

/// The decimal number at the start of text, as the C library's atoi reads it, without its locale
/// and without overflow (digits past 10 are ignored).
uint32_t ParseDecimal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    uint32_t value = 0;
    // Unsigned arithmetic wraps instead of being undefined: the ten digits 4294967296 give 0.
    for (int digits = 0; *text >= '0' && *text <= '9' && digits < 10; ++text, ++digits)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    // Negation is modulo 2^32, so "-1" gives 0xFFFFFFFF.
    return negative ? 0u - value : value;
}

} // namespace

void Options::Read(const std::string& optionsPath, const std::string& storePath, const std::string& appName)
{
    // The sources are not merged: after a good options file this call leaves the store unopened,
    // even for names that the file does not hold.
    if (ReadOptionsFile(optionsPath))
        return;
    OpenRegistry(storePath, appName);
}

bool Options::ReadOptionsFile(const std::string& optionsPath)
{
    std::FILE* file = std::fopen(optionsPath.c_str(), "rb");
    if (!file) {
        // A missing file is an ordinary case and gets the milder ">!" mark; other failures get
        // ">?".
        if (errno == ENOENT)
            LogF(kLogChannel, 0, ">! No options file %s", optionsPath.c_str());
        else
            LogF(kLogChannel, 0, ">? Cannot read options file %s", optionsPath.c_str());
        return false;
    }
    uint8_t bytes[kFileBytes];
    // Reads at most kFileBytes, so extra bytes in a longer file are ignored.
    const size_t got = std::fread(bytes, 1, kFileBytes, file);
    std::fclose(file);
    if (!ReadFileBytes(bytes, got)) {
        LogF(kLogChannel, 0, ">? Options file %s: %u bytes, %u expected", optionsPath.c_str(),
             static_cast<unsigned>(got), static_cast<unsigned>(kFileBytes));
        return false;
    }
    return true;
}

bool Options::ReadFileBytes(const uint8_t* bytes, size_t size)
{
    // Checked before anything is stored, so short data leaves the settings and readFromFile as
    // they were.
    if (size < kFileBytes)
        return false;
    for (int i = 0; i < kSettingCount; ++i)
        settings[i] = ReadLittleEndian32(bytes + 4 * i);
    readFromFile = true;
    return true;
}

void Options::OpenRegistry(const std::string& path, const std::string& appName)
{
    storePath = path;
    keyPath = "Software\\" + appName;
    const SettingsStore::LoadResult result = store.Load(storePath);
    // Both are needed: a store that loads but lacks this application's key counts as closed, and
    // the readers then answer false.
    registryOpen = result == SettingsStore::LoadResult::Loaded && store.HasKey(keyPath);
    if (registryOpen)
        return;
    if (result == SettingsStore::LoadResult::Missing)
        LogF(kLogChannel, 0, ">! No settings file %s: default settings", storePath.c_str());
    else if (result == SettingsStore::LoadResult::Loaded)
        LogF(kLogChannel, 0, ">! No key %s in %s: default settings", keyPath.c_str(), storePath.c_str());
    else
        LogF(kLogChannel, 0, ">! Default settings");
}

bool Options::LookupOption(const char* name, uint32_t& out) const
{
    if (!readFromFile || !name)
        return false;
    for (int i = 0; i < kSettingCount; ++i) {
        if (std::strcmp(name, kSettingNames[i]) == 0) {
            out = settings[i];
            return true;
        }
    }
    return false;
}

bool Options::ReadRegistryDword(const char* name, uint32_t& out) const
{
    if (!registryOpen || !name)
        return false;
    const SettingsStore::Value* value = store.Find(keyPath, name);
    // The type must match exactly: a number stored as text is not converted here, and out stays
    // untouched.
    if (!value || value->type != SettingsStore::ValueType::Dword)
        return false;
    out = value->dword;
    return true;
}

bool Options::ReadRegistryString(const char* name, char (&out)[kStringBytes]) const
{
    if (!registryOpen || !name)
        return false;
    const SettingsStore::Value* value = store.Find(keyPath, name);
    if (!value || value->type != SettingsStore::ValueType::String)
        return false;
    // The registry call's buffer held 127 UTF-16 units and a terminator.
    if (Utf16Units(value->text) > kStringBytes / 2 - 1 || value->text.size() >= kStringBytes)
        return false;
    // The extra byte is the terminator; it fits because the check above refuses texts of
    // kStringBytes or more.
    std::memcpy(out, value->text.c_str(), value->text.size() + 1);
    return true;
}

int32_t Options::GetUserLanguage() const
{
    uint32_t code = 0;
    // The file holds the code as a number and the store holds it as decimal text, hence the parse:
    // "1031" becomes 1031, which is index 4.
    if (!LookupOption("UserLanguageID", code)) {
        char text[kStringBytes];
        if (!ReadRegistryString("UserLanguageID", text))
            return kDefaultLanguage;
        code = ParseDecimal(text);
    }
    return LanguageIndexOfCode(code);
}

int32_t Options::LanguageIndexOfCode(uint32_t code)
{
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.code == code)
            return entry.index;
    }
    return kDefaultLanguage;
}

void Options::CloseRegistry()
{
    // Flushes only a store that was opened with its key. Clearing the flag makes a second call do
    // nothing.
    if (registryOpen)
        store.Flush(storePath);
    registryOpen = false;
}
