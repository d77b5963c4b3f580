#pragma once

#include "worldgen/roads/RoadSample.h"

#include <cmath>

/// The edge costs of RoadEdgeCosts.h written out inline, so that the road search can build one
/// loop per cost with the step cost inside it rather than behind a function pointer per step.
/// The functions of RoadEdgeCosts.h are these and nothing else.
namespace roadedgecost {

/// One family's constants. The slope factors are single-precision: 59.999996 is 9 / 0.15, and the
/// steep factor is 30 / (limit - 0.15), so that S climbs from 10 at slope 0.15 to 40 at the limit.
struct Family {
    float largeTurn;      ///< M for a turn of 90 degrees or more (cosine below 0.01)
    float turnSlope;      ///< M = 1 + (0.9 - c) x turnSlope between
    float slopeLimit;     ///< steeper steps are refused; 0 for none
    float steepFactor;
};

inline constexpr Family kRoute{1000.0f, 0.6666667f, 0.3f, 199.99998f};
inline constexpr Family kForest{400.0f, 0.33333328f, 0.32f, 176.4706f};
inline constexpr Family kPath{200.0f, 0.22222228f, 0.33f, 166.66666f};
inline constexpr Family kTrail{100.0f, 0.11111114f, 0.35f, 150.00002f};
inline constexpr Family kHidden{100.0f, 0.11111114f, 0.0f, 150.00002f};

inline constexpr float kGentleSlope = 0.15f;
/// The highway refuses every turn whose cosine lies below this, before it looks at the samples.
inline constexpr float kHighwayLeastTurn = 0.69f;
inline constexpr float kRefused = -1.0f;

/// The slope of a step of the given horizontal distance. Two samples on one spot (the relaxation
/// can ask) make a step of length 0 and slope 0, which costs nothing, rather than a division by
/// zero.
inline float StepSlope(const RoadSample& from, const RoadSample& to, float distance)
{
    return distance > 0.0f ? std::fabs(from.height - to.height) / distance : 0.0f;
}

/// The horizontal distance of a step.
inline float StepDistance(const RoadSample& from, const RoadSample& to)
{
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// What StepDistance gives as the distance of a grid step between two cell corners: the sums of
/// squares are exact (900 or 1800), so these are the very floats, and a search that knows its step
/// needs no square root.
constexpr float CornerStepDistance(bool diagonal)
{
    return diagonal ? 42.426407f : 30.0f;
}

/// A family's factor M for a turn of the given cosine.
inline float FamilyTurnFactor(const Family& family, float turn)
{
    return turn >= 0.9f ? 1.0f : turn < 0.01f ? family.largeTurn : 1.0f + (0.9f - turn) * family.turnSlope;
}

/// FamilyCost for a step whose distance (as StepDistance gives it) is known already.
inline float FamilyCostOver(const Family& family, float distance, const RoadSample& from, const RoadSample& to,
                            float turn)
{
    const float slope = StepSlope(from, to, distance);
    if (family.slopeLimit > 0.0f && slope > family.slopeLimit)
        return kRefused;
    const float slopeFactor = slope <= kGentleSlope ? 1.0f + 59.999996f * slope
                                                    : 10.0f + family.steepFactor * (slope - kGentleSlope);
    return slopeFactor * to.weight * distance * FamilyTurnFactor(family, turn);
}

/// What FamilyCostOver gives the same step on level ground, where S is exactly 1: no more than it
/// gives the step at any slope it takes. S is 1 or more, and each product of the cost is rounded
/// from one at least as large as the same product here (the weight at least 0; a step with a
/// negative weight is refused on any ground).
inline float FamilyLevelCostOver(const Family& family, float distance, const RoadSample& to, float turn)
{
    return to.weight * distance * FamilyTurnFactor(family, turn);
}

inline float FamilyCost(const Family& family, const RoadSample& from, const RoadSample& to, float turn)
{
    return FamilyCostOver(family, StepDistance(from, to), from, to, turn);
}

/// The highway's factor M for a turn it takes (cosine kHighwayLeastTurn or more).
inline float HighwayTurnFactor(float turn)
{
    // A highway turns by 45 degrees at most: M reaches 40,000 at cosine 0.69 (199 / 0.30999 is
    // the factor), and anything sharper is refused.
    if (turn >= 0.99999f)
        return 1.0f;
    const float root = 1.0f + (0.99999f - turn) * 641.95624f;
    return root * root;
}

/// HighwayCost for a step whose distance (as StepDistance gives it) is known already.
inline float HighwayCostOver(float distance, const RoadSample& from, const RoadSample& to, float turn)
{
    if (turn < kHighwayLeastTurn)
        return kRefused;
    const float slope = StepSlope(from, to, distance);
    if (slope > 0.3f)
        return kRefused;
    const float slopeFactor = slope <= kGentleSlope ? 1.0f : 1.0f + 13.333333f * (slope - kGentleSlope);
    return slopeFactor * to.weight * distance * HighwayTurnFactor(turn);
}

/// What HighwayCostOver gives the same step on level ground (S is 1 there, as FamilyLevelCostOver
/// says of a family): no more than it gives the step at any slope it takes, refused alike for a turn.
inline float HighwayLevelCostOver(float distance, const RoadSample& to, float turn)
{
    if (turn < kHighwayLeastTurn)
        return kRefused;
    return to.weight * distance * HighwayTurnFactor(turn);
}

inline float HighwayCost(const RoadSample& from, const RoadSample& to, float turn)
{
    // A turn it refuses needs no distance.
    if (turn < kHighwayLeastTurn)
        return kRefused;
    return HighwayCostOver(StepDistance(from, to), from, to, turn);
}

} // namespace roadedgecost
