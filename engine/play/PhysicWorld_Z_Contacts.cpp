/*
 * Supplies the contacts of one group at a time: PrepareGroupContacts bounds the bodies, gathers
 * the static geometry around them and runs the broad phase, and GenerateGroupContacts then works
 * on the environment left by that.
 */
#include "engine/play/PhysicWorld_Z.h"

#include "engine/play/GameWorld.h"
#include "engine/play/GridEnvironment.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactGeneration.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/world/GenWorld_Z.h"

bool PhysicWorld_Z::GatherGroupEnvironment(const Vec3f& centre, float radius)
{
    environment.Clear();
    NodeWorld* world = GameWorld::AsNodeWorld(GetWorld());
    if (world != nullptr)
        GatherGridEnvironment(*world, centre, radius, bodies, gatherResults, environment);
    // The generated world answers sphere and box queries itself, and gives its terrain triangles.
    environment.generatedGround = generatedWorld;
    // The terrain triangles are added to those from the grid, so both sources can serve the same
    // group.
    if (generatedWorld != nullptr) {
        SphereContactList touched;
        generatedWorld->SphereTest(Sphere{centre, radius}, touched, 0, 0);
        for (const SphereContactElement& e : touched)
            environment.triangles.push_back({e.triangle, 0, 0, 1});
    }
    return environment.Any();
}

// The parameter hides the world's own body list: only the group's bodies count here.
void PhysicWorld_Z::PrepareGroupContacts(PhysicObj_Z* const* bodies, int32_t count)
{
    EnsureScratch();
    if (count <= 0)
        return;
    // The sphere around the group's bodies, from their positions and radii plus margins.
    Vec3f low = bodies[0]->state.position.Xyz();
    Vec3f high = low;
    float reach = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3f p = bodies[i]->state.position.Xyz();
        low = Vec3f::Min(low, p);
        high = Vec3f::Max(high, p);
        reach = reach > bodies[i]->radius + bodies[i]->margin ? reach : bodies[i]->radius + bodies[i]->margin;
    }
    // Half the box diagonal plus the largest reach covers each body: positions 0 and 4 on one axis
    // with radius 1 and margin 0.1 give centre 2 and radius 2 + 1.1 = 3.1.
    const Vec3f centre = (low + high) * 0.5f;
    GatherGroupEnvironment(centre, (high - centre).Length() + reach);
    BroadPhaseGroup(bodies, count, environment);
}

void PhysicWorld_Z::GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce)
{
    EnsureScratch();
    ::GenerateGroupContacts(bodies, count, environment, reduce);
}
