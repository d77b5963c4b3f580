#include "engine/kernel/Log_Z.h"

#include <cstdio>

// Until the console exists every line goes to stderr; the console takes over the routing.

int FormatInto(char* buffer, int size, const char* format, va_list args)
{
    if (size <= 0)
        return 0;
    const int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n < size ? n : size - 1;
}

namespace {
constexpr int kLineBytes = 1024;

void WriteLine(std::FILE* out, const char* format, va_list args)
{
    char line[kLineBytes];
    FormatInto(line, kLineBytes, format, args);
    std::fprintf(out, "%s\r\n", line);
    std::fflush(out);
}
} // namespace

void LogF(uint32_t, uint32_t, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(stderr, format, args);
    va_end(args);
}

void LogConsoleF(uint32_t, uint32_t, const char*, ...)
{
}

void PrintStdOut(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(stdout, format, args);
    va_end(args);
}

int MessageBoxF(uint32_t, const char* caption, const char* format, ...)
{
    std::fprintf(stderr, "%s: ", caption ? caption : "");
    va_list args;
    va_start(args, format);
    WriteLine(stderr, format, args);
    va_end(args);
    return 1;
}
