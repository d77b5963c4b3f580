/*
 * Loads the four floats of an emitter volume and tests points against the wedge they describe. A
 * world point is first brought into object space through the node's inverse matrix, then checked
 * against two side planes, the back plane z = 0, the radius and the height band. How the planes
 * combine depends on whether the angle exceeds half a turn.
 */
#include "engine/geometry/Emiter_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/Node_Z.h"

#include <cmath>
#include <numbers>

namespace {

struct EmiterPlane {
    Vec3f normal;
    float offset = 0.0f;

    // Through three points; the normal is left unnormalised, only its side matters.
    static EmiterPlane Through(const Vec3f& p1, const Vec3f& p2, const Vec3f& p3)
    {
        const Vec3f u = p2 - p1;
        const Vec3f v = p3 - p1;
        EmiterPlane plane;
        plane.normal = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        plane.offset = -(plane.normal.x * p1.x + plane.normal.y * p1.y + plane.normal.z * p1.z);
        return plane;
    }
    // A point exactly on the plane counts as in front.
    bool InFront(const Vec3f& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + offset >= 0.0f; }
};

// (0, y, r) turned about the y axis by turn.
Vec3f EmiterTurnedRadius(float y, float r, float turn)
{
    return {r * std::sin(turn), y, r * std::cos(turn)};
}

} // namespace

Emiter_Z::Emiter_Z()
{
    type = static_cast<uint16_t>(ObjectType::Emiter);
}

bool Emiter_Z::Load(ByteReader& cursor)
{
    // Values go through a local array so that a short payload leaves the members as they were.
    float read[4];
    for (float& v : read)
        v = cursor.ReadF32();
    if (cursor.Failed()) {
        LogReadFailure("Emiter_Z payload", cursor);
        return false;
    }
    width = read[0];
    height = read[1];
    radius = read[2];
    angle = read[3];
    return true;
}

bool Emiter_Z::ContainsPoint(Node_Z& node, const Vec3f& point, float& normalizedDistance)
{
    return ContainsLocalPoint(Mat4x4::TransformPoint(point, *node.GetInverseWorldMatrix()), normalizedDistance);
}

bool Emiter_Z::ContainsLocalPoint(const Vec3f& p, float& normalizedDistance) const
{
    const float w = width / 2;
    const float h = height / 2;
    // The corner order decides which side is the front. With width 0 and an angle of pi/2, the
    // left normal points along (1, 0, 1), into the wedge.
    const EmiterPlane left = EmiterPlane::Through({-w, -h, 0.0f}, {-w, h, 0.0f}, EmiterTurnedRadius(-h, radius, -angle / 2));
    const EmiterPlane right = EmiterPlane::Through({w, h, 0.0f}, {w, -h, 0.0f}, EmiterTurnedRadius(-h, radius, angle / 2));
    const bool frontOfBack = p.z >= 0.0f;
    const float distance = std::sqrt(p.x * p.x + p.z * p.z);
    // Height plays no part: (3, y, 4) with radius 10 gives 0.5.
    normalizedDistance = distance / radius;
    // A back edge of no width is a line the side planes already pass through: the back plane
    // would only cut what they keep.
    bool sides;
    // Beyond pi the wedge is no longer convex, so being in front of one plane is enough. At width
    // 0 and 3*pi/2, this leaves out only the quarter behind the axis.
    if (angle > std::numbers::pi_v<float>)
        sides = left.InFront(p) || right.InFront(p) || (width != 0.0f && frontOfBack);
    else
        sides = left.InFront(p) && right.InFront(p) && (width == 0.0f || frontOfBack);
    return sides && distance <= radius && -h <= p.y && p.y <= h;
}
