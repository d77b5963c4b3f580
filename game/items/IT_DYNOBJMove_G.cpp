#include "game/items/ItemMovers.h"

namespace {

constexpr float kWeightAcceleration = 9.81f;

} // namespace

void IT_DYNOBJMove_G::ApplyPropForces(bool drag)
{
    // The weight along the body's gravity, straight down before its set-up wrote one.
    const float length = gravity.Length();
    const Vec3f down = length > 0.0f ? gravity / length : Vec3f(0.0f, -1.0f, 0.0f);
    AddForce(down * (kWeightAcceleration * mass));
    ApplyBuoyancyIfImmersed(1.0f, 1.0f, 1.0f, 0.0f);
    uint32_t fieldFlags = 0;
    ApplyFieldClamped(fieldFlags, kFieldLimitPerMass * mass);
    if (drag)
        AddDragForces();
}
