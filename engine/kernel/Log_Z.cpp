/*
 * Formats printf-style messages and sends each to the console, a standard stream or a message box.
 * The log functions ask LoggingOff first and drop the message before formatting it; MessageBoxF
 * does not ask. With a console, format and arguments go on to its PrintV as they are; the other
 * paths build a Line on the stack through FormatLine and FormatInto, which cut an overlong text.
 */
#include "engine/kernel/Log_Z.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"

#include <cstdio>

namespace {

constexpr int kLineBytes = 1024;
constexpr uint32_t kWarningIcon = 0x30u;

bool LoggingOff()
{
    return gData.IsDebugFlagSet(kDebugFlagDisableConsole);
}

// The line and the "\r\n" after it; the line itself stays within 1,024 bytes.
struct Line {
    char text[kLineBytes + 2];
};

void FormatLine(Line& line, const char* format, va_list args)
{
    // The length is at most 1,023, so the three bytes written after the text end at index 1,025,
    // the last of the buffer.
    const int length = FormatInto(line.text, kLineBytes, format, args);
    line.text[length] = '\r';
    line.text[length + 1] = '\n';
    line.text[length + 2] = '\0';
}

void WriteLine(std::FILE* out, const char* format, va_list args)
{
    Line line;
    FormatLine(line, format, args);
    std::fputs(line.text, out);
    std::fflush(out);
}

int DefaultMessageBox(uint32_t, const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s", caption ? caption : "", text);
    std::fflush(stderr);
    return 1;
}

MessageBoxHook gMessageBoxHook = &DefaultMessageBox;

} // namespace

int FormatInto(char* buffer, int size, const char* format, va_list args)
{
    if (size <= 0)
        return 0;
    const int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf answers the length the whole text needs: 1,500 characters with size 1,024 give
    // 1,023, the count really stored.
    return n < size ? n : size - 1;
}

void LogF(uint32_t levelMask, uint32_t reserved, const char* format, ...)
{
    if (LoggingOff())
        return;
    va_list args;
    va_start(args, format);
    if (gData.console)
        gData.console->PrintV(false, levelMask, reserved, format, args);
    else
        WriteLine(stderr, format, args);
    va_end(args);
}

void LogConsoleF(uint32_t levelMask, uint32_t reserved, const char* format, ...)
{
    if (LoggingOff() || !gData.console)
        return;
    va_list args;
    va_start(args, format);
    gData.console->PrintV(true, levelMask, reserved, format, args);
    va_end(args);
}

void PrintStdOut(const char* format, ...)
{
    if (LoggingOff())
        return;
    va_list args;
    va_start(args, format);
    WriteLine(stdout, format, args);
    va_end(args);
}

int MessageBoxF(uint32_t style, const char* caption, const char* format, ...)
{
    Line line;
    va_list args;
    va_start(args, format);
    FormatLine(line, format, args);
    va_end(args);
    return gMessageBoxHook(style | kWarningIcon, caption, line.text);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    const MessageBoxHook previous = gMessageBoxHook;
    // Never null, so MessageBoxF calls the hook without a test.
    gMessageBoxHook = hook ? hook : &DefaultMessageBox;
    return previous;
}
