/*
 * Keeps one pooled tornado for each active route in use. Routes and instances are paired by index:
 * a sync marks the instances whose route is in use, spawns the agents they lack and retires the
 * agents left unmarked. Spawning and retiring mirror each other in flags, waking and visibility,
 * so a change to one usually needs its counterpart in the other.
 */
#include "game/weather/WeatherManager_G.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/items/ItemMgr_G.h"
#include "game/weather/TornadoAgents.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/WeatherServices.h"

namespace {

constexpr uint32_t kTornadoLiveFlag = 0x20000;
constexpr uint32_t kTornadoRetiredFlag = 0x40000;

ItemMgr_G* TornadoItemManager()
{
    WeatherServices* services = WeatherServices::Current();
    return services != nullptr ? services->ItemManager() : nullptr;
}

// Null when the agent's move is empty or of another type, so callers test the result before they
// use it.
TornadoManipulator_G* TornadoMoverOf(TornadoAgent_G& agent)
{
    return dynamic_cast<TornadoManipulator_G*>(agent.GetMove().Get());
}

/// A "Tornade" from the item pool, at the route's start heading for its second point; 0 when none.
Handle_Z SpawnRouteTornado(ItemMgr_G& items, const TornadoRoute& route)
{
    const Handle_Z handle = items.SpawnNodeUnderObject(NameKeyOf("Tornade"));
    auto* agent = dynamic_cast<TornadoAgent_G*>(handle.Get());
    if (agent == nullptr)
        return handle;
    agent->SetFlags(kTornadoLiveFlag);
    agent->ClearFlags(kTornadoRetiredFlag);
    agent->WakeUp();
    auto* node = dynamic_cast<Node_Z*>(agent->GetNode().Get());
    // A node can come back hidden, since RetireTornado hides it when there is no item manager. Its
    // seads are linked again only if it has a world index, that is, one of 0 or above.
    if (node != nullptr && (node->flags & Node_Z::kHidden) != 0) {
        node->flags &= ~Node_Z::kHidden;
        if (node->worldIndex >= 0)
            node->LinkSeads(false);
    }
    if (TornadoManipulator_G* mover = TornadoMoverOf(*agent))
        mover->SetRoute(route.start, route.second, route.start, route.pingPong != 0);
    if (node != nullptr)
        node->Update();
    return handle;
}

} // namespace

// Sync reads activeRoutes, not forcedRoutes, so this call spawns nothing by itself.
void WeatherManager_G::AddForcedRoute(const Vec3f& start, const Vec3f& second, bool pingPong)
{
    TornadoRoute route;
    route.start = start;
    route.second = second;
    route.pingPong = pingPong ? 1 : 0;
    route.used = 1;
    forcedRoutes.Add(route);
    overrides[kForceTornadoes] = 1;
}

// A handle that is empty or holds no tornado agent is ignored, which lets RemoveAllTornadoes pass
// every entry without testing it. The mover's effects are stopped before the instance goes back to
// the pool.
void WeatherManager_G::RetireTornado(Handle_Z handle)
{
    auto* agent = dynamic_cast<TornadoAgent_G*>(handle.Get());
    if (agent == nullptr)
        return;
    agent->ClearFlags(kTornadoLiveFlag);
    agent->SetFlags(kTornadoRetiredFlag);
    agent->Sleep();
    if (TornadoManipulator_G* mover = TornadoMoverOf(*agent))
        mover->StopEffects();
    if (ItemMgr_G* items = TornadoItemManager())
        items->RemoveNodeInstance(handle);
    else if (auto* node = dynamic_cast<Node_Z*>(agent->GetNode().Get()); node != nullptr && (node->flags & Node_Z::kHidden) == 0)
        node->Hide(false);
}

void WeatherManager_G::SyncTornadoInstances()
{
    // The array grows but never shrinks here: entries past the last route must stay, so that the
    // loop below can still retire their agents. With three instances, two routes and route 1
    // unused, instance 0 is kept while 2 and 1 are retired.
    if (tornadoInstances.GetCount() < activeRoutes.GetCount())
        tornadoInstances.SetCount(activeRoutes.GetCount(), true, TornadoInstance());
    for (TornadoInstance& instance : tornadoInstances)
        instance.visited = 0;
    ItemMgr_G* items = TornadoItemManager();
    for (uint32_t i = 0; i < activeRoutes.GetCount(); ++i) {
        if (activeRoutes[i].used == 0)
            continue;
        tornadoInstances[i].visited = 1;
        // An agent that has vanished by itself is spawned again while its route is in use. Without
        // an item manager the entry stays empty and the next sync tries again.
        if (tornadoInstances[i].agent.Get() == nullptr && items != nullptr)
            tornadoInstances[i].agent = SpawnRouteTornado(*items, activeRoutes[i]);
    }
    // Retired from the last index to the first.
    for (uint32_t i = tornadoInstances.GetCount(); i-- > 0;) {
        TornadoInstance& instance = tornadoInstances[i];
        if (instance.visited != 0 || instance.agent.Get() == nullptr)
            continue;
        RetireTornado(instance.agent);
        // The emptied handle keeps the next sync from retiring the agent twice and lets the slot
        // spawn anew.
        instance.agent = Handle_Z();
    }
}

void WeatherManager_G::RemoveAllTornadoes()
{
    for (uint32_t i = tornadoInstances.GetCount(); i-- > 0;)
        RetireTornado(tornadoInstances[i].agent);
    tornadoInstances.SetCount(0, true);
}
