#include "worldgen/roads/StockRoads.h"

#include <algorithm>

namespace {

Vec2f UnitOrAsIs(const Vec2f& v)
{
    return v.LengthSq() > 1e-6f ? v / v.Length() : v;
}

} // namespace

bool StockRoads::FollowRoad(Vec2f& direction, Vec2f& position) const
{
    float remaining = 10.0f;
    float step = 2.0f;
    direction = UnitOrAsIs(direction);
    RoadPosition at;
    // A road behind the position (more than 135 degrees off the direction) is not taken.
    if (FindNearestRoad(position, at, 20.0f) >= 0.0f
        && Vec2f::Dot(UnitOrAsIs(at.point - position), direction) > -0.707f) {
        position = at.point;
        while (remaining > 0.0f) {
            const Vec2f probe = position + direction * step;
            if (FindNearestRoad(probe, at, 20.0f) < 0.0f)
                break;
            const Vec2f move = at.point - position;
            const float t = move.Length();
            if (t < 0.01f)
                break;
            remaining -= t;
            // The move is made before the end test: the distance it used up is travelled.
            direction = move / t;
            position = at.point;
            if (remaining < 0.01f)
                break;
            step = std::min(step, remaining);
        }
    }
    if (remaining <= 0.0f)
        return true;
    position = position + direction * remaining;
    return false;
}
