/*
 * Connects the race offer to the game through a table of function pointers and one host object,
 * which FillRaceServices writes into the generated races. The plain functions get no module
 * argument, so the hold on races goes through the global script manager, while the host uses the
 * module it was built with. The host resolves layers, agents and managers on each call and answers
 * null, false or nothing when one is absent.
 */
#include "game/module/GameRaceServices.h"

#include "game/module/GameRaceStatusHost.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "game/ai/AiClasses.h"
#include "game/ai/IAManipulator_G.h"
#include "game/career/HubInfo.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMgr_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "net/NetworkGameSessionManager_G.h"

namespace {

int32_t RaceHubKind(int32_t sourceIndex)
{
    return HubInfo::GetRaceHubKind(sourceIndex);
}

bool HubUnlocked(int32_t uid)
{
    const HubInfo* hub = HubInfo::FindHubByUID(uid);
    // An unknown hub counts as locked.
    return hub != nullptr && hub->unlocked != 0;
}

// The story mode's map offers generated races; mode 1 and a race under way hold them back.
bool RacesHeld()
{
    const ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return false;
    if (module->GetGameMode() == 1)
        return true;
    const auto* status = dynamic_cast<const MissionStatus_G*>(module->GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    // States 0 and 1 leave the offers open and any other holds them back: 1 gives false, 2 gives
    // true. Without a status manager nothing is held.
    return status != nullptr && status->state != 0 && status->state != 1;
}

InGamePlayer_G* PlayerLayer(const ScriptManager_G& module)
{
    return dynamic_cast<InGamePlayer_G*>(module.GetPlayerLayer().Get());
}

LogicAgent_G* RunningLogic(const ScriptManager_G& module)
{
    return dynamic_cast<LogicAgent_G*>(module.FindRunningLogicAgent().Get());
}

} // namespace

RaceOfferHud* GameRaceOfferHost::OfferHud()
{
    InGamePlayer_G* layer = PlayerLayer(module);
    // The offer lies inside the layer, so the pointer must not be kept beyond the layer's life.
    return layer != nullptr && layer->missionHud.present != 0 ? &layer->missionHud.offer : nullptr;
}

bool GameRaceOfferHost::IsGameplaySuspended()
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    return ::IsGameplaySuspended(dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get()));
}

bool GameRaceOfferHost::AcceptPressed()
{
    InputPlatForm_Z* input = gData.inputManager;
    const InputAction* action = input != nullptr ? input->GetAction(0, kAcceptAction) : nullptr;
    return action != nullptr && action->pressed != 0;
}

bool GameRaceOfferHost::IsPauseMenuOpen()
{
    const LogicAgent_G* logic = RunningLogic(module);
    const MenuManager_G* menus = logic != nullptr ? logic->GetMenuManager() : nullptr;
    return menus != nullptr && menus->IsActive();
}

bool GameRaceOfferHost::InFreeRideSession()
{
    NetworkGameSessionManager_G* session = module.sessionManager.get();
    if (session == nullptr)
        return false;
    // The guard lasts until the comparison below is done, so the state is read under the session's
    // lock.
    const std::lock_guard<std::mutex> guard(session->lock);
    return session->state == kFreeRideSessionState;
}

void GameRaceOfferHost::ShowFreeRideWarning()
{
    if (LogicAgent_G* logic = RunningLogic(module))
        logic->OpenPauseMenu(0, 0, nullptr);
}

void GameRaceOfferHost::SetMenuInputMode(bool on)
{
    if (InGamePlayer_G* layer = PlayerLayer(module))
        layer->SetMenuInputMode(on);
}

float GameRaceOfferHost::GameClock()
{
    return module.GetGameClock().ToSeconds();
}

void GameRaceOfferHost::OpenRacePage(int32_t row)
{
    MenuManager_G::MenuParams params;
    // The row travels in the first menu value. The parameters live on this stack frame, so the
    // pointer handed over is good only during the call.
    params.values[0] = row;
    if (LogicAgent_G* logic = RunningLogic(module))
        logic->OpenPauseMenu(0, 0, &params);
}

ItemMgr_G* GameRaceOfferHost::ItemManager()
{
    return dynamic_cast<ItemMgr_G*>(module.GetWorldManager(WorldManagerSlot::Items).Get());
}

void FillRaceServices(ScriptManager_G& module, VisibleObjectMgr_G& visible)
{
    GeneratedOfflineVisibleObject* races = visible.generatedRaces;
    if (races == nullptr)
        return;
    RaceServices& services = races->services;
    services.raceHubKind = &RaceHubKind;
    services.hubUnlocked = &HubUnlocked;
    services.racesHeld = &RacesHeld;
    // The module keeps ownership of the host; the services hold a plain pointer that must not
    // outlive it.
    services.host = module.raceOfferHost.get();
    auto* drivers = dynamic_cast<IAManipulator_G*>(module.GetWorldManager(WorldManagerSlot::IA).Get());
    // This pointer and the online one below are taken once, at filling time. If the manager or the
    // status host is replaced, the services have to be filled again.
    services.race = drivers != nullptr ? &drivers->raceView : nullptr;
    auto* statusHost = dynamic_cast<GameRaceStatusHost*>(module.raceStatusHost.get());
    services.online = statusHost != nullptr ? &statusHost->online : nullptr;
}
