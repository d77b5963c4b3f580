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

bool FlagLessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

bool FlagsEqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// The tokens are views into the caller's strings: the variant table normalises tens of thousands of
// flag lists at every device creation, and copying each token was most of that time.
struct FlagLists {
    std::vector<std::string_view> added;
    std::vector<std::string_view> removed;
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
        (removing ? lists.removed : lists.added).emplace_back(start, static_cast<size_t>(p - start));
    }
    return true;
}

bool IsRemovedFlag(const FlagLists& lists, std::string_view flag)
{
    return std::any_of(lists.removed.begin(), lists.removed.end(),
                       [flag](std::string_view r) { return FlagsEqualIgnoringCase(r, flag); });
}

// Stable, so that of a run of flags equal but for case the last given is the one kept; an insertion
// sort, since a list holds a few dozen flags at most and needs no buffer.
void SortFlagsStable(std::vector<std::string_view>& flags)
{
    for (size_t i = 1; i < flags.size(); ++i) {
        const std::string_view flag = flags[i];
        size_t j = i;
        for (; j > 0 && FlagLessIgnoringCase(flag, flags[j - 1]); --j)
            flags[j] = flags[j - 1];
        flags[j] = flag;
    }
}

} // namespace

ShaderFlagStatus NormalizeShaderFlags(ShaderDecl_Z& program, std::span<const char* const> flagStrings,
                                      bool& compileAtOnce)
{
    // One pair of lists per thread, emptied for each call: a device creation normalises tens of thousands of
    // flag lists, and a heap block for each stood high in its profile under AddressSanitizer.
    static thread_local FlagLists lists;
    lists.added.clear();
    lists.removed.clear();
    for (const char* text : flagStrings) {
        if (text != nullptr && !SplitFlagString(text, lists))
            return ShaderFlagStatus::TokenTooLong;
    }
    SortFlagsStable(lists.added);
    char flagText[ShaderDecl_Z::kFlagTextBytes];
    size_t textLength = 0;
    uint32_t key = NameKeyOf(program.sourceName) + NameKeyOf(program.entryPoint);
    uint32_t flagCount = 0;
    bool atOnce = false;
    for (size_t i = 0; i < lists.added.size(); ++i) {
        const std::string_view flag = lists.added[i];
        if (i + 1 < lists.added.size() && FlagsEqualIgnoringCase(flag, lists.added[i + 1]))
            continue;
        if (FlagsEqualIgnoringCase(flag, "bCompil")) {
            atOnce = true;
            continue;
        }
        if (IsRemovedFlag(lists, flag))
            continue;
        // Past the text's room the flags are still counted: too many flags is the first refusal.
        if (textLength + flag.size() + 1 < sizeof flagText) {
            std::memcpy(flagText + textLength, flag.data(), flag.size());
            flagText[textLength + flag.size()] = '#';
        }
        textLength += flag.size() + 1;
        key += ComputeNameKey(0, flag);
        ++flagCount;
    }
    if (flagCount > kMaxShaderFlags)
        return ShaderFlagStatus::TooManyFlags;
    if (textLength >= sizeof flagText)
        return ShaderFlagStatus::TextTooLong;
    flagText[textLength] = '\0';
    const size_t nameLength = std::strlen(program.cacheName);
    char tail[16];
    std::snprintf(tail, sizeof tail, "%x8d#", key);
    if (nameLength + std::strlen(tail) >= ShaderDecl_Z::kCacheNameBytes)
        return ShaderFlagStatus::TextTooLong;
    std::memcpy(program.flagText, flagText, textLength + 1);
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
