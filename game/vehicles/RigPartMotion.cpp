/*
 * Computes the motion of a vehicle's loose and engine-driven parts and the spheres that dent its
 * body. Wobble and spin give a part's rotation about its own axis, while a spring point is
 * simulated step by step with its position in the body frame and its velocity in the world, so
 * each step converts between the two. Damage only adds up in the parts here; breaking is a test on
 * that sum.
 */
#include "game/vehicles/RigPartMotion.h"

#include "engine/anim/VehicleRig.h"

#include <cmath>

namespace {

constexpr float kTurn = 6.2831855f;
constexpr float kSpinScale = 0.002f;

// The direction picks a point of the box in half extents from its centre; the weight picks the
// half extents that are averaged into the radius.
struct DamageZone {
    Vec3f direction;
    Vec3f weight;
};

// Zones 0 to 7 go round the box in steps of 45 degrees, 8 is the middle of the top and 9 the
// centre.
constexpr DamageZone kDamageZones[10] = {
    {{0.707f, 0.0f, 0.707f}, {1.0f, 0.0f, 1.0f}},   {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
    {{-0.707f, 0.0f, 0.707f}, {1.0f, 0.0f, 1.0f}},  {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{-0.707f, 0.0f, -0.707f}, {1.0f, 0.0f, 1.0f}}, {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},
    {{0.707f, 0.0f, -0.707f}, {1.0f, 0.0f, 1.0f}},  {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}},       {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}},
};

} // namespace

Quat WobblePartRotation(const RigDynamicPart& part, float enginePhase, float engineLoad)
{
    // The load scales the swing from a quarter to full: with amplitude 0.1 and cosine 1 the angle
    // is 0.05 at load 0 and 0.2 at load 1.
    const float angle = 2.0f * std::cos(enginePhase) * (engineLoad * 0.75f + 0.25f) * part.swingAmplitude;
    return Quat::FromAxisAngle(part.swingAxis, angle);
}

void SpinPart(RigDynamicPart& part, float engineSpeed, float dt, bool reverse)
{
    const float step = engineSpeed * part.spinRate * dt * kSpinScale;
    part.spinAngle += reverse ? step : -step;
    // One correction is enough as long as a single step stays within a full turn.
    if (part.spinAngle > kTurn)
        part.spinAngle -= kTurn;
    else if (part.spinAngle < -kTurn)
        part.spinAngle += kTurn;
    part.rotation = Quat::FromAxisAngle(part.spinAxis, part.spinAngle);
}

bool IsPartBreaking(const RigDynamicPart& part)
{
    return part.detachDamage > 0.0f && part.detached == 0 && part.totalDamage >= part.detachDamage;
}

void StepSpringPoint(RigLimb& limb, const SpringPointBody& body, float dt, SpringPointCollider* collider)
{
    // Written as a negation so that a NaN dt is turned away too.
    if (!(dt > 0.0f))
        return;
    const Quat& r = body.orientation;
    // The point stays behind while the body moves under it.
    const Vec3f at = body.position + Quat::RotateVector(r, limb.position);
    // The velocity of the body at the point itself, so that turning drags the point as well as
    // travelling.
    const Vec3f bodyVelocity = body.velocity + Vec3f::Cross(body.angularVelocity, at - body.position);
    limb.position -= Quat::InvRotateVector(r, bodyVelocity * dt);
    limb.velocity += Vec3f(0.0f, -1.0f, 0.0f) * (dt * limb.gravity);
    limb.velocity -= limb.velocity * (dt * limb.damping);
    limb.velocity += Quat::RotateVector(r, limb.restPoint - limb.position) * (dt * limb.spring);
    // Taken after the shift for the body's motion, so the collision test covers only the point's
    // own move.
    const Vec3f old = limb.position;
    limb.position += Quat::InvRotateVector(r, limb.velocity * dt);
    Vec3f hit;
    if (collider == nullptr || !collider->Collide(body.position + Quat::RotateVector(r, old),
                                                  body.position + Quat::RotateVector(r, limb.position), hit))
        return;
    limb.position = Quat::InvRotateVector(r, hit - body.position);
    // Replaces the spring's velocity by the move really made: stopped after 0.01 units in a dt of
    // 0.02, the point keeps a speed of 0.5.
    limb.velocity = Quat::RotateVector(r, limb.position - old) / dt;
}

Sphere DamageZoneSphere(int32_t zone, float v, const Vec3f& boxMin, const Vec3f& boxMax, const Vec3f& position,
                        const Quat& orientation)
{
    const DamageZone& z = kDamageZones[zone < 0 || zone > 9 ? 9 : zone];
    const Vec3f centre = (boxMin + boxMax) * 0.5f;
    const Vec3f half = (boxMax - boxMin) * 0.5f;
    const Vec3f local = centre + Vec3f::MulComponents(z.direction, half);
    // Zone 0 with half extents (1, 0.5, 2) and v 0.5 gives 0.5 x (1 + 2) / 2 = 0.75.
    const float radius = v * Vec3f::Dot(z.weight, half) / Vec3f::Dot(z.weight, Vec3f(1.0f, 1.0f, 1.0f));
    return {position + Quat::RotateVector(orientation, local), radius};
}

void ResetRigDents(VehicleRig& rig)
{
    // Only the damage goes: the parts keep swinging, turning and dangling where they are.
    for (RigDynamicPart& part : rig.dynamicParts) {
        part.damageSinceTrigger = 0.0f;
        part.totalDamage = 0.0f;
    }
    for (float& bend : rig.wheelBend)
        bend = 0.0f;
}
