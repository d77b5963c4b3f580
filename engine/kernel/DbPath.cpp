/*
 * Translates file names between three spellings: "DB:" names relative to a database root, system
 * paths with backslashes, and host paths with forward slashes. Opening a file typically runs from
 * a "DB:" name through MakeFullName, which calls ResolveDBPath, to FindHostPath, which calls
 * ToHostPath and then matches the result against the disk regardless of case. MakeDBRelative goes
 * the other way, and MakeOutputPath confines a name to one output folder. Nothing here keeps state
 * between calls; only FindHostPath touches the disk, through the PlatformFile it is given.
 */
#include "engine/kernel/DbPath.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kDbPrefix = "DB:";

// Latin-1 letters that the original tool chain could not carry to other platforms.
bool HasUnportableCharacter(std::string_view name)
{
    for (char c : name) {
        // Plain char may be signed, in which case byte 0xE9 would read as -23 and never equal the
        // constant.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xE9 || byte == 0xE8 || byte == 0xF9 || byte == 0xE7 || byte == 0xE0 || c == '^')
            return true;
    }
    return false;
}

// Two different separator characters count as equal, so a root written in one style still matches
// a path written in another.
bool SamePathCharacter(char a, char b)
{
    if (DbPath::IsSeparator(a) && DbPath::IsSeparator(b))
        return true;
    return FoldAscii(a) == FoldAscii(b);
}

bool EqualsFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// The colon must be the second character, so "C:\x" has a drive but "DB:\x" does not.
bool HasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The leading slash is lost too, so callers
// that need it must remember whether the path was absolute.
std::vector<std::string> SplitComponents(std::string_view hostPath)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= hostPath.size()) {
        const size_t end = std::min(hostPath.find('/', start), hostPath.size());
        if (end > start)
            parts.emplace_back(hostPath.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinComponents(bool absolute, const std::vector<std::string>& parts)
{
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    return out;
}

// The entry of a folder listing that stands for a component: the exact name first, otherwise the
// first that differs only in case (listings are sorted, so the choice is the same on every run).
const std::string* MatchComponent(std::vector<std::string>& names, const std::string& component)
{
    // Sorts the caller's list in place. The returned pointer points into that list, so the name
    // must be copied before the list is cleared or refilled.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == component)
            return &name;
    }
    for (const std::string& name : names) {
        if (EqualsFolded(name, component))
            return &name;
    }
    return nullptr;
}

// Removes the last folder of a folder text that ends with a separator; a root stays as it is.
void ClimbOneFolder(std::string& folder)
{
    if (folder.empty())
        return;
    size_t end = folder.size() - 1;
    if (!DbPath::IsSeparator(folder[end]))
        return;
    if (end == 0)
        return;
    size_t cut = end;
    while (cut > 0 && !DbPath::IsSeparator(folder[cut - 1]))
        --cut;
    // No earlier separator exists, as in "C:\" or "Bin\", so there is nothing to cut back to and
    // the text stays whole.
    if (cut == 0)
        return;
    folder.resize(cut);
}

bool StartsWithDotSeparator(std::string_view text, size_t pos, size_t dots)
{
    // Ensures the separator after the dots is in range; a bare ".." at the end of the text
    // therefore does not count.
    if (text.size() < pos + dots + 1)
        return false;
    for (size_t i = 0; i < dots; ++i) {
        if (text[pos + i] != '.')
            return false;
    }
    return DbPath::IsSeparator(text[pos + dots]);
}

} // namespace

// Every '>' becomes a backslash first, even in names without the prefix. With root "C:\Data",
// "DB:>WORLD>A.TXT" gives "C:\Data\WORLD\A.TXT". The prefix test is case-sensitive, and an
// unportable character is only logged.
std::string DbPath::ResolveDBPath(std::string_view name, std::string_view dbPath)
{
    std::string text(name);
    std::replace(text.begin(), text.end(), '>', '\\');
    if (HasUnportableCharacter(text))
        LogF(kLogChannel, 0, "Macintosh non supported file name : %s", text.c_str());
    if (text.compare(0, kDbPrefix.size(), kDbPrefix) != 0)
        return text;
    std::string_view rest = std::string_view(text).substr(kDbPrefix.size());
    if (dbPath.empty()) {
        // Without a root the result must stay relative, so "DB:\WORLD" becomes "WORLD" rather than
        // a path from the top of the disk.
        while (!rest.empty() && IsSeparator(rest.front()))
            rest.remove_prefix(1);
        return std::string(rest);
    }
    std::string out(dbPath);
    // "DB:WORLD" must not glue the folder to the root's last name.
    if (!rest.empty() && !IsSeparator(rest.front()) && !IsSeparator(out.back()))
        out += '\\';
    out += rest;
    return out;
}

