/*
 * Answers which files a shader source depends on and whether they have changed since.
 * CollectDependencies walks the includes recursively through AddDependency, which stamps a name
 * and asks IncludeListOf for the names below it; CheckDependencies later compares such a list with
 * the current stamps. Two tables shorten this by mapping a name key to an index into a vector, so
 * table and vector have to grow and empty together. Public methods that touch them take the lock,
 * and the private ones rely on it being held, since std::mutex cannot be locked twice by one
 * thread.
 */
#include "platform/device/ShaderSourceFiles.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "platform/device/ShaderCacheFile.h"
#include "platform/device/ShaderIncludeScanner.h"

#include <algorithm>
#include <cstring>

namespace {

// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kIntervalsTo1970 = 116444736000000000ull;

bool ShaderHostPathOf(const std::string& folder, const std::string& name, std::string& hostPath)
{
    return DbPath::FindHostPath(GetPlatformFile(), folder + name, hostPath);
}

bool SameShaderName(const char* a, const std::string& b)
{
    return EqualsIgnoringCase(a, b.c_str());
}

// Empty pieces are skipped: "a;;b;" gives a and b, and an empty list gives nothing.
void SplitIncludeList(const std::string& list, std::vector<std::string>& names)
{
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

ShaderStamp ShaderStampOfFileTime(uint64_t fileTime)
{
    if (fileTime == kUnknownFileTime)
        return ShaderStamp{};
    // A time of 250 ns counts as 2 intervals and the rest is dropped. A time of 0 becomes the
    // constant itself, 0x019DB1DED53E8000, stored as low 0xD53E8000 and high 0x019DB1DE.
    const uint64_t intervals = fileTime / 100 + kIntervalsTo1970;
    return ShaderStamp{static_cast<uint32_t>(intervals), static_cast<uint32_t>(intervals >> 32)};
}

void ShaderSourceFiles::SetFolder(std::string newFolder)
{
    folder = std::move(newFolder);
    // An empty folder stays empty: a slash added to it would turn relative names into paths from
    // the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
}

bool ShaderSourceFiles::ReadFile(const std::string& name, std::string& text) const
{
    std::string hostPath;
    if (!ShaderHostPathOf(folder, name, hostPath))
        return false;
    PlatformFile& files = GetPlatformFile();
    PlatformFileRecord file;
    if (!files.Open(file, hostPath.c_str(), kFileRead))
        return false;
    const uint64_t size = files.GetSize(file);
    // The limit of 16 MiB is tested before the text is sized, and it also keeps the narrowing to
    // 32 bits below exact. A short read counts as a failure.
    bool ok = size <= kMaxSourceBytes;
    if (ok) {
        text.assign(static_cast<size_t>(size), '\0');
        ok = files.Read(file, text.data(), static_cast<uint32_t>(size)) == size;
    }
    files.Close(file);
    return ok;
}

ShaderStamp ShaderSourceFiles::GetStamp(const std::string& name)
{
    const std::lock_guard<std::mutex> guard(lock);
    return StampLocked(name);
}

ShaderStamp ShaderSourceFiles::StampLocked(const std::string& name)
{
    const std::string path = folder + name;
    const auto read = [&] {
        std::string hostPath;
        if (!ShaderHostPathOf(folder, name, hostPath))
            return ShaderStamp{};
        return ShaderStampOfFileTime(GetPlatformFile().GetFileTime(hostPath.c_str()));
    };
    if (!cachesOn)
        return read();
    bool inserted = false;
    // The value offered is the index the next stamp will get, so the push has to follow an
    // insertion directly. The first answer stays, for unreadable files too, until the caches go
    // off.
    HashTable_Z::Entry* entry = stampTable.Insert(NameKeyOf(path.c_str()), static_cast<uint32_t>(stamps.size()), inserted);
    if (inserted)
        stamps.push_back(read());
    return stamps[entry->value];
}

bool ShaderSourceFiles::CollectDependencies(const char* source, DynArray_Z<ShaderDependency, 8>& out,
                                            std::string& error)
{
    const std::lock_guard<std::mutex> guard(lock);
    out.Clear();
    if (!AddDependency(out, source, error))
        return false;
    // Sorting ignores case, so case variants end up next to each other in the order the walk met
    // them; the comparison below is exact and keeps them apart.
    std::stable_sort(out.begin(), out.end(), [](const ShaderDependency& a, const ShaderDependency& b) {
        return std::lexicographical_compare(a.name, a.name + std::strlen(a.name), b.name, b.name + std::strlen(b.name),
                                            [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
    });
    // Runs from the back so that a removal shifts nothing still to be compared. Three entries
    // compare 2 with 1, then 1 with 0; one entry or none compares nothing.
    for (uint32_t i = out.GetCount(); i-- > 1;) {
        if (std::strcmp(out[i].name, out[i - 1].name) == 0)
            out.RemoveAt(i);
    }
    return true;
}

// A file already in the list is listed again (the sort and the removal drop the repeat) but its
// includes are not walked a second time: two files that include each other end the walk.
bool ShaderSourceFiles::AddDependency(DynArray_Z<ShaderDependency, 8>& list, const std::string& name,
                                      std::string& error)
{
    // Has to pass before the memcpy below, which copies the name and its terminator into a fixed
    // buffer.
    if (!IsShaderFileName(name.c_str(), name.size())) {
        error = "dependency name too long or outside the shader folder: " + name;
        return false;
    }
    // Taken before the Add, or the name would find itself and its includes would be skipped.
    const bool seen = std::any_of(list.begin(), list.end(),
                                  [&name](const ShaderDependency& d) { return SameShaderName(d.name, name); });
    ShaderDependency dependency;
    std::memcpy(dependency.name, name.c_str(), name.size() + 1);
    const ShaderStamp stamp = StampLocked(name);
    dependency.stampLow = stamp.low;
    dependency.stampHigh = stamp.high;
    list.Add(dependency);
    if (seen)
        return true;
    std::vector<std::string> names;
    if (!IncludeListOf(name, names, error))
        return false;
    for (const std::string& included : names) {
        if (!AddDependency(list, included, error))
            return false;
    }
    return true;
}

bool ShaderSourceFiles::IncludeListOf(const std::string& name, std::vector<std::string>& names, std::string& error)
{
    const uint32_t key = NameKeyOf(name.c_str());
    if (cachesOn) {
        if (const HashTable_Z::Entry* entry = includeTable.Find(key)) {
            SplitIncludeList(includeLists[entry->value], names);
            return true;
        }
    }
    std::string text;
    if (!ReadFile(name, text))
        return true;    // a missing file has its stamp and no includes
    ShaderIncludeScanner::ScanText(text, names);
    std::string joined;
    // Joins whatever names holds, so the caller passes an empty list. Names of 5 and 7 characters
    // join to 13: the separators count against the limit.
    for (const std::string& n : names) {
        if (!joined.empty())
            joined += ';';
        joined += n;
    }
    if (joined.size() > kMaxIncludeList) {
        error = "include list of " + name + " longer than 511 characters";
        return false;
    }
    if (cachesOn) {
        bool inserted = false;
        includeTable.Insert(key, static_cast<uint32_t>(includeLists.size()), inserted);
        if (inserted)
            includeLists.push_back(std::move(joined));
    }
    return true;
}

bool ShaderSourceFiles::CheckDependencies(const DynArray_Z<ShaderDependency, 8>& dependencies)
{
    if (dependencies.GetCount() == 0)
        return false;
    const std::lock_guard<std::mutex> guard(lock);
    for (const ShaderDependency& d : dependencies) {
        // A file that was unreadable then and still is has the same stamp and counts as unchanged.
        // With the caches on, this may be a stamp read earlier.
        const ShaderStamp now = StampLocked(d.name);
        if (now.low != d.stampLow || now.high != d.stampHigh)
            return false;
    }
    return true;
}

void ShaderSourceFiles::SwitchCachesOff()
{
    const std::lock_guard<std::mutex> guard(lock);
    // Nothing here sets this back to true. The flag and the containers change under one lock, so
    // no walk meets an index whose vector is already empty.
    cachesOn = false;
    stampTable.Clear();
    stamps.clear();
    includeTable.Clear();
    includeLists.clear();
}

bool ShaderSourceFiles::CachesOn()
{
    const std::lock_guard<std::mutex> guard(lock);
    return cachesOn;
}

uint32_t ShaderSourceFiles::CachedStampCount()
{
    const std::lock_guard<std::mutex> guard(lock);
    return stampTable.GetCount();
}
