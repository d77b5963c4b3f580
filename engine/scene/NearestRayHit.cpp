#include "engine/scene/NearestRayHit.h"

#include "engine/scene/WorldQueries.h"

MoveHit NearestRayHit(NodeWorld& world, const Segment& ray, const uint32_t (&values)[4])
{
    MoveHit nearest;
    nearest.Reset(ray.length);
    SeadHitReport report;
    report.nearest = &nearest;
    Sead_RayCast(world, ray, report, values);
    return nearest;
}

Segment DownwardRay(const Vec3f& origin, float length)
{
    Segment ray;
    ray.origin = origin;
    ray.direction = Vec3f(0.0f, -1.0f, 0.0f);
    ray.length = length;
    return ray;
}
