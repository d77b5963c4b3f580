#pragma once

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
