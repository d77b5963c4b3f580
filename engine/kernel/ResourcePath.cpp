/*
 * Resolves file paths to live objects in steps: the path becomes a resource name, the name a key,
 * and the key a handle. Each function builds on the one before, so all lookups share the same cut
 * and substitutions.
 */
#include "engine/kernel/ResourcePath.h"

#include "engine/kernel/HandleManager_Z.h"

std::string ResourcePath::NameOf(std::string_view path, std::string_view dbRoot)
{
    path = path.substr(0, kMaxChars);
    std::string name;
    if (!dbRoot.empty() && path.starts_with(dbRoot)) {
        name = "DB:";
        path.remove_prefix(dbRoot.size());
    }
    name.append(path);
    for (char& c : name) {
        if (c == '\\')
            c = '>';
    }
    // A second cut is needed because "DB:" can outgrow the root it replaces: 255 characters under
    // a one-character root become 257.
    return name.substr(0, kMaxChars);
}

NameKey_Z ResourcePath::KeyOf(std::string_view path, std::string_view dbRoot)
{
    return ComputeNameKey(0, NameOf(path, dbRoot));
}

Handle_Z ResourcePath::HandleOfPath(const HandleManager_Z& handles, std::string_view path, std::string_view dbRoot)
{
    return handles.FindNamedObject(KeyOf(path, dbRoot));
}

Handle_Z ResourcePath::HandleOfFolderAndName(const HandleManager_Z& handles, std::string_view folder,
                                             std::string_view name, std::string_view dbRoot)
{
    std::string path(folder);
    path.append(name);
    return HandleOfPath(handles, path, dbRoot);
}
