/*
 * Gives the hub traffic access to the career's hub list and carries out what a caught vehicle
 * earns. FindElement turns a hub and entry index into an element, and GrantReward acts on the
 * element's reward type. Console lines and messages are dropped when their receiver is missing.
 */
#include "game/module/GameHubTrafficHost.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "game/ai/HubElement.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemCareer.h"
#include "game/level/ScriptManager_G.h"

#include <utility>
#include <vector>

// The pointer leads into the hub's own vector, so it must not be kept across a change to either
// list.
HubElement* GameHubTrafficHost::FindElement(int32_t hubIndex, int32_t entryIndex)
{
    std::vector<HubInfo>& hubs = HubInfo::List();
    if (hubIndex < 0 || static_cast<size_t>(hubIndex) >= hubs.size())
        return nullptr;
    std::vector<HubElement>& elements = hubs[static_cast<size_t>(hubIndex)].trafficElements;
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= elements.size())
        return nullptr;
    return &elements[static_cast<size_t>(entryIndex)];
}

// A hub index out of range grants nothing and logs nothing; an unknown reward type also grants
// nothing but still reaches the log line.
void GameHubTrafficHost::GrantReward(int32_t hubIndex, const HubElement& element)
{
    std::vector<HubInfo>& hubs = HubInfo::List();
    if (hubIndex < 0 || static_cast<size_t>(hubIndex) >= hubs.size())
        return;
    HubInfo& hub = hubs[static_cast<size_t>(hubIndex)];
    switch (element.rewardType) {
    case HubElement::kVistaPoint:
        hub.RevealVistaPoints();
        break;
    case HubElement::kVehicleLivery:
        hub.RevealLiveries();
        break;
    case HubElement::kChallenge: {
        // Without the registry of visible objects the challenges are still revealed, with a null
        // race list.
        auto* visible = dynamic_cast<VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get());
        hub.RevealAllChallenges(visible != nullptr ? visible->RaceList() : nullptr);
        break;
    }
    case HubElement::kVehicle: {
        // A vehicle the player has already stays as it is; a new one is owned with its
        // liveries that every owner gets.
        const int32_t index = module.vehicles.IndexOfVehicle(element.vehicleKey);
        const VehicleInfo* info = std::as_const(module.vehicles).At(index);
        // Ownership is tested before either change, so catching a vehicle already owned alters
        // neither its ownership nor its liveries.
        if (info != nullptr && info->owned == 0) {
            module.vehicles.SetOwned(index, true);
            module.vehicles.UnlockLivery(index, 0);
        }
        break;
    }
    default:
        break;
    }
    LogF(kLogChannel, 0, "hub traffic vehicle caught: hub %d reward %d", hubIndex, element.rewardType);
}

void GameHubTrafficHost::ExecLine(const char* line)
{
    if (Console_Z* console = gData.console)
        console->ExecLine(line);
}

void GameHubTrafficHost::ShowMessage(int32_t value, int32_t kind, float duration)
{
    if (MessagesHUD* page = GetPlayerMessagesHUD())
        page->ShowMessage(value, kind, duration);
}
