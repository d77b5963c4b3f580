#include "game/items/DecorKeywords.h"

#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

/// Occurrences of one keyword read at most: a text cannot hold more lines than bytes anyway,
/// this only bounds a pathological text's quadratic walk.
constexpr int32_t kMaxBreakAnims = 64;

/// The value word's leading number, as the C library reads one; false (out untouched) when the
/// word does not begin with a finite number.
template <class T>
bool ReadKeywordNumber(const char* word, T& out)
{
    const char* begin = word[0] == '+' ? word + 1 : word;
    const char* end = word + std::strlen(word);
    T value{};
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc())
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
    }
    out = value;
    return true;
}

bool FindBreakKeyword(const Node_Z& node, const char* keyword, char* value, int32_t occurrence = -1)
{
    value[0] = 0;
    return GetAgentParam(&node, keyword, value, occurrence, nullptr, nullptr);
}

} // namespace

std::vector<NameKey_Z> ReadDecorPieces(UserDefine_Z& text)
{
    std::vector<NameKey_Z> pieces;
    text.Rewind();
    const char* end = text.GetLineEnd();
    while (const char* line = text.NextLine()) {
        ParamLine words;
        SplitParamLine(std::string_view(line, static_cast<size_t>(end - line)), words);
        if (words.words[0][0] != 0)
            pieces.push_back(NameKeyOf(words.words[0]));
    }
    text.Rewind();
    return pieces;
}

BreakBaseKeywords ReadBreakBaseKeywords(const Node_Z& node)
{
    BreakBaseKeywords out;
    char value[kParamWordBytes];
    for (int32_t n = 0; n < kMaxBreakAnims && FindBreakKeyword(node, "STARTANIM", value, n); ++n)
        if (value[0] != 0)
            out.startAnims.push_back(NameKeyOf(value));
    out.hideSons = FindBreakKeyword(node, "HIDESONS", value);
    if (FindBreakKeyword(node, "NUMBER", value))
        ReadKeywordNumber(value, out.number);
    if (FindBreakKeyword(node, "DELAY", value))
        ReadKeywordNumber(value, out.delay);
    if (FindBreakKeyword(node, "REPLACE", value) && value[0] != 0)
        out.replace = NameKeyOf(value);
    if (FindBreakKeyword(node, "LIFETIME", value))
        ReadKeywordNumber(value, out.lifetime);
    if (FindBreakKeyword(node, "OBJECT", value)) {
        out.hasObject = true;
        out.object = value[0] != 0 ? NameKeyOf(value) : 0;
    }
    if (FindBreakKeyword(node, "EXPLOFX", value) && value[0] != 0)
        out.explosion = NameKeyOf(value);
    return out;
}
