/*
 * Describes the hold along the mesh edge nearest to a hit point, measuring that edge with
 * CurveLengthAt at its start, its end and at t. The hit point only chooses the edge; t is used as
 * passed in.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/collision/SegmentDistance.h"

void Mesh_Z::GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out)
{
    // The edge the hit lies along is the one nearest to it; the hold runs along that edge.
    int32_t nearest = -1;
    float nearestDistance = 0.0f;
    for (uint32_t e = 0; e < edges.GetCount(); ++e) {
        Vec3f a;
        Vec3f b;
        // Edges whose ends cannot be had are skipped; if that leaves none, the base class answers
        // instead.
        if (!EdgeEnds(world, e, a, b))
            continue;
        Segment segment;
        Segment_Init(segment, a, b);
        const float distance = DistancePointSegment(segment, hitPoint);
        // A negative index marks the first candidate, and equal distances keep the lower edge.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = static_cast<int32_t>(e);
            nearestDistance = distance;
        }
    }
    if (nearest < 0) {
        NodeObject_Z::GetHoldInfo(world, t, hitPoint, out);
        return;
    }
    const uint32_t edge = static_cast<uint32_t>(nearest);
    out = HoldInfo();
    CurveLengthAt(world, edge, 0.0f, &out.first);
    out.a1 = CurveLengthAt(world, edge, 1.0f, &out.second);
    out.a2 = CurveLengthAt(world, edge, t, nullptr);
}
