#pragma once

/// Kernel start-up: creates every engine manager in its slot of gData, in the fixed order, keeping
/// any slot that the platform filled first; registers the global console commands last. A manager
/// whose initialisation fails ends the process with the fatal message naming it. Needs
/// gData.console. Main thread, once.
void InitEngine();

/// Kernel shutdown: closes and deletes the managers in about the reverse order and sets every slot
/// to null; the console object stays (its owner deletes it). Main thread, once.
void CloseEngine();

/// Shows "Fatal error" with message 8 of the fatal texts naming the manager (the platform's message
/// box, or stderr without a display), then ends the process with a non-zero code.
[[noreturn]] void FatalStartupError(const char* managerName);

/// The exit code of a fatal start-up failure.
constexpr int kFatalExitCode = 1;
