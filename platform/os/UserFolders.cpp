/*
 * Works out the game's folders from environment variables and creates them on disk. Resolve only
 * builds texts and touches no file; Create makes the folders afterwards. An empty text means that
 * no base was found, and Create passes over it without counting a failure.
 */
#include "platform/os/UserFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

std::string Folder(std::string base, std::string_view gameName)
{
    // Without this test an empty base would turn into "/" and the game's folder would land in the
    // root.
    if (base.empty())
        return {};
    if (base.back() != '/')
        base += '/';
    base += gameName;
    base += '/';
    return base;
}

std::string Base(UserFolders::EnvironmentLookup lookup, const char* variable, const char* homeRelative)
{
    const char* value = lookup(variable);
    // An unset, empty or relative value falls through to HOME, which must be absolute too.
    if (value && value[0] == '/')
        return value;
    const char* home = lookup("HOME");
    if (home && home[0] == '/')
        return std::string(home) + homeRelative;
    return {};
}

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

UserFolders UserFolders::Resolve(std::string_view gameName, EnvironmentLookup lookup)
{
    UserFolders folders;
    folders.config = Folder(Base(lookup, "XDG_CONFIG_HOME", "/.config"), gameName);
    folders.data = Folder(Base(lookup, "XDG_DATA_HOME", "/.local/share"), gameName);
    folders.cache = Folder(Base(lookup, "XDG_CACHE_HOME", "/.cache"), gameName);
    const char* runtime = lookup("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        folders.runtime = runtime;
        if (folders.runtime.back() != '/')
            folders.runtime += '/';
    } else {
        folders.runtime = folders.cache;
    }
    return folders;
}

bool UserFolders::Create(bool skipData) const
{
    bool made = config.empty() || MakeDirectory(config);
    // The call stands before "&& made", so a failure of one folder does not keep the next from
    // being tried.
    made = (cache.empty() || MakeDirectory(cache)) && made;
    if (!skipData)
        made = (data.empty() || MakeDirectory(data)) && made;
    return made;
}

bool UserFolders::MakeDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    // The search starts at 1 to step over the root's "/". For "/a/b/" the loop makes "/a" and
    // "/a/b", and the last mkdir then finds the folder there.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also the answer when a plain file has that name, so the result is checked to be a
    // folder.
    return IsDirectory(path);
}
