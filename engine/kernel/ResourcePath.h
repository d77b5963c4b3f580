#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <string>
#include <string_view>

class HandleManager_Z;

/// Resource names of file paths: resources looked up by file (textures, libraries...) carry in
/// the big files the key of such a name. A path under the DB root becomes "DB:" and the rest of
/// the path; every "\" becomes ">". Pure text and name-hash lookups; main thread for the lookups.
class ResourcePath {
public:
    /// Paths are taken up to this many characters.
    static constexpr size_t kMaxChars = 255;

    /// With the DB root C:\DATA, C:\DATA\MAPS\A.TGA gives DB:>MAPS>A.TGA; the root is compared
    /// case for case over its length, and an empty root matches nothing.
    static std::string NameOf(std::string_view path, std::string_view dbRoot);
    static NameKey_Z KeyOf(std::string_view path, std::string_view dbRoot);

    /// The live named object whose name key is the key of the path's resource name, or null.
    static Handle_Z HandleOfPath(const HandleManager_Z& handles, std::string_view path, std::string_view dbRoot);
    /// Folder and name joined as given (no separator is added), then looked up as HandleOfPath.
    static Handle_Z HandleOfFolderAndName(const HandleManager_Z& handles, std::string_view folder,
                                          std::string_view name, std::string_view dbRoot);
};
