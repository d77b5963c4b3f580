#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"

#include <algorithm>

int32_t AGW_TerraRoad::SurfacesAt(const Vec3f& point, const cA_RoadSegment** out)
{
    const FormPoint at = QuantizeFormPoint(point);
    int32_t count = 0;
    if (queryCount > 0 && queryRect.ContainsPoint(at)) {
        for (int32_t i = 0; i < queryCount && count < kMaxSurfacesAt; ++i) {
            const cA_RoadSegment* surface = querySurfaces[static_cast<size_t>(i)];
            if (surface->rect.ContainsPoint(at))
                out[count++] = surface;
        }
        return count;
    }
    if (!focusRect.ContainsPoint(at))
        return 0;
    uint16_t ids[kMaxSurfacesAt];
    const int32_t found = CellGrid().QueryPoint(point, ids, kMaxSurfacesAt);
    for (int32_t i = 0; i < found; ++i)
        if (const cA_RoadSegment* surface = SurfaceRecord(ids[i]))
            out[count++] = surface;
    return count;
}

int32_t AGW_TerraRoad::SurfacesHolding(const Vec3f& point, const cA_RoadSegment** out)
{
    const int32_t found = SurfacesAt(point, out);
    int32_t count = 0;
    for (int32_t i = 0; i < found; ++i)
        if (out[i]->IsInside(point))
            out[count++] = out[i];
    return count;
}

float AGW_TerraRoad::ClearanceOf(const cA_RoadSegment& surface, const Vec3f& point, float* beyondFade) const
{
    const RoadTypeParams* params = GetRoadType(surface.type);
    const float beyond = surface.Distance(point) - (params ? params->fadeInnerEdge : 0.0f);
    if (beyondFade)
        *beyondFade = beyond;
    return std::max(beyond, 0.0f);
}

float AGW_TerraRoad::FindNearestSurface(const Vec3f& point, float radius, const cA_RoadSegment** nearest)
{
    uint16_t ids[kMaxNearestIds];
    const Vec3f minCorner(point.x - radius, 0.0f, point.z - radius);
    const Vec3f maxCorner(point.x + radius, 0.0f, point.z + radius);
    const int32_t found = CellGrid().Query(maxCorner, minCorner, ids, kMaxNearestIds);
    std::sort(ids, ids + found);
    const int32_t unique = static_cast<int32_t>(std::unique(ids, ids + found) - ids);
    float clearance = kNoClearance;
    float best = kNoClearance;
    if (nearest)
        *nearest = nullptr;
    for (int32_t i = 0; i < unique; ++i) {
        const cA_RoadSegment* surface = SurfaceRecord(ids[i]);
        if (surface == nullptr || !surface->rect.OverlapsCircle(point, radius))
            continue;
        float beyond = 0.0f;
        clearance = std::min(clearance, ClearanceOf(*surface, point, &beyond));
        if (beyond < best) {
            best = beyond;
            if (nearest)
                *nearest = surface;
        }
    }
    return clearance;
}

float AGW_TerraRoad::ClearanceAt(const Vec3f& point, int32_t excludedRoad)
{
    uint16_t ids[kMaxNearestIds];
    const int32_t found = CellGrid().Query(point, point, ids, kMaxNearestIds);
    float clearance = kNoClearance;
    for (int32_t i = 0; i < found; ++i) {
        const cA_RoadSegment* surface = SurfaceRecord(ids[i]);
        if (surface == nullptr || surface->roadIndex == excludedRoad || !surface->rect.OverlapsCircle(point, 0.0f))
            continue;
        clearance = std::min(clearance, ClearanceOf(*surface, point, nullptr));
    }
    return clearance;
}
