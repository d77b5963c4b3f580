/*
 * Floats a body by treating the eight corners of its box as separate floats.
 * ApplyBuoyancyIfImmersed is a height gate before ApplyBuoyancy, which places the corners in the
 * world and passes them to ApplyCornerImmersion; that samples the surface and adds lift and drag
 * as force plus torque. When the surface comes from the ground, ApplyBuoyancy probes the ground
 * plane first, because GetWaterSample may read the stored plane.
 */
#include "engine/physics/PhysicObj_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoWaterBelow = -5000.0f;
constexpr float kWaterWeight = 9810.0f;      // 1000 units of mass per unit of volume under 9.81
constexpr float kCornerForceLimit = 50.0f;   // × mass
constexpr float kRipplePeriod = 6.2831855f;

float RippleCos(float angle)
{
    // Whole turns are taken off first, so the cosine gets an angle within one turn even when
    // worldTime is large; 7.0 becomes about 0.717.
    return std::cos(angle - std::trunc(angle / kRipplePeriod) * kRipplePeriod);
}

Vec3f CapLength(const Vec3f& v, float limit)
{
    const float length = v.Length();
    return length > limit ? v * (limit / length) : v;
}

} // namespace

void PhysicObj_Z::AddForceAtPoint(const Vec3f& force, const Vec3f& point)
{
    AddForce(force);
    AddTorque(Vec3f::Cross(point - state.position.Xyz(), force));
}

float PhysicObj_Z::GetWaterSample(const Vec3f& point, Vec3f& surfaceVelocity, Vec3f& normal)
{
    surfaceVelocity = Vec3f();
    // Stays straight up unless GetGroundHeightAt replaces it; ProbeGroundAt gives no normal.
    normal = Vec3f(0.0f, 1.0f, 0.0f);
    float height = waterLevel;
    if (surfaceFromGround != 0) {
        Vec3f hit;
        height = sampleGroundAtPoint != 0 ? ProbeGroundAt(point, hit, surfaceVelocity)
                                          : GetGroundHeightAt(point, surfaceVelocity, normal);
    }
    const float c = point.x + point.z + worldTime;
    return height + 0.0062499996f * RippleCos(5.0f * c) + 0.012499999f * RippleCos(2.5f * c);
}

void PhysicObj_Z::ApplyBuoyancyIfImmersed(float scale, float drag, float damping, float planing)
{
    const float reach = waterLevel + radius + (surfaceFromGround != 0 ? 1.0f : 0.0f);
    if (reach > state.position.y)
        ApplyBuoyancy(scale, drag, damping, planing);
}

void PhysicObj_Z::ApplyBuoyancy(float scale, float drag, float damping, float planing)
{
    inWater = 0;
    if (waterLevel < kNoWaterBelow)
        return;
    if (surfaceFromGround != 0)
        ProbeGroundBelow();
    const Quat& q = state.orientation;
    const Vec3f axes[3] = {Quat::RotateVector(q, Vec3f(1, 0, 0)), Quat::RotateVector(q, Vec3f(0, 1, 0)),
                           Quat::RotateVector(q, Vec3f(0, 0, 1))};
    Vec3f corners[8];
    float top = -1e30f;
    for (int k = 0; k < 8; ++k) {
        corners[k] = state.position.Xyz() + axes[0] * ((k & 1) != 0 ? boxMax.x : boxMin.x) +
                     axes[1] * ((k & 2) != 0 ? boxMax.y : boxMin.y) + axes[2] * ((k & 4) != 0 ? boxMax.z : boxMin.z);
        top = std::max(top, corners[k].y);
    }
    for (const Vec3f& corner : corners)
        ApplyCornerImmersion(corner, top - corner.y, scale, drag, damping, planing);
    // Acts at the body's own position, so the lever arm is zero and no torque arises; a holdPoint
    // 2 away gives an acceleration of 2 towards it.
    if (heldHorizontally != 0)
        AddForceAtPoint(Vec3f((holdPoint.x - state.position.x) * mass, 0.0f, (holdPoint.z - state.position.z) * mass),
                        state.position.Xyz());
}

void PhysicObj_Z::ApplyCornerImmersion(const Vec3f& corner, float span, float scale, float drag, float damping,
                                       float planing)
{
    Vec3f u;
    Vec3f n;
    const float h = GetWaterSample(corner, u, n);
    if (useSurfaceVelocity == 0)
        u = Vec3f();
    // Capped at the corner's distance below the highest corner. The highest corner has span 0 and
    // returns just below, which also keeps the division by span away from zero.
    const float immersed = std::min(h - corner.y, span);
    if (immersed <= 0.0f)
        return;
    inWater = 1;
    const Vec3f w = state.PointVelocity(corner) - u;
    // For an upright box 2 high the four lower corners have span 2; fully under, each lifts 9810 *
    // volume * buoyancyFactor / 8 * 2, a quarter of the whole, before scale and planing.
    const float unit = kWaterWeight * volume * buoyancyFactor / (4.0f * span);
    const float horizontal = std::sqrt(w.x * w.x + w.z * w.z);
    const float limit = kCornerForceLimit * mass;
    const Vec3f lift = CapLength(Vec3f(0.0f, (1.0f + 0.2f * planing * horizontal) * unit * immersed * scale, 0.0f), limit);
    AddForceAtPoint(lift, corner);
    const Vec3f normalPart = n * Vec3f::Dot(w, n);
    const Vec3f tangential = w - normalPart;
    // Negative for a positive drag, so the force opposes the sliding; it is zero when the corner
    // moves straight along its lever arm.
    const float g = immersed * Vec3f::Cross(corner - state.position.Xyz(), w).Length() * mass * drag * -100.0f;
    Vec3f dragForce = CapLength(tangential * g, lift.Length());
    dragForce -= normalPart * (unit * damping);
    AddForceAtPoint(CapLength(dragForce, limit), corner);
}
