/*
 * Answers which road surfaces lie at or near a point and how far away their edges are. SurfacesAt
 * serves point lookups from the gathered list or the cell grid, and SurfacesHolding narrows its
 * result. The distance searches collect ids, turn them into records and measure each with
 * ClearanceOf. A clearance is 0 on a road and kNoClearance when nothing qualified. Surfaces are
 * handed out as pointers to the stored records, so callers do not own them.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/AGW_TerraRoad.h"

#include <algorithm>

// out needs room for kMaxSurfacesAt pointers; surfaces beyond that number are dropped. Inside
// queryRect the gathered list alone decides, even when it yields nothing, and the grid is
// consulted only for points outside it that focusRect still contains.
int32_t AGW_TerraRoad::SurfacesAt(const Vec3f& point, const cA_RoadSegment** out)
{
    // No surface gathered and none filed: the point's form coordinates would select nothing.
    if (queryCount == 0 && CellGrid().IsEmpty())
        return 0;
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
    // Compacts out in place. count never exceeds i, so no entry is overwritten before it has been
    // read.
    for (int32_t i = 0; i < found; ++i)
        if (out[i]->IsInside(point))
            out[count++] = out[i];
    return count;
}

float AGW_TerraRoad::ClearanceOf(const cA_RoadSegment& surface, const Vec3f& point, float* beyondFade) const
{
    const RoadTypeParams* params = GetRoadType(surface.type);
    // Signed distance to the fade edge: a distance of 5 with fadeInnerEdge 8 gives -3, which is
    // returned as 0 but passed on unclamped through beyondFade. An unknown type counts as having
    // no width.
    const float beyond = surface.Distance(point) - (params ? params->fadeInnerEdge : 0.0f);
    if (beyondFade)
        *beyondFade = beyond;
    return std::max(beyond, 0.0f);
}

float AGW_TerraRoad::FindNearestSurface(const Vec3f& point, float radius, const cA_RoadSegment** nearest)
{
    uint16_t ids[kMaxNearestIds];
    const int32_t unique = QueryCellIds(point, radius, ids, kMaxNearestIds);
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
        // Ranks by the signed value because overlapping roads all have clearance 0 at the point;
        // the one it lies deepest inside wins.
        if (beyond < best) {
            best = beyond;
            if (nearest)
                *nearest = surface;
        }
    }
    return clearance;
}

// Considers only surfaces whose rect reaches the point itself, so a road close by can still give
// kNoClearance. excludedRoad leaves out every surface of one road.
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

float AGW_TerraRoad::ClearanceNear(const Vec3f& point)
{
    return FindNearestSurface(point, 1.0f, nullptr);
}

// Clearance and nearest are judged separately and may come from different surfaces. One at
// distance 10 with fade edge 8 and another at distance 6 with edge 1 return clearance 2, yet
// nearest is the second. Surfaces of unknown type are skipped, whereas FindNearestSurface keeps
// them.
template <class TypeFilter, class BoxTest>
float AGW_TerraRoad::NearestFiltered(const Vec3f& point, float reach, TypeFilter&& filter, BoxTest&& box,
                                     const cA_RoadSegment** nearest)
{
    uint16_t ids[kMaxNearestIds];
    const int32_t unique = QueryCellIds(point, reach, ids, kMaxNearestIds);
    float clearance = kNoClearance;
    float best = kNoClearance;
    if (nearest)
        *nearest = nullptr;
    for (int32_t i = 0; i < unique; ++i) {
        const cA_RoadSegment* surface = SurfaceRecord(ids[i]);
        if (surface == nullptr || !box(*surface))
            continue;
        const RoadTypeParams* type = GetRoadType(surface->type);
        if (type == nullptr || !filter(*type))
            continue;
        clearance = std::min(clearance, ClearanceOf(*surface, point, nullptr));
        const float distance = surface->Distance(point);
        if (distance < best) {
            best = distance;
            if (nearest)
                *nearest = surface;
        }
    }
    return clearance;
}

float AGW_TerraRoad::FindNearestWide(const Vec3f& point, const cA_RoadSegment** nearest)
{
    constexpr float kWideReach = 150.0f;
    // The square is quantised once so each surface costs a plain rect comparison. Its corners lie
    // about 212 units out, so this test alone does not limit results to a 150 unit circle.
    QuantisedRect square;
    const FormPoint low = QuantizeFormPoint(Vec3f(point.x - kWideReach, 0.0f, point.z - kWideReach));
    const FormPoint high = QuantizeFormPoint(Vec3f(point.x + kWideReach, 0.0f, point.z + kWideReach));
    square.minX = static_cast<uint16_t>(low.x);
    square.minZ = static_cast<uint16_t>(low.z);
    square.maxX = static_cast<uint16_t>(high.x);
    square.maxZ = static_cast<uint16_t>(high.z);
    return NearestFiltered(
        point, kWideReach, [](const RoadTypeParams& t) { return t.inWideQuery != 0; },
        [&](const cA_RoadSegment& s) { return s.rect.Overlaps(square); }, nearest);
}

float AGW_TerraRoad::FindNearestForBumps(const Vec3f& point, const cA_RoadSegment** nearest)
{
    constexpr float kBumpReach = 50.0f;
    return NearestFiltered(
        point, kBumpReach, [](const RoadTypeParams& t) { return t.inBumpQuery != 0; },
        [&](const cA_RoadSegment& s) { return s.rect.OverlapsCircle(point, kBumpReach); }, nearest);
}

float AGW_TerraRoad::FindNearestSegment(float radius, const Vec3f& point, Vec3f* direction, Vec3f* closest,
                                        const cA_RoadSegment** surface)
{
    const cA_RoadSegment* nearest = nullptr;
    const float clearance = FindNearestSurface(point, radius, &nearest);
    // When nothing is found the three outputs keep what the caller put in them, including surface,
    // which is not set to null.
    if (nearest != nullptr) {
        if (direction)
            *direction = Vec3f(nearest->dirX, 0.0f, nearest->dirZ);
        // ClosestPoint replaces its argument, so it has to start as a copy of the query point.
        if (closest) {
            *closest = point;
            nearest->ClosestPoint(*closest);
        }
        if (surface)
            *surface = nearest;
    }
    return clearance;
}

bool AGW_TerraRoad::NearestCentrePointAndDirection(const Vec3f& point, Vec3f& centre, Vec3f& direction)
{
    const cA_RoadSegment* holding[kMaxSurfacesAt];
    const int32_t count = SurfacesHolding(point, holding);
    centre = Vec3f();
    direction = Vec3f();
    float best = -1.0f;
    for (int32_t i = 0; i < count; ++i) {
        Vec3f on = point;
        holding[i]->ClosestPoint(on);
        const float dx = on.x - point.x;
        const float dz = on.z - point.z;
        const float distanceSq = dx * dx + dz * dz;
        // Squared distances are enough for ranking; the negative start value lets the first
        // surface in, and ties keep the earlier one.
        if (best < 0.0f || distanceSq < best) {
            best = distanceSq;
            centre = on;
            // Not a unit vector: a segment from (0, 0) to (30, 40) gives length 50, so normalise
            // it before using it as a pure direction.
            direction = Vec3f(holding[i]->endX - holding[i]->startX, 0.0f, holding[i]->endZ - holding[i]->startZ);
        }
    }
    return count > 0;
}

bool AGW_TerraRoad::NearestCentrePoint(const Vec3f& point, Vec3f& centre)
{
    Vec3f direction;
    return NearestCentrePointAndDirection(point, centre, direction);
}
