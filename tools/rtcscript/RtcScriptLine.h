#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The words of one script line, cut at every "~" (the text after the last "~" is the last word).
/// The first word is the keyword.
struct RtcScriptLine {
    static constexpr size_t kMaxWords = 16;
    static constexpr size_t kMaxWordChars = 255;

    std::vector<std::string> words;

    /// Splits line into words; false with what naming the fault when it has more than kMaxWords
    /// words or a word longer than kMaxWordChars (words is then left empty).
    bool Split(std::string_view line, std::string& what);
};
