#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

struct RigDynamicPart;
struct RigLimb;
struct VehicleRig;

// How a vehicle moves the dynamic parts of its body rig and where its damage zones dent it. The
// rig's dynamic parts are the vehicle's rig parts: a part with a swing amplitude wobbles with the
// engine, one with a spin rate turns with it, and any other dangles on its limbs (the spring
// points) and may break off. The rig counts a part's damage up where a health would count down:
// a part breaks once its total damage reaches its detach damage ("LDYN="); 0 there keeps it on.

/// The body as a spring point sees it: where the vehicle stands and how it moves (world space).
struct SpringPointBody {
    Vec3f position;
    Quat orientation;
    Vec3f velocity;
    Vec3f angularVelocity;
};

/// The world's collision test of a spring point's move (world space): true with the hit point
/// when the segment from a to b meets the world's geometry.
class SpringPointCollider {
public:
    virtual ~SpringPointCollider() = default;
    virtual bool Collide(const Vec3f& a, const Vec3f& b, Vec3f& hit) = 0;
};

/// The wobble rotation: about the swing axis by 2 cos(phase) (load x 0.75 + 0.25) x amplitude.
Quat WobblePartRotation(const RigDynamicPart& part, float enginePhase, float engineLoad);
/// Turns a spinning part by engineSpeed x spin rate x dt x 0.002, forward in reverse and backward
/// in any other gear, the angle kept within one turn either side of 0; its rotation follows.
void SpinPart(RigDynamicPart& part, float engineSpeed, float dt, bool reverse);
/// Whether the part is breakable and has taken its detach damage without being detached.
bool IsPartBreaking(const RigDynamicPart& part);
/// One step of a spring point (limb: position in the body frame, velocity in the world): it stays
/// behind while the body moves, falls, is damped and pulled back to its rest point; its move is
/// tested with the collider (none: no test), and a hit stops it there with the velocity of the
/// move. A step of dt 0 (or less) leaves the point where it is and tests nothing, so that the
/// hit's division by dt never runs.
void StepSpringPoint(RigLimb& limb, const SpringPointBody& body, float dt, SpringPointCollider* collider);

/// The dent sphere of damage zone (0 to 9) with damage v on the body box (minimum and maximum
/// corner in the body frame) of a body at position with orientation: the zone's point of the box
/// in the world, radius v x (w . h) / (w . (1, 1, 1)) with h the half extents.
Sphere DamageZoneSphere(int32_t zone, float v, const Vec3f& boxMin, const Vec3f& boxMax, const Vec3f& position,
                        const Quat& orientation);
/// The rig's dent state back to untouched (wheel bends and every part's damage) so that the whole
/// damage record can be applied afresh; a part that was set loose or broke off stays so.
void ResetRigDents(VehicleRig& rig);
