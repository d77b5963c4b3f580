/*
 * Ties the hub traffic to the world this manager belongs to. The road graph is looked up anew on
 * each call and handed to HubTraffic together with the player's position, the vehicle slots and
 * the career host. The two free functions turn a touched body or agent into a position for the
 * catch check.
 */
#include "game/ai/AiClasses.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/ai/HubTrafficLinks.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

// Null when there is no game or the world is not a generated terrain; AddHubTrafficVehicle passes
// that null on.
GenWorldTerrain_Z* TrafficGeneratedWorld(const ObjectGame_Z& manager)
{
    const Game_Z* game = manager.ResolveGame();
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

} // namespace

RoadGraph* TrafficManipulator_G::ReadyRoadGraph() const
{
    GenWorldTerrain_Z* generated = TrafficGeneratedWorld(*this);
    auto* network = generated != nullptr ? dynamic_cast<GwRoad_Z*>(generated->roadNetwork.Get()) : nullptr;
    // The result points into the network object and is not owned by the caller, so fetch it again
    // rather than storing it.
    return network != nullptr && network->graph.IsBound() ? &network->graph : nullptr;
}

int32_t TrafficManipulator_G::AddHubTrafficVehicle(int32_t hubIndex, int32_t entryIndex, const HubElement& element)
{
    return hubTraffic.Add(hubIndex, entryIndex, element, TrafficGeneratedWorld(*this));
}

void TrafficManipulator_G::UpdateHubVehicles(const Time40_Z& gameClock, float dt)
{
    RoadGraph* graph = ReadyRoadGraph();
    // Only this pass stops without a graph; ListHubVehicles hands the null on to HubTraffic.
    if (graph == nullptr)
        return;
    // Brings items added since the last build into the grid before the pass uses it.
    hubTraffic.RebuildGridIfDirty();
    hubTraffic.UpdateHubVehicles({graph, GetLocalPlayerPosition(), hubSlots, hubHost}, gameClock, dt);
}

int32_t TrafficManipulator_G::ListHubVehicles(HubMapRecord* out, int32_t max, int32_t hubIndex, const Time40_Z& gameClock)
{
    return hubTraffic.ListHubVehicles(out, max, hubIndex, {ReadyRoadGraph(), GetLocalPlayerPosition(), hubSlots, hubHost},
                                      gameClock);
}

int32_t TrafficManipulator_G::ListNearHubVehicles(HubMapRecord* out, int32_t max) const
{
    return hubTraffic.ListNearHubVehicles(out, max, hubSlots);
}

bool CheckHubVehicleCatch(const PhysicObj_Z& touched, TrafficManipulator_G& manager)
{
    // Both pointers are dereferenced below, so either one missing means no catch.
    if (manager.hubHost == nullptr || manager.hubSlots == nullptr)
        return false;
    return manager.hubTraffic.CheckCatch(touched.state.position.Xyz(), *manager.hubHost, *manager.hubSlots);
}

bool CatchTouchedHubVehicle(const ABC_Agent& agent, TrafficManipulator_G& manager)
{
    if (manager.hubHost == nullptr || manager.hubSlots == nullptr)
        return false;
    // A vehicle agent supplies its own position; another agent must be a moving one whose move
    // object is a physics body, otherwise the answer is false.
    if (const auto* vehicle = dynamic_cast<const MVehicle_G*>(&agent))
        return manager.hubTraffic.CheckCatch(vehicle->position, *manager.hubHost, *manager.hubSlots);
    // The contact hook names the car by its body's agent, which carries the traffic bit.
    const auto* moving = dynamic_cast<const MovingAgent_Z*>(&agent);
    const auto* body = moving != nullptr ? dynamic_cast<const PhysicObj_Z*>(moving->GetMove().Get()) : nullptr;
    if (body == nullptr)
        return false;
    return manager.hubTraffic.CheckCatch(body->state.position.Xyz(), *manager.hubHost, *manager.hubSlots);
}
