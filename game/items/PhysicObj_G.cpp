/*
 * Adds the game's forces to a rigid body and takes it out of play. The field methods share one
 * evaluation and differ in how they limit the result, while weight, damping and drag are computed
 * from the body's gravity, mass and velocities. These methods add to the body's force and torque
 * and leave its velocity alone; parking is what clears the velocities.
 */
#include "game/items/PhysicObj_G.h"

#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Node_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>

bool PhysicObj_G::EvaluateBodyField(Vec3f& force, uint32_t& flags) const
{
    if (world == nullptr || candidates.fields.empty())
        return false;
    return world->EvaluateFields(state.position.Xyz(), radius, candidates.fields, force, flags);
}

// The lever arm is shortened to the radius, so a distant point cannot produce an outsized torque:
// with a radius of 2 and a point 8 away, r is scaled by 0.25. At the body's own position the arm
// is zero and only the force remains.
void PhysicObj_G::ApplyFieldForceAt(const Vec3f& force, const Vec3f& point)
{
    AddForce(force);
    Vec3f r = point - state.position.Xyz();
    const float length = r.Length();
    if (length > radius)
        r = r * (radius / length);
    AddTorque(Vec3f::Cross(r, force));
}

float PhysicObj_G::ApplyFieldClamped(uint32_t& flags, float maximum)
{
    Vec3f force;
    if (!EvaluateBodyField(force, flags))
        return 0.0f;
    const float magnitude = force.Length();
    // A force of 50 with a maximum of 20 is scaled by 0.4, yet 50 is returned, so the caller can
    // tell how strong the field was.
    if (magnitude > maximum)
        force = force * (maximum / magnitude);
    ApplyFieldForceAt(force, state.position.Xyz());
    return magnitude;
}

float PhysicObj_G::ApplyFieldScaled(uint32_t& flags, float scale)
{
    Vec3f force;
    if (!EvaluateBodyField(force, flags))
        return 0.0f;
    const float magnitude = force.Length();
    // Weak forces keep their proportion: with a scale of 10, a force of 0.5 gives 5, while a force
    // of 4 gives 10.
    if (magnitude > 1.0f)
        force = force * (1.0f / magnitude);
    ApplyFieldForceAt(force * scale, state.position.Xyz());
    return magnitude;
}

void PhysicObj_G::AddWeight(float g)
{
    const float length = gravity.Length();
    const Vec3f down = length > 0.0f ? gravity / length : Vec3f(0.0f, -1.0f, 0.0f);
    AddForce(down * (g * mass));
}

void PhysicObj_G::ApplyLinearAngularDamping(float a, float b)
{
    constexpr float kCap = 10.0f;
    const Vec3f v = state.velocity.Xyz();
    const float speed = v.Length();
    // The threshold keeps the division by speed away from zero. Above the cap the force stops
    // growing: with a = 2 and k = 1, a speed of 25 gives 20, the same as a speed of 10.
    if (speed > 0.0001f)
        AddForce(v * (-a * dragConstant * std::min(speed, kCap) / speed));
    const Vec3f w = state.angularVelocity.Xyz();
    const float spin = w.Length();
    if (spin > 0.0001f) {
        // An angular deceleration at first; the world inertia on the next step turns it into a
        // torque, so heavy and light bodies lose spin alike.
        const Vec3f local = w * (-b * dragConstant * std::min(spin, kCap) / spin);
        AddTorque(Mat4x4::RotateVector(local, worldInertia) * angularDampingScale);
    }
}

void PhysicObj_G::AddAirDrag(float c, float cap)
{
    const Vec3f v = state.velocity.Xyz();
    const float speed = v.Length();
    if (speed <= 0.0001f)
        return;
    // Only the magnitude is capped and the direction stays that of v. With c = 0.5, k = 1, radius
    // 2, speed 30 and cap 20 the drag is 0.5 * 2 * 400 = 400.
    const float counted = std::min(speed, cap);
    AddForce(v * (-c * dragConstant * radius * counted * counted / speed));
}

void PhysicObj_G::Park()
{
    if (Node_Z* node = GetNode())
        node->Hide(false);
    state.velocity = Vec4f();
    state.angularVelocity = Vec4f();
    Deactivate();
    frozen = 1;
}

void PhysicObj_G::ParkSuspended()
{
    Park();
    updatesSuspended = 1;
}

GenWorldTerrain_Z* PhysicObj_G::GeneratedTerrain() const
{
    return world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(world->GetGeneratedWorld()) : nullptr;
}

bool PhysicObj_G::TerrainBaseHeight(const Vec3f& point, float& height) const
{
    GenWorldTerrain_Z* terrain = GeneratedTerrain();
    if (terrain == nullptr || terrain->Kind() != 1)
        return false;
    height = terrain->GetBaseFractal(point);
    return true;
}
