#include "game/items/PhysicObj_G.h"

#include "engine/play/PhysicWorld_Z.h"

bool PhysicObj_G::EvaluateBodyField(Vec3f& force, uint32_t& flags) const
{
    if (world == nullptr || candidates.fields.empty())
        return false;
    return world->EvaluateFields(state.position.Xyz(), radius, candidates.fields, force, flags);
}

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
    if (magnitude > 1.0f)
        force = force * (1.0f / magnitude);
    ApplyFieldForceAt(force * scale, state.position.Xyz());
    return magnitude;
}
