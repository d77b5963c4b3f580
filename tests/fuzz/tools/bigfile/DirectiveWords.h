#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A fuzz input read as the words of one manifest line after its head word: split at spaces, tabs
/// and line ends, empty words dropped.
inline std::vector<std::string> DirectiveWords(const char* head, const uint8_t* data, size_t size)
{
    std::vector<std::string> words{head};
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i]) : ' ';
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    return words;
}
