/*
 * Bounds segments by a sphere in two passes over their end points, and grows a sphere by a point.
 */
#include "engine/collision/SphereBounds.h"

#include "engine/maths/BoundingSphere.h"

namespace {

Vec3f EndOf(const Segment& segment)
{
    return segment.origin + segment.direction * segment.length;
}

} // namespace

void BoundSegmentsSphere(const Segment* segments, int count, Sphere& out)
{
    // Returns before segments[0] is read, so an empty array is accepted.
    if (count <= 0) {
        out = Sphere();
        return;
    }
    Vec3f low = segments[0].origin;
    Vec3f high = low;
    for (int i = 0; i < count; ++i) {
        const Vec3f end = EndOf(segments[i]);
        low = Vec3f::Min(Vec3f::Min(low, segments[i].origin), end);
        high = Vec3f::Max(Vec3f::Max(high, segments[i].origin), end);
    }
    // The centre must be final before distances are taken, hence the second loop. Ends at x = 0
    // and x = 10 give centre 5 and radius 5.
    const Vec3f centre = (low + high) * 0.5f;
    float largestSq = 0.0f;
    for (int i = 0; i < count; ++i) {
        largestSq = MaxF(largestSq, (segments[i].origin - centre).LengthSq());
        largestSq = MaxF(largestSq, (EndOf(segments[i]) - centre).LengthSq());
    }
    out.centre = centre;
    out.radius = SqrtF(largestSq);
}

void MergePointIntoSphere(const Vec3f& point, Sphere& sphere)
{
    // A point is merged as a sphere of radius 0.
    MergeBoundingSphere(Sphere{point, 0.0f}, sphere);
}
