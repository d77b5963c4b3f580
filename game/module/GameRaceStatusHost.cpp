/*
 * Carries out what the race status asks of the game: console lines, the teleport cut-scene, HUD
 * and map changes, vehicle resets, rewards and online session steps. Apart from the online view,
 * the host holds only a reference to the module, and it finds the player's layer, the level and
 * the vehicle again on each call. An absent object is an ordinary case and gives a false, null or
 * sentinel answer, or no action. The teleport is split into a preload, a start and a state query,
 * all naming the same cut-scene. Session fields are touched under the session manager's own lock.
 */
#include "game/module/GameRaceStatusHost.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NetPlayManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/ZoneValueSet.h"
#include "game/ai/RacerProgress.h"
#include "game/career/HubInfo.h"
#include "game/career/LevelData_G.h"
#include "game/career/RaceUnlockList.h"
#include "game/gps/RaceQueries.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/LevelAgent_G.h"
#include "game/commands/LevelCameraCommands.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleCatalogue.h"
#include "net/NetworkGameSessionManager_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cstring>
#include <string_view>

namespace {

/// The map's fog of war covers the whole generated world; a reveal's circles are drawn in cells
/// of this radius.
constexpr float kMapHalfSide = 70000.0f;
/// The condition switches' event of a race start.
constexpr int32_t kRaceStartEvent = 6;
// The fog is 2 x 70000 = 140000 across, which is about 170.7 of these radii.
constexpr float kMapRevealRadius = 820.3125f;

InGamePlayer_G* StatusPlayerLayer(const ScriptManager_G& module)
{
    return dynamic_cast<InGamePlayer_G*>(module.GetPlayerLayer().Get());
}

const LevelData_G* StatusCurrentLevel(const ScriptManager_G& module)
{
    // Null when there is no current level or it is of another class, so callers test it before
    // they use the cut-scene table.
    return dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
}

} // namespace

void GameRaceStatusHost::ExecLine(const char* line)
{
    if (Console_Z* console = gData.console)
        console->ExecLine(line);
}

void GameRaceStatusHost::QueueLine(const char* line)
{
    // The line goes in as an argument and not as the format, so a % inside it is not taken for a
    // conversion.
    module.PostLine("%s", line);
}

uint64_t GameRaceStatusHost::ClockMilliseconds()
{
    return module.GetGameClock().Get();
}

bool GameRaceStatusHost::WorldStreamBusy()
{
    // The generated world streams on its own thread and never holds the start back; loads the
    // class manager still counts do.
    return gData.classManager != nullptr && gData.classManager->loadingRecord.HasPendingWork();
}

void GameRaceStatusHost::ResetPlayerCountdown()
{
    const auto* player = dynamic_cast<const Player_G*>(module.GetGamePlayer(0).Get());
    if (auto* mover = player != nullptr ? dynamic_cast<PlayerMove_G*>(player->GetMove().Get()) : nullptr)
        mover->countdown = 0.0f;
}

int32_t GameRaceStatusHost::LevelFadeState()
{
    const LevelManipulator_G* manipulator = FindLevelManipulator(module);
    // -1 stands for a level without a manipulator.
    return manipulator != nullptr ? manipulator->teleportState : -1;
}

void GameRaceStatusHost::ExtendLevelFade(float seconds)
{
    if (LevelManipulator_G* manipulator = FindLevelManipulator(module))
        manipulator->ExtendFade(seconds);
}

void GameRaceStatusHost::PreloadTeleport()
{
    if (const LevelData_G* level = StatusCurrentLevel(module))
        module.rtcTable.PreloadLevelRtc(*level, kTeleportRtc);
}

void GameRaceStatusHost::PlayTeleport(const Vec3f& position, const Quat& rotation)
{
    // The father node is moved before the cut-scene starts under it, so that the scene plays at
    // the requested place. The move happens even when cut-scenes are switched off or no level is
    // current.
    if (auto* father = dynamic_cast<Node_Z*>(module.GetRtcFatherNode().Get()))
        father->SetRotation(position, rotation);
    const LevelData_G* level = StatusCurrentLevel(module);
    if (module.cutScenesOff != 0 || level == nullptr)
        return;
    module.rtcTable.PlayLevelRtcByName(*level, kTeleportRtc, kRtcFather);
}

