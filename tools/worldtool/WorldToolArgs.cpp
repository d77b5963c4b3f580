/*
 * Separates a command's options from its other words and reads numbers strictly, so a malformed
 * word is refused instead of half read.
 */
#include "tools/worldtool/WorldToolArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// The first '=' ends the name: "--out=a=b" gives out and a=b. A "--" word without '=' and a
// negative number such as -5 stay positional.
WorldToolArgs WorldToolArgs::Split(const std::vector<std::string>& args, size_t first)
{
    WorldToolArgs split;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& word = args[i];
        const size_t equals = word.find('=');
        if (word.rfind("--", 0) == 0 && equals != std::string::npos)
            split.options.emplace_back(word.substr(2, equals - 2), word.substr(equals + 1));
        else
            split.positional.push_back(word);
    }
    return split;
}

// from_chars must use up the whole word, so "1.5x" fails, as do an empty word and "inf".
bool WorldToolArgs::ReadFloat(const std::string& word, float& out)
{
    float value = 0.0f;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool WorldToolArgs::ReadInt(const std::string& word, int32_t& out)
{
    int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    out = value;
    return true;
}

// The first of repeated options wins; the pointer refers into options and is valid only while that
// entry stays in place.
const std::string* WorldToolArgs::Option(const std::string& name) const
{
    for (const auto& [key, value] : options) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

std::string WorldToolArgs::UnknownOptions(const std::vector<std::string>& allowed) const
{
    std::string unknown;
    for (const auto& option : options) {
        if (std::find(allowed.begin(), allowed.end(), option.first) == allowed.end())
            unknown += (unknown.empty() ? "--" : " --") + option.first;
    }
    return unknown;
}
