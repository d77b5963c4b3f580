#pragma once

#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadEdgeCosts.h"

/// The edge costs as the loops that ask them for many steps take them: a functor per family of
/// RoadEdgeCosts.h and for the highway's, with the cost written out inline, and one for any other
/// cost through its pointer. Each answers (from, to, turn) as the cost does, and also takes the
/// step's distance as roadedgecost::StepDistance gives it when the caller knows it already, and
/// tells with kLeastTurn the turn cosines it refuses whatever the samples (those below it). A cost
/// with kKnowsLevelCost also answers LevelCost(to, turn, distance): what it would give the step if
/// the two samples stood at one height, at most what it gives at any other (a grade only adds).
namespace roadstepcost {

template <const roadedgecost::Family& kFamily>
struct FamilyCost {
    /// No turn is refused.
    static constexpr float kLeastTurn = -1.0f;
    /// LevelCost is what the cost gives the step on level ground, no more than on any other.
    static constexpr bool kKnowsLevelCost = true;
    float LevelCost(const RoadSample& to, float turn, float distance) const
    {
        return roadedgecost::FamilyLevelCostOver(kFamily, distance, to, turn);
    }
    float operator()(const RoadSample& from, const RoadSample& to, float turn) const
    {
        return roadedgecost::FamilyCost(kFamily, from, to, turn);
    }
    float operator()(const RoadSample& from, const RoadSample& to, float turn, float distance) const
    {
        return roadedgecost::FamilyCostOver(kFamily, distance, from, to, turn);
    }
};

struct HighwayCost {
    /// The cosine below which the turn alone refuses a step, whatever the samples.
    static constexpr float kLeastTurn = roadedgecost::kHighwayLeastTurn;
    static constexpr bool kKnowsLevelCost = true;
    float LevelCost(const RoadSample& to, float turn, float distance) const
    {
        return roadedgecost::HighwayLevelCostOver(distance, to, turn);
    }
    float operator()(const RoadSample& from, const RoadSample& to, float turn) const
    {
        return roadedgecost::HighwayCost(from, to, turn);
    }
    float operator()(const RoadSample& from, const RoadSample& to, float turn, float distance) const
    {
        return roadedgecost::HighwayCostOver(distance, from, to, turn);
    }
};

struct PointerCost {
    /// A cost behind a pointer may refuse any turn only after it is asked, and says nothing of
    /// what it gives on level ground.
    static constexpr float kLeastTurn = -1.0f;
    static constexpr bool kKnowsLevelCost = false;
    RoadCostFunction function;
    float operator()(const RoadSample& from, const RoadSample& to, float turn) const { return function(from, to, turn); }
    float operator()(const RoadSample& from, const RoadSample& to, float turn, float) const
    {
        return function(from, to, turn);
    }
};

/// run(functor) with the functor that stands for cost, so that a loop is built once per edge cost
/// of the builders with the cost inside it; run's answer.
template <class Run>
auto WithStepCost(RoadCostFunction cost, Run&& run)
{
    if (cost == &EdgeCostRoute)
        return run(FamilyCost<roadedgecost::kRoute>{});
    if (cost == &EdgeCostForest)
        return run(FamilyCost<roadedgecost::kForest>{});
    if (cost == &EdgeCostPath)
        return run(FamilyCost<roadedgecost::kPath>{});
    if (cost == &EdgeCostTrail)
        return run(FamilyCost<roadedgecost::kTrail>{});
    if (cost == &EdgeCostHidden)
        return run(FamilyCost<roadedgecost::kHidden>{});
    if (cost == &EdgeCostHighway)
        return run(HighwayCost{});
    return run(PointerCost{cost});
}

} // namespace roadstepcost
