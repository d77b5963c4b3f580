// The 28 drive measures of the race generator: road cost functions that score a stretch of road
// for a race kind (curves, climbs, forest, cliffs, speed, ...). Measure 0 is the route search's.

#include "game/ai/RaceGenerator.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Measure 0 charges this flat amount for a stretch of type 0, whatever its length.
constexpr float kInvisibleTrailCost = 100000.0f;
constexpr float kTornadoHeight = 1500.0f;
// Replaces the whole score of measure 25 once a single point reaches kTornadoHeight, so no amount
// of trees or speed can make up for it.
constexpr float kTornadoSunk = -1000000.0f;
// Height change per unit of ground distance: over 100 units, a change of 5 or less does not count
// as a climb.
constexpr float kClimbSlope = 0.05f;
constexpr float kCliffOffset = 100.0f;
constexpr float kSpeedSegment = 50.0f;

/// Heights of the current context's world, flat ground without one.
float MeasureHeight(float x, float z)
{
    RaceGeneratorContext* context = CurrentRaceGenerator();
    if (context == nullptr || context->fields == nullptr)
        return 0.0f;
    // The measures read the same points again and again (the stretches of the routes' end roads).
    const uint64_t key = (static_cast<uint64_t>(std::bit_cast<uint32_t>(x)) << 32) | std::bit_cast<uint32_t>(z);
    // The memo is emptied as a whole when full, which bounds its size. This has to come before the
    // insertion, or the entry returned below would be wiped.
    if (context->heights.size() >= RaceGeneratorContext::kHeightMemoLimit)
        context->heights.clear();
    // The key joins the exact bits of both coordinates, so only identical points share an entry.
    // The field is evaluated just for a newly added key.
    auto [entry, added] = context->heights.try_emplace(key, 0.0f);
    if (added)
        entry->second = context->fields->BaseHeight({x, 0.0f, z});
    return entry->second;
}

float MeasureField(float (RaceGenFields::*field)(const Vec3f&), const Vec3f& p)
{
    RaceGeneratorContext* context = CurrentRaceGenerator();
    return context != nullptr && context->fields != nullptr ? (context->fields->*field)(p) : 0.0f;
}

float ClampUnit(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

bool IsPaved(uint8_t type)
{
    return type == 11 || type == 12 || type == 17 || type == 18;
}

bool IsForest(uint8_t type)
{
    return type == 8 || type == 9;
}

/// The stretch's points in travel order, read one at a time from the store.
struct MeasureStretch {
    const StockRoads& roads;
    int32_t road;
    int32_t first;
    int32_t count;
    bool forward;

    // Backward travel mirrors the index inside the stretch: with first 4 and count 3, At(0), At(1)
    // and At(2) read points 6, 5 and 4.
    Vec2f At(int32_t i) const { return roads.GetPoint(road, forward ? first + i : first + count - 1 - i); }
    float Length() const { return roads.GetPolylineLength(road, count, first); }
};

Vec2f UnitOrSame(const Vec2f& v)
{
    const float l = std::sqrt(v.LengthSq());
    // A vector too short to normalise is returned unchanged, which avoids a division by zero.
    return l > 0.000001f ? v * (1.0f / l) : v;
}

float AngleSum(const MeasureStretch& s)
{
    // A turn needs two segments, hence three points.
    if (s.count < 3)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t i = 2; i < s.count; ++i) {
        const Vec2f a = UnitOrSame(s.At(i - 1) - s.At(i - 2));
        const Vec2f b = UnitOrSame(s.At(i) - s.At(i - 1));
        // Adds the unsigned turn in radians, so left and right bends do not cancel; a right-angle
        // corner adds about 1.571. The clamp matters because rounding can push the dot product
        // just past 1, where acos gives NaN.
        sum += std::fabs(std::acos(std::clamp(Vec2f::Dot(a, b), -1.0f, 1.0f)));
    }
    return sum;
}

// Sums signed height changes, so descents subtract from climbs. Points are read in stored order
// and the direction only flips the sign. Heights 10, 16, 15 at 40-unit spacing have a threshold of
// 2: the +6 counts, the -1 is dropped, and the result is 6, or -6 with direction 0.
float Climb(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type, int32_t direction)
{
    if (type < 6 || count < 2)
        return 0.0f;
    float sum = 0.0f;
    Vec2f a = roads.GetPoint(road, first);
    float ha = MeasureHeight(a.x, a.y);
    for (int32_t i = 1; i < count; ++i) {
        const Vec2f b = roads.GetPoint(road, first + i);
        const float hb = MeasureHeight(b.x, b.y);
        const float v = direction != 0 ? hb - ha : ha - hb;
        if (std::fabs(v) > kClimbSlope * std::sqrt((b - a).LengthSq()))
            sum += v;
        a = b;
        ha = hb;
    }
    return sum;
}

