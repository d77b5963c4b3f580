/*
 * Measures the wire of a surface that passes nearest to a hit point. GetHoldInfo turns each wire's
 * edge into four world-space points, asks DistanceTo how near that curve comes, and keeps the
 * nearest. LengthTo then measures the kept curve, in whole and up to t. A surface with no usable
 * wire gets the base class's answer.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/maths/Mat4x4.h"
#include "engine/collision/SegmentDistance.h"

namespace {

/// Steps of the polyline that measures a wire: fine enough for a ledge's length and nearness.
constexpr int kWireHoldSteps = 16;

/// A wire's curve in world space: its edge's four Bezier points through the node's matrix.
struct WireHoldCurve {
    Vec3f p[4];

    Vec3f At(float u) const
    {
        // The weights add up to 1: u = 0 gives p[0], u = 1 gives p[3], and u = 0.5 weighs the
        // points 0.125, 0.375, 0.375 and 0.125.
        const float v = 1.0f - u;
        return p[0] * (v * v * v) + p[1] * (3.0f * v * v * u) + p[2] * (3.0f * v * u * u) + p[3] * (u * u * u);
    }
    /// The polyline length from the start to the parameter u.
    float LengthTo(float u) const
    {
        float length = 0.0f;
        Vec3f previous = p[0];
        for (int i = 1; i <= kWireHoldSteps; ++i) {
            // The steps divide 0 to u, not the whole curve: u = 0.5 is sampled every 1/32, and u =
            // 0 gives length 0.
            const Vec3f next = At(u * static_cast<float>(i) / kWireHoldSteps);
            length += (next - previous).Length();
            previous = next;
        }
        return length;
    }
    float DistanceTo(const Vec3f& point) const
    {
        float nearest = -1.0f;
        Vec3f previous = p[0];
        for (int i = 1; i <= kWireHoldSteps; ++i) {
            const Vec3f next = At(static_cast<float>(i) / kWireHoldSteps);
            Segment segment;
            Segment_Init(segment, previous, next);
            const float distance = DistancePointSegment(segment, point);
            if (nearest < 0.0f || distance < nearest)
                nearest = distance;
            previous = next;
        }
        return nearest;
    }
};

} // namespace

void Surface_Z::GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out)
{
    bool found = false;
    float nearestDistance = 0.0f;
    WireHoldCurve nearest;
    for (const SurfaceCurve& wire : wireCurves) {
        if (wire.edge >= corners.GetCount())
            continue;
        const SurfaceEdge& edge = corners[wire.edge];
        // Curve order, with the controls between the ends; the stored edge has both ends first.
        const uint16_t ends[4] = {edge.endA, edge.controlA, edge.controlB, edge.endB};
        WireHoldCurve curve;
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            inside = ends[k] < points.GetCount();
            if (inside)
                curve.p[k] = Mat4x4::TransformPoint(points[ends[k]], world);
        }
        if (!inside)
            continue;
        const float distance = curve.DistanceTo(hitPoint);
        // Strictly nearer, so of equally near wires the first in the list is kept.
        if (!found || distance < nearestDistance) {
            found = true;
            nearestDistance = distance;
            nearest = curve;
        }
    }
    if (!found) {
        NodeObject_Z::GetHoldInfo(world, t, hitPoint, out);
        return;
    }
    out = HoldInfo();
    out.a1 = nearest.LengthTo(1.0f);
    // t is a curve parameter, not a share of the length; at t = 1 this equals a1.
    out.a2 = nearest.LengthTo(t);
    out.first = nearest.p[0];
    out.second = nearest.p[3];
}
