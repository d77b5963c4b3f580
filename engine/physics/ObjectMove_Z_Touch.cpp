/*
 * Keeps the list of volumes the mover's collect sphere touches and tells the agents involved when
 * one is entered, left or still touched. CollideWithObjects gathers the volumes overlapped now and
 * compares them with touchList in two passes: the first drops entries no longer found and marks
 * the rest as known, the second adds the new ones. The order matters, since the second pass relies
 * on those marks and on the freed entries. The owner is told through PostTo, the volume's side
 * through hook calls and the owner's action symbol.
 */
#include "engine/physics/ObjectMove_Z.h"

#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/WorldQueries.h"

#include <vector>

namespace {

constexpr int32_t kTouchGatherCapacity = 64;

// known is set once the volume is matched with an entry of touchList, which keeps it from being
// added a second time.
struct TouchResult {
    Node_Z* node = nullptr;
    const CollisionVol_Z* volume = nullptr;
    bool known = false;
};

/// The volumes of the world whose boxes the sphere overlaps, in gather order.
int32_t GatherTouchedVolumes(NodeWorld& world, const Sphere& sphere, TouchResult* out, int32_t capacity)
{
    SeadHandle_Z* grid = world.GetCollisionGrid();
    if (grid == nullptr)
        return 0;
    SeadResult results[kTouchGatherCapacity];
    SeadQuery query = MakeSeadQuery(world.GetWorldIndex(), results, kTouchGatherCapacity);
    // The grid is asked by x and z alone; TestVolume then decides with the whole sphere.
    GrowSeadQueryRect(*grid, query, sphere.centre.x - sphere.radius, sphere.centre.z - sphere.radius,
                      sphere.centre.x + sphere.radius, sphere.centre.z + sphere.radius);
    int32_t count = 0;
    for (int32_t i = 0; i < query.count && count < capacity; ++i) {
        Node_Z* node = results[i].node;
        const auto* volume = node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
        MoveHit hit;
        if (volume != nullptr && volume->TestVolume(*node, sphere, hit, CollisionVol_Z::kVolumeCategory))
            out[count++] = TouchResult{node, volume, false};
    }
    ClearSeadQueryMarks(query);
    return count;
}

Handle_Z VolumeAgentOf(const Node_Z& node)
{
    return node.ownerHandle;
}

/// The owner's action symbol goes to the volume's agent and, when spread, to the agents of
/// every node below the volume's node, other volumes' nodes excepted.
void PostTouchSymbol(MoverAgentLink& link, Handle_Z owner, const Node_Z& volumeNode, int32_t symbol, bool spread)
{
    link.Post(VolumeAgentOf(volumeNode), symbol, owner, 0.0f);
    if (!spread)
        return;
    std::vector<const Node_Z*> pending;
    for (const Node_Z* child = volumeNode.firstChild; child != nullptr; child = child->nextSibling)
        pending.push_back(child);
    // An explicit stack walks the subtree. A nested volume's node gets no message, but its
    // children were pushed before that test and are still visited.
    while (!pending.empty()) {
        const Node_Z* node = pending.back();
        pending.pop_back();
        for (const Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling)
            pending.push_back(child);
        if (dynamic_cast<const CollisionVol_Z*>(node->object) != nullptr)
            continue;
        if (link.IsAgent(node->ownerHandle))
            link.Post(node->ownerHandle, symbol, owner, 0.0f);
    }
}

/// Asks the owner for its enter or leave symbol and posts it as the touch list does.
void PostOwnerSymbol(MoverAgentLink* link, Handle_Z owner, const Node_Z& volumeNode, bool enter, bool spread)
{
    int32_t symbol = 0;
    if (link != nullptr && link->IsAgent(VolumeAgentOf(volumeNode)) && link->GetActionSymbol(owner, enter, symbol))
        PostTouchSymbol(*link, owner, volumeNode, symbol, spread);
}

} // namespace

void ObjectMove_Z::CollideWithObjects(NodeWorld& world, int32_t repeat)
{
    Sphere collect;
    // Returning here leaves touchList as it is, so no leave is posted while the sphere or the
    // owner is missing.
    if (!QueryContacts(collect, kSphereCollect, 0) || !AgentExists(owner))
        return;
    TouchResult results[kTouchGatherCapacity];
    const int32_t count = GatherTouchedVolumes(world, collect, results, kTouchGatherCapacity);

    // Walking from the end lets entries be removed on the way: with A, B, C and B gone, C, already
    // looked at, moves to entry 1 and the walk goes on with A at entry 0.
    for (int32_t entry = touchCount - 1; entry >= 0; --entry) {
        auto* node = dynamic_cast<Node_Z*>(touchList[entry].Get());
        int32_t found = -1;
        for (int32_t r = 0; r < count && node != nullptr; ++r)
            if (results[r].node == node)
                found = r;
        if (found >= 0) {
            results[found].known = true;
            if (agentLink != nullptr)
                agentLink->CallVolumeHook(VolumeAgentOf(*node), MoverAgentLink::VolumeHook::ObjectEvent, owner);
            continue;
        }
        for (int32_t k = entry; k + 1 < touchCount; ++k)
            touchList[k] = touchList[k + 1];
        --touchCount;
        touchList[touchCount] = Handle_Z();
        // A deleted node loses its entry without a hook or message, as there is no volume left to
        // name.
        if (node == nullptr)
            continue;
        const Handle_Z volumeAgent = VolumeAgentOf(*node);
        if (agentLink != nullptr)
            agentLink->CallVolumeHook(volumeAgent, MoverAgentLink::VolumeHook::Leave, owner);
        const auto* volume = dynamic_cast<const CollisionVol_Z*>(node->object);
        if (volume != nullptr && AgentExists(volumeAgent)) {
            PostTo(owner, volume->LeaveKey(), volumeAgent, 0.0f);
            PostOwnerSymbol(agentLink, owner, *node, false, true);
        }
    }

    for (int32_t r = 0; r < count; ++r) {
        TouchResult& result = results[r];
        if (!result.known) {
            // A full list takes no more: the surplus volume waits for a free entry, so no
            // entry is overwritten and every enter is matched by one leave.
            if (touchCount >= kTouchCapacity)
                continue;
            touchList[touchCount++] = result.node->GetHandle();
        } else if (repeat == 0) {
            continue;
        }
        const Handle_Z volumeAgent = VolumeAgentOf(*result.node);
        // With repeat set, new and known volumes are treated alike: both get the Stay hook and
        // either the enter key or message 60, and the owner's symbol goes to the volume's agent
        // alone. Without it, just the new volumes get here, and the symbol is spread to the nodes
        // below.
        if (repeat != 0) {
            if (agentLink != nullptr)
                agentLink->CallVolumeHook(volumeAgent, MoverAgentLink::VolumeHook::Stay, owner);
            if (result.volume->HasEnterKey()) {
                PostTo(owner, result.volume->EnterKey(), volumeAgent, 0.0f);
                PostOwnerSymbol(agentLink, owner, *result.node, true, false);
            } else
                PostTo(owner, 60, volumeAgent, 0.0f);
            continue;
        }
        if (agentLink != nullptr)
            agentLink->CallVolumeHook(volumeAgent, MoverAgentLink::VolumeHook::Enter, owner);
        PostTo(owner, result.volume->EnterKey(), volumeAgent, 0.0f);
        PostOwnerSymbol(agentLink, owner, *result.node, true, true);
    }
}
