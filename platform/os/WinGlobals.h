#pragma once

#include "platform/host/window/SdlWindow.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Options.h"
#include "platform/os/UserFolders.h"

#include <cstdint>
#include <memory>
#include <string>

class WinConsole_Z;

/// The platform's run-time state beside the engine's gData: the program's folder and name, the
/// user folders, the main window and its flags, the options object with the settings store, and the
/// single-instance lock. One static object, gWinGlobals, from program load to exit; the program entry
/// fills it. Main thread.
class WinGlobals {
public:
    WinGlobals() = default;
    /// Writes the settings store back when it changed (the registry key's flush and close).
    ~WinGlobals();
    WinGlobals(const WinGlobals&) = delete;
    WinGlobals& operator=(const WinGlobals&) = delete;

    /// Splits the command line into gData's words, takes the program's name, makes the current
    /// folder the program folder (logged as "AliasPath : ..."), finds and creates the user folders of
    /// the game named in gData (the data folder only without bit 19 of gData.buildFlags), and gives
    /// the file services the program folder and the data folder as their output folder.
    void SetupUserFolders(const char* commandLine, const char* programPath, UserFolders::EnvironmentLookup lookup);
    /// Paths of the files in the user folders.
    std::string OptionsPath() const { return folders.config + "config.opt"; }
    std::string SettingsPath() const { return folders.config + "settings.txt"; }
    std::string LogPath() const { return folders.data + "logfile.txt"; }
    std::string LockPath() const;

    std::string aliasPath;          ///< the program folder, with a trailing "/"
    std::string executableName;     ///< file name of the program as started
    std::string commandLine;        ///< the program's words joined as one line (quoted where they hold spaces)
    std::string shaderFolder = "./Shaders/";
    std::string cacheFolderName = "cache";
    UserFolders folders;

    std::unique_ptr<host::SdlWindow> window;  ///< null when headless or before CreateMainWindow
    WinConsole_Z* console = nullptr;          ///< the terminal console while gData.console holds it

    uint8_t windowActive = 0;       ///< 1 while the main window is active
    uint8_t minimized = 0;          ///< 1 from a minimise until the next restore or maximise
    uint8_t deviceLost = 0;         ///< set by the renderer while it cannot present
    uint8_t canDraw = 1;            ///< the renderer's can-draw byte
    uint8_t runUpdaterAtExit = 0;   ///< set when a title update was prepared
    std::string updaterPath;        ///< the prepared update's updater and its parameters (UTF-8)
    std::string updaterParameters;

    Options options;
    InstanceLock instanceLock;
    bool anotherInstance = false;   ///< found at start-up, reported before the engine would start
    /// Set by the message pump when it ended a headless run that nothing could end any more; the
    /// program then exits with kExitNothingLeft.
    bool nothingLeftToRun = false;
    int32_t idlePumps = 0;          ///< consecutive pumps that found nothing able to end the run
};

extern WinGlobals gWinGlobals;
