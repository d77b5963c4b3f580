/*
 * Answers whether spheres, segments and oriented boxes overlap, without computing a contact. The
 * box tests project onto the box's axes, which reduces each to three independent intervals and
 * lets them stop at the first axis that settles the answer.
 */
#include "engine/collision/OverlapTests.h"

// Sums the squared distance from the sphere's centre to the nearest point of the box, axis by
// axis; an axis on which the centre lies within the extent adds nothing. With extents 1, centre
// (2, 2, 0) in box axes and radius 1, the sum reaches 2 > 1 and the test fails.
bool SphereTouchesBox(const OrientedBox& box, const Sphere& sphere)
{
    const Vec3f offset = sphere.centre - box.Centre();
    const float radiusSq = sphere.radius * sphere.radius;
    float outsideSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = Vec3f::Dot(box.Axis(i), offset);
        const float e = box.Extent(i);
        if (c < -e)
            outsideSq += (c + e) * (c + e);
        else if (c > e)
            outsideSq += (c - e) * (c - e);
        if (outsideSq > radiusSq)
            return false;
    }
    return true;
}

bool SegmentTouchesBox(const OrientedBox& box, const Segment& segment)
{
    // Slab test over the segment parameter (0 at the origin, 1 at the end); the starting
    // interval only has to hold [0, 1].
    const Vec3f offset = segment.origin - box.Centre();
    float tMin = -2.0f;
    float tMax = 2.0f;
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = box.Axis(i);
        const float m = Vec3f::Dot(axis, offset);
        const float e = box.Extent(i);
        const float r = segment.length * Vec3f::Dot(axis, segment.direction);
        // A segment with no movement along this axis, or of zero length, would divide by zero
        // below; it passes only if it already lies between the two faces.
        if (r == 0.0f) {
            if (m < -e || m > e)
                return false;
            continue;
        }
        const float u = (e - m) / r;
        const float v = (-e - m) / r;
        // The sign of r decides which face comes first, hence the min and max. For e = 1, m = -3,
        // r = 4 the values are u = 1 and v = 0.5, so the interval becomes [0.5, 1].
        tMin = MaxF(tMin, MinF(u, v));
        tMax = MinF(tMax, MaxF(u, v));
        if (tMin > tMax || tMax < 0.0f || tMin > 1.0f)
            return false;
    }
    return true;
}

bool SphereTouchesSegment(const Segment& segment, const Sphere& sphere)
{
    // With a unit direction the dot product is a distance along the segment; clamping it picks an
    // end point when the centre projects beyond the segment.
    const float t = ClampF(Vec3f::Dot(segment.direction, sphere.centre - segment.origin), 0.0f, segment.length);
    const Vec3f closest = segment.origin + segment.direction * t;
    return (sphere.centre - closest).LengthSq() <= sphere.radius * sphere.radius;
}
