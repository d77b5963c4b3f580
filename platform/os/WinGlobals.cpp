#include "platform/os/WinGlobals.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "platform/os/MainWindow.h"

#include <climits>
#include <cstring>
#include <unistd.h>

WinGlobals gWinGlobals;

namespace {

constexpr uint32_t kBuildFlagNoUserGameFolder = 0x80000u;

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return "./";
    std::string folder = buffer;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

// A path that does not fit its 256-byte slot is left out rather than cut into another folder.
void StorePath(int index, const std::string& path)
{
    if (path.size() >= Globals::kPathBytes) {
        LogF(kLogChannel, 0, ">? Path too long for the file services: %s", path.c_str());
        return;
    }
    std::memcpy(gData.paths[index], path.c_str(), path.size() + 1);
}

} // namespace

WinGlobals::~WinGlobals()
{
    options.CloseRegistry();
}

void WinGlobals::SetupUserFolders(const char* commandLine, const char* programPath, UserFolders::EnvironmentLookup lookup)
{
    const char* slash = programPath ? std::strrchr(programPath, '/') : nullptr;
    executableName = slash ? slash + 1 : (programPath ? programPath : "");
    gData.ParseCommandLine(commandLine);
    // The program's own folder holds only binaries here; the data sit where the game is started from.
    aliasPath = CurrentFolder();
    LogF(kLogChannel, 0, "AliasPath : %s", aliasPath.c_str());
    StorePath(kPathProgramFolder, aliasPath);
    folders = UserFolders::Resolve(MainWindow::ShortAppName(), lookup);
    // Every file that the program writes goes to the user's data folder.
    StorePath(kPathOutput, folders.data);
    if (!folders.Create((gData.buildFlags & kBuildFlagNoUserGameFolder) != 0))
        LogF(kLogChannel, 0, ">? Cannot create the user folders under %s", folders.config.c_str());
}

std::string WinGlobals::LockPath() const
{
    return folders.runtime + MainWindow::ShortAppName() + ".lock";
}
