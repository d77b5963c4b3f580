/*
 * Gives the inline costs of the roadedgecost namespace plain function addresses, to be passed
 * around as a RoadCostFunction. EdgeCostFamily goes the other way, from such an address back to
 * the constants behind it.
 */
#include "worldgen/roads/RoadEdgeCosts.h"

#include "worldgen/roads/RoadEdgeCostFamilies.h"

float EdgeCostRoute(const RoadSample& from, const RoadSample& to, float turn)
{
    // A straight step of 30 units at slope 0.2 onto weight 1 costs about (10 + 200 x 0.05) x 30 =
    // 600; at slope 0.31 it is refused.
    return roadedgecost::FamilyCost(roadedgecost::kRoute, from, to, turn);
}

float EdgeCostForest(const RoadSample& from, const RoadSample& to, float turn)
{
    return roadedgecost::FamilyCost(roadedgecost::kForest, from, to, turn);
}

float EdgeCostPath(const RoadSample& from, const RoadSample& to, float turn)
{
    return roadedgecost::FamilyCost(roadedgecost::kPath, from, to, turn);
}

float EdgeCostTrail(const RoadSample& from, const RoadSample& to, float turn)
{
    return roadedgecost::FamilyCost(roadedgecost::kTrail, from, to, turn);
}

float EdgeCostHidden(const RoadSample& from, const RoadSample& to, float turn)
{
    return roadedgecost::FamilyCost(roadedgecost::kHidden, from, to, turn);
}

float EdgeCostHighway(const RoadSample& from, const RoadSample& to, float turn)
{
    return roadedgecost::HighwayCost(from, to, turn);
}

// The match is by address, so a wrapper around one of these functions gets null.
const roadedgecost::Family* EdgeCostFamily(RoadCostFunction cost)
{
    if (cost == &EdgeCostRoute)
        return &roadedgecost::kRoute;
    if (cost == &EdgeCostForest)
        return &roadedgecost::kForest;
    if (cost == &EdgeCostPath)
        return &roadedgecost::kPath;
    if (cost == &EdgeCostTrail)
        return &roadedgecost::kTrail;
    if (cost == &EdgeCostHidden)
        return &roadedgecost::kHidden;
    return nullptr;
}