bool DbPath::BeginsWithFolder(std::string_view path, std::string_view folder)
{
    while (!folder.empty() && IsSeparator(folder.back()))
        folder.remove_suffix(1);
    if (folder.empty() || path.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (!SamePathCharacter(path[i], folder[i]))
            return false;
    }
    // The match must end at a component boundary: "C:\Database\x" shares seven characters with
    // "C:\Data", but 'b' follows, so it is outside.
    return path.size() == folder.size() || IsSeparator(path[folder.size()]);
}

// With root "C:\Data\", "C:\Data\World\a.txt" gives "DB:\World\a.txt", or "DB:>World>a.txt" with
// useGreaterThan. A path outside the root is copied to out unchanged and answers false; with an
// empty root every path is accepted.
bool DbPath::MakeDBRelative(std::string_view path, bool useGreaterThan, std::string_view dbPath, std::string& out)
{
    std::string result;
    if (dbPath.empty()) {
        result = "DB:";
        if (path.empty() || !IsSeparator(path.front()))
            result += '\\';
        result += path;
    } else if (BeginsWithFolder(path, dbPath)) {
        size_t rootLength = dbPath.size();
        while (rootLength > 0 && IsSeparator(dbPath[rootLength - 1]))
            --rootLength;
        result = "DB:";
        result += path.substr(rootLength);
    } else {
        out.assign(path);
        LogF(kLogChannel, 0, ">? File Access Outside DB Path %.*s", static_cast<int>(path.size()), path.data());
        return false;
    }
    for (size_t i = 3; i < result.size(); ++i) {
        if (IsSeparator(result[i]))
            result[i] = useGreaterThan ? '>' : '\\';
    }
    out = std::move(result);
    return true;
}

// The four parts joined again give the path back. "DB:\World\a.tar.gz" splits into "DB:",
// "\World\", "a.tar" and ".gz".
PathParts DbPath::SplitPath(std::string_view path)
{
    PathParts parts;
    const size_t colon = path.rfind(':');
    size_t folderStart = 0;
    if (colon != std::string_view::npos) {
        parts.drive.assign(path.substr(0, colon + 1));
        folderStart = colon + 1;
    }
    size_t nameStart = folderStart;
    for (size_t i = folderStart; i < path.size(); ++i) {
        if (IsSeparator(path[i]))
            nameStart = i + 1;
    }
    parts.folder.assign(path.substr(folderStart, nameStart - folderStart));
    const std::string_view file = path.substr(nameStart);
    const size_t dot = file.rfind('.');
    // Without a dot the position is npos, and substr then takes the whole file name.
    parts.name.assign(file.substr(0, dot));
    if (dot != std::string_view::npos)
        parts.extension.assign(file.substr(dot));
    return parts;
}

std::string DbPath::ResolveAgainstProgramFolder(std::string_view argument, std::string_view programFolder)
{
    // The size test comes first because the later tests index characters 0 and 1. Arguments that
    // fail any test come back unchanged.
    const bool relative = argument.size() > 2 && argument[1] != ':' &&
                          argument.find(';') == std::string_view::npos && !IsSeparator(argument[0]);
    if (!relative)
        return std::string(argument);
    // Drops the text after the last separator, so a program's full path works as well as its
    // folder. From "C:\Game\Bin\run.exe", "..\Data\x" climbs once to "C:\Game\" and gives
    // "C:\Game\Data\x".
    size_t folderEnd = programFolder.size();
    while (folderEnd > 0 && !IsSeparator(programFolder[folderEnd - 1]))
        --folderEnd;
    std::string folder(programFolder.substr(0, folderEnd));
    size_t pos = 0;
    while (StartsWithDotSeparator(argument, pos, 2)) {
        ClimbOneFolder(folder);
        pos += 3;
    }
    if (pos == 0 && StartsWithDotSeparator(argument, 0, 1))
        pos = 2;
    folder += argument.substr(pos);
    return folder;
}

