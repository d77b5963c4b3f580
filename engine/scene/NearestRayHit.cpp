/*
 * Casts a ray by lending the grid query a local hit record whose starting distance is the ray's
 * length, so contacts beyond the ray's end are refused.
 */
#include "engine/scene/NearestRayHit.h"

#include "engine/scene/WorldQueries.h"

MoveHit NearestRayHit(NodeWorld& world, const Segment& ray, const uint32_t (&values)[4])
{
    return NearestRayHit(world, ray, values, nullptr, nullptr);
}

MoveHit NearestRayHit(NodeWorld& world, const Segment& ray, const uint32_t (&values)[4], SeadNodeFilter keep,
                      const void* context)
{
    MoveHit nearest;
    nearest.Reset(ray.length);
    SeadHitReport report;
    // The report points at a local, so it must not be used after this call returns.
    report.nearest = &nearest;
    Sead_RayCastKeeping(world, ray, report, values, keep, context);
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
