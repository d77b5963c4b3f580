/*
 * Turns a text of keyed lines into a PropertyData and prints one back as named lines.
 * ReadTreeProperties cuts the text into lines, ReadLine matches each line's key against the rule
 * table, and ApplyRule parses the numbers with a ValueCursor and stores them scaled in the field
 * the rule selects. Properties whose key doesn't appear keep the value they had, so the caller's
 * initial contents act as defaults. FormatTreeProperties prints the stored, already scaled values,
 * not the input syntax.
 */
#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/DecorPreload.h"

#include <cstdio>
#include <cstring>

namespace {

using PropertyData = cA_DecorPreLoadTree::cA_PropertyData;
using Range = cA_DecorPreLoadTree::Range;

// Line layout by byte: 0 to 2 are skipped, 3 to 18 hold the key, 19 and 20 are skipped, and the
// numbers start at 21. Every key in the table must be exactly kKeyBytes long, as the comparison
// takes no notice of a terminator.
constexpr uint32_t kKeyOffset = 3;
constexpr uint32_t kKeyBytes = 16;
constexpr uint32_t kValueOffset = 21;
/// Lines this long or shorter carry no key.
constexpr uint32_t kShortestKeyedLine = 16;
// The values are percentages, multiplied in single precision as the species were tuned.
constexpr float kPercent = 0.01f;
// Radians per degree: a tilt of 45 is stored as about 0.785.
constexpr float kDegree = 0.01745329f;
// Pushes both ends of a range outwards, so two equal numbers still give an interval of nonzero
// width.
constexpr float kRangeWidening = 0.001f;

enum class Store { Range, Follow, Tilt, Flags, Weight, TrunkFactor, Triple };

struct KeyRule {
    const char* key;
    Store store;
    // Null for a Range rule selects further[component]; Triple rules use component as the index
    // into tripleMin and tripleMax.
    Range PropertyData::*range;
    int component;
};

// In the order the keys are tested; a later line with the same key wins.
const KeyRule kRules[] = {
    {"12/11/2007 19:25", Store::Range, &PropertyData::size, 0},
    {"12/11/2007 19:26", Store::Triple, nullptr, 0},
    {"12/11/2007 19:27", Store::Triple, nullptr, 1},
    {"12/11/2007 19:28", Store::Triple, nullptr, 2},
    {"12/11/2007 19:29", Store::Follow, nullptr, 0},
    {"12/11/2007 19:30", Store::Tilt, nullptr, 0},
    {"12/11/2007 20:00", Store::Flags, nullptr, 0},
    {"12/11/2007 20:01", Store::Weight, nullptr, 0},
    {"12/11/2007 19:32", Store::Range, &PropertyData::humidity, 0},
    {"12/11/2007 19:33", Store::Range, &PropertyData::altitude, 0},
    {"12/11/2007 19:34", Store::Range, &PropertyData::density, 0},
    {"12/11/2007 19:35", Store::Range, nullptr, 0},
    {"12/11/2007 19:36", Store::Range, nullptr, 1},
    {"12/11/2007 19:37", Store::Range, nullptr, 2},
    {"12/11/2007 19:38", Store::Range, nullptr, 3},
    {"12/11/2007 19:39", Store::Range, nullptr, 4},
    {"12/11/2007 19:40", Store::Range, nullptr, 5},
    {"12/11/2007 19:41", Store::Range, nullptr, 6},
    {"17/04/2008 19:32", Store::Range, &PropertyData::stormed, 0},
    {"17/04/2008 19:33", Store::Range, &PropertyData::incinerated, 0},
    {"17/04/2008 19:35", Store::Range, &PropertyData::flooded, 0},
    {"17/04/2008 19:34", Store::Range, &PropertyData::sanded, 0},
    {"17/04/2008 19:36", Store::Range, &PropertyData::altitudeSlope, 0},
    {"25/01/2009 13:52", Store::TrunkFactor, nullptr, 0},
};

/// Reads the values of one line: digits up to the first non-digit, which is consumed.
struct ValueCursor {
    const uint8_t* at;
    const uint8_t* end;
    /// Whether the last value read had a digit.
    bool hadDigits = false;

