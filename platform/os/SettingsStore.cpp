/*
 * Keeps settings as a list of keys with named values and converts that list to and from text.
 * Parse feeds each line to ParseLine, which fills a separate list that replaces the store's only
 * when every line was good. Format writes the same syntax back, and Save puts it on disk. Lookups
 * scan the lists in order and compare names through SameName. The modified flag links the two
 * sides: SetValue raises it, a good Parse or Save clears it, and Flush writes only while it is up.
 */
#include "platform/os/SettingsStore.h"

#include "engine/kernel/Log_Z.h"
#include "platform/os/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <span>
#include <unistd.h>

namespace {

constexpr std::string_view kDwordPrefix = "dword:";

// Folds only A to Z, whatever the locale; bytes of accented UTF-8 letters compare exactly.
char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    // Equal sizes also keep b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

// Takes an unsigned char so that bytes from 0x80 up are not negative and do not count as control
// bytes.
bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The result is a view into the caller's text, valid only as long as that text.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Format writes key paths without escapes, so this refuses what would not read back: a newline
// would split the line, and brackets mark its ends. ParseLine and SetValue both use it, so the
// file and the setters accept the same paths.
bool IsWritableKeyPath(std::string_view path)
{
    if (path.empty() || path.size() > SettingsStore::kMaxNameBytes || IsBlank(path.front()) || IsBlank(path.back()))
        return false;
    for (char c : path) {
        if (IsControl(static_cast<unsigned char>(c)) || c == '[' || c == ']')
            return false;
    }
    return true;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (IsControl(byte)) {
            out += "\\x";
            // The high four bits come first: a tab, 0x09, becomes \x09.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

/// Reads one line of the settings text; each Read... answers false and names the fault in error.
class LineParser {
public:
    // Keeps only a view of the line, which must outlive the parser.
    explicit LineParser(std::string_view line) : rest(line) {}

    /// A quoted name or text: '"', characters with \\ \" \xHH escapes, '"'.
    bool ReadQuoted(std::string& out, size_t limit)
    {
        out.clear();
        if (rest.empty() || rest.front() != '"')
            return Fail("expected '\"'");
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() != '"') {
            char c = rest.front();
            rest.remove_prefix(1);
            // Tests the raw byte, before escapes are decoded: a tab must be written as \x09, and
            // the decoded tab is then accepted.
            if (IsControl(static_cast<unsigned char>(c)))
                return Fail("control byte in a quoted text");
            // ReadEscape replaces c with the decoded byte, so an escaped quote is added to the
            // text and does not end it.
            if (c == '\\' && !ReadEscape(c))
                return false;
            // The limit counts decoded bytes, so \x41 counts as one. Testing before the append
            // lets exactly limit bytes through.
            if (out.size() == limit)
                return Fail("quoted text too long");
            out += c;
        }
        if (rest.empty())
            return Fail("missing closing '\"'");
        rest.remove_prefix(1);
        return true;
    }

    // Call only after StartsWith has found the prefix, which is removed here unchecked. Takes the
    // rest of the line as digits.
    bool ReadDword(uint32_t& out)
    {
        rest.remove_prefix(kDwordPrefix.size());
        // Eight digits of four bits fill the 32-bit value, so the shifts below lose nothing.
        if (rest.empty() || rest.size() > 8)
            return Fail("a dword needs 1 to 8 hexadecimal digits");
        uint32_t value = 0;
        for (char c : rest) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return Fail("a dword needs 1 to 8 hexadecimal digits");
            // For "1F" the value goes from 0 to 1, then to 0x1F, which is 31.
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        rest = {};
        out = value;
        return true;
    }

    bool Expect(char c)
    {
        // No blanks are skipped here or before the value, so the '=' must touch both the name and
        // the value.
        if (rest.empty() || rest.front() != c)
            return Fail(c == '=' ? "expected '=' after the name" : "unexpected text");
        rest.remove_prefix(1);
        return true;
    }

    bool AtEnd()
    {
        rest = Trim(rest);
        return rest.empty() || Fail("unexpected text after the value");
    }

    // substr shortens itself when the rest is shorter than the prefix. The match is by case, so
    // "DWORD:" is not taken as a number.
    bool StartsWith(std::string_view prefix) const { return rest.substr(0, prefix.size()) == prefix; }
    const char* Error() const { return error; }

private:
    // The backslash is already consumed. On success c holds the decoded byte: \x41 gives 4 * 16 +
    // 1 = 65, the letter A.
    bool ReadEscape(char& c)
    {
        if (rest.empty())
            return Fail("backslash at the end of the line");
        const char kind = rest.front();
        rest.remove_prefix(1);
        if (kind == '\\' || kind == '"') {
            c = kind;
            return true;
        }
        // The size is tested before the two digits are indexed.
        if (kind != 'x' || rest.size() < 2 || HexDigit(rest[0]) < 0 || HexDigit(rest[1]) < 0)
            return Fail("unknown escape");
        const int byte = HexDigit(rest[0]) * 16 + HexDigit(rest[1]);
        rest.remove_prefix(2);
        if (byte == 0)
            return Fail("a text cannot hold a zero byte");
        c = static_cast<char>(byte);
        return true;
    }

    // Returns false so that a caller can record the fault and leave in one statement. Only the
    // pointer is kept, so what must be a string literal or live as long.
    bool Fail(const char* what)
    {
        error = what;
        return false;
    }

    std::string_view rest;
    const char* error = "";
};

/// Parses "[key path]" (which makes that key the current one) or "\"name\"=value" into the current
/// key; a value needs a key before it.
bool ParseLine(std::string_view line, std::vector<SettingsStore::Key>& keys, size_t& current, const char*& error)
{
    // front() needs a line that is not empty; Parse skips empty ones first.
    if (line.front() == '[') {
        if (line.back() != ']') {
            error = "a key line must end with ']'";
            return false;
        }
        // A lone "[" has failed the test for ']' above, so the line has at least two characters
        // and size() - 2 cannot wrap.
        const std::string_view path = line.substr(1, line.size() - 2);
        if (!IsWritableKeyPath(path)) {
            error = "bad key path";
            return false;
        }
        // The loop counter is the current key itself. On a match it stays at that key, so a
        // repeated section adds to the first one; otherwise it ends at keys.size(), the index the
        // new key is about to get.
        for (current = 0; current < keys.size(); ++current) {
            if (SameName(keys[current].path, path))
                return true;
        }
        keys.push_back({std::string(path), {}});
        return true;
    }
    // Before the first key line both current and the size are 0, so this also catches a value at
    // the top of the file.
    if (current >= keys.size()) {
        error = "a value before the first [key]";
        return false;
    }
    LineParser parser(line);
    SettingsStore::Value value;
    if (!parser.ReadQuoted(value.name, SettingsStore::kMaxNameBytes) || !parser.Expect('=')) {
        error = parser.Error();
        return false;
    }
    bool read = false;
    if (parser.StartsWith(kDwordPrefix)) {
        value.type = SettingsStore::ValueType::Dword;
        read = parser.ReadDword(value.dword);
    } else {
        value.type = SettingsStore::ValueType::String;
        read = parser.ReadQuoted(value.text, SettingsStore::kMaxTextBytes);
    }
    if (!read || !parser.AtEnd()) {
        error = parser.Error();
        return false;
    }
    // A name given twice in a key: the later line wins, as a second import of a value would.
    std::vector<SettingsStore::Value>& values = keys[current].values;
    for (SettingsStore::Value& existing : values) {
        if (SameName(existing.name, value.name)) {
            existing = std::move(value);
            return true;
        }
    }
    values.push_back(std::move(value));
    return true;
}

} // namespace

SettingsStore::LoadResult SettingsStore::Load(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A file that does not exist is a normal case and gets no log line; other open errors do.
        if (errno == ENOENT)
            return LoadResult::Missing;
        LogF(kLogChannel, 0, ">? Cannot read settings file %s", path.c_str());
        return LoadResult::Bad;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the append, so text never grows past the limit; a file of exactly 1048576
        // bytes is accepted.
        if (text.size() + got > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge) {
        LogF(kLogChannel, 0, ">? Settings file %s: %s", path.c_str(), failed ? "read error" : "larger than 1 Mo");
        return LoadResult::Bad;
    }
    return Parse(text, path.c_str()) ? LoadResult::Loaded : LoadResult::Bad;
}

bool SettingsStore::Parse(std::string_view text, const char* source)
{
    std::vector<Key> parsed;
    size_t current = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // The last line may lack its newline: end is then npos, and the whole remaining text is
        // taken and removed.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Trim removes only spaces and tabs, so the carriage return of a CRLF ending must go
        // first.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trim(line);
        // Comments are counted as lines but not stored, so a later Save writes the file without
        // them.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        const char* error = "";
        if (!ParseLine(line, parsed, current, error)) {
            LogF(kLogChannel, 0, ">? Settings file %s line %d: %s", source, lineNumber, error);
            return false;
        }
    }
    // Reached only when no line failed; until here the old content is untouched.
    keys = std::move(parsed);
    modified = false;
    return true;
}

