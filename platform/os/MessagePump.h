#pragma once

#include "platform/host/window/WindowEvent.h"

class WinGlobals;

/// The message pump and the window procedure: once per frame the kernel's main loop asks whether the
/// program must end; the pump takes every pending window event, runs the lines typed on the terminal
/// console and answers. Main thread.
class MessagePump {
public:
    using SleepFunction = void (*)(int milliseconds);

    /// The window procedure's part: applies one window event to the globals' flags. A close request
    /// (the window's destruction) makes the window active and runs the "eXit" command's handler, or
    /// sets the exit request itself when no console command answers to it. True for the events that
    /// end the frame loop at once: Quit and Close.
    static bool HandleWindowEvent(WinGlobals& globals, const host::WindowEvent& event);
    /// One pass: sleeps 1 ms (the loop yields to other processes every frame), takes every pending
    /// event (sleeping 100 ms on an empty queue while the device is lost), answers true at once after
    /// a Quit or Close or a termination signal; then runs the terminal's lines (when they may run:
    /// TerminalLineGate.h) and answers the exit request of gData, or EndsRunThatNothingCanEnd.
    static bool Pump(WinGlobals& globals, SleepFunction sleep);
    /// True, after one ">?" line saying why and with globals.nothingLeftToRun set, on the third
    /// pump in a row that finds no window, no script running or queued and the terminal's input at
    /// its end: nothing could end the run any more.
    static bool EndsRunThatNothingCanEnd(WinGlobals& globals);

    /// Makes SIGINT and SIGTERM end the frame loop at the next pump, as a posted quit message does,
    /// so that the engine shuts down in order.
    static void InstallSignalHandlers();
    /// What the handlers do; also callable directly. ClearQuitRequest undoes it.
    static void RequestQuit();
    static void ClearQuitRequest();

    /// The real sleep.
    static void Sleep(int milliseconds);
    /// The pump that the kernel's main loop calls after every frame: Pump on gWinGlobals.
    static bool PumpMessages();
};
