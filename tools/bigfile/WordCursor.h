#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

/// Reads a directive's words one by one, failing on the first that is missing or not a number.
struct WordCursor {
    const std::vector<std::string>& words;
    size_t at;
    bool failed = false;

    bool AtEnd() const { return at >= words.size(); }
    bool Is(const char* word) const { return !AtEnd() && words[at] == word; }
    const std::string& Next()
    {
        static const std::string none;
        if (AtEnd()) {
            failed = true;
            return none;
        }
        return words[at++];
    }
    float Number()
    {
        const std::string& word = Next();
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != '\0')
            failed = true;
        return value;
    }
    /// A whole number in C notation (decimal, 0x hexadecimal), at most `most`.
    uint32_t Whole(uint32_t most = 0xFFFFFFFFu)
    {
        const std::string& word = Next();
        char* end = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        if (word.empty() || *end != '\0' || value > most)
            failed = true;
        return static_cast<uint32_t>(value);
    }
};
