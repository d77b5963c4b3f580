/*
 * Keeps a vehicle's running damage state, bending wheels and setting off dynamic parts once enough
 * damage has gathered, and puts it all back to rest on Reset.
 */
#include "engine/anim/VehicleRig.h"

#include <algorithm>

OrientedBox RigLimb::UnitRigBox()
{
    OrientedBox box;
    box.rows[0].axis = {1.0f, 0.0f, 0.0f};
    box.rows[1].axis = {0.0f, 1.0f, 0.0f};
    box.rows[2].axis = {0.0f, 0.0f, 1.0f};
    box.halfExtents = {1.0f, 1.0f, 1.0f};
    box.radius = 1.0f;
    return box;
}

void RigDynamicPart::ResetRunState()
{
    started = 0;
    detached = 0;
    damageSinceTrigger = 0.0f;
    totalDamage = 0.0f;
    rotation = Quat();
    for (RigLimb& limb : limbs) {
        limb.position = limb.restPoint;
        limb.velocity = Vec3f();
        limb.adoptedPosition = Vec3f();
    }
}

void RigDynamicPart::AddDamage(float amount)
{
    damageSinceTrigger += amount;
    totalDamage += amount;
    // Damage equal to the threshold is not enough. Once it is passed, the counter restarts from
    // zero and drops the excess, while totalDamage keeps the full sum.
    if (damageSinceTrigger <= kTriggerDamage)
        return;
    if (adopt)
        for (RigLimb& limb : limbs)
            limb.adoptedPosition = limb.position;
    started = 1;
    damageSinceTrigger = 0.0f;
}

void VehicleRig::BendWheel(int32_t w, float reach, float damage)
{
    constexpr float kBendPerDamage = 0.0034906587f;
    if (w < 0 || w >= kWheelCount)
        return;
    // Bend adds up over calls until the cap. Reach 1 and damage 100 add about 0.349 before
    // capping.
    wheelBend[w] = std::min(wheelBend[w] + reach * damage * kBendPerDamage, kMaxWheelBend);
}

void VehicleRig::Reset()
{
    for (int32_t w = 0; w < kWheelCount; ++w) {
        wheelSpin[w] = 0.0f;
        wheelBend[w] = 0.0f;
        wheelAxis[w] = {0.0f, 0.0f, 1.0f};
    }
    for (RigDynamicPart& part : dynamicParts)
        part.ResetRunState();
}