float Cliff(const MeasureStretch& s, uint8_t type)
{
    if (type < 6 || s.count <= 2)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t i = 1; i < s.count; ++i) {
        const Vec2f p = s.At(i - 1);
        const Vec2f d = s.At(i) - p;
        const float l = std::sqrt(d.LengthSq());
        // Coinciding points have no normal, and the division by the length below would fail.
        if (l <= 0.000001f)
            continue;
        const Vec2f n{d.y / l, -d.x / l};
        // Compares the ground 100 units to either side of the segment's start. Squaring drops the
        // sign, so it does not matter which side falls away: a 20-unit segment with a difference
        // of 30 adds 20 * 900 = 18000.
        const float h = MeasureHeight(p.x + kCliffOffset * n.x, p.y + kCliffOffset * n.y)
                        - MeasureHeight(p.x - kCliffOffset * n.x, p.y - kCliffOffset * n.y);
        sum += l * h * h;
    }
    return sum;
}

/// Ridges (sign 1) or canyons (sign -1): the curvature across the road at six widths.
float Crest(const MeasureStretch& s, uint8_t type, float sign)
{
    if (type < 6 || s.count <= 2)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t i = 1; i < s.count; ++i) {
        const Vec2f p = s.At(i - 1);
        const Vec2f d = s.At(i) - p;
        const float l = std::sqrt(d.LengthSq());
        if (l <= 0.000001f)
            continue;
        const Vec2f n{d.y / l, -d.x / l};
        const float h0 = MeasureHeight(p.x, p.y);
        for (int k = 1; k <= 6; ++k) {
            const float e = 50.0f * float(k);
            const float hl = MeasureHeight(p.x + e * n.x, p.y + e * n.y);
            const float hr = MeasureHeight(p.x - e * n.x, p.y - e * n.y);
            // Positive when the road lies above the average of both sides for sign 1, below it for
            // sign -1. With the road at 110 and both sides at 100, 50 units out, v is 20 / 50 =
            // 0.4 and a ridge adds 0.16 per unit of length; for a canyon the -0.4 is ignored.
            const float v = sign * (2.0f * h0 - hl - hr) / e;
            if (v > 0.0f)
                sum += v * v * l;
        }
    }
    return sum;
}

/// Segment lengths weighted by how far a field passes 0.75 at the segment's end.
float Cover(const MeasureStretch& s, uint8_t type, float (RaceGenFields::*field)(const Vec3f&), bool solid)
{
    if (type < 6)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t i = 1; i < s.count; ++i) {
        const Vec2f a = s.At(i - 1);
        const Vec2f b = s.At(i);
        const float hb = MeasureHeight(b.x, b.y);
        float l = std::sqrt((b - a).LengthSq());
        // The solid variant uses the length along the slope: 30 units of ground with a rise of 40
        // counts as 50.
        if (solid) {
            const float dh = hb - MeasureHeight(a.x, a.y);
            l = std::sqrt(l * l + dh * dh);
        }
        // The factor 4 turns the span from 0.75 to 1 into a weight from 0 to 1. A value of 0.85
        // over 50 units adds about 50 * 4 * 0.1 = 20, and anything up to 0.75 adds nothing.
        sum += l * 4.0f * ClampUnit(MeasureField(field, {b.x, hb, b.y}) - 0.75f);
    }
    return sum;
}

float Speed(const MeasureStretch& s)
{
    float sum = 0.0f;
    for (int32_t i = 1; i < s.count; ++i) {
        const float l = std::sqrt((s.At(i) - s.At(i - 1)).LengthSq());
        // Squaring rewards long straight segments over many short ones: one of 100 units adds
        // 10000, while two of 50 add nothing because the limit itself is excluded.
        if (l > kSpeedSegment)
            sum += l * l;
    }
    return sum;
}

// Tests the stretch's points, not the ground between them.
bool TouchesTornadoHeight(const MeasureStretch& s)
{
    for (int32_t i = 0; i < s.count; ++i) {
        const Vec2f p = s.At(i);
        if (MeasureHeight(p.x, p.y) >= kTornadoHeight)
            return true;
    }
    return false;
}

struct DriveMeasureInfo {
    const char* message;
    uint8_t option;
};

// The position in this table is the measure's number, so the order must match the cases of
// EvaluateDriveMeasure.
constexpr DriveMeasureInfo kDriveMeasures[RaceGeneratorContext::kMeasureCount] = {
    {"init drive normal", 0},        {"init drive normal (with short cut)", 0},
    {"init drive buggy", 0},         {"init drive buggy B", 0},
    {"init drive moto", 0},          {"init drive quad", 0},
    {"init drive jeep", 0},          {"init drive big foot", 0},
    {"init drive downhill", 1},      {"init drive tarmac curves", 0},
    {"init drive dirt curves", 0},   {"init drive sentier", 0},
    {"init drive chemins", 0},       {"init drive foret", 0},
    {"init drive route", 0},         {"init drive sentier", 0},
    {"init drive tree", 0},          {"init drive cliff", 1},
    {"init drive ridge", 0},         {"init drive canyon", 0},
    {"init drive uphill", 1},        {"init drive in rocks", 0},
    {"init drive tarmac speedrace", 0}, {"init drive dirt speedrace", 0},
    {"init drive medium", 1},        {"init drive tornado", 0},
    {"init drive delivery", 0},      {"init drive Catch IA", 0},
};

