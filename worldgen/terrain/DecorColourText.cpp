#include "worldgen/terrain/DecorColourText.h"

#include <cstring>
#include <string>

namespace {

// The order in which a line's key is tried: entries 56 and 58 come late, after the entries that
// older texts named first.
int ColourTrialEntry(int trial)
{
    if (trial <= 55)
        return trial;
    if (trial == 56)
        return 57;
    if (trial <= 108)
        return trial + 2;   // trials 57 to 108 are entries 59 to 110
    if (trial == 109)
        return 56;
    if (trial <= 117)
        return trial + 2;   // trials 110 to 117 are entries 111 to 118
    if (trial == 118)
        return 58;
    return trial;            // trials 119 to 122 are entries 119 to 122
}

bool IsColourLineGap(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The line prefix skipped before the key.
constexpr size_t kColourLinePrefix = 3;

} // namespace

void DecorColourText::Read(const char* text, size_t size, DecorObjectParameters& block)
{
    if (text == nullptr)
        return;
    const size_t length = strnlen(text, size);
    size_t pos = 0;
    while (pos < length) {
        size_t end = pos;
        while (end < length && text[end] != '\n')
            ++end;
        // A NUL-terminated copy keeps the number reader inside the line: a line that ends before
        // its third number leaves the missing channels 0, where reading on into the next line's
        // digits would take them from there and spoil that line.
        const std::string line(text + pos, end - pos);
        pos = end;
        while (pos < length && IsColourLineGap(text[pos]))
            ++pos;
        if (line.size() < kMinLineLength)
            continue;
        const char* cursor = line.c_str() + kColourLinePrefix;
        for (int trial = 0; trial < DecorObjectParameters::kColourCount; ++trial) {
            const int entry = ColourTrialEntry(trial);
            DecorObjectParameters::ReadColourLine(kKeys[entry], cursor, block, entry);
        }
    }
}
