#include "engine/anim/RigLineTokens.h"

#include <charconv>

namespace {

bool IsRigSeparator(char c)
{
    // A carriage return left before the line feed separates like a space.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char UpperAsciiRig(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

} // namespace

RigLineTokens RigLineTokens::Split(std::string_view line)
{
    RigLineTokens out;
    size_t i = 0;
    while (out.tokens.size() < kMaxTokens) {
        while (i < line.size() && IsRigSeparator(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"' && line[i] != '\n')
                token.push_back(UpperAsciiRig(line[i++]));
            if (i < line.size() && line[i] == '"')
                ++i;
        } else {
            while (i < line.size() && !IsRigSeparator(line[i]))
                token.push_back(UpperAsciiRig(line[i++]));
        }
        if (token.size() > kMaxTokenLength)
            token.resize(kMaxTokenLength);
        out.tokens.push_back(std::move(token));
    }
    return out;
}

std::optional<float> ReadWholeRigNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+')
        ++first;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}
