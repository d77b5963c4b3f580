#include "platform/device/ShaderFlags.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/NameKey_Z.h"
#include "platform/device/ShaderDecl_Z.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxFlagToken = 255;

bool IsFlagSeparator(char c)
{
    return c == '#' || c == '+' || c == '-';
}

bool FlagLessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

bool FlagsEqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && EqualsIgnoringCase(a.c_str(), b.c_str());
}

struct FlagLists {
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

bool SplitFlagString(const char* text, FlagLists& lists)
{
    bool removing = false;
    const char* p = text;
    while (*p != '\0') {
        if (IsFlagSeparator(*p)) {
            removing = *p == '-';
            ++p;
            continue;
        }
        const char* start = p;
        while (*p != '\0' && !IsFlagSeparator(*p))
            ++p;
        if (static_cast<size_t>(p - start) > kMaxFlagToken)
            return false;
        (removing ? lists.removed : lists.added).emplace_back(start, p);
    }
    return true;
}

bool IsRemovedFlag(const FlagLists& lists, const std::string& flag)
{
    return std::any_of(lists.removed.begin(), lists.removed.end(),
                       [&flag](const std::string& r) { return FlagsEqualIgnoringCase(r, flag); });
}

} // namespace

ShaderFlagStatus NormalizeShaderFlags(ShaderDecl_Z& program, std::span<const char* const> flagStrings,
                                      bool& compileAtOnce)
{
    FlagLists lists;
    for (const char* text : flagStrings) {
        if (text != nullptr && !SplitFlagString(text, lists))
            return ShaderFlagStatus::TokenTooLong;
    }
    // Stable, so that of a run of flags equal but for case the last given is the one kept.
    std::stable_sort(lists.added.begin(), lists.added.end(), FlagLessIgnoringCase);
    std::string flagText;
    uint32_t key = NameKeyOf(program.sourceName) + NameKeyOf(program.entryPoint);
    uint32_t flagCount = 0;
    bool atOnce = false;
    for (size_t i = 0; i < lists.added.size(); ++i) {
        const std::string& flag = lists.added[i];
        if (i + 1 < lists.added.size() && FlagsEqualIgnoringCase(flag, lists.added[i + 1]))
            continue;
        if (FlagsEqualIgnoringCase(flag, "bCompil")) {
            atOnce = true;
            continue;
        }
        if (IsRemovedFlag(lists, flag))
            continue;
        flagText += flag;
        flagText += '#';
        key += NameKeyOf(flag.c_str());
        ++flagCount;
    }
    if (flagCount > kMaxShaderFlags)
        return ShaderFlagStatus::TooManyFlags;
    if (flagText.size() >= ShaderDecl_Z::kFlagTextBytes)
        return ShaderFlagStatus::TextTooLong;
    const size_t nameLength = std::strlen(program.cacheName);
    char tail[16];
    std::snprintf(tail, sizeof tail, "%x8d#", key);
    if (nameLength + std::strlen(tail) >= ShaderDecl_Z::kCacheNameBytes)
        return ShaderFlagStatus::TextTooLong;
    std::memcpy(program.flagText, flagText.c_str(), flagText.size() + 1);
    std::memcpy(program.cacheName + nameLength, tail, std::strlen(tail) + 1);
    program.variantKey = key;
    compileAtOnce = atOnce;
    return ShaderFlagStatus::Ok;
}

const char* ShaderFlagStatusText(ShaderFlagStatus status)
{
    switch (status) {
    case ShaderFlagStatus::Ok:
        return "ok";
    case ShaderFlagStatus::TokenTooLong:
        return "a flag longer than 255 characters";
    case ShaderFlagStatus::TooManyFlags:
        return "more than 30 flags";
    case ShaderFlagStatus::TextTooLong:
        return "flag text longer than 195 characters";
    }
    return "?";
}