// Each measure its own callback, so that the graph keeps 28 distinct registrations.
template <int M>
float MeasureCallback(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type,
                      int32_t direction, uint32_t)
{
    RaceGeneratorContext* context = CurrentRaceGenerator();
    // Only whole roads are remembered, because the key has no room for a part's first point and
    // count. Partial stretches are computed afresh.
    if (context == nullptr || first != 0 || count != roads.Road(road).Count())
        return EvaluateDriveMeasure(M, roads, road, first, count, type, direction);
    // Bit 0 holds the direction, the bits from 1 the measure and those from 8 the road. Road 3,
    // measure 20, direction 1 gives 768 + 40 + 1 = 809. The type is left out, so a stored value
    // holds only while the road keeps its type.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(road)) << 8) | (uint64_t(M) << 1)
                         | (direction != 0 ? 1u : 0u);
    auto [entry, added] = context->wholeRoadMeasures.try_emplace(key, 0.0f);
    // Combined measures call EvaluateDriveMeasure and not these callbacks, so nothing is added to
    // this map while the entry is being filled.
    if (added)
        entry->second = EvaluateDriveMeasure(M, roads, road, first, count, type, direction);
    return entry->second;
}

template <int... M>
constexpr std::array<RoadCostCallback, sizeof...(M)> MakeCallbacks(std::integer_sequence<int, M...>)
{
    return {&MeasureCallback<M>...};
}

// Built at compile time, one instance for each number from 0 to kMeasureCount - 1, so the index
// into the array equals M.
constexpr auto kCallbacks = MakeCallbacks(std::make_integer_sequence<int, RaceGeneratorContext::kMeasureCount>());

} // namespace

// Scores one stretch by measure number. Most cases first filter on the road type and give 0 for
// types they do not score; the combined ones call back into this function with other numbers. An
// unknown number scores 0.
float EvaluateDriveMeasure(int32_t m, const StockRoads& roads, int32_t road, int32_t first, int32_t count,
                           uint8_t type, int32_t direction)
{
    const MeasureStretch s{roads, road, first, count, direction != 0};
    switch (m) {
    case 0:
        return type == 0 ? kInvisibleTrailCost : s.Length();
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        return s.Length();
    case 8:
        // Downhill is the uphill measure with the direction swapped, so a stretch scoring 6 in
        // case 20 scores -6 here.
        return Climb(roads, road, first, count, type, direction != 0 ? 0 : 1);
    case 9:
        return IsPaved(type) ? AngleSum(s) : 0.0f;
    case 10:
        return IsForest(type) ? AngleSum(s) : 0.0f;
    case 11:
        return type == 4 || type == 5 ? s.Length() : 0.0f;
    case 12:
        return type == 6 ? s.Length() : 0.0f;
    case 13:
        return IsForest(type) ? s.Length() : 0.0f;
    case 14:
        return IsPaved(type) ? s.Length() : 0.0f;
    case 15:
        return type == 13 ? s.Length() : 0.0f;
    case 16:
        return Cover(s, type, &RaceGenFields::TreeDensity, true);
    case 17:
        return Cliff(s, type);
    case 18:
        return Crest(s, type, 1.0f);
    case 19:
        return Crest(s, type, -1.0f);
    case 20:
        return Climb(roads, road, first, count, type, direction);
    case 21:
        return Cover(s, type, &RaceGenFields::RockField, false);
    case 22:
        return IsPaved(type) ? Speed(s) : 0.0f;
    case 23: case 27:
        return IsForest(type) ? Speed(s) : 0.0f;
    // Measures 10 and 9 accept different road types, so at most one of them contributes to the
    // sum.
    case 24: case 26:
        // The climb taken both ways cancels exactly, so it is left out.
        return EvaluateDriveMeasure(10, roads, road, first, count, type, direction)
               + EvaluateDriveMeasure(9, roads, road, first, count, type, direction)
               + EvaluateDriveMeasure(17, roads, road, first, count, type, direction)
               + EvaluateDriveMeasure(18, roads, road, first, count, type, direction);
    case 25:
        if (TouchesTornadoHeight(s))
            return kTornadoSunk;
        return EvaluateDriveMeasure(16, roads, road, first, count, type, direction)
               + 10.0f * EvaluateDriveMeasure(22, roads, road, first, count, type, direction);
    default:
        return 0.0f;
    }
}

const char* DriveMeasureMessage(int32_t m)
{
    return m >= 0 && m < RaceGeneratorContext::kMeasureCount ? kDriveMeasures[m].message : "";
}

uint8_t DriveMeasureOption(int32_t m)
{
    return m >= 0 && m < RaceGeneratorContext::kMeasureCount ? kDriveMeasures[m].option : 0;
}

RoadCostCallback DriveMeasureCallback(int32_t m)
{
    // Null for a number out of range, so the result needs a check before it is called.
    return m >= 0 && m < RaceGeneratorContext::kMeasureCount ? kCallbacks[static_cast<size_t>(m)] : nullptr;
}
