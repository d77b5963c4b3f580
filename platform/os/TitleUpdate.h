#pragma once

#include "platform/os/WideText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class LocalLiveService;

/// The hand-over to a title update: the updater's path (the update's folder, "/" and
/// "YurnUpdate.exe"), its parameters ("/p <hex handle> /r <restart line>") and the restart line (the
/// game's command line with its executable's file name replaced by the program to start again),
/// each a wide text of at most 260 characters with its terminator. PrepareTitleUpdate sets the flag
/// that asks for the updater at exit; on this platform the exit then says that an update is ready
/// and starts nothing. Every step answers a result code and stops at the first failure, leaving the
/// flag clear. One object, owned by the platform modules beside the live service. Main thread.
class TitleUpdate {
public:
    static constexpr size_t kChars = 260;
    static constexpr size_t kModulePathChars = kChars - 1;
    static constexpr const char16_t* kUpdaterName = u"YurnUpdate.exe";

    /// What the steps ask of the process; tests give fixed answers.
    struct Process {
        /// The executable's full path; kResultInsufficientBuffer when it fills kModulePathChars.
        std::function<HResult(std::u16string& path)> modulePath;
        /// The process's command line; none when it is not available.
        std::function<std::optional<std::u16string>()> commandLine;
        /// A new inheritable handle of this process, -1 on failure, and its closing.
        std::function<intptr_t()> duplicateHandle;
        std::function<void(intptr_t)> closeHandle;
    };

    /// The running process: /proc/self/exe, the command line as the program entry joined it, and a
    /// process file descriptor (pidfd) kept open across exec as the handle.
    static Process ThisProcess(const std::string& commandLine);

    /// restartName: the file name of the program to start again after the update.
    TitleUpdate(LocalLiveService& live, Process process, std::u16string restartName);

    /// The restart line from the module path and the command line: the command line up to the first
    /// occurrence of the executable's file name, restartName, then the rest. Empty when a step before
    /// the copies fails; cut and terminated when it does not fit.
    static HResult BuildRestartLine(const Process& process, std::u16string_view restartName, char16_t (&line)[kChars]);
    HResult BuildRestartLine() { return BuildRestartLine(process, restartName, restartLine); }
    /// Asks the live service for the update's folder and appends "/" and the updater's name.
    HResult BuildUpdaterPath();
    /// The restart line, then the parameters with a new handle (closed again on failure).
    HResult BuildUpdaterParameters();
    /// The path, then the parameters; both succeeding sets the flag.
    HResult PrepareTitleUpdate();

    bool IsRequested() const { return requested; }
    const char16_t* UpdaterPath() const { return updaterPath; }
    const char16_t* UpdaterParameters() const { return updaterParameters; }
    const char16_t* RestartLine() const { return restartLine; }

private:
    LocalLiveService& live;
    Process process;
    std::u16string restartName;
    char16_t updaterPath[kChars] = {};
    char16_t updaterParameters[kChars] = {};
    char16_t restartLine[kChars] = {};
    bool requested = false;
};
