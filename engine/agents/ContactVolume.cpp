/*
 * Finds candidates with a flat query of the collision grid, then tests each one exactly against
 * the sphere and keeps the agent with the smallest box volume. The query covers only x and z, so
 * height counts only in the box test.
 */
#include "engine/agents/ContactVolume.h"

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/collision/CollisionVolData.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/WorldQueries.h"

namespace {

constexpr int32_t kContactVolumeHits = 32;

// The box test comes before the owner is looked at, so a touched volume owned by another kind of
// agent also gives null and drops out of the choice.
VolumeAgent_Z* TouchedVolumeAgent(const Node_Z* node, const Sphere& contact)
{
    const auto* volume = node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
    if (volume == nullptr)
        return nullptr;
    RayHit hit;
    if (FirstTouchedVolumeBox(volume->GetData(), node->GetWorldMatrix(), contact, hit) < 0)
        return nullptr;
    return dynamic_cast<VolumeAgent_Z*>(node->ownerHandle.Get());
}

} // namespace

VolumeAgent_Z* FindContactVolume(NodeWorld& world, const Sphere& contact)
{
    SeadHandle_Z* grid = world.GetCollisionGrid();
    if (grid == nullptr)
        return nullptr;
    SeadResult results[kContactVolumeHits];
    // The mover asks from inside its own step, whose query still marks the nodes around it: this
    // one marks nothing and skips no marked node (a node seen twice is only compared twice).
    SeadQuery query(results, kContactVolumeHits, kSeadCategoryMask, SeadWorldMask(world.GetWorldIndex()), 0);
    const Vec3f& c = contact.centre;
    // The rectangle is the sphere's bounding square on the ground: centre x 5 with radius 2
    // searches x from 3 to 7.
    GrowSeadQueryRect(*grid, query, c.x - contact.radius, c.z - contact.radius, c.x + contact.radius,
                      c.z + contact.radius);
    VolumeAgent_Z* chosen = nullptr;
    float chosenVolume = 0.0f;
    for (int32_t i = 0; i < query.count; ++i) {
        VolumeAgent_Z* agent = TouchedVolumeAgent(results[i].node, contact);
        if (agent == nullptr)
            continue;
        const float measure = agent->GetBoxVolume();
        // The null test lets the first candidate in whatever its size, so the starting 0 is never
        // compared. With volumes 100, 8 and 8 the second is chosen and the third, being equal,
        // does not replace it.
        if (chosen == nullptr || measure < chosenVolume) {
            chosen = agent;
            chosenVolume = measure;
        }
    }
    ClearSeadQueryMarks(query);
    return chosen;
}
