/*
 * Joins the engine's console to a terminal: PollCommandLine queues the lines that arrive and runs
 * them in order, while PrintV and Refresh bring printed text to the output stream. Open must
 * succeed before lines are read, and Shutdown stops the polling. Two flags link the methods:
 * printing tells Refresh which text to show, and refusalPrinted tells RunTypedLine that a failure
 * has already been reported. framesToWait holds the queue back between lines.
 */
#include "platform/os/WinConsole_Z.h"

#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/FailedLine.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Hi_MemoryManager_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "platform/os/DebugMenuItems.h"
#include "platform/os/FreeMemory.h"
#include "platform/os/WinPopupMenu_Z.h"

#include <cstdio>
#include <cstring>
#include <memory>

WinConsole_Z::WinConsole_Z(std::string logPath, int inputDescriptor, std::FILE* output, CameraUserQuery cameraUserOn)
    : logPath(std::move(logPath)), input(inputDescriptor), output(output)
{
    // WriteLog only appends, so the old log has to go here. The member is named through this
    // because the parameter of the same name has been moved from.
    if (!this->logPath.empty())
        std::remove(this->logPath.c_str());
    auto menu = std::make_unique<WinPopupMenu_Z>();
    BuildDebugMenu(*menu, cameraUserOn);
    // The terminal is always in view: asking for the shown flag leaves it clear (SetFlags drops it).
    menu->AddCheck("Show Console", kShowConsoleCommand, [this] {
        if ((Flags() & kFlagShown) != 0)
            ClearFlags(kFlagShown);
        else
            SetFlags(kFlagShown);
    }, {});
    // The menu is given the address of a member, so the canvas must stay in place for as long as
    // the menu draws.
    menu->SetCanvas(&menuCanvas);
    SetMenu(std::move(menu));
}

WinConsole_Z::~WinConsole_Z() = default;

bool WinConsole_Z::Open()
{
    if (!input.IsUsable() || !output || !TerminalInput::IsOpen(fileno(output)))
        return false;
    reading = true;
    return true;
}

void WinConsole_Z::Shutdown()
{
    reading = false;
    Console_Z::Shutdown();
}

void WinConsole_Z::SetFlags(uint32_t bits)
{
    Console_Z::SetFlags(bits & ~kFlagShown);
}

void WinConsole_Z::ClearFlags(uint32_t bits)
{
    Console_Z::ClearFlags(bits);
}

void WinConsole_Z::Update(float dt)
{
    Console_Z::Update(dt);
    // The heap update and the figures are skipped while the Memory page's bit is clear; the status
    // lines then keep their last texts.
    if ((PageMask() & (1u << kMemoryPage)) == 0)
        return;
    Hi_MemoryManager_Z::Get().Update(dt);
    MemoryFigures figures;
    // Only the free memory is filled in; the other figures keep their 0.
    figures.freeBytes = GetFreeMemory();
    std::string lines[kStatusLines];
    FormatMemoryPage(figures, lines);
    for (int i = 0; i < kStatusLines; ++i)
        SetStatus(i, lines[i].c_str());
}

void WinConsole_Z::FormatMemoryPage(const MemoryFigures& figures, std::string (&lines)[kStatusLines])
{
    // A Mo is 1024 * 1024 bytes here, so 1572864 bytes show as 1.500Mo.
    constexpr double kMo = 1024.0 * 1024.0;
    char text[kLineBytes];
    std::snprintf(text, sizeof text, "Nb %d Heap %d Alloc/Frame %d", figures.count, figures.heap,
                  figures.allocationsThisFrame);
    lines[0] = text;
    std::snprintf(text, sizeof text, "Use %0.3fMo MaxUse %0.3fMo Free %0.3fMo",
                  static_cast<double>(figures.usedBytes) / kMo, static_cast<double>(figures.peakBytes) / kMo,
                  static_cast<double>(figures.freeBytes) / kMo);
    lines[1] = text;
    std::snprintf(text, sizeof text, "Holes %d HolesSize %0.3fMo", figures.holes,
                  static_cast<double>(figures.holesBytes) / kMo);
    lines[2] = text;
}

