/*
 * Keeps the list of tornado agents and turns it into the positions and radii of the tornadoes that
 * count at the moment of the call. The list holds plain pointers that CollectActiveTornadoes
 * dereferences, so an agent must be removed before it is destroyed.
 */
#include "game/weather/TornadoRegistry.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/TornadoQueries.h"

#include <algorithm>

void TornadoRegistry::Add(MovingAgent_Z* agent)
{
    // Refusing duplicates lets Remove stop at its first match and still leave no entry of the
    // agent behind.
    for (uint32_t i = 0; i < agents.GetCount(); ++i)
        if (agents[i] == agent)
            return;
    agents.Add(agent);
}

void TornadoRegistry::Remove(MovingAgent_Z* agent)
{
    for (uint32_t i = 0; i < agents.GetCount(); ++i) {
        if (agents[i] == agent) {
            agents.RemoveAt(i);
            break;
        }
    }
    if (agents.GetCount() == 0)
        agents.SetCount(0, false);
}

namespace {

/// A registered agent counts when its node resolves and is shown and its mover is a tornado's.
bool ReadTornado(const MovingAgent_Z& agent, Vec3f& position, float& radius)
{
    const auto* node = dynamic_cast<const Node_Z*>(agent.GetNode().Get());
    if (node == nullptr || (node->flags & Node_Z::kHidden) != 0)
        return false;
    auto* mover = dynamic_cast<TornadoManipulator_G*>(agent.GetMove().Get());
    if (mover == nullptr)
        return false;
    // The mover's node gives the position where there is one; otherwise the mover's own stored
    // position stands in.
    const Node_Z* moved = mover->GetNode();
    position = moved != nullptr ? moved->GetWorldMatrix().Translation() : mover->GetPositionRef();
    radius = mover->GetRadius();
    return true;
}

} // namespace

int32_t CollectActiveTornadoes(Vec3f* positions, float* radii)
{
    int32_t count = 0;
    // An installed source replaces the registry entirely: with a count of 0 the answer is 0,
    // whatever agents are registered.
    if (TornadoPositionSource* source = TornadoPositionSource::Current()) {
        count = std::min(source->TornadoCount(), TornadoRegistry::kMaxActive);
        for (int32_t i = 0; i < count; ++i) {
            positions[i] = source->TornadoPosition(i);
            if (radii != nullptr)
                radii[i] = source->TornadoRadius(i);
        }
        return count;
    }
    for (uint32_t i = 0; i < TornadoRegistry::Count() && count < TornadoRegistry::kMaxActive; ++i) {
        Vec3f position;
        float radius = 0.0f;
        if (TornadoRegistry::At(i) == nullptr || !ReadTornado(*TornadoRegistry::At(i), position, radius))
            continue;
        positions[count] = position;
        if (radii != nullptr)
            radii[count] = radius;
        // Counted only once accepted, so skipped agents leave no gap and use up none of the 32
        // places: with the second of three hidden, entries 0 and 1 are filled and 2 is returned.
        ++count;
    }
    return count;
}
