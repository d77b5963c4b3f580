// The program's entry: the platform layer starts here and hands over to the kernel.

#include "engine/kernel/Globals.h"
#include "platform/os/MainWindow.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WinGlobals.h"
#include "platform/os/WinMain.h"

namespace {

constexpr uint32_t kGameBuildFlags = 0x6F800u;

// The game module's identity hook: the build's flag word and the game's names.
void SetGameIdentity()
{
    gData.buildFlags = kGameBuildFlags;
    MainWindow::SetAppName("ridgerun", "ridgerun");
    gData.buildFlagsSet = 1;
}

bool MainProgram()
{
    while (!PumpMessages()) {
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ProgramHooks hooks;
    hooks.setGameIdentity = &SetGameIdentity;
    hooks.mainProgram = &MainProgram;
    return WinMain(gWinGlobals, argc, argv, hooks);
}
