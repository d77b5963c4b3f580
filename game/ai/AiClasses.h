#pragma once

#include "engine/kernel/Time40_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/HubTraffic.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>
#include <vector>

class PhysicObj_Z;

// The traffic's and the style's managers in their least form; the race status, the AI drivers'
// manager, the grid path manager and the path-block manager have their own files. Created by the
// class manager; main thread.

class TrafficManipulator_G : public ObjectGame_Z {
public:
    // The hubs' traffic vehicles (TrafficManipulator_G_Hub.cpp).
    /// The hub traffic entry (hub list index, entry index) joins the traffic.
    int32_t AddHubTrafficVehicle(int32_t hubIndex, int32_t entryIndex, const HubElement& element);
    /// Rebuilds the hub traffic grid when items were added since it was built.
    void RebuildHubGridIfDirty() { hubTraffic.RebuildGridIfDirty(); }
    /// The per-frame hub traffic pass, after the cell traffic, on a generated world whose road
    /// graph is ready; nothing otherwise.
    void UpdateHubVehicles(const Time40_Z& gameClock, float dt);
    /// The map's list of one hub (HubTraffic::ListHubVehicles) on this manager's world.
    int32_t ListHubVehicles(HubMapRecord* out, int32_t max, int32_t hubIndex, const Time40_Z& gameClock);
    int32_t ListNearHubVehicles(HubMapRecord* out, int32_t max) const;
    /// The road graph of its game's generated world while it is ready; null otherwise.
    RoadGraph* ReadyRoadGraph() const;

    HubTraffic hubTraffic;
    /// The career's side of the hub traffic (entries, rewards, messages); the module installs it.
    HubTrafficHost* hubHost = nullptr;
    /// The road traffic's five candidates and realized vehicles, shared with the hub traffic.
    HubTrafficSlots* hubSlots = nullptr;
};

/// The catch check of a body that the player's vehicle touched, when the body carries the
/// catchable hub vehicle flag: see HubTraffic::CheckCatch. False without a host.
bool CheckHubVehicleCatch(const PhysicObj_Z& touched, TrafficManipulator_G& manager);
class StyleStatus_G : public ObjectGame_Z {};
