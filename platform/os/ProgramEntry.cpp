// The program's entry: the platform layer starts here, lends its services to the kernel and hands
// over to the kernel's main function.

#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/MainProgram.h"
#include "engine/play/GameManager_Z.h"
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"
#include "platform/os/FreeMemory.h"
#include "platform/os/MainWindow.h"
#include "platform/modules/PcClasses.h"
#include "platform/modules/PlatformModules.h"
#include "platform/os/MessagePump.h"
#include "platform/os/ParameterTable.h"
#include "platform/os/QueryTimer.h"
#include "platform/os/StreamThread.h"
#include "platform/os/WinFile_Z.h"
#include "platform/os/WinGlobals.h"
#include "platform/os/WinMain.h"

namespace {

constexpr uint32_t kGameBuildFlags = 0x6F800u;

// The game's identity: the build's flag word and the game's names, which the registry key, the
// user folders, the options file, the instance lock and the window title all derive from.
void SetGameIdentity()
{
    gData.buildFlags = kGameBuildFlags;
    MainWindow::SetAppName("ridgerun", "ridgerun");
    gData.buildFlagsSet = 1;
}

// Settings texts for the game side, which cannot see the options object.
bool ReadSettingText(const char* name, std::string& out)
{
    char text[Options::kStringBytes];
    if (!gWinGlobals.options.ReadRegistryString(name, text))
        return false;
    out = text;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    WinFile_Z files;
    SetPlatformFile(&files);
    ParameterTable parameters;
    SetParameterStore(&parameters);
    EngineHooks engineHooks;
    engineHooks.queryTimer = &QueryTimer;
    engineHooks.pumpMessages = &MessagePump::PumpMessages;
    engineHooks.startStreamThread = &StartStreamThread;
    engineHooks.getFreeMemory = &GetFreeMemory;
    engineHooks.readSettingText = &ReadSettingText;
    PlatformModules modules(gWinGlobals);
    PlatformModules::Install(&modules);
    engineHooks.lowLevelInitProgram = &LowLevelInitProgram;
    engineHooks.lowLevelUpdateProgram = &LowLevelUpdateProgram;
    engineHooks.lowLevelCloseProgram = &LowLevelShutdownProgram;
    engineHooks.flushSurfaceCaches = &FlushSurfaceCaches;
    engineHooks.registerPlatformClasses = &RegisterPcClasses;
    InstallGameHooks(engineHooks);
    SetEngineHooks(engineHooks);

    ProgramHooks hooks;
    hooks.setGameIdentity = &SetGameIdentity;
    hooks.mainProgram = &MainProgram;
    hooks.cameraUserOn = &IsCameraUserOn;
    hooks.startScript = "User.tsc";
    const int exitCode = WinMain(gWinGlobals, argc, argv, hooks);
    PlatformModules::Install(nullptr);
    SetParameterStore(nullptr);
    SetPlatformFile(nullptr);
    return exitCode;
}
