#pragma once

#include "platform/os/DebugMenuItems.h"
#include "platform/os/UserFolders.h"

#include <cstdio>
#include <string>
#include <vector>

class WinGlobals;

/// Exit codes of the process. A start that is refused or fails never ends with 0.
constexpr int kExitNormal = 0;
constexpr int kExitMainFailed = 1;       ///< the main function answered false
constexpr int kExitRefused = 10;         ///< another instance runs (or a start-up check refused)
constexpr int kExitConsoleFailed = 20;   ///< the terminal console could not be made
constexpr int kExitNothingLeft = 30;     ///< headless, no script running and the terminal's input ended
constexpr int kExitWindowFailed = 40;    ///< the main window could not be made
constexpr int kExitNotDataRoot = 50;     ///< the working folder holds no start-up script
constexpr int kExitScriptFaults = 60;    ///< headless, a script line failed or a file was refused

/// What the program entry calls outside the platform layer, and where its terminal is.
struct ProgramHooks {
    void (*setGameIdentity)() = nullptr;    ///< the game module's identity hook: flags and names
    bool (*mainProgram)() = nullptr;        ///< the kernel's main function: start-up, frames, shutdown
    int inputDescriptor = 0;                ///< the console's command line
    std::FILE* output = stdout;             ///< the console's output
    UserFolders::EnvironmentLookup environment = nullptr;   ///< std::getenv when null
    CameraUserQuery cameraUserOn = nullptr;     ///< the debug menu's camera-user marks: the game manager's
    /// The file that makes the working folder a data root (the start-up script), checked before the
    /// kernel starts; null checks nothing.
    const char* startScript = nullptr;
};

/// The program entry: the start-up checks, the application start-up, the options, the single-instance
/// rule, the kernel's main function, then the clean-up. Answers the process's exit code. Main thread.
int WinMain(WinGlobals& globals, int argc, const char* const* argv, const ProgramHooks& hooks);

/// The application start-up: identity, user folders, the instance lock, the main window (hidden until
/// the options size it) and the terminal console in gData.console, initialised with "_PC" defined.
/// Answers kExitNormal, or the exit code of the step that failed (after its message).
int InitApplication(WinGlobals& globals, const char* commandLine, const char* programPath, const ProgramHooks& hooks);

/// The command-line words after the program's name that are no switch of the program
/// (kProgramSwitches), in their order.
std::vector<std::string> UnknownSwitches(int argc, const char* const* argv);

/// The command line as one text, each word that holds a blank or a tab in double quotes.
std::string JoinCommandLine(int argc, const char* const* argv);
