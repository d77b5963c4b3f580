#pragma once

#include "worldgen/roads/RoadSample.h"

namespace roadedgecost {
struct Family;
}

/// The edge costs of the road search, one per family of road classes. Each is
/// S(slope) x weight of the entered sample x horizontal distance x M(turn), with the slope
/// |height change| / distance; a step steeper than the family's limit, or a turn the family
/// cannot take, is refused with -1.
///   EdgeCostRoute    types 11, 12       EdgeCostForest  types 8, 9
///   EdgeCostPath     types 5, 6 (and 12 along the world's border)
///   EdgeCostTrail    type 4             EdgeCostHidden  type 0 (no slope limit)
///   EdgeCostHighway  type 18: straight steps and 45-degree turns only
float EdgeCostRoute(const RoadSample& from, const RoadSample& to, float turn);
float EdgeCostForest(const RoadSample& from, const RoadSample& to, float turn);
float EdgeCostPath(const RoadSample& from, const RoadSample& to, float turn);
float EdgeCostTrail(const RoadSample& from, const RoadSample& to, float turn);
float EdgeCostHidden(const RoadSample& from, const RoadSample& to, float turn);
float EdgeCostHighway(const RoadSample& from, const RoadSample& to, float turn);

/// The family constants behind one of the family costs above (RoadEdgeCostFamilies.h); null for the
/// highway's cost and any other.
const roadedgecost::Family* EdgeCostFamily(RoadCostFunction cost);
