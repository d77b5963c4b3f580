#include "platform/os/WinMain.h"

#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformThread.h"
#include "platform/os/MainWindow.h"
#include "platform/os/MessagePump.h"
#include "platform/os/PlatformMessageBox.h"
#include "platform/os/PosixThread.h"
#include "platform/os/StartupChecks.h"
#include "platform/os/TerminalInput.h"
#include "platform/os/WinConsole_Z.h"
#include "platform/os/WinGlobals.h"

#include <cstdlib>

namespace {

constexpr uint32_t kStartBoxOk = 0;
constexpr uint32_t kStartBoxIconError = 0x10;
constexpr int32_t kTextAlreadyRunning = 16;
constexpr int32_t kTextInstallerRunning = 17;

// "SwitchFUllScreen": kept for the scripts that send it; the device switches modes by itself.
bool CmdSwitchFUllScreen()
{
    return true;
}

const char* ProcessEnvironment(const char* name)
{
    return std::getenv(name);
}

void DeleteConsole(WinGlobals& globals)
{
    delete gData.console;
    gData.console = nullptr;
    globals.console = nullptr;
}

int RunEngine(WinGlobals& globals, const ProgramHooks& hooks)
{
    if (globals.anotherInstance) {
        MessageBoxF(kStartBoxOk, MainWindow::WindowTitle(), "%s", GetErrorText(kTextAlreadyRunning, globals.options.GetUserLanguage()));
        return kExitRefused;
    }
    MessagePump::InstallSignalHandlers();
    gData.console->RegisterCommand("SwitchFUllScreen", gData.console, &CmdSwitchFUllScreen);
    if (!hooks.mainProgram)
        return kExitNormal;
    return hooks.mainProgram() ? kExitNormal : kExitMainFailed;
}

} // namespace

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i] ? argv[i] : "";
        if (i > 0)
            line += ' ';
        if (word.empty() || word.find_first_of(" \t") != std::string::npos)
            line += '"' + word + '"';
        else
            line += word;
    }
    return line;
}

int InitApplication(WinGlobals& globals, const char* commandLine, const char* programPath, const ProgramHooks& hooks)
{
    globals.runUpdaterAtExit = 0;
    globals.windowActive = 1;
    gData.buildFlags = 0;
    if (hooks.setGameIdentity)
        hooks.setGameIdentity();
    globals.SetupUserFolders(commandLine, programPath, hooks.environment ? hooks.environment : &ProcessEnvironment);
    // Found before the console exists: a second instance must not delete the running one's log file.
    globals.anotherInstance = globals.instanceLock.IsAnotherInstanceRunning(globals.LockPath());
    if (!StartupChecks::CheckParentalControl())
        return kExitRefused;
    if (!StartupChecks::CheckNoInstallerRunning()) {
        MessageBoxF(kStartBoxOk | kStartBoxIconError, "Error", "%s",
                    GetErrorText(kTextInstallerRunning, globals.options.GetUserLanguage()));
        return kExitRefused;
    }
    StartupChecks::CheckGameInstalled();
    if (!MainWindow::CreateMainWindow(globals))
        return kExitWindowFailed;
    const bool logging = gData.FindArgument("-L") && !globals.anotherInstance;
    auto* console = new WinConsole_Z(logging ? globals.LogPath() : std::string(), hooks.inputDescriptor, hooks.output,
                                    hooks.cameraUserOn);
    gData.console = console;
    globals.console = console;
    if (!console->Open())
        return kExitConsoleFailed;
    console->Init();
    console->SetSymbol("_PC");
    return kExitNormal;
}

int WinMain(WinGlobals& globals, int argc, const char* const* argv, const ProgramHooks& hooks)
{
    FillErrorTexts();
    // Checked before anything opens a file, which could take the number of a closed stdin.
    ProgramHooks started = hooks;
    if (!TerminalInput::IsOpen(hooks.inputDescriptor) || !hooks.output || !TerminalInput::IsOpen(fileno(hooks.output))) {
        started.inputDescriptor = -1;
        started.output = nullptr;
    }
    TerminalInput::FillClosedStandardDescriptors();
    const MessageBoxHook previousBox = SetMessageBoxHook(&PlatformMessageBox);
    const PlatformThreadStarter previousStarter = SetPlatformThreadStarter(&PosixThread::StartForEngine);
    const std::string commandLine = JoinCommandLine(argc, argv);
    const bool mediaCenter = StartupChecks::HasMediaCenterSwitch(commandLine);
    int exitCode = kExitRefused;
    if (StartupChecks::VirtualMemoryEnabled()) {
        exitCode = InitApplication(globals, commandLine.c_str(), argc > 0 ? argv[0] : "", started);
        if (exitCode == kExitNormal) {
            StartupChecks::AllowAccessibilityShortcutKeys(false);
            globals.options.Read(globals.OptionsPath(), globals.SettingsPath(), MainWindow::AppName());
            MainWindow::ApplyWindowMode(globals);
            exitCode = RunEngine(globals, started);
            StartupChecks::AllowAccessibilityShortcutKeys(true);
        }
    }
    DeleteConsole(globals);
    globals.instanceLock.Release();
    if (mediaCenter)
        StartupChecks::RestartMediaCenterShell();
    StartupChecks::StartUpdater(globals.runUpdaterAtExit != 0, globals.updaterPath);
    globals.window.reset();
    SetPlatformThreadStarter(previousStarter);
    SetMessageBoxHook(previousBox);
    return exitCode;
}