int32_t GameRaceStatusHost::TeleportState()
{
    const RtcLoadedEntry* entry = module.rtcTable.FindLoadedRtcEntry(NameKeyOf(kTeleportRtc));
    // A cut-scene with no loaded entry reports kNoCutscene, which keeps it apart from the states
    // of a loaded one.
    return entry != nullptr ? static_cast<int32_t>(entry->state) : kNoCutscene;
}

void GameRaceStatusHost::SetIntroFlag(bool on)
{
    if (auto* missions = module.GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        missions->introFlag = on ? 1 : 0;
}

void GameRaceStatusHost::SetHudResult(int32_t result)
{
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->missionHud.resultWord = result;
}

void GameRaceStatusHost::EvaluateConditions(int32_t kind, const char* raceName)
{
    auto* conditions = module.GameManagerAs<IT_Condition>(GameManagerSlot::Condition);
    if (conditions == nullptr)
        return;
    // The manager supplies the base context; only the event kind and the mission key are replaced
    // for this evaluation.
    ConditionContext context = conditions->MakeContext();
    context.eventKind = kind;
    // The length is capped at kNameChars because a name that fills its whole field may have no
    // terminator. A null name gives key 0.
    context.missionKey =
        raceName != nullptr ? ComputeNameKey(0, std::string_view(raceName, strnlen(raceName, MissionInfo::kNameChars))) : 0;
    conditions->EvaluateWith(context);
    // A race start also settles the state that the start changed, without an event.
    if (kind == kRaceStartEvent)
        conditions->Evaluate(0);
}

bool GameRaceStatusHost::RevealCircle(float cx, float cz, float radius)
{
    InGamePlayer_G* layer = StatusPlayerLayer(module);
    if (layer == nullptr)
        return false;
    // The fog is created by the first reveal, with corners at -70000 and 70000 on both axes. The
    // flag makes later reveals add their circles to that same fog instead of creating it again.
    if (layer->mapFogCreated == 0) {
        layer->mapFog.Create(-kMapHalfSide, -kMapHalfSide, kMapHalfSide, kMapHalfSide, kMapRevealRadius);
        layer->mapFogCreated = 1;
    }
    layer->mapFog.RevealCircle(cx, cz, radius);
    return true;
}

void GameRaceStatusHost::SetVignette(const char* materialName)
{
    // The material library's lookup comes with the map page; the name is kept for it.
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->missionHud.vignette = materialName;
}

bool GameRaceStatusHost::PlayerPose(Vec3f& position, Quat& rotation, Vec3f& velocity)
{
    const MVehicle_G* car = FindLocalPlayerVehicle();
    // On false the three outputs are left as the caller had them.
    if (car == nullptr)
        return false;
    position = car->position;
    rotation = car->orientation;
    velocity = car->velocity;
    return true;
}

bool GameRaceStatusHost::GpsArrowsShown()
{
    return module.gps3dHidden == 0;
}

void GameRaceStatusHost::ResetPilotAndRepair()
{
    MVehicle_G* car = FindLocalPlayerVehicle();
    if (car == nullptr)
        return;
    car->ResetPilot();
    ReduceDamageValues(car->damage[MVehicle_G::kDamageSet], 1.0f, 0.0f);
}

bool GameRaceStatusHost::PlayerWrecked()
{
    const MVehicle_G* car = FindLocalPlayerVehicle();
    if (car == nullptr)
        return false;
    // The largest value of the set decides: 1.0 is wrecked, 0.99 is not.
    return GetMaxDamageValue(car->damage[MVehicle_G::kDamageSet]) >= 1.0f;
}

void GameRaceStatusHost::PlayEndCutscene()
{
    const NameKey_Z name = NameKeyOf(kEndRtc);
    const RtcLoadedEntry* entry = module.rtcTable.FindLoadedRtcEntry(name);
    // A loaded entry that has not ended means the cut-scene is already on its way, so a repeated
    // call does not start it twice. No entry, or an ended one, goes on to the next check.
    if (entry != nullptr && entry->state != RtcLoadedEntry::kEnded)
        return;
    const Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    // The table's state alone does not settle it: game 0 is also asked whether it is still playing
    // a cut-scene of this name.
    if (game != nullptr && game->IsRtcPlaying(name))
        return;
    const LevelData_G* level = StatusCurrentLevel(module);
    if (module.cutScenesOff != 0 || level == nullptr)
        return;
    module.rtcTable.PlayLevelRtcByName(*level, kEndRtc, "");
}

int32_t GameRaceStatusHost::CurrentLevelNumber()
{
    return module.LevelIndex(module.GetCurrentLevel());
}

std::vector<MissionInfo>* GameRaceStatusHost::RaceList()
{
    auto* visible = dynamic_cast<VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get());
    return visible != nullptr ? visible->RaceList() : nullptr;
}

