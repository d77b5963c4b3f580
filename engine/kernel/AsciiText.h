#pragma once

#include <cstring>

/// Locale-independent letter case for command words and symbols: only "A" to "Z" fold.
inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

/// True when two zero-terminated texts are equal after ASCII folding.
inline bool EqualsIgnoringCase(const char* a, const char* b)
{
    while (*a && FoldAscii(*a) == FoldAscii(*b)) {
        ++a;
        ++b;
    }
    return FoldAscii(*a) == FoldAscii(*b);
}

/// Takes the first occurrence of substring out of the zero-terminated text, moving the rest of the
/// text (its terminating zero included) over it; false, text unchanged, when there is none.
inline bool RemoveSubstring(char* text, const char* substring)
{
    char* found = std::strstr(text, substring);
    if (found == nullptr)
        return false;
    const char* rest = found + std::strlen(substring);
    std::memmove(found, rest, std::strlen(rest) + 1);
    return true;
}
