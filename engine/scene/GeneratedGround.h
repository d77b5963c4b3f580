#pragma once

#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The generated ground as the physics asks it for contacts: its trees, bushes, terrain and
/// water. The generated world implements it; a group's environment points at it when the
/// group lies in a generated world. Main thread.
class GeneratedGround {
public:
    /// Selection bits of the sphere query.
    static constexpr uint32_t kGroundTerrain = 1u;
    static constexpr uint32_t kGroundVegetation = 2u;
    static constexpr uint32_t kGroundWater = 4u;

    /// The sphere against what flags select: true with the unit push-out normal and the depth.
    virtual bool CollideSphere(const Sphere& sphere, Vec3f& normal, float& depth, uint32_t flags) = 0;
    /// The box (centre, three half-axes) against the trees and bushes: true with the summed
    /// horizontal push direction and its length as the depth.
    virtual bool CollideBox(const Vec3f& centre, const Vec3f axes[3], Vec3f& normal, float& depth) = 0;

protected:
    GeneratedGround() = default;
    GeneratedGround(const GeneratedGround&) = default;
    GeneratedGround& operator=(const GeneratedGround&) = default;
    ~GeneratedGround() = default;
};