bool GameRaceStatusHost::PlayerVehicleAllowed(const MissionInfo& race, bool online)
{
    // Player 0's vehicle record is its choice in the catalogue.
    const auto* player = dynamic_cast<const Player_G*>(module.GetGamePlayer(0).Get());
    const VehiclesDataMgr_G& catalogue = module.vehicles;
    const VehicleInfo* vehicle = player != nullptr ? catalogue.At(player->vehicleChoice) : nullptr;
    // Without a player or a catalogue entry for its choice the answer is no, online and offline
    // alike.
    if (vehicle == nullptr)
        return false;
    // Online, the race's own vehicle list decides; offline, its filter does. Both go by the
    // vehicle's mesh key.
    return online ? IsVehicleInRaceList(catalogue, vehicle->meshKey, race)
                  : GetVehicleAllowedByFilter(catalogue, vehicle->meshKey, race);
}

void GameRaceStatusHost::HoldScripts(bool hold)
{
    if (gData.console == nullptr)
        return;
    // The hold is a flag and not a count, so one release undoes any number of holds.
    if (hold)
        gData.console->SetFlags(Console_Z::kFlagGameHold);
    else
        gData.console->ClearFlags(Console_Z::kFlagGameHold);
}

bool GameRaceStatusHost::OnlineGridSlot(int32_t& size, int32_t& slot)
{
    OnlineGameView::GameState state;
    // Size and slot arrive separately. Until both are there the answer is false and neither output
    // is written, so a caller never sees half a grid position.
    if (!online.LocalGameState(state) || !state.gridSize.arrived || !state.gridSlot.arrived)
        return false;
    size = state.gridSize.value;
    slot = state.gridSlot.value;
    return true;
}

void GameRaceStatusHost::ClosePauseMenu()
{
    if (auto* logic = dynamic_cast<LogicAgent_G*>(module.FindRunningLogicAgent().Get()))
        logic->ClosePauseMenu();
}

void GameRaceStatusHost::SettleWorldAround(const Vec3f& target, const Vec3f& eye)
{
    // The race's grid and the drivers' first frames read the ground around the start: the
    // generation thread would otherwise still be bringing its roads and flats in while they do.
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    // Only a world with generated terrain is settled; for any other the call does nothing.
    if (auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)); generated != nullptr)
        SettleGeneratedWorld(*generated, target, eye);
}

int32_t GameRaceStatusHost::RaceHubKind(int32_t raceIndex)
{
    return HubInfo::GetRaceHubKind(raceIndex);
}

void GameRaceStatusHost::GiveLentVehicleBack()
{
    // Taken by reference, so that the reset at the end reaches the module's record and not a copy.
    GameMgr_G& record = module.GetGameMgr();
    // A negative choice means that no vehicle is waiting to be given back.
    if (record.lentVehicleReturn < 0)
        return;
    if (auto* player = dynamic_cast<Player_G*>(module.GetGamePlayer(0).Get()))
        player->SelectVehicle(record.lentVehicleReturn, module.vehicles.Count());
    // With the choice cleared, a second call stops at the test above and cannot override a vehicle
    // picked since.
    record.lentVehicleReturn = -1;
}

bool GameRaceStatusHost::RecordTutorialWin(int32_t raceIndex)
{
    const HubInfo* hub = HubInfo::FindHubOfRace(raceIndex);
    // A race that belongs to no hub leaves the game record unchanged.
    if (hub == nullptr)
        return false;
    GameMgr_G& record = module.GetGameMgr();
    record.lastTutorialHub = hub->nameKey;
    record.recentHubs.PushRecentEntry(hub->number);
    return true;
}