std::string SettingsStore::Format() const
{
    // Starts with ';', so Parse skips it as a comment.
    std::string out = "; Settings of the game: one [key] per section, \"name\"=dword:hex or \"name\"=\"text\".\n";
    for (const Key& key : keys) {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const Value& value : key.values) {
            AppendQuoted(out, value.name);
            out += '=';
            if (value.type == ValueType::Dword) {
                char digits[16];
                // Pads to eight digits: 31 is written as 0000001F.
                std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value.dword));
                out += kDwordPrefix;
                out += digits;
            } else {
                AppendQuoted(out, value.text);
            }
            out += '\n';
        }
    }
    return out;
}

bool SettingsStore::Save(const std::string& path)
{
    const std::string text = Format();
    const std::span<const uint8_t> parts[] = {
        {reinterpret_cast<const uint8_t*>(text.data()), text.size()}};
    // The whole file is replaced in one step, so a crash leaves either the old or the new file.
    if (!ReplaceFile::Write(path, parts)) {
        LogF(kLogChannel, 0, ">? Cannot write settings file %s", path.c_str());
        return false;
    }
    // A failed write leaves the flag up, so the next Flush tries again.
    modified = false;
    return true;
}

bool SettingsStore::Flush(const std::string& path)
{
    // With nothing to write this answers true and does not touch the file.
    return !modified || Save(path);
}

