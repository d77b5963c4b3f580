#include "game/items/BreakKeywords.h"

#include "game/agents/AgentParam.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <type_traits>

namespace {

bool Is(const char* word, const char* keyword)
{
    return strcasecmp(word, keyword) == 0;
}

/// The word's leading number; false (out untouched) when it does not begin with a finite one.
template <class T>
bool ReadNumber(const char* word, T& out)
{
    const char* begin = word[0] == '+' ? word + 1 : word;
    T value{};
    const auto result = std::from_chars(begin, word + std::strlen(word), value);
    if (result.ec != std::errc())
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return false;
    }
    out = value;
    return true;
}

struct BitKeyword {
    const char* word;
    uint32_t hitBits;
    uint32_t modifierBits;
};

constexpr BitKeyword kBitKeywords[] = {
    {"STOMP", 0x1, 0},     {"SMASH", 0x1, 0},       {"SPIN", 0x2, 0},      {"TACLE", 0x4, 0},
    {"DASH", 0x4, 0},      {"JUMP", 0x8, 0},        {"STONE", 0x10, 0},    {"BATON", 0x20, 0x8},
    {"BOMB", 0x40, 0},     {"BREAK_HITCALLBACK", 0x80, 0}, {"CHARGE", 0x100, 0}, {"ACTION", 0x200, 0},
    {"PUNCH", 0x400, 0},   {"TESTCOL", 0x800, 0},   {"ONESHOT", 0x1000, 0}, {"CUBE", 0x1000, 0},
    {"WALK", 0, 0x1},      {"HIDE", 0, 0x2},        {"FLY", 0, 0x4},       {"CHILI", 0, 0x10},
    {"LIGHT", 0, 0x20},    {"STOLEN", 0, 0x40},     {"SMALL", 0, 0x80},    {"SHIELD", 0, 0x100},
    {"ANYDIRECTION", 0, 0x200},
};

void ReadKeywordLine(const ParamLine& line, BreakParams& params)
{
    const char* keyword = line.words[0];
    for (const BitKeyword& entry : kBitKeywords)
        if (Is(keyword, entry.word)) {
            params.hitTypes |= entry.hitBits;
            params.modifiers |= entry.modifierBits;
        }
    if (Is(keyword, "BATON"))
        ReadNumber(line.words[1], params.batonValue);
    else if (Is(keyword, "CHILI")) {
        ReadNumber(line.words[1], params.chili[0]);
        ReadNumber(line.words[2], params.chili[1]);
    } else if (Is(keyword, "NEEDACTIVATION"))
        params.needsActivation = 1;
    else if (Is(keyword, "HIDDEN"))
        params.hidden = 1;
    else if (Is(keyword, "COEFRAYON"))
        ReadNumber(line.words[1], params.radiusFactor);
    else if (Is(keyword, "NEEDSAVE"))
        params.needsSave = 1;
    else if (Is(keyword, "DONTNEEDSAVE"))
        params.needsSave = 0;
    else if (Is(keyword, "NBLIFES"))
        ReadNumber(line.words[1], params.lives);
    else if (Is(keyword, "TT")) {
        params.ttValue = -1.0f;
        ReadNumber(line.words[2], params.ttValue);
        ReadNumber(line.words[1], params.ttNumber);
    }
}

/// Calls visit with the words of every line of the text.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ParamLine line;
        SplitParamLine(text.substr(0, end), line);
        if (line.words[0][0] != 0)
            visit(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        // A loaded text's ';' separators became "\n\r": the next line starts after them.
        while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == ' '))
            text.remove_prefix(1);
    }
}

} // namespace

void ReadBreakKeywords(std::string_view text, BreakParams& params)
{
    ForEachLine(text, [&](const ParamLine& line) { ReadKeywordLine(line, params); });
}

bool ReadBreakCollisionSphere(std::string_view text, Sphere& out)
{
    bool named = false;
    bool read = false;
    ForEachLine(text, [&](const ParamLine& line) {
        if (named || !Is(line.words[0], kBreakCollisionSphereName))
            return;
        named = true;
        Sphere sphere;
        read = ReadNumber(line.words[1], sphere.centre.x) && ReadNumber(line.words[2], sphere.centre.y) &&
               ReadNumber(line.words[3], sphere.centre.z) && ReadNumber(line.words[4], sphere.radius) &&
               sphere.radius >= 0.0f;
        if (read)
            out = sphere;
    });
    return read;
}

std::vector<BreakAction> ReadBreakActions(std::string_view objectText, std::string_view nodeText)
{
    std::vector<BreakAction> actions;
    ForEachLine(objectText, [&](const ParamLine& line) {
        BreakAction action;
        const char* keyword = line.words[0];
        if (Is(keyword, "PLAYFX")) {
            action.kind = BreakAction::Kind::PlayFx;
            action.name = line.words[1][0] != 0 ? NameKeyOf(line.words[1]) : 0;
        } else if (Is(keyword, "PLAYSOUND"))
            action.kind = BreakAction::Kind::PlaySound;
        else if (Is(keyword, "HIDE"))
            action.kind = BreakAction::Kind::Hide;
        else if (Is(keyword, "OUPS"))
            action.kind = BreakAction::Kind::Oups;
        else if (Is(keyword, "STARTANIM"))
            action.kind = BreakAction::Kind::StartAnim;
        else if (Is(keyword, "TT")) {
            action.kind = BreakAction::Kind::Text;
            action.hasNumber = ReadNumber(line.words[1], action.number);
        } else
            return;
        actions.push_back(action);
    });
    ForEachLine(nodeText, [&](const ParamLine& line) {
        if (!Is(line.words[0], "PLAYRTC"))
            return;
        BreakAction action;
        action.kind = BreakAction::Kind::PlayRtc;
        action.name = line.words[1][0] != 0 ? NameKeyOf(line.words[1]) : 0;
        actions.push_back(action);
    });
    return actions;
}

int32_t HitsFromSpeedSq(float speedSq)
{
    if (speedSq > 16.0f)
        return 2;
    return speedSq > 4.0f ? 1 : 0;
}

void SetSaveBit(std::vector<uint8_t>& bits, int32_t index)
{
    if (index < 0)
        return;
    const auto byte = static_cast<size_t>(index / 8);
    if (bits.size() <= byte)
        bits.resize(byte + 1, 0);
    bits[byte] |= static_cast<uint8_t>(1u << (index % 8));
}

bool HasSaveBit(const std::vector<uint8_t>& bits, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index / 8) >= bits.size())
        return false;
    return (bits[static_cast<size_t>(index / 8)] & (1u << (index % 8))) != 0;
}
