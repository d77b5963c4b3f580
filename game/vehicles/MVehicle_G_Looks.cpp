// What the owners of the cars that no player drives (AI drivers, traffic, marker cars) set up on
// them: the livery's level of detail, the nodes' visibility and the look targets.

#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

Node_Z* LooksNodeOfAgent(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

// Tells whether a level could be shown and changes nothing. Level 0 passes even without a
// skeleton; higher ones need a row in the rig, so three rows allow levels 0 to 2.
bool MVehicle_G::SetLiveryLod(const LiveryLod&, int32_t level) const
{
    if (bodyLivery.requested < 0 || level < 0)
        return false;
    const Skel_Z* skeleton = GetBodySkeleton();
    const size_t levels = skeleton != nullptr ? skeleton->GetRig().rows.size() : 0;
    return level == 0 || static_cast<size_t>(level) < levels;
}

// A refused level falls back to baseLevel with applied at 0, so currentLevel does not keep a level
// that the rig lacks.
void MVehicle_G::ShowLiveryAtLod(int32_t level)
{
    if (SetLiveryLod(liveryLod, level)) {
        liveryLod.currentLevel = level;
        liveryLod.applied = 1;
        return;
    }
    liveryLod.currentLevel = liveryLod.baseLevel;
    liveryLod.applied = 0;
}

void MVehicle_G::UpdateNodeVisibility()
{
    for (const Handle_Z instance : {bodyNode, pilotNode}) {
        Node_Z* node = LooksNodeOfAgent(instance);
        if (node == nullptr)
            continue;
        const bool hidden = (node->flags & Node_Z::kHidden) != 0;
        // Nodes already in the requested state are skipped, so showing and hiding run on a change
        // alone.
        if (visibilityRequest != 0 && hidden)
            node->LinkSeads(false);
        else if (visibilityRequest == 0 && !hidden)
            node->Hide(false);
    }
}

void MVehicle_G::SetLookTarget(const Vec3f& first, const Vec3f& second)
{
    // During a replay the pair is stored and the vehicle's motion is left alone; otherwise both
    // vectors are set as its velocities.
    if (replaying != 0) {
        replayLookTarget[0] = first;
        replayLookTarget[1] = second;
        return;
    }
    SetVelocities(first, second);
}