void WinConsole_Z::Refresh(bool)
{
    if (!output)
        return;
    if (printing) {
        std::fputs(printed, output);
        std::fputc('\n', output);
        // Output to a pipe or file is buffered, so each text is flushed to appear at once.
        std::fflush(output);
        return;
    }
    const char* history = History();
    if (!history || history[0] == '\0')
        return;
    // The history ends with the newest line and its line feed; show just that line.
    size_t end = std::strlen(history) - 1;
    // For "ab\ncd\n" end is 5 and start walks back to 3, so "cd" and its line feed are written.
    size_t start = end;
    while (start > 0 && history[start - 1] != '\n')
        --start;
    std::fwrite(history + start, 1, end - start + 1, output);
    std::fflush(output);
}

void WinConsole_Z::PrintV(bool consoleOnly, uint32_t levelMask, uint32_t reserved, const char* format, va_list args)
{
    // The history keeps only its newest line for Refresh to find; a text of several lines is kept
    // here whole, formatted the same way.
    va_list copy;
    // Formatting uses up an argument list, and the base print still needs args afterwards.
    va_copy(copy, args);
    FormatInto(printed, kLineBytes, format, copy);
    va_end(copy);
    // Any text starting with ">?" counts as a refusal, whichever command prints it.
    if (printed[0] == '>' && printed[1] == '?')
        refusalPrinted = true;
    printing = true;
    Console_Z::PrintV(consoleOnly, levelMask, reserved, format, args);
    printing = false;
}

void WinConsole_Z::SetStatus(int line, const char* text)
{
    // A null text clears the line, as a std::string cannot be assigned from null.
    if (line >= 0 && line < kStatusLines)
        status[line] = text ? text : "";
}

void WinConsole_Z::WriteLog(const char* text)
{
    if (logPath.empty() || !text)
        return;
    std::FILE* file = std::fopen(logPath.c_str(), "a+");
    if (!file)
        return;
    std::fputs(text, file);
    std::fclose(file);
}

void WinConsole_Z::WriteLog2(const char* text)
{
    WriteLog(text);
}

void WinConsole_Z::PollCommandLine()
{
    if (!reading)
        return;
    for (std::string& line : input.ReadLines())
        waitingLines.push_back(std::move(line));
    // A frame counts once the scripts are done: while one runs, play stands still. After a script's
    // "eXit" no script runs again.
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    // Counted before the queue runs, so a wait set by a line below starts counting at the next
    // call.
    if (framesToWait > 0 && (interp == nullptr || !interp->IsInterpBusy() || gData.exitRequest != 0))
        --framesToWait;
    // The count is tested again after each line, since the line may have asked for a wait. After a
    // wait of 2 with no script running, the next call leaves 1, and the one after reaches 0 and
    // runs the following line.
    while (framesToWait == 0 && !waitingLines.empty()) {
        const std::string line = std::move(waitingLines.front());
        // The line leaves the queue before it runs, so HasWaitingLines does not count the line
        // that is asking.
        waitingLines.pop_front();
        RunTypedLine(line);
    }
}

void WinConsole_Z::RunTypedLine(const std::string& line)
{
    if (FirstWordOf(line).empty())
        return;
    refusalPrinted = false;
    // The secret flag is read before the line runs: the command may change it.
    const bool secret = IsSecretLine(line.c_str());
    if (ExecLine(line.c_str()) || refusalPrinted)
        return;
    const std::string why = DescribeFailedLine(*this, line);
    // The line is quoted only when its first word is a known command and it is not secret;
    // otherwise the reason stands alone. Typed text is passed as an argument, so a "%" in it is
    // not taken as a format.
    if (secret || !FindCommand(FirstWordOf(line).c_str()))
        LogF(kLogChannel, 0, ">? %s", why.c_str());
    else
        LogF(kLogChannel, 0, ">? %s: \"%s\"", why.c_str(), line.c_str());
}
