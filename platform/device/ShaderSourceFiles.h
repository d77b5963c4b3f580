#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "platform/device/ShaderDependency.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// The shader folder's files as the shader programs see them: their texts, their stamps, and the
/// files each one includes, directly or through other includes. While the caches are on, a stamp
/// table (by the name key of the full path) and an include-list table (by the name key of the file
/// name) spare repeated file-system work during the first loads; switching them off empties both
/// for good, so that every later question goes to the file system. Files are found without case
/// under the folder through the path layer (DbPath over the installed PlatformFile).
/// Any thread: one lock guards the tables and the switch; a dependency walk holds it throughout.
class ShaderSourceFiles {
public:
    /// The longest include list a file may have, its names joined by ";".
    static constexpr size_t kMaxIncludeList = 511;
    /// The largest source file read.
    static constexpr uint64_t kMaxSourceBytes = 16u << 20;

    ShaderSourceFiles() = default;
    ShaderSourceFiles(const ShaderSourceFiles&) = delete;
    ShaderSourceFiles& operator=(const ShaderSourceFiles&) = delete;

    /// The folder the names are relative to, ending with "/".
    void SetFolder(std::string folder);
    const std::string& Folder() const { return folder; }

    /// The text of a file of the folder; false when it cannot be read.
    bool ReadFile(const std::string& name, std::string& text) const;
    /// The current stamp of a file of the folder (0xFFFFFFFF:0xFFFFFFFF when it cannot be read).
    ShaderStamp GetStamp(const std::string& name);
    /// The source and every file it includes, sorted by name without case, each name once (case
    /// variants stay apart). False, with the reason in `error`, for a name that does not fit its
    /// 19 characters or leaves the folder, or an include list past kMaxIncludeList.
    bool CollectDependencies(const char* source, DynArray_Z<ShaderDependency, 8>& out, std::string& error);
    /// True when the list is not empty and no file of it changed its stamp.
    bool CheckDependencies(const DynArray_Z<ShaderDependency, 8>& dependencies);
    /// Empties both tables and keeps them off from now on.
    void SwitchCachesOff();
    bool CachesOn();
    uint32_t CachedStampCount();

private:
    ShaderStamp StampLocked(const std::string& name);
    bool AddDependency(DynArray_Z<ShaderDependency, 8>& list, const std::string& name, std::string& error);
    bool IncludeListOf(const std::string& name, std::vector<std::string>& names, std::string& error);

    std::string folder;
    std::mutex lock;
    bool cachesOn = true;
    HashTable_Z stampTable;                 ///< name key of the path -> index in stamps
    std::vector<ShaderStamp> stamps;
    HashTable_Z includeTable;               ///< name key of the file name -> index in includeLists
    std::vector<std::string> includeLists;  ///< names joined by ";"
};

/// A host file time (nanoseconds since 1970, kUnknownFileTime when unknown) as a stamp: 100 ns
/// counts since 1601 in two halves.
ShaderStamp ShaderStampOfFileTime(uint64_t fileTime);
