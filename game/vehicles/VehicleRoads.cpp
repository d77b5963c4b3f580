/*
 * Projects a world point onto the nearest road by searching in the horizontal plane, then takes
 * the height from the terrain and the direction from the segment's two end points.
 */
#include "game/vehicles/VehicleRoads.h"

#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>

bool ProjectOnRoad(GenWorldTerrain_Z& terrain, const Vec3f& point, float reach, Vec3f& onRoad, Vec3f& direction)
{
    const auto* network = dynamic_cast<const GwRoad_Z*>(terrain.roadNetwork.Get());
    if (network == nullptr)
        return false;
    const StockRoads& roads = network->roads;
    RoadPosition at;
    if (roads.FindNearestRoad(Vec2f(point.x, point.z), at, reach) < 0.0f || at.road < 0 || at.segment < 0)
        return false;
    // The road's 2D y is the world's z.
    onRoad = Vec3f(at.point.x, 0.0f, at.point.y);
    onRoad.y = terrain.GetAltitude(onRoad);
    const Vec2f delta = roads.GetPointDelta(at.road, at.segment, at.segment + 1);
    const float length = std::hypot(delta.x, delta.y);
    // A delta of (3, 4) gives (0.6, 0, 0.8); a segment of almost no length falls back to +z.
    direction = length > 1e-6f ? Vec3f(delta.x / length, 0.0f, delta.y / length) : Vec3f(0.0f, 0.0f, 1.0f);
    return true;
}
