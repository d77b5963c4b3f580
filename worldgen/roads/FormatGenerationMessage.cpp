/*
 * Expands a printf-style message into a stack buffer that is gone on return.
 */
#include "worldgen/roads/FormatGenerationMessage.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kGenerationMessageBytes = 512;

} // namespace

void FormatGenerationMessage(const char* format, ...)
{
    char text[kGenerationMessageBytes];
    va_list arguments;
    va_start(arguments, format);
    // Writes at most 511 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
}