    // Without a digit at the cursor it returns 0 and still consumes one character, so numbers must
    // be parted by exactly one: "50 120" gives 50 then 120, while "50, 120" gives 50 then a
    // digitless 0 at the space. Values past 32 bits wrap.
    uint32_t Next()
    {
        uint32_t v = 0;
        hadDigits = false;
        while (at < end && *at >= '0' && *at <= '9') {
            v = v * 10u + static_cast<uint32_t>(*at - '0');
            hadDigits = true;
            ++at;
        }
        if (at < end)
            ++at;
        return v;
    }
};

Range* RangeOf(const KeyRule& rule, PropertyData& data)
{
    return rule.range != nullptr ? &(data.*rule.range) : &data.further[rule.component];
}

// Returns false only for a range or triple whose nonzero first number has no second, and then
// leaves data untouched. The cursor is taken by value, so the caller's copy doesn't advance.
bool ApplyRule(const KeyRule& rule, ValueCursor values, PropertyData& data)
{
    const uint32_t a = values.Next();
    switch (rule.store) {
    case Store::Range:
    case Store::Triple: {
        // Saved now because the next read overwrites hadDigits.
        const bool firstRead = values.hadDigits;
        const uint32_t b = values.Next();
        // One number would store the inverted range (a - 0.001, 0.001): refused, the old one kept.
        if (firstRead && !values.hadDigits && a != 0)
            return false;
        // "50 120" becomes 0.499 to 1.201.
        const float lo = static_cast<float>(a) * kPercent - kRangeWidening;
        const float hi = static_cast<float>(b) * kPercent + kRangeWidening;
        if (rule.store == Store::Triple) {
            data.tripleMin[rule.component] = lo;
            data.tripleMax[rule.component] = hi;
        } else {
            *RangeOf(rule, data) = {lo, hi};
        }
        return true;
    }
    case Store::Follow:
        data.normalFollow = static_cast<float>(a) * kPercent;
        return true;
    case Store::Tilt:
        data.maxTilt = static_cast<float>(a) * kDegree;
        return true;
    case Store::Flags:
        data.flags = static_cast<int32_t>(a);
        return true;
    case Store::Weight:
        data.selectionWeight = static_cast<float>(a) * kPercent;
        return true;
    case Store::TrunkFactor:
        data.trunkRadiusFactor = static_cast<float>(a) * kPercent;
        return true;
    }
    return true;
}

/// One line [begin, end): true unless a rule refused it.
bool ReadLine(const uint8_t* begin, const uint8_t* end, PropertyData& data)
{
    const auto length = static_cast<uint32_t>(end - begin);
    // Guarantees that the key comparison below stays inside the line.
    if (length <= kShortestKeyedLine || length < kKeyOffset + kKeyBytes)
        return true;
    for (const KeyRule& rule : kRules) {
        if (std::memcmp(begin + kKeyOffset, rule.key, kKeyBytes) != 0)
            continue;
        // A line that ends at or before the value offset gets an empty cursor, which reads as
        // zeros; the rule is still applied.
        ValueCursor values{length > kValueOffset ? begin + kValueOffset : end, end};
        if (ApplyRule(rule, values, data))
            return true;
        LogF(kLogChannel, 0, ">? species properties: key %.16s: a range needs two numbers, line refused",
             reinterpret_cast<const char*>(rule.key));
        return false;
    }
    return true;
}

void AppendLine(std::string& out, const char* name, const float* v, int count)
{
    char line[160];
    int used = std::snprintf(line, sizeof line, "%s", name);
    // snprintf returns the length it wanted, which can exceed the buffer; testing used first keeps
    // the size subtraction from wrapping. Text beyond the buffer is cut off.
    for (int i = 0; i < count && used > 0 && used < static_cast<int>(sizeof line); ++i)
        used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %.4f", static_cast<double>(v[i]));
    out += line;
    out += '\n';
}

void AppendRange(std::string& out, const char* name, const Range& r)
{
    const float v[2] = {r.min, r.max};
    AppendLine(out, name, v, 2);
}

} // namespace

// Returns the number of refused lines; a refusal doesn't stop the lines after it. Lines with an
// unknown key or too short for one are skipped and not counted.
int32_t ReadTreeProperties(const uint8_t* text, uint32_t size, PropertyData& data)
{
    int32_t refused = 0;
    const uint8_t* at = text;
    const uint8_t* const end = text + size;
    while (at < end) {
        const uint8_t* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        if (!ReadLine(at, lineEnd, data))
            ++refused;
        at = lineEnd;
        // Swallows blank lines and also the next line's leading spaces, so that line's key offset
        // counts from its first other character.
        while (at < end && (*at == '\r' || *at == '\n' || *at == ' '))
            ++at;
    }
    return refused;
}

std::string FormatTreeProperties(const PropertyData& data)
{
    std::string out;
    AppendRange(out, "size", data.size);
    AppendLine(out, "tripleMin", data.tripleMin, 3);
    AppendLine(out, "tripleMax", data.tripleMax, 3);
    AppendLine(out, "normalFollow", &data.normalFollow, 1);
    AppendLine(out, "maxTilt", &data.maxTilt, 1);
    AppendLine(out, "selectionWeight", &data.selectionWeight, 1);
    AppendLine(out, "trunkRadiusFactor", &data.trunkRadiusFactor, 1);
    AppendRange(out, "humidity", data.humidity);
    AppendRange(out, "altitude", data.altitude);
    AppendRange(out, "density", data.density);
    for (int i = 0; i < PropertyData::kFurtherRanges; ++i) {
        // Printed numbers start at 1: component 0 in the rule table appears as "further1".
        const std::string name = "further" + std::to_string(i + 1);
        AppendRange(out, name.c_str(), data.further[i]);
    }
    AppendRange(out, "stormed", data.stormed);
    AppendRange(out, "incinerated", data.incinerated);
    AppendRange(out, "flooded", data.flooded);
    AppendRange(out, "sanded", data.sanded);
    AppendRange(out, "altitudeSlope", data.altitudeSlope);
    out += "flags " + std::to_string(data.flags) + "\n";
    return out;
}

// Drops the refusal count, so refused lines show up only in the log.
void cA_DecorPreLoadTree::LoadProperties(const uint8_t* block, uint32_t size)
{
    ReadTreeProperties(block, size, properties);
}
