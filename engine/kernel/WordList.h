#pragma once

#include <cstdint>

/// The words of one keyword line: at most 16, each at most 255 characters and zero-terminated.
struct WordList {
    static constexpr int32_t kMaxWords = 16;
    static constexpr int32_t kMaxWordLength = 255;
    char words[kMaxWords][kMaxWordLength + 1] = {};
    int32_t count = 0;
};

/// Splits length bytes of text (ending early at a zero byte) into list, replacing what it held.
/// Words are separated by spaces and tabs; a double quote starts a group running to the next one,
/// spaces kept and quotes dropped (an unclosed group runs to the end; "" gives an empty word).
/// Words are upper-cased (ASCII), cut to 255 characters; words past the 16th overwrite the 16th.
/// True when the list holds at least one word.
bool SplitWords(const char* text, int32_t length, WordList& list);
