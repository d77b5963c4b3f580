#pragma once

#include <cstdarg>
#include <cstdint>

/// Channel bit that most log lines pass as their level mask.
constexpr uint32_t kLogChannel = 0x800000u;

/// The program's log line: formatted into at most 1,024 bytes (never past it), written through
/// the console when it exists, otherwise to stderr with "\r\n" appended. Nothing while logging is off.
/// Text from data is never passed as the format: use LogF(mask, 0, "%s", text).
[[gnu::format(printf, 3, 4)]] void LogF(uint32_t levelMask, uint32_t reserved, const char* format, ...);

/// The same, but only to a console that exists, with its console-only flag set.
[[gnu::format(printf, 3, 4)]] void LogConsoleF(uint32_t levelMask, uint32_t reserved, const char* format, ...);

/// Formats into at most 1,024 bytes, appends "\r\n" and writes to stdout, flushed. Nothing while
/// logging is off.
[[gnu::format(printf, 1, 2)]] void PrintStdOut(const char* format, ...);

/// Shows a formatted message box through the platform (stderr without a display); returns the button.
/// The style gets the warning icon (0x30) and the text "\r\n"; logging off does not silence it.
[[gnu::format(printf, 3, 4)]] int MessageBoxF(uint32_t style, const char* caption, const char* format, ...);

/// The platform's message box: shows text (UTF-8) under caption and answers the button pressed.
using MessageBoxHook = int (*)(uint32_t style, const char* caption, const char* text);

/// Installs the platform's message box and returns the previous one; null restores the default,
/// which writes "caption: text" as one line on stderr and answers 1.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

/// vsnprintf into a fixed buffer that never overruns; returns the length written (cut to fit).
int FormatInto(char* buffer, int size, const char* format, va_list args);
