/*
 * Splits a line into words and converts words to numbers with std::from_chars, which ignores the
 * locale. A number counts only when the whole word is consumed.
 */
#include "tools/payloads/PayloadTextLine.h"

#include <charconv>
#include <sstream>

std::vector<std::string> SplitPayloadTextLine(std::string_view line)
{
    // Cut before splitting, so a comment may start inside a word: "a//b c" leaves just "a".
    const size_t comment = line.find("//");
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool ParsePayloadFloat(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    // The pointer test refuses trailing characters: "1.5x" stops at the x.
    return result.ec == std::errc() && result.ptr == end;
}

bool ParsePayloadU32(const std::string& word, uint32_t& out)
{
    // std::from_chars does not accept the 0x prefix, so it is skipped by hand: "0x1F" gives 31. A
    // bare "0x" is read as decimal and refused at the x.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* begin = word.data() + (hex ? 2 : 0);
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(begin, end, out, hex ? 16 : 10);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParsePayloadI32(const std::string& word, int32_t& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// When a later word fails, the values before it are already in out, so callers must not use out
// after false.
bool ParsePayloadFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    if (words.size() < first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ParsePayloadFloat(words[first + i], out[i]))
            return false;
    return true;
}
