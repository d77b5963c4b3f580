/*
 * Keeps an emitter's particle pool reservation in step with its element count, giving the old one
 * back before requesting another.
 */
#include "engine/geometry/EmitterInstance.h"

#include "engine/geometry/ParticlesManager_Z.h"

void EmitterInstance::Refresh(ParticlesManager_Z* manager)
{
    ReleaseReservation(manager);
    if (manager)
        reservation = manager->Request(elementCount);
}

void EmitterInstance::SetCount(uint16_t count, ParticlesManager_Z* manager)
{
    elementCount = count;
    Refresh(manager);
}

void EmitterInstance::ReleaseReservation(ParticlesManager_Z* manager)
{
    if (manager)
        manager->Release(reservation);
    // Forgotten even without a manager.
    reservation = -1;
}
