/*
 * Runs one animation player per marker class, however many markers of that class are in a world.
 * Shared is virtual, so joining and leaving work on the node list and player of the agent's own
 * class. The player is bound to the front node of the list, and BindSharedPlayer is used both when
 * the first marker joins and when one leaves. The last marker to leave has the player deactivated
 * and deleted.
 */
#include "game/agents/BaseSharingPlayAnimAgent_G.h"

#include "engine/anim/AnimPlayerLink.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/CourseMarkers.h"

#include <algorithm>

namespace {

/// The animation resource of the object a node shows, or none.
Handle_Z MarkerAnimResource(const Node_Z& node)
{
    AnimationManager_Z* manager = gData.animationManager;
    // Without a manager, object or bank the result is a null handle, and BindSharedPlayer then
    // skips Play.
    if (!manager || !node.object)
        return Handle_Z();
    const AnimationManager_Z::AnimBank* bank = manager->GetBank(manager->FindBank(node.object->GetNameKey()));
    return bank ? bank->resource : Handle_Z();
}

} // namespace

SharedAnimState& BaseSharingPlayAnimAgent_G::Shared() const
{
    static SharedAnimState baseState;
    return baseState;
}

void BaseSharingPlayAnimAgent_G::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    SharedAnimState& state = Shared();
    // A node is listed once, even if its agent is added again.
    if (std::find(state.nodes.begin(), state.nodes.end(), node) != state.nodes.end())
        return;
    const bool wasEmpty = state.nodes.empty();
    state.nodes.push_back(node);
    if (wasEmpty)
        BindSharedPlayer(state);
}

void BaseSharingPlayAnimAgent_G::RemoveFromWorld()
{
    SharedAnimState& state = Shared();
    // The node must be gone before the player is bound again: with A, B and C listed, A leaving
    // makes B the front node. If B leaves instead, the player is bound to A once more.
    state.nodes.erase(std::remove(state.nodes.begin(), state.nodes.end(), node), state.nodes.end());
    if (!state.nodes.empty()) {
        BindSharedPlayer(state);
    } else if (auto* player = dynamic_cast<AnimPlayerLink*>(state.player.Get())) {
        player->Deactivate();
        if (ClassManager_Z* classes = gData.classManager)
            classes->Delete(state.player, false);
        // Clearing the handle makes the next marker that joins create a new player.
        state.player = Handle_Z();
    } else {
        state.player = Handle_Z();
    }
    Agent_Z::RemoveFromWorld();
}

bool BaseSharingPlayAnimAgent_G::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    const SharedAnimState& state = Shared();
    if (ClassManager_Z* classes = gData.classManager; classes && !state.nodes.empty())
        classes->MarkObjectOfHandle(state.player);
    return true;
}

void BaseSharingPlayAnimAgent_G::BindSharedPlayer(SharedAnimState& state)
{
    // The list must not be empty here, as front has no node to give otherwise; both callers see to
    // that.
    const Node_Z* first = dynamic_cast<const Node_Z*>(state.nodes.front().Get());
    ClassManager_Z* classes = gData.classManager;
    if (!first || !classes)
        return;
    bool created = false;
    // A player that still exists is reused and merely bound to another node; a new one is named
    // after the object the first node shows.
    if (!dynamic_cast<AnimPlayerLink*>(state.player.Get())) {
        const NameKey_Z name = first->object ? first->object->GetNameKey() : 0;
        state.player = classes->NewNamedObject(NameKeyOf("PlayAnim_Z"), name);
        created = true;
    }
    auto* player = dynamic_cast<AnimPlayerLink*>(state.player.Get());
    if (!player || !player->BindNode(state.nodes.front()))
        return;
    const Handle_Z resource = MarkerAnimResource(*first);
    // Only a new player is told to play, so moving to the next marker does not start the animation
    // over.
    if (resource && created)
        player->Play(resource, 0.0f, true);
    player->Activate();
}

void BaseSharingPlayAnimAgent_G::ResetSharedLists()
{
    // These calls empty the node lists but keep the player handles; the next marker to join an
    // empty list binds the player again.
    CHECKPOINT_FLAG_LEFT::ResetSharedList();
    CHECKPOINT_FLAG_RIGHT::ResetSharedList();
    CHECKPOINT_FLAG_LEFT02::ResetSharedList();
    CHECKPOINT_FLAG_RIGHT02::ResetSharedList();
    DRAPEAU_SKIN::ResetSharedList();
    FLOTTE_SPOTLIGHT::ResetSharedList();
}
