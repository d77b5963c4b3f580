/*
 * Turns parameter text into field writes on a body. ApplyPhysKeywords cuts the text at line feeds,
 * splits each piece into words, upper-cases the first and passes the result to ApplyKeywordLine,
 * which compares whole keywords. Only the body carries anything from line to line, so order
 * matters where keywords share a field: a zero delay before an effect key ends as 0.01, after it
 * as 0.
 */
#include "engine/physics/PhysKeywords.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/physics/PhysicObj_Z.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr float kDefaultDensity = 500.0f;
constexpr float kLeastDensity = 10.0f;
constexpr float kMostDensity = 4000.0f;
constexpr float kLeastSpeedFactor = 0.25f;
constexpr float kMostSpeedFactor = 2.0f;
constexpr float kDefaultDestroyDelay = 0.5f;
constexpr float kLeastEffectDelay = 0.01f;

bool IsWordBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

/// The value word as a number; a missing word gives nothing, an unreadable one 0.
bool ReadKeywordValue(const PhysKeywordLine& line, float& out)
{
    // The output stays untouched here, so the caller's initial 0 stands.
    if (line.count < 2)
        return false;
    const char* first = line.words[1];
    const char* last = first + std::strlen(first);
    // std::from_chars takes a minus sign but no plus, so "+250" needs this step to read as 250.
    if (*first == '+')
        ++first;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // Text after the number is ignored: "12abc" gives 12. An out-of-range number gives 0.
    out = error == std::errc() && end != first ? value : 0.0f;
    return true;
}

/// A negative maximum health means no damage model; once the body is to be destroyed it must
/// have one.
void StartDamageModel(PhysicObj_Z& body)
{
    if (body.maxHealth < 0.0f)
        body.health = body.maxHealth = 0.0f;
}

void SetEffectKey(const PhysKeywordLine& line, PhysicObj_Z& body, uint32_t& key)
{
    if (line.count < 2)
        return;
    key = NameKeyOf(line.words[1]);
    // A positive delay from an earlier line is kept.
    if (body.destroyDelay <= 0.0f)
        body.destroyDelay = kLeastEffectDelay;
    StartDamageModel(body);
}

void ApplyKeywordLine(const PhysKeywordLine& line, PhysicObj_Z& body)
{
    const std::string_view keyword = line.words[0];
    float v = 0.0f;
    const bool hasValue = ReadKeywordValue(line, v);
    if (keyword == "SPEEDFACTOR") {
        // The value is a percentage: 150 gives 1.5, while 10 gives 0.1 and is raised to 0.25, as
        // is a missing value.
        body.speedFactor = std::clamp(v * 0.01f, kLeastSpeedFactor, kMostSpeedFactor);
    } else if (keyword == "MASSEVOLUMIQUE") {
        // A missing, unreadable or zero value selects 500; 5 is raised to 10.
        body.density = v == 0.0f ? kDefaultDensity : std::clamp(v, kLeastDensity, kMostDensity);
    } else if (keyword == "HRDEPTH") {
        body.surfaceFromGround = 1;
    } else if (keyword == "HIMMOBILE") {
        body.heldHorizontally = 1;
    } else if (keyword == "DISAPPEAREXPLO" || keyword == "DELAY") {
        // Milliseconds to seconds: 1500 gives 1.5. The default covers only a missing value; an
        // unreadable one gives 0.
        body.destroyDelay = hasValue ? v * 0.001f : kDefaultDestroyDelay;
        StartDamageModel(body);
    } else if (keyword == "EXPLODAMAGE" || keyword == "MINPOWER") {
        body.health = body.maxHealth = v;
    } else if (keyword == "NOMAGNET") {
        body.noMagnet = 1;
    } else if (keyword == "EXPLOFX") {
        SetEffectKey(line, body, body.explosionEffect);
    } else if (keyword == "REPLACE") {
        SetEffectKey(line, body, body.replacementObject);
    } else if (keyword == "DAMAGE") {
        body.damageValue = hasValue ? v : 1.0f;
    } else if (keyword == "EXPLOTOUCH") {
        body.destroyOnTouch = body.fixedSmallSteps = body.explodesOnTouch = 1;
    }
}

} // namespace

PhysKeywordLine SplitPhysKeywordLine(std::string_view line)
{
    PhysKeywordLine out;
    int32_t length = 0;
    for (const char c : line) {
        if (c == '\n')
            break;
        // A run of blanks makes no empty words, since a word is counted only when it has
        // characters.
        if (IsWordBreak(c)) {
            if (length > 0) {
                ++out.count;
                length = 0;
                if (out.count == PhysKeywordLine::kWords)
                    break;
            }
            continue;
        }
        // Longer words are cut: the buffer keeps its terminating zero.
        if (length < PhysKeywordLine::kWordBytes - 1)
            out.words[out.count][length++] = c;
    }
    // Counts a word that runs up to the end of the line with no blank after it.
    if (length > 0 && out.count < PhysKeywordLine::kWords)
        ++out.count;
    return out;
}

void ApplyPhysKeywords(std::string_view text, PhysicObj_Z& body)
{
    size_t position = 0;
    while (position < text.size()) {
        // Without a further line feed, find returns npos; the minimum turns that into the text's
        // end, and the next position then ends the loop.
        const size_t end = std::min(text.find('\n', position), text.size());
        PhysKeywordLine line = SplitPhysKeywordLine(text.substr(position, end - position));
        position = end + 1;
        if (line.count == 0)
            continue;
        for (char* c = line.words[0]; *c != 0; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
        ApplyKeywordLine(line, body);
    }
}
