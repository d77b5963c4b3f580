#pragma once

#include "engine/collision/ContactMaterial.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

class PhysicObj_Z;
struct ContactProbe;

/// One contact of a body, as the contact generators fill it and the solver passes read it:
/// point and normal in world space (the normal pointing from the other body or the static world
/// towards the body), the touched surface's velocities, what the commit recorded of the relative
/// motion, the lever terms of the impulse preparation and the combined material. Depth is
/// positive when overlapping.
struct PhysContact {
    Vec4f point;
    Vec4f normal;
    Vec4f surfaceVelocity;
    Vec4f probeSurfaceVelocity;
    Vec4f relativeVelocity;
    Vec4f tangentVelocity;
    Vec4f leverNormalA;          ///< rA × normal
    Vec4f inertiaLeverA;         ///< world inverse inertia of the body × leverNormalA
    Vec4f leverNormalB;
    Vec4f inertiaLeverB;
    Vec4f leverA;                ///< from the body's world reference point to the point
    Vec4f leverB;
    float normalMass = 0.0f;
    float biasVelocity = 0.0f;
    float minVelocityChange = 0.0f;
    float normalSpeed = 0.0f;
    float tangentSpeed = 0.0f;
    float depth = 0.0f;
    PhysicObj_Z* body = nullptr;
    PhysicObj_Z* other = nullptr;      ///< none for static geometry
    ContactProbe* probe = nullptr;     ///< the probe that made the contact, or none
    uint32_t surfaceCode = 0;
    uint32_t objectKey = 0;            ///< the touched object's key (its node's handle), 0 for none
    ContactMaterial material;
    uint8_t frictionImpulse = 0;
    uint8_t normalImpulse = 0;
    uint8_t toOtherBody = 0;
    uint8_t generatedGround = 0;       ///< a probe's contact with the generated world's ground or terrain
    // What the impulse loop has given this contact since its preparation: the normal impulse,
    // the friction impulse on the body and the separation speed the first push aimed at. The
    // later passes correct these totals instead of adding to them, so that no contact keeps
    // more than its share of an impact only because the loop reached it first.
    float normalImpulseSum = 0.0f;
    float targetVelocity = 0.0f;
    Vec4f frictionImpulseSum;
    // The impulse the contact is expected to take, set when it is committed (the collision
    // hooks run then, before any impulse loop): the normal impulse that stops the closing speed
    // with the two bodies' inverse masses, plus the normal impulse that the last impulse loop
    // gave a contact at the same place against the same body (its resting load). No second solve.
    Vec4f impulse;                     ///< along the normal: normal × signedNormalImpulse
    float signedNormalImpulse = 0.0f;  ///< negative while the bodies separate faster than they rest
    float impulseMagnitude = 0.0f;     ///< |impulse|
};

/// What the impulse loop gave one contact, kept by its body for the next impulse loop: the
/// contact that then lies at the same place against the same body starts from these impulses.
struct ContactImpulseMemory {
    Vec3f point;
    const PhysicObj_Z* other = nullptr;   ///< compared only, never followed
    float normalImpulse = 0.0f;
    Vec3f frictionImpulse;
};

/// A contact probe of a body (the vehicle wheels are probes): a sphere in the body frame with
/// its own material and the statistics of its contacts over one substep.
struct ContactProbe {
    Vec4f localVectors[5];
    Vec4f worldVectors[5];       ///< rolling velocity, spin, own sliding velocity, friction axis, spare
    Vec4f depthNormalSum;
    Vec4f frictionForceSum;
    Vec4f supportDirection;      ///< the body's world up axis; replaces a normal pointing against it
    Vec4f slidingSum;
    Vec4f localSphere;
    Vec4f worldSphere;
    ContactMaterial material;    ///< its soft depth limit is the probe's depth limit
    float largestDepth = 0.0f;
    float largestAxialDepth = 0.0f;
    float largestDepthRatio = 0.0f;
    float ratioNumeratorSum = 0.0f;
    float ratioDenominatorSum = 0.0f;
    uint8_t environmentSpheres = 0;
    uint8_t useAxis = 0;
    uint8_t ownSliding = 0;
    uint8_t ground = 0;
    /// The owner's flag word: bit 0 set by its collision hook when the probe touched the
    /// generated ground in this step (the owner clears it when the step begins).
    uint32_t flags = 0;
    uint8_t active = 0;
    uint8_t simple = 0;
    uint8_t twoAxis = 0;

    /// At the start of each contact generation: the largest depths and ratio, and the summed
    /// depth-weighted normal and friction force.
    void ClearContactStatistics()
    {
        largestDepth = largestAxialDepth = largestDepthRatio = 0.0f;
        depthNormalSum = frictionForceSum = Vec4f();
    }
    /// Before the contact forces of each substep: the ratio sums and the sliding sum.
    void ClearFrictionSums()
    {
        ratioNumeratorSum = ratioDenominatorSum = 0.0f;
        slidingSum = Vec4f();
    }

    const Vec4f& SlidingVelocity() const { return worldVectors[2]; }
    const Vec4f& FrictionAxis() const { return worldVectors[3]; }
};

/// A ball joint of a body: an anchor in the body's frame and one in the linked body's frame,
/// or a fixed world point when there is no linked body.
struct BodyLink {
    Vec3f anchorA;
    Vec3f anchorB;
    PhysicObj_Z* linked = nullptr;
};
