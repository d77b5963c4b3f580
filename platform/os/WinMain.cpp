#include "platform/os/WinMain.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/kernel/PlatformThread.h"
#include "platform/os/MainWindow.h"
#include "platform/os/MessagePump.h"
#include "platform/os/PlatformMessageBox.h"
#include "platform/os/PosixThread.h"
#include "platform/os/ProgramUsage.h"
#include "platform/os/StartupChecks.h"
#include "platform/os/TerminalInput.h"
#include "platform/os/WinConsole_Z.h"
#include "platform/os/WinGlobals.h"

#include <cstdlib>
#include <filesystem>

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

// A folder without the start-up script is no data root: the kernel would start every manager and
// compile its shaders before the missing script said anything.
bool HoldsStartScript(const char* startScript)
{
    std::string hostPath;
    if (startScript == nullptr || DbPath::FindHostPath(GetPlatformFile(), startScript, hostPath))
        return true;
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    LogF(kLogChannel, 0, ">? %s is not a data root: it holds no %s (run the game from a data root, such as data/)",
         folder.c_str(), startScript);
    return false;
}

int RunEngine(WinGlobals& globals, const ProgramHooks& hooks)
{
    if (globals.anotherInstance) {
        MessageBoxF(kStartBoxOk, MainWindow::WindowTitle(), "%s", GetErrorText(kTextAlreadyRunning, globals.options.GetUserLanguage()));
        return kExitRefused;
    }
    if (!HoldsStartScript(hooks.startScript))
        return kExitNotDataRoot;
    MessagePump::InstallSignalHandlers();
    gData.console->RegisterCommand("SwitchFUllScreen", gData.console, &CmdSwitchFUllScreen);
    if (!hooks.mainProgram)
        return kExitNormal;
    if (!hooks.mainProgram())
        return kExitMainFailed;
    // Headless, nobody watches the run: a script that went on past a fault must not end in success.
    // The console has shut down by now, so the last word goes straight to its output.
    if (!globals.window && gData.console->FaultCount() > 0) {
        if (hooks.output)
            std::fprintf(hooks.output, ">? The scripts met %d faults, each said above: the game ends with code %d\n",
                         gData.console->FaultCount(), kExitScriptFaults);
        return kExitScriptFaults;
    }
    return globals.nothingLeftToRun ? kExitNothingLeft : kExitNormal;
}

// The start-up says which words of its command line it ignores: a mistyped switch would otherwise
// leave the game in a mode nobody asked for without a word.
void ReportUnknownSwitches(int argc, const char* const* argv)
{
    const std::vector<std::string> unknown = UnknownSwitches(argc, argv);
    if (unknown.empty())
        return;
    std::string words;
    for (const std::string& word : unknown)
        words += " \"" + word + '"';
    std::string known;
    for (const ProgramSwitch& entry : kProgramSwitches)
        known += std::string(" ") + entry.word;
    LogF(kLogChannel, 0, ">? Unknown switches ignored:%s (the switches are%s)", words.c_str(), known.c_str());
}

} // namespace

std::vector<std::string> UnknownSwitches(int argc, const char* const* argv)
{
    std::vector<std::string> unknown;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i] ? argv[i] : "";
        bool known = false;
        for (const ProgramSwitch& entry : kProgramSwitches)
            known = known || word == entry.word;
        if (!known)
            unknown.push_back(word);
    }
    return unknown;
}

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
    globals.commandLine = commandLine;
    globals.windowActive = 1;
    globals.nothingLeftToRun = false;
    globals.idlePumps = 0;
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
    if (AsksForUsage(argc, argv)) {
        PrintProgramUsage(hooks.output ? hooks.output : stdout);
        return kExitNormal;
    }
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
            ReportUnknownSwitches(argc, argv);
            exitCode = RunEngine(globals, started);
            StartupChecks::AllowAccessibilityShortcutKeys(true);
        }
    }
    // Said while the console and its log file still exist.
    StartupChecks::StartUpdater(globals.runUpdaterAtExit != 0, globals.updaterPath, globals.updaterParameters);
    DeleteConsole(globals);
    globals.instanceLock.Release();
    if (mediaCenter)
        StartupChecks::RestartMediaCenterShell();
    globals.window.reset();
    SetPlatformThreadStarter(previousStarter);
    SetMessageBoxHook(previousBox);
    return exitCode;
}
