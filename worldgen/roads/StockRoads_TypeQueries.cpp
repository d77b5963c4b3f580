/*
 * Answers which road a point stands on and what its type's dimensions are there. Both queries take
 * the single nearest road from FindNearestRoad, then apply a tighter limit to its squared distance
 * before looking up the type.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

namespace {

constexpr float kOnRoadSearch = 30.0f;
constexpr float kTypeParamSearch = 20.0f;
// Squared, to match what the search returns: the point must lie within 2 units of the road's line.
constexpr float kTypeParamReachSq = 4.0f;

float RoadTypeParamOf(const RoadTypeParams& t, int32_t selector)
{
    switch (selector) {
    case StockRoads::kParamHalfWidth: return t.halfWidth;
    case StockRoads::kParamFadeInnerEdge: return t.fadeInnerEdge;
    case StockRoads::kParamShoulderInnerEdge: return t.shoulderInnerEdge;
    case StockRoads::kParamDitchInnerEdge: return t.ditchInnerEdge;
    case StockRoads::kParamZoneSum: return t.zoneSum;
    case StockRoads::kParamShoulderWidth: return t.shoulderWidth;
    // Any selector not listed above yields the core half width.
    default: return t.coreHalfWidth;
    }
}

} // namespace

int32_t StockRoads::GetNearestRoadIndex(const Vec2f& point) const
{
    RoadPosition at;
    const float distanceSq = FindNearestRoad(point, at, kOnRoadSearch);
    if (distanceSq < 0.0f)
        return -1;
    const RoadTypeParams* type = GetRoadType(Road(at.road).Type());
    // Only the nearest road is tested; a wider road slightly farther off is not considered even if
    // its core covers the point.
    if (type == nullptr || distanceSq > type->coreHalfWidth * type->coreHalfWidth)
        return -1;
    return at.road;
}

float StockRoads::GetRoadTypeParamAtPoint(const Vec2f& point, int32_t selector) const
{
    RoadPosition at;
    const float distanceSq = FindNearestRoad(point, at, kTypeParamSearch);
    if (distanceSq < 0.0f || distanceSq > kTypeParamReachSq)
        return 0.0f;
    const RoadTypeParams* type = GetRoadType(Road(at.road).Type());
    return type != nullptr ? RoadTypeParamOf(*type, selector) : 0.0f;
}