void GameRaceStatusHost::ShowMapNotice(int32_t notice, float seconds)
{
    if (InGamePlayer_G* layer = StatusPlayerLayer(module)) {
        layer->mapHud.notice = notice;
        layer->mapHud.noticeTime = seconds;
    }
}

void GameRaceStatusHost::CloseFogOfWar()
{
    InGamePlayer_G* layer = StatusPlayerLayer(module);
    if (layer != nullptr && layer->fog.unlockMode == 0)
        layer->fog.CloseAll();
}

Node_Z* GameRaceStatusHost::WorldRoot()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    const auto* world = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    // Each step down from the game manager may be absent, and any gap ends in null.
    return world != nullptr ? world->GetRoot() : nullptr;
}

void GameRaceStatusHost::CloseMapPage()
{
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->mapHud.open = 0;
}

bool GameRaceStatusHost::FindCutScenePlayerPose(Vec3f& position, Quat& rotation)
{
    return FindRtcHoldingPlayer(position, rotation);
}

bool GameRaceStatusHost::ResumeFreePlay()
{
    MVehicle_G* car = FindLocalPlayerVehicle();
    // Without a vehicle nothing is done at all: the conditions are not evaluated and the vignette
    // stays.
    if (car == nullptr)
        return false;
    if (auto* conditions = module.GameManagerAs<IT_Condition>(GameManagerSlot::Condition))
        conditions->Evaluate(0);
    // The loop variable is a reference, so the cleared value lands in the vehicle's own selectors.
    for (int32_t& selector : car->selectors)
        selector = kNoReaction;
    // The pilot's finish animation (37 to 40) would keep the throttle shut for the rest of the run.
    car->pilotAction = kNoReaction;
    SetVignette("VIGNETTAGE");
    return true;
}

void GameRaceStatusHost::ShowRaceUnlocks(const MissionInfo& race)
{
    // The race's rewards are the player's whether or not a page shows them.
    const std::string_view name(race.name, strnlen(race.name, sizeof(race.name)));
    // The same bounded read as for the conditions: a name that fills its array without a
    // terminator stops at the array's size.
    const NameKey_Z raceKey = ComputeNameKey(0, name);
    // A negative number means that no vehicle has this race as its reward. Both unlock calls must
    // stay ahead of the layer test below, or a player without a layer would lose the rewards.
    const int32_t vehicle = module.vehicles.UnlockRewardVehicle(raceKey);
    std::vector<PilotLivery*> liveries;
    module.pilotLiveries.UnlockRewardPilotLiveries(liveries, raceKey);
    InGamePlayer_G* layer = StatusPlayerLayer(module);
    if (layer == nullptr)
        return;
    InGamePlayer_G::MissionHud::RaceUnlocks& unlocks = layer->missionHud.unlocks;
    // The whole record is reset first, since the liveries are appended below and would otherwise
    // pile up on those of the race before.
    unlocks = InGamePlayer_G::MissionHud::RaceUnlocks();
    unlocks.vehicle = vehicle;
    unlocks.vehicleNotice = unlocks.vehicle >= 0 ? 1 : 0;
    // Each livery is stored as its index, found by subtracting the address of element 0: a pointer
    // to element 3 gives 3. This needs the pointers to lead into the module's own array and not to
    // copies. With no liveries the loop does not run, so element 0 is not touched.
    for (const PilotLivery* livery : liveries)
        unlocks.pilotLiveries.push_back(static_cast<uint32_t>(livery - &module.pilotLiveries[0]));
    RaceUnlockList list;
    // Without unlock rules for this race the method ends here, with the vehicle and livery parts
    // already filled in.
    if (!FindRaceUnlockList(list, module.Progression().rules, module.MakeProgressionView(), raceKey))
        return;
    // Taking the front needs a list that is not empty, so this relies on the search above
    // returning true only when it has found a rule.
    unlocks.listEntry = list.rules.front();
    unlocks.listNotice = 1;
    // The slot number indexes both the wanted kind and the place its result goes, so the two
    // arrays must keep the same order and hold at least kKindCount entries.
    for (int32_t slot = 0; slot < RaceUnlockList::kKindCount; ++slot)
        FindRaceUnlock(list, module.Progression().rules, InGamePlayer_G::MissionHud::RaceUnlocks::kSlotKinds[slot],
                       unlocks.kinds[slot]);
}

