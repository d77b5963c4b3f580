/*
 * Formats in two passes, one to measure and one to write straight into the string's own storage.
 */
#include "engine/kernel/AppendFormat.h"

#include <cstdarg>
#include <cstdio>

namespace {

[[gnu::format(printf, 2, 0)]] void AppendFormatArgs(std::string& text, const char* format, va_list args)
{
    // Walking a va_list uses it up, so the measuring pass takes a copy and args is still fresh for
    // the writing pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        const size_t start = text.size();
        // The extra byte is for vsnprintf's terminating zero: 3 characters added to a 2-character
        // text make it 6 long, then 5 once the zero is cut off.
        text.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data() + start, static_cast<size_t>(length) + 1, format, args);
        text.resize(start + static_cast<size_t>(length));
    }
}

} // namespace

void AppendFormat(std::string& text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatArgs(text, format, args);
    va_end(args);
}

void AppendFormatLine(std::string& text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatArgs(text, format, args);
    va_end(args);
    text += '\n';
}
