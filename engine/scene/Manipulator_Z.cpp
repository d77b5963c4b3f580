/*
 * Holds a manipulator's own side of scheduling: it checks and sets the active byte, while the
 * scheduler in gData does the list work. Without a scheduler, activation and deactivation do
 * nothing and a group change is stored directly.
 */
#include "engine/scene/Manipulator_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/ManipulatorManager_Z.h"

void Manipulator_Z::Init()
{
    if (ManipulatorManager_Z* scheduler = gData.manipulatorManager)
        scheduler->AppendIdle(*this);
}

Manipulator_Z::~Manipulator_Z()
{
    if (ManipulatorManager_Z* scheduler = gData.manipulatorManager)
        scheduler->Remove(*this);
}

void Manipulator_Z::Reinit()
{
}

void Manipulator_Z::Activated()
{
}

void Manipulator_Z::Deactivated()
{
}

void Manipulator_Z::Activate()
{
    ManipulatorManager_Z* scheduler = gData.manipulatorManager;
    if (active || !scheduler)
        return;
    // The byte is set after the list move and before the notification, so Activated already sees
    // the manipulator as active.
    scheduler->Activate(*this);
    active = 1;
    Activated();
}

void Manipulator_Z::Deactivate()
{
    ManipulatorManager_Z* scheduler = gData.manipulatorManager;
    if (!active || !scheduler)
        return;
    scheduler->Deactivate(*this);
    active = 0;
    Deactivated();
}

void Manipulator_Z::SetGroup(int32_t newGroup)
{
    // A change still waiting for the deferred pass is the group to compare with.
    if (newGroup == (requestedGroup >= 0 ? requestedGroup : group))
        return;
    if (ManipulatorManager_Z* scheduler = gData.manipulatorManager)
        scheduler->SetGroup(*this, newGroup);
    else
        group = newGroup;
}

// Runs whatever the active byte says; a manipulator also active in the scheduler would have its
// time advanced twice.
void Manipulator_Z::Tick(float dt)
{
    totalTime += dt;
    Update(dt);
}
