/*
 * Carries a node, or the creature that owns it, towards a target node as a clock runs up to a
 * duration. Start records the two handles and takes hold of an owning creature, Step blends a pose
 * from the remaining share of time, and Place hands that pose to the item services or writes it on
 * the node. Handles are resolved again at each use, so a target that disappears simply stops the
 * stepping. Each creature taken is let go through EndPlacement.
 */
#include "game/items/ObjectTransition.h"

#include "engine/agents/Agent_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/items/ItemServices.h"

namespace {

Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

void EndPlacement(Handle_Z creature)
{
    auto* agent = dynamic_cast<Agent_Z*>(creature.Get());
    if (ItemServices* services = ItemServices::Current(); services != nullptr && agent != nullptr)
        services->EndScriptedPlacement(*agent);
}

} // namespace

void ObjectTransition::Start(Handle_Z sourceNode, Handle_Z targetNode, float seconds)
{
    if (NodeOf(targetNode) != nullptr) {
        // A creature still held by this transition is let go before another is taken.
        EndPlacement(creature);
        source = sourceNode;
        target = targetNode;
        duration = seconds;
        clock = 0.0f;
        cleared = 0;
        creature = Handle_Z();
        const Node_Z* node = NodeOf(sourceNode);
        auto* agent = node != nullptr ? dynamic_cast<Agent_Z*>(node->ownerHandle.Get()) : nullptr;
        if (agent != nullptr && (agent->kindFlags & AgentKindFlags::Creature) != 0) {
            creature = agent->GetHandle();
            if (ItemServices* services = ItemServices::Current())
                services->BeginScriptedPlacement(*agent);
        }
        return;
    }
    // The old target is still stored here. Putting the clock at the duration makes Step take its
    // final branch, so the source lands exactly on that target before the handles are replaced.
    if (NodeOf(target) != nullptr && clock < duration) {
        if (Node_Z* node = NodeOf(source))
            node->Update();
        clock = duration;
        Step(0.0f);
    }
    EndPlacement(creature);
    creature = Handle_Z();
    target = targetNode;
    duration = seconds;
    clock = 0.0f;
}

void ObjectTransition::Step(float dt)
{
    const Node_Z* goal = NodeOf(target);
    if (goal == nullptr)
        return;
    done = 0;
    const Vec3f goalPosition = goal->GetWorldMatrix().Translation();
    if (clock < duration) {
        // The start pose is captured on the first step, not in Start, and stays fixed while the
        // goal is read afresh each step.
        if (clock == 0.0f) {
            if (const Node_Z* node = NodeOf(source)) {
                startPosition = node->GetWorldMatrix().Translation();
                startRotation = node->worldRotation;
            }
        }
        // The share still to travel: with a duration of 2 and a clock of 0.5, t is 0.75, so the
        // source stands a quarter of the way along. A duration of 0 never reaches this division.
        const float t = 1.0f - clock / duration;
        position = goalPosition + (startPosition - goalPosition) * t;
        rotation = Quat::Slerp(goal->worldRotation, startRotation, t);
    } else {
        position = goalPosition;
        rotation = goal->worldRotation;
        done = 1;
    }
    clock += dt;
    Place();
    // Comes after Place, so the final pose is applied while the creature is still held.
    if (releaseAtEnd != 0 && done != 0)
        Release();
}

void ObjectTransition::Place()
{
    if (creature) {
        Agent_Z* agent = GetCreature();
        if (ItemServices* services = ItemServices::Current(); services != nullptr && agent != nullptr)
            services->PlaceCreature(*agent, position, rotation);
        return;
    }
    if (Node_Z* node = NodeOf(source)) {
        node->SetRotation(position, rotation);
        node->Update();
    }
}

Agent_Z* ObjectTransition::GetCreature() const
{
    return dynamic_cast<Agent_Z*>(creature.Get());
}

void ObjectTransition::GetCurrent(Vec3f& outPosition, Quat& outRotation) const
{
    outPosition = position;
    outRotation = rotation;
}

void ObjectTransition::Release()
{
    EndPlacement(creature);
    creature = Handle_Z();
    target = Handle_Z();
}
