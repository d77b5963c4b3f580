#pragma once

#include "engine/kernel/Sphere.h"
#include "engine/kernel/Vec3f.h"

#include <cstdint>

struct OrientedBoxFrame;

/// What the contact generators ask of a generated world's ground (its terrain, water and decor):
/// whether a sphere or a box touches it, with the push-out normal and the depth. The world that
/// has a generated ground hands one to its physics world; without one nothing is generated
/// against the ground. Main thread.
class GeneratedGround {
public:
    /// Sphere query flags: a body's spheres and bounding sphere, a probe.
    static constexpr uint32_t kBodySpheres = 2;
    static constexpr uint32_t kProbes = 4;

    virtual ~GeneratedGround() = default;
    virtual bool CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags) const = 0;
    virtual bool CollideBox(const OrientedBoxFrame& box, Vec3f& normal, float& depth) const = 0;
};
