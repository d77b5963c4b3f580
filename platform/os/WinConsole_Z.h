#pragma once

#include "engine/kernel/Console_Z.h"
#include "platform/os/DebugMenuItems.h"
#include "platform/os/RendererMenuCanvas.h"
#include "platform/os/TerminalInput.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

/// The platform's console: the terminal stands in for the console window. Lines typed (or piped) on
/// the input descriptor run as console lines, each newly printed console line goes to the output
/// stream, and with a log path every printed line is also appended to the log file. Created by the
/// program entry and kept in gData.console until the entry deletes it. It makes the debug menu (the
/// engine's pages and "Show Console") and has it drawn through the renderer. Main thread; it has no thread
/// of its own.
class WinConsole_Z : public Console_Z {
public:
    static constexpr uint32_t kFlagShown = kFlagWindow40;
    static constexpr uint32_t kFlagB = kFlagWindow4;
    static constexpr int32_t kShowConsoleCommand = 40172;
    /// Pages of the console window, in tab order.
    static constexpr int kSystemInfosPage = 0;
    static constexpr int kMessagePage = 1;
    static constexpr int kScriptPage = 2;
    static constexpr int kMemoryPage = 3;

    /// What the Memory page shows, as its three status lines: the allocation figures, the use
    /// figures in Mo, the holes. Figures that nothing counts yet are 0.
    struct MemoryFigures {
        int32_t heap = 0;
        int32_t count = 0;
        uint64_t usedBytes = 0;
        uint64_t peakBytes = 0;
        uint64_t freeBytes = 0;
        int32_t holes = 0;
        uint64_t holesBytes = 0;
        int32_t allocationsThisFrame = 0;
    };
    static void FormatMemoryPage(const MemoryFigures& figures, std::string (&lines)[kStatusLines]);

    /// logPath empty: no log. Otherwise an existing log file there is deleted now. The debug menu's
    /// camera-user items take their marks from cameraUserOn.
    WinConsole_Z(std::string logPath, int inputDescriptor, std::FILE* output, CameraUserQuery cameraUserOn = nullptr);
    ~WinConsole_Z() override;

    /// Makes the terminal console ready; false when the input descriptor or the output stream is not
    /// open, which ends the start-up.
    bool Open() override;
    /// Frees the history and stops reading the terminal.
    void Shutdown() override;
    /// Sets bits of the flag word except the shown flag, which this console never sets.
    void SetFlags(uint32_t bits) override;
    void ClearFlags(uint32_t bits) override;
    /// The menu's update, then the update of every page whose bit is set in the page mask; only
    /// the Memory page (kMemoryPage) has one: its figures go to the status lines.
    void Update(float dt) override;
    /// Shows the newest printed text on the output stream: the whole text being printed (all of
    /// its lines), else the newest line of the history. The terminal is always in view, so unlike
    /// the window's message page this does not wait for the shown flag.
    void Refresh(bool overwrite) override;
    /// Keeps status line 0, 1 or 2; other lines are ignored.
    void SetStatus(int line, const char* text) override;
    /// Appends text unchanged to the log file, opened and closed for each call; dropped silently
    /// when there is no log path or the file cannot be opened.
    void WriteLog(const char* text) override;
    void WriteLog2(const char* text) override;
    /// The base console's print (history, log file, Refresh), remembering the text for Refresh.
    [[gnu::format(printf, 5, 0)]] void PrintV(bool consoleOnly, uint32_t levelMask, uint32_t reserved,
                                              const char* format, va_list args) override;

    /// Runs every line that arrived on the terminal since the last call (the console window's
    /// command line ran each line on Return). Called by the message pump. The terminal is the caller
    /// that decides what a failed line means: a line that fails without a ">?" line of its own gets
    /// one, naming its first word and saying whether no command answers to it or the command answered false to
    /// it (a secret line's words are not repeated). Empty lines are skipped.
    /// Lines held back by "WaitFrames" run in a later call, in the order they arrived.
    void PollCommandLine();
    /// True once the terminal's input has ended (a closed pipe, the end of a file, Ctrl-D) and no
    /// line or frame is still waited for.
    bool InputEnded() const { return input.AtEnd() && waitingLines.empty() && framesToWait == 0; }
    /// The lines that come after on the terminal wait until this many frames have passed in which
    /// no script ran: a piped run thus lets the game play (a running script suspends play) between
    /// two of its lines, as a person at the keyboard would.
    void WaitFrames(int32_t frames) { framesToWait = frames; }
    int32_t FramesToWait() const { return framesToWait; }
    /// True while lines that arrived on the terminal, or the frames one of them asked for, are
    /// still waited for: an "eXit" of a script waits for them rather than drop them.
    bool HasWaitingLines() const { return !waitingLines.empty() || framesToWait > 0; }

    const std::string& LogPath() const { return logPath; }
    const std::string& Status(int line) const { return status[line]; }

private:
    void RunTypedLine(const std::string& line);

    std::string logPath;
    TerminalInput input;
    std::FILE* output;
    bool reading = false;
    std::string status[kStatusLines];
    bool printing = false;
    bool refusalPrinted = false;    ///< a ">?" line was printed since the typed line started
    std::deque<std::string> waitingLines;
    int32_t framesToWait = 0;
    char printed[kLineBytes] = {};
    RendererMenuCanvas menuCanvas;
};
