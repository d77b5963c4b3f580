/*
 * Answers point, length and end queries in world space: the handle is resolved to a node,
 * positions go through its world matrix and lengths are multiplied by its scale.
 */
#include "engine/geometry/Spline_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/Node_Z.h"

namespace {

// The cast also yields null for an object that is not a node, so callers need a single test.
const Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<const Node_Z*>(handle.Get());
}

// Splines are placed by uniformly scaled nodes: the length of the first matrix row is the scale.
float ScaleOf(const Node_Z& node)
{
    return node.GetMatrixScale().x;
}

} // namespace

float Spline_Z::GetWorldPointAt(Handle_Z node, float f, Vec3f& out) const
{
    const Node_Z* placing = NodeOf(node);
    // GetPointAtDistance writes nothing for an empty spline, so without the count test an
    // uncomputed point would be transformed.
    if (!placing || GetSegmentCount() == 0)
        return 0.0f;
    Vec3f local;
    const float distance = GetPointAtDistance(f, local);
    out = Mat4x4::TransformPoint(local, placing->GetWorldMatrix());
    return distance * ScaleOf(*placing);
}

float Spline_Z::GetWorldLength(Handle_Z node) const
{
    const Node_Z* placing = NodeOf(node);
    if (!placing)
        return 0.0f;
    // Summed afresh from the chords, independently of the length member.
    float sum = 0.0f;
    for (const SplineSegment& segment : segments) {
        for (const SplineChord& chord : segment.chords)
            sum += chord.length;
    }
    return sum * ScaleOf(*placing);
}

bool Spline_Z::GetWorldEnds(Handle_Z node, Vec3f& start, Vec3f& end) const
{
    const Node_Z* placing = NodeOf(node);
    if (!placing || length == 0.0f || GetSegmentCount() == 0)
        return false;
    const Mat4x4& world = placing->GetWorldMatrix();
    start = Mat4x4::TransformPoint(points[segments[0].p0], world);
    end = Mat4x4::TransformPoint(points[segments[GetSegmentCount() - 1].p3], world);
    return true;
}