void GameRaceStatusHost::SetOnlineReady()
{
    online.MarkLocalReady();
}

void GameRaceStatusHost::HoldStartBlack()
{
    if (auto* front = dynamic_cast<BaseInGameDatas_G*>(module.GetFrontLayer().Get()))
        front->SetBlackScreen();
}

void GameRaceStatusHost::FadeFromBlack(float seconds)
{
    if (auto* front = dynamic_cast<BaseInGameDatas_G*>(module.GetFrontLayer().Get()))
        front->StartFadeFromBlack(seconds, Handle_Z(), 0);
}

void GameRaceStatusHost::ClearDepartureNotices(bool release)
{
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->missionHud.ClearDepartureNotices(release);
}

void GameRaceStatusHost::LeaveFreeRideSession()
{
    NetworkGameSessionManager_G* sessions = NetworkGameSessionManager_G::Current();
    if (sessions == nullptr)
        return;
    // The state is copied out under the lock and the lock is released before the session is left.
    // The mutex is not recursive, so leaving inside the block would hang if that call takes the
    // same lock.
    bool freeRide = false;
    {
        std::lock_guard<std::mutex> guard(sessions->lock);
        freeRide = sessions->state == NetworkGameSessionManager_G::kFreeRideState;
    }
    if (freeRide)
        sessions->LeaveSession();
}

void GameRaceStatusHost::ClearInviteJoin()
{
    NetworkGameSessionManager_G* sessions = NetworkGameSessionManager_G::Current();
    if (sessions == nullptr)
        return;
    std::lock_guard<std::mutex> guard(sessions->lock);
    sessions->inviteJoin[1] = 0;
}

bool GameRaceStatusHost::OnlineRaceRanked()
{
    const InGamePlayer_G* layer = StatusPlayerLayer(module);
    return layer != nullptr && layer->pauseHud.rankedRace != 0;
}

bool GameRaceStatusHost::OnlineRaceAdded()
{
    const InGamePlayer_G* layer = StatusPlayerLayer(module);
    return layer != nullptr && layer->pauseHud.raceAdded != 0;
}

void GameRaceStatusHost::SetOnlineRaceAdded(bool added)
{
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->pauseHud.raceAdded = added ? 1 : 0;
}

void GameRaceStatusHost::RestoreVehicleChoice()
{
    const InGamePlayer_G* layer = StatusPlayerLayer(module);
    auto* player = dynamic_cast<Player_G*>(module.GetGamePlayer(0).Get());
    // A negative kept choice means none was kept. Unlike the lent vehicle's, this choice is not
    // cleared after use, so another call selects the same vehicle again.
    if (layer == nullptr || player == nullptr || layer->pauseHud.keptVehicle < 0)
        return;
    player->SelectVehicle(layer->pauseHud.keptVehicle, module.vehicles.Count());
}

bool GameRaceStatusHost::JoinFreeRideAfterRace()
{
    // Signed in to the live service.
    constexpr int32_t kSignedIn = 2;
    // The map's notice while the free-ride session is being joined.
    constexpr int32_t kJoiningNotice = 1;
    NetworkGameSessionManager_G* sessions = NetworkGameSessionManager_G::Current();
    const NetPlayManager_Z* netPlay = gData.netPlayManager;
    // The null tests come first because the later conditions read through both pointers. A pending
    // invitation wins over free ride, so the two joins do not compete.
    if (sessions == nullptr || netPlay == nullptr || netPlay->signInState != kSignedIn
        || IsInviteJoinPending(*sessions, netPlay))
        return false;
    sessions->JoinFreeRideSession();
    // The notice is only display: without a layer the join has still been requested. True
    // therefore means that the join was asked for, not that the session has been entered.
    if (InGamePlayer_G* layer = StatusPlayerLayer(module))
        layer->mapHud.notice = kJoiningNotice;
    return true;
}

void GameRaceStatusHost::ClearOnlineRaceStatus()
{
    online.ClearLocalRaceStatus();
}