bool SettingsStore::HasKey(std::string_view path) const
{
    return FindKey(path) != nullptr;
}

// The pointer leads into the store's own lists; a later set or load can invalidate it.
const SettingsStore::Value* SettingsStore::Find(std::string_view keyPath, std::string_view name) const
{
    const Key* key = FindKey(keyPath);
    if (!key)
        return nullptr;
    for (const Value& value : key->values) {
        if (SameName(value.name, name))
            return &value;
    }
    return nullptr;
}

bool SettingsStore::SetDword(std::string_view keyPath, std::string_view name, uint32_t value)
{
    return SetValue(keyPath, {std::string(name), ValueType::Dword, value, {}});
}

bool SettingsStore::SetString(std::string_view keyPath, std::string_view name, std::string_view text)
{
    // Parse refuses \x00, so a text with a zero byte would make the whole saved file unreadable.
    if (text.size() > kMaxTextBytes || text.find('\0') != std::string_view::npos)
        return false;
    return SetValue(keyPath, {std::string(name), ValueType::String, 0, std::string(text)});
}

bool SettingsStore::SetValue(std::string_view keyPath, const Value& value)
{
    // All refusals come before the key is created, so a refused value leaves no empty key behind.
    if (!IsWritableKeyPath(keyPath) || value.name.size() > kMaxNameBytes ||
        value.name.find('\0') != std::string::npos)
        return false;
    Key* key = FindKey(keyPath);
    if (!key) {
        keys.push_back({std::string(keyPath), {}});
        // Taken after the push_back, which may move the keys in memory.
        key = &keys.back();
    }
    // Raised even when the new value equals the old one.
    modified = true;
    for (Value& existing : key->values) {
        if (SameName(existing.name, value.name)) {
            // Replaces type, content and the name's spelling together, so nothing of the former
            // type remains.
            existing = value;
            return true;
        }
    }
    key->values.push_back(value);
    return true;
}

// Returns the first match; ParseLine and SetValue look before adding, so no two paths differ only
// in case.
SettingsStore::Key* SettingsStore::FindKey(std::string_view path)
{
    for (Key& key : keys) {
        if (SameName(key.path, path))
            return &key;
    }
    return nullptr;
}

const SettingsStore::Key* SettingsStore::FindKey(std::string_view path) const
{
    for (const Key& key : keys) {
        if (SameName(key.path, path))
            return &key;
    }
    return nullptr;
}
