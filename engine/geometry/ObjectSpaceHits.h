#pragma once

#include "engine/collision/RayHit.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"

#include <cstdint>

class Object_Z;
struct ObjectTestArgs;

/// What the objects' collision queries share: they test a world shape in the object's own space
/// through the node's matrix and hand back the nearest hit in the world. Main thread.

/// The node matrix's scale (the length of its first row).
float ObjectScaleOf(const Mat4x4& world);
/// The object's bounding sphere in its own space and through the node's matrix.
Sphere ObjectLocalBounds(const Object_Z& object);
Sphere ObjectWorldBounds(const Object_Z& object, const Mat4x4& world);
/// The spheres overlap (touching does not count).
bool SpheresOverlap(const Sphere& a, const Sphere& b);
/// The segment passes within the sphere's radius of its centre.
bool SegmentReachesSphere(const Segment& s, const Sphere& sphere);
/// The world segment (or swept sphere) in the object's space through the inverse matrix: the
/// direction renormalised, length and radius stretched alike.
Segment SegmentToObjectSpace(const Segment& world, const Mat4x4& inverse);
/// An object-space normal rotated into the world, renormalised when the matrix's scale moved its
/// length off 1 by more than a ten-thousandth.
Vec3f NormalToWorld(const Vec3f& normal, const Mat4x4& world);

/// The nearest hit of a cast or sweep in the object's space, with the mask and kind of what it hit.
struct NearestObjectHit {
    static constexpr float kNone = 1e10f;

    RayHit ray;
    uint32_t mask = 0;
    uint32_t kind = 0;

    NearestObjectHit() { ray.distance = kNone; }
    bool Found() const { return ray.distance < kNone; }
    void Took(int32_t element, uint32_t shapeMask, uint32_t shapeKind)
    {
        ray.primitiveIndex = element;
        mask = shapeMask;
        kind = shapeKind;
    }
};

/// Writes the object's nearest hit into the caller's record, in the world, when the record holds
/// none or a farther one (distance scaled by the node's scale, mask in the low surface word, kind
/// in the high one; the element only withElement, else -1); true when it wrote.
bool RecordNearestHit(Object_Z& object, const ObjectTestArgs& args, const NearestObjectHit& best, bool withElement);
