#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One rig line of a user define cut into tokens: at spaces and tabs, a token in double quotes
/// may hold spaces, every token upper-cased with ASCII rules, at most 16 tokens of at most 255
/// characters (longer ones are cut).
struct RigLineTokens {
    static constexpr size_t kMaxTokens = 16;
    static constexpr size_t kMaxTokenLength = 255;

    std::vector<std::string> tokens;

    static RigLineTokens Split(std::string_view line);

    size_t Count() const { return tokens.size(); }
    const std::string& operator[](size_t i) const { return tokens[i]; }
    void Remove(size_t i) { tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i)); }
};

/// The value of a text that is entirely a number in the C locale; nothing otherwise.
std::optional<float> ReadWholeRigNumber(std::string_view text);

/// Whether text begins with prefix.
inline bool RigTokenStartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
