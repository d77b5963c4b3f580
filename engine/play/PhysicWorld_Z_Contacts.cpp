#include "engine/play/PhysicWorld_Z.h"

#include "engine/scene/ContactSolver.h"
#include "engine/scene/PhysicObj_Z.h"

void PhysicWorld_Z::PrepareGroupContacts(PhysicObj_Z* const*, int32_t) {}

void PhysicWorld_Z::GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce)
{
    EnsureScratch();
    for (int32_t i = 0; i < count; ++i) {
        PhysicObj_Z& body = *bodies[i];
        body.UpdateWorldInertia();
        body.ResetProbeStatistics();
        body.ClearContactRecords();
    }
    if (reduce)
        ReduceSoftContacts(bodies, count, GetSolverMatrix());
}
