#include "platform/os/MessagePump.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "platform/os/TerminalLineGate.h"
#include "platform/os/WinConsole_Z.h"
#include "platform/os/WinGlobals.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

constexpr int32_t kIdlePumpsBeforeEnd = 3;

// Set from a signal handler, so nothing but a lock-free atomic flag.
volatile std::sig_atomic_t quitRequested = 0;

void OnTerminationSignal(int)
{
    quitRequested = 1;
}

void RunExitCommand()
{
    if (gData.console && gData.console->RunCommand(nullptr, "eXit"))
        return;
    gData.exitRequest = 1;
}

// Movies stop, sound and picture, while the window is in the background.
void PauseMovies(bool paused)
{
    if (gData.movieManager)
        gData.movieManager->PauseAll(paused);
}

// A capture asked for just before "eXit" is written at the end of the next frame, which the end
// must wait for.
bool CapturePending()
{
    return gData.renderer != nullptr && (gData.renderer->GetFlags() & Renderer_Z::kFlagFrameCapture) != 0;
}

bool FullScreen(const WinGlobals& globals)
{
    return globals.window && globals.window->IsFullScreen();
}

} // namespace

bool MessagePump::HandleWindowEvent(WinGlobals& globals, const host::WindowEvent& event)
{
    switch (event.kind) {
    case host::WindowEventKind::Quit:
        return true;
    case host::WindowEventKind::Close:
        globals.windowActive = 1;
        RunExitCommand();
        return true;
    case host::WindowEventKind::Minimized:
        globals.windowActive = 0;
        globals.minimized = 1;
        return false;
    case host::WindowEventKind::Restored:
        if (globals.minimized)
            globals.windowActive = 0;
        globals.minimized = 0;
        return false;
    case host::WindowEventKind::Maximized:
        if (globals.minimized)
            globals.windowActive = 1;
        globals.minimized = 0;
        return false;
    case host::WindowEventKind::FocusGained:
        globals.windowActive = 1;
        // The cursor stays hidden over an active full-screen window.
        if (FullScreen(globals))
            globals.window->SetCursorVisible(false);
        PauseMovies(false);
        return false;
    case host::WindowEventKind::FocusLost:
        globals.windowActive = 0;
        if (FullScreen(globals))
            globals.window->SetCursorVisible(true);
        PauseMovies(true);
        return false;
    default:
        return false;
    }
}

bool MessagePump::Pump(WinGlobals& globals, SleepFunction sleep)
{
    sleep(1);
    bool taken = false;
    do {
        host::WindowEvent event;
        taken = globals.window && globals.window->PollEvent(event);
        const bool ends = taken && HandleWindowEvent(globals, event);
        if (!taken && globals.deviceLost)
            sleep(100);
        if (ends || quitRequested)
            return true;
    } while (taken);
    if (globals.console && gData.console == globals.console && TerminalLinesMayRun())
        globals.console->PollCommandLine();
    // The end also waits for the lines already piped in, which a script's "eXit" would drop.
    const bool linesWaiting = globals.console && gData.console == globals.console && globals.console->HasWaitingLines();
    if (gData.exitRequest != 0 && !CapturePending() && !linesWaiting)
        return true;
    return EndsRunThatNothingCanEnd(globals);
}

bool MessagePump::EndsRunThatNothingCanEnd(WinGlobals& globals)
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    const bool scriptRunning = interp != nullptr && (interp->IsInterpBusy() || interp->GetInterpState() > 0);
    const bool inputEnded = globals.console && gData.console == globals.console && globals.console->InputEnded();
    if (globals.window || scriptRunning || !inputEnded) {
        globals.idlePumps = 0;
        return false;
    }
    // A few frames of grace: what the last lines asked of the next frames (a capture, a posted
    // line) still happens.
    if (++globals.idlePumps < kIdlePumpsBeforeEnd)
        return false;
    LogF(kLogChannel, 0, ">? Nothing can end the game: no window, no script running and the terminal's input "
                         "has ended; the game stops");
    globals.nothingLeftToRun = true;
    return true;
}

void MessagePump::InstallSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void MessagePump::RequestQuit()
{
    quitRequested = 1;
}

void MessagePump::ClearQuitRequest()
{
    quitRequested = 0;
}

void MessagePump::Sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool MessagePump::PumpMessages()
{
    return MessagePump::Pump(gWinGlobals, &MessagePump::Sleep);
}
