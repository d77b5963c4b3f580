/*
 * Tests spheres and oriented boxes against each other and, for spheres, works out a contact's
 * normal, depth and point. The box tests project a centre on the box's axes and compare it with
 * the half extents; a direction found there is turned back to world space. Both contact functions
 * finish in WriteSphereContact and leave the record untouched when they answer false.
 */
#include "engine/collision/ShapeContacts.h"

#include <cmath>

namespace {

constexpr float kLeastSphereSeparationSq = 0.000001f;
constexpr float kInsideBoxSq = 0.0001f;
// Start value of the nearest-face search: if no face is nearer than this, no axis is chosen and
// there is no contact.
constexpr float kNoFace = 1000000.0f;

// Signed position along axis i from the centre. The rows of axes must be unit vectors for it to
// compare with the half extents.
float BoxAxisCoordinate(const OrientedBoxFrame& box, int i, const Vec3f& p)
{
    return Vec3f::Dot(box.axes.Row(i), p - box.centre);
}

float BoxExtent(const OrientedBoxFrame& box, int i)
{
    return i == 0 ? box.halfExtents.x : (i == 1 ? box.halfExtents.y : box.halfExtents.z);
}

/// Squared distance from the point to the box, 0 inside.
float BoxExcessSq(const OrientedBoxFrame& box, const Vec3f& p)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A coordinate of -5 against an extent of 3 exceeds the box by 2 and adds 4 to the sum.
        const float excess = std::fabs(BoxAxisCoordinate(box, i, p)) - BoxExtent(box, i);
        if (excess > 0.0f)
            sum += excess * excess;
    }
    return sum;
}

Vec3f BoxToWorldDirection(const OrientedBoxFrame& box, const Vec3f& local)
{
    return box.axes.Row(0) * local.x + box.axes.Row(1) * local.y + box.axes.Row(2) * local.z;
}

// The normal must point from the other body towards this sphere's centre. Radius 2 and depth 1 put
// the point 1.5 back from the centre, midway between this sphere's surface at 2 and the other
// body's at 1.
void WriteSphereContact(PhysContact& contact, const Sphere& sphere, const Vec3f& normal, float depth)
{
    contact.normal = Vec4f(normal, 0.0f);
    contact.depth = depth;
    contact.point = Vec4f(sphere.centre - normal * (sphere.radius - depth * 0.5f), 0.0f);
}

} // namespace

bool SphereTouchesBoxFrame(const OrientedBoxFrame& box, const Sphere& sphere)
{
    const float reach = box.radius + sphere.radius;
    if ((sphere.centre - box.centre).LengthSq() > reach * reach)
        return false;
    return sphere.radius * sphere.radius >= BoxExcessSq(box, sphere.centre);
}

bool BoxFramesOverlap(const OrientedBoxFrame& a, const OrientedBoxFrame& b)
{
    const float reach = a.radius + b.radius;
    if ((a.centre - b.centre).LengthSq() > reach * reach)
        return false;
    // The tested box is represented by its bounding sphere here, so a true answer can still leave
    // a gap between the boxes.
    if (BoxExcessSq(a, b.centre) > b.radius * b.radius)
        return false;
    return BoxExcessSq(b, a.centre) <= a.radius * a.radius;
}

bool CollideSphereSphere(const Sphere& a, const Sphere& b, PhysContact& contact)
{
    const Vec3f d = b.centre - a.centre;
    const float distSq = d.LengthSq();
    const float reach = a.radius + b.radius;
    // Spheres that merely touch give no contact; the lower bound keeps the division by dist
    // meaningful.
    if (distSq >= reach * reach || distSq <= kLeastSphereSeparationSq)
        return false;
    const float dist = std::sqrt(distSq);
    WriteSphereContact(contact, b, d * (1.0f / dist), reach - dist);
    return true;
}

bool CollideSphereBox(const Sphere& sphere, const OrientedBoxFrame& box, PhysContact& contact)
{
    float l[3];
    float q[3];
    float distSq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        l[i] = BoxAxisCoordinate(box, i, sphere.centre);
        const float e = BoxExtent(box, i);
        q[i] = l[i] < -e ? -e : (l[i] > e ? e : l[i]);
        distSq += (l[i] - q[i]) * (l[i] - q[i]);
    }
    const float r = sphere.radius;
    if (distSq > r * r)
        return false;
    // A shorter offset is a poor source for a direction, so the nearest face supplies the normal
    // instead.
    if (distSq > kInsideBoxSq) {
        const float dist = std::sqrt(distSq);
        const Vec3f local((l[0] - q[0]) / dist, (l[1] - q[1]) / dist, (l[2] - q[2]) / dist);
        WriteSphereContact(contact, sphere, BoxToWorldDirection(box, local), r - dist);
        return true;
    }
    int axis = -1;
    float nearest = kNoFace;
    for (int i = 0; i < 3; ++i) {
        // Negative when the centre lies just outside this face, which makes the final depth
        // slightly less than r.
        const float face = BoxExtent(box, i) - std::fabs(l[i]);
        if (face < nearest) {
            nearest = face;
            axis = i;
        }
    }
    if (axis < 0)
        return false;
    // A centre on the middle plane has no side of its own: it leaves through the + face.
    float local[3] = {0.0f, 0.0f, 0.0f};
    local[axis] = l[axis] < 0.0f ? -1.0f : 1.0f;
    // The depth takes the whole sphere out: 0.5 to the face and radius 1 give 1.5.
    WriteSphereContact(contact, sphere, BoxToWorldDirection(box, Vec3f(local[0], local[1], local[2])), nearest + r);
    return true;
}
