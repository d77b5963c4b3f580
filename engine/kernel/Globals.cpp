/*
 * Holds the global block's default platform answers and its command-line parser. ParseCommandLine
 * fills the argument slots from the first on and leaves the rest empty; FindArgument relies on
 * that, taking an empty slot as the end of the list. The two option flags are derived from the
 * filled slots, so they are set last.
 */
#include "engine/kernel/Globals.h"

#include <cstring>

constinit Globals gData;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Copies count bytes into a slot; the caller guarantees count < Globals::kArgumentBytes.
void CopyArgument(char* slot, const char* text, size_t count)
{
    std::memcpy(slot, text, count);
    slot[count] = '\0';
}

} // namespace

Globals::~Globals() = default;

bool Globals::PlatformRequest(uint32_t, uint32_t)
{
    return false;
}

void Globals::PlatformIdle()
{
}

void Globals::GetDateTime(DateTime& out)
{
    out.hour = 0;
    out.minute = 0;
    out.second = 0;
    out.day = 0;
    out.month = 0;
    out.year = 0;
}

int Globals::PlatformAnswer()
{
    return 1;
}

void Globals::ParseCommandLine(const char* commandLine)
{
    constexpr size_t kLongest = kArgumentBytes - 1;
    // Words of an earlier parse must go, or FindArgument would read on past the new ones.
    std::memset(arguments, 0, sizeof(arguments));
    int count = 0;
    const char* p = commandLine;
    while (p && count < kArgumentCount) {
        while (IsBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        if (*p == '"') {
            const char* start = p + 1;
            const char* close = std::strchr(start, '"');
            if (!close) {
                // Without a closing quote the rest of the text is one word, blanks included, and
                // parsing ends.
                const size_t length = std::strlen(start);
                if (length < kLongest)
                    CopyArgument(arguments[count++], start, length);
                break;
            }
            const size_t length = static_cast<size_t>(close - start);
            if (length < kLongest)
                CopyArgument(arguments[count++], start, length);
            p = close + 1;
            continue;
        }
        const char* start = p;
        // A quote also ends a plain word: ab"c d" gives ab and then c d.
        while (*p && !IsBlank(*p) && *p != '"')
            ++p;
        const size_t length = static_cast<size_t>(p - start);
        CopyArgument(arguments[count++], start, length < kLongest ? length : kLongest);
    }
    hasArgI = FindArgument("-I") ? 1 : 0;
    hasArgE = FindArgument("-E") ? 1 : 0;
}

bool Globals::FindArgument(const char* text) const
{
    if (!text)
        return false;
    for (const auto& argument : arguments) {
        // An empty text therefore never matches.
        if (argument[0] == '\0')
            return false;
        if (std::strcmp(argument, text) == 0)
            return true;
    }
    return false;
}