std::string DbPath::MakeFullName(std::string_view name, std::string_view dbPath, std::string_view programFolder)
{
    std::string resolved = ResolveDBPath(name, dbPath);
    if (resolved.find(':') != std::string::npos || (!resolved.empty() && IsSeparator(resolved.front())))
        return resolved;
    // A name that already holds the DB path must not get it a second time.
    if (BeginsWithFolder(resolved, dbPath))
        return resolved;
    // No separator is added here, so programFolder must already end with one.
    std::string full(programFolder);
    full += resolved;
    return full;
}

// "C:\Data\\World>a" becomes "/Data/World/a": the drive is dropped and runs of separators shrink
// to one.
std::string DbPath::ToHostPath(std::string_view systemPath)
{
    if (HasDriveLetter(systemPath))
        systemPath.remove_prefix(2);
    std::string out;
    out.reserve(systemPath.size());
    for (char c : systemPath) {
        const char host = (c == '\\' || c == '>') ? '/' : c;
        if (host == '/' && !out.empty() && out.back() == '/')
            continue;
        out += host;
    }
    return out;
}

// On false, hostPath still holds a usable spelling: the folders that matched as the disk spells
// them, then the rest as asked. If only "/data/WORLD" exists, "/Data/World/a.txt" gives
// "/data/WORLD/a.txt".
bool DbPath::FindHostPath(PlatformFile& files, std::string_view systemPath, std::string& hostPath)
{
    const std::string host = ToHostPath(systemPath);
    if (host.empty()) {
        hostPath.clear();
        return false;
    }
    if (files.Exists(host.c_str())) {
        hostPath = host;
        return true;
    }
    const bool absolute = host.front() == '/';
    const std::vector<std::string> wanted = SplitComponents(host);
    std::vector<std::string> found;
    std::vector<std::string> names;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const std::string& component = wanted[i];
        if (component == ".")
            continue;
        if (component == "..") {
            // Resolved on the text alone. Above the root of an absolute path ".." is dropped; at
            // the start of a relative one it is kept, since it leads out of the current folder.
            if (!found.empty() && found.back() != "..")
                found.pop_back();
            else if (!absolute)
                found.push_back(component);
            continue;
        }
        names.clear();
        const std::string folder = found.empty() ? (absolute ? "/" : ".") : JoinComponents(absolute, found);
        const std::string* match = files.ListFolder(folder.c_str(), names) ? MatchComponent(names, component) : nullptr;
        if (!match) {
            found.insert(found.end(), wanted.begin() + static_cast<std::ptrdiff_t>(i), wanted.end());
            hostPath = JoinComponents(absolute, found);
            return false;
        }
        found.push_back(*match);
    }
    hostPath = JoinComponents(absolute, found);
    return true;
}

bool DbPath::MakeOutputPath(std::string_view name, std::string_view outputFolder, std::string& hostPath)
{
    const std::string host = ToHostPath(name);
    std::vector<std::string> parts = SplitComponents(host);
    std::erase(parts, std::string("."));
    // The drive and leading separator are tested on the raw name because the conversion and split
    // above remove them. The ".." test uses the split parts, so "a>..>b" is refused too. A refusal
    // leaves hostPath untouched.
    const bool refused = outputFolder.empty() || parts.empty() || HasDriveLetter(name) ||
                         (!name.empty() && IsSeparator(name.front())) ||
                         std::find(parts.begin(), parts.end(), "..") != parts.end();
    if (refused) {
        LogF(kLogChannel, 0, ">? File name outside the output folder %.*s", static_cast<int>(name.size()), name.data());
        return false;
    }
    std::string out(outputFolder);
    // Stops at one character so that the root "/" survives; the loop below then adds no second
    // slash after it.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    for (const std::string& part : parts) {
        if (out.back() != '/')
            out += '/';
        out += part;
    }
    hostPath = std::move(out);
    return true;
}
