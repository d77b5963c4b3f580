#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The words of one line of a payload text ("//" starts a comment), numbers read with the
/// "C" rules: the helpers the animation texts share.
std::vector<std::string> SplitPayloadTextLine(std::string_view line);
bool ParsePayloadFloat(const std::string& word, float& out);
/// Decimal or 0x-prefixed hexadecimal.
bool ParsePayloadU32(const std::string& word, uint32_t& out);
bool ParsePayloadI32(const std::string& word, int32_t& out);
/// count floats from words[first] on; false when any is missing or not a number.
bool ParsePayloadFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out);

/// Calls line(words, what) for every non-empty line; false with error "line N: what" at the
/// first line it refuses.
template <class Line>
bool ForEachPayloadTextLine(std::string_view text, std::string& error, Line line)
{
    int number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string> words = SplitPayloadTextLine(current);
        if (words.empty())
            continue;
        std::string what = "bad line";
        if (!line(words, what)) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    return true;
}
