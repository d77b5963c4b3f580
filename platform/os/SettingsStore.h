#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The registry of the settings, kept in one text file of the user's configuration folder. Keys are
/// backslash paths ("Software\ridgerun"); each holds named values of the two registry types the
/// game reads, 32-bit words and texts. Key paths and value names compare without ASCII case, as the
/// registry's do. The file looks like a registry export:
///
///     ; comment
///     [Software\ridgerun]
///     "VideoResolution"=dword:03000400
///     "UserLanguageID"="1036"
///
/// Names and texts escape "\" and '"' with a backslash and other control bytes as \xHH. One object,
/// owned by the options object. Main thread.
class SettingsStore {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr size_t kMaxTextBytes = 16383;

    enum class ValueType : uint8_t { Dword, String };
    enum class LoadResult : uint8_t { Loaded, Missing, Bad };

    struct Value {
        std::string name;
        ValueType type = ValueType::Dword;
        uint32_t dword = 0;
        std::string text;
    };

    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    /// Reads a whole file. Missing: the store is left as it was, without a log line. Bad (too large,
    /// unreadable, or a line that Parse refuses): one ">?" log line and the store is left as it was.
    LoadResult Load(const std::string& path);
    /// Replaces the content with the keys and values of text; on the first bad line logs
    /// ">? Settings file <source> line <n>: <what>" and leaves the store as it was.
    bool Parse(std::string_view text, const char* source);
    /// The content in the file's text form; Parse of it gives the same content.
    std::string Format() const;
    /// Writes the text form to a temporary file beside path and renames it into place; ">?" on failure.
    bool Save(const std::string& path);
    /// Saves when a value was set since the last load or save.
    bool Flush(const std::string& path);

    bool HasKey(std::string_view path) const;
    const Value* Find(std::string_view keyPath, std::string_view name) const;
    /// Creates the key when missing and sets the value; false (nothing changed) when the key path
    /// or the name cannot be written to the file (empty, too long, or holding "[" "]" or control bytes
    /// in a key path).
    bool SetDword(std::string_view keyPath, std::string_view name, uint32_t value);
    bool SetString(std::string_view keyPath, std::string_view name, std::string_view text);

    const std::vector<Key>& Keys() const { return keys; }
    bool IsModified() const { return modified; }

private:
    Key* FindKey(std::string_view path);
    const Key* FindKey(std::string_view path) const;
    bool SetValue(std::string_view keyPath, const Value& value);

    std::vector<Key> keys;
    bool modified = false;
};
