/*
 * Answers the vehicle code's questions and requests by finding the object concerned through the
 * game module at the moment of each call. Managers are fetched by slot and narrowed with
 * dynamic_cast, so an empty slot and an object of another class lead to the same neutral answer:
 * null, false, 0 or -1, or no action. Little is kept here: body positions, the jump counter and
 * the tornado mark live in the module, while this object holds only the edge fade and the last
 * loose part.
 */
#include "game/module/GameVehicleServices.h"

#include "game/agents/LocalPlayer.h"
#include "game/ai/AiClasses.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "engine/kernel/Log_Z.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/career/LevelData_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/RtcPlayer_Z.h"
#include "engine/world/World_Z.h"

#include <cmath>
#include <iterator>
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherClasses.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "net/NetworkGameSessionManager_G.h"

// The handle returned is what IsPlayerMoveLive, CopyPlayerControls and GetPlayerAgent take; each
// of them resolves it again, so a caller may keep it across frames and test it before use. A
// missing player, or one that is not a Player_G, gives a default handle.
Handle_Z GameVehicleServices::GetPlayerMove(int32_t index)
{
    const auto* player = dynamic_cast<const Player_G*>(module.GetGamePlayer(index).Get());
    return player != nullptr ? player->GetMove() : Handle_Z();
}

bool GameVehicleServices::IsPlayerMoveLive(Handle_Z playerMove)
{
    return playerMove.Get() != nullptr;
}

bool GameVehicleServices::CopyPlayerControls(Handle_Z playerMove, ControlRecord& out)
{
    const auto* move = dynamic_cast<const PlayerMove_G*>(playerMove.Get());
    // Frozen controls count as no controls at all: the caller gets false and its record stays as
    // it was, so it must not read the record without testing the result.
    if (move == nullptr || move->controlsFrozen != 0)
        return false;
    out = move->controls;
    return true;
}

BaseAgent_G* GameVehicleServices::GetPlayerAgent(Handle_Z playerMove)
{
    const auto* move = dynamic_cast<const PlayerMove_G*>(playerMove.Get());
    // Two steps can fail here, the movement object and its owner; an owner that is gone or is no
    // BaseAgent_G gives null as well.
    return move != nullptr ? dynamic_cast<BaseAgent_G*>(move->GetOwner().Get()) : nullptr;
}

namespace {

// The read-only view of the mission status that the queries below share. It is looked up on each
// call and not kept, so a changed manager in the slot is picked up at once.
const MissionStatus_G* RaceStatus(const ScriptManager_G& module)
{
    return dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
}

} // namespace

int32_t GameVehicleServices::GetMissionStatus()
{
    const MissionStatus_G* status = RaceStatus(module);
    return status != nullptr ? status->state : 0;
}

bool GameVehicleServices::GetRaceStartPose(Vec3f& position, Quat& rotation)
{
    const MissionStatus_G* status = RaceStatus(module);
    return status != nullptr && status->GetStartPose(position, rotation);
}

bool GameVehicleServices::GetRaceNextCheckpoint(Vec3f& at)
{
    const MissionStatus_G* status = RaceStatus(module);
    // The checkpoint is read only while the race runs; otherwise the caller's vector is left
    // unchanged.
    if (status == nullptr || !status->IsRunning())
        return false;
    at = status->ownRacer.nextCheckpoint;
    return true;
}

BoostGauge* GameVehicleServices::GetLocalBoostGauge()
{
    return GetLocalPlayerBoostGauge();
}

void GameVehicleServices::SetPlayerBodyPosition(int32_t index, const Vec3f& position)
{
    // The module's two arrays are indexed directly below, so this test is what keeps the writes in
    // range: 0 to 3 are stored, -1 and 4 are ignored.
    if (index < 0 || index >= 4)
        return;
    module.playerBodyPosition[index] = position;
    // The mark tells that the position beside it has been filled in. Nothing in this class clears
    // it.
    module.playerBodyValid[index] = 1;
}

WeatherManager_G* GameVehicleServices::GetWeather()
{
    return dynamic_cast<WeatherManager_G*>(module.GetWorldManager(WorldManagerSlot::Weather).Get());
}

const VehiclesDataMgr_G* GameVehicleServices::GetCatalogue()
{
    return &module.vehicles;
}

ItemMgr_G* GameVehicleServices::GetItemManager()
{
    return dynamic_cast<ItemMgr_G*>(module.GetWorldManager(WorldManagerSlot::Items).Get());
}

// The variant for a caller that holds the touched physics object; NotifyTraffic serves one that
// holds the agent. Without a traffic manager the touch is ignored.
void GameVehicleServices::CatchHubVehicle(const PhysicObj_Z& touched)
{
    if (auto* traffic = dynamic_cast<TrafficManipulator_G*>(module.GetWorldManager(WorldManagerSlot::Traffic).Get()))
        CheckHubVehicleCatch(touched, *traffic);
}

namespace {

TrafficManipulator_G* TrafficOf(const ScriptManager_G& module)
{
    return dynamic_cast<TrafficManipulator_G*>(module.GetWorldManager(WorldManagerSlot::Traffic).Get());
}

} // namespace

IT_Dyn_VehicleMove_G* GameVehicleServices::FindNearestTrafficVehicle(const Vec3f& point)
{
    TrafficManipulator_G* traffic = TrafficOf(module);
    if (traffic == nullptr)
        return nullptr;
    // The body found is narrowed to the vehicle mover, so a body of another class is answered with
    // null just like a world without traffic.
    return dynamic_cast<IT_Dyn_VehicleMove_G*>(traffic->GetVehicleBody(traffic->FindNearestVehicle(point)));
}

void GameVehicleServices::NotifyTraffic(ABC_Agent* agent)
{
    // Both pointers are tested because the helper takes references.
    if (TrafficManipulator_G* traffic = TrafficOf(module); traffic != nullptr && agent != nullptr)
        CatchTouchedHubVehicle(*agent, *traffic);
}

void GameVehicleServices::CollectLiveryOnContact(Handle_Z instance)
{
    if (auto* visible = dynamic_cast<VisibleObjectMgr_G*>(module.GetWorldManager(WorldManagerSlot::VisibleObjects).Get()))
        visible->CollectLiveryOnContact(instance);
}

void GameVehicleServices::TakePickup(ABC_Agent* agent, bool credit)
{
    // A null agent needs no test of its own: dynamic_cast of a null pointer gives null, and the
    // pickup is then ignored. IsBroken and BreakDecorItem rely on the same rule.
    if (auto* collectible = dynamic_cast<IT_COLLECT_G*>(agent); collectible != nullptr && credit)
        collectible->Collect(nullptr);
}

bool GameVehicleServices::IsBroken(ABC_Agent* agent)
{
    const auto* decor = dynamic_cast<const IT_DECORDYNMESH_G*>(agent);
    return decor != nullptr && decor->broken != 0;
}

void GameVehicleServices::BreakDecorItem(ABC_Agent* agent)
{
    if (auto* decor = dynamic_cast<IT_DECORDYNMESH_G*>(agent))
        decor->BreakWithEffects();
}

namespace {

// The loose parts that a crash throws, by kind.
constexpr const char* kLooseParts[] = {"IT_DYN_GrosBoulon", "IT_DYN_GrosseTige", "IT_DYN_PetiteTige",
                                       "IT_DYN_PetitePlaque"};
constexpr float kLoosePartLifetime = 2.0f;

} // namespace

void GameVehicleServices::LaunchLoosePart(int32_t kind, const Vec3f& at, const Vec3f& velocity, const Vec3f& spin)
{
    ItemMgr_G* items = GetItemManager();
    // The kind is the index into kLooseParts, and the upper bound follows the table's size: 2
    // launches "IT_DYN_PetiteTige", while -1 and 4 launch nothing. New names must go at the end,
    // or the existing kinds change their meaning.
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kLooseParts)) || items == nullptr)
        return;
    IT_DebrisMove* piece = LaunchDebrisPiece(*items, NameKeyOf(kLooseParts[kind]), at, velocity, spin);
    if (piece == nullptr)
        return;
    // Set after the launch, so that it replaces whatever lifetime the piece was launched with.
    piece->lifetime = kLoosePartLifetime;
    // Reached only after a successful launch; a refused one leaves the handle of the previous part
    // in place.
    lastLoosePart = piece->GetOwner();
}

bool GameVehicleServices::IsInsideTornado(const Vec3f& point)
{
    float radius = 0.0f;
    return GetNearestTornadoDistance(point, &radius) < radius;
}

void GameVehicleServices::ReportTornadoLoss()
{
    module.vehicleLostToTornado = 1;
}

bool GameVehicleServices::IsGamePaused()
{
    // The leading :: picks the free function. Without it the method would call itself without end.
    return ::IsGamePaused();
}

int32_t GameVehicleServices::GetLoadedRtcState(NameKey_Z name)
{
    const RtcLoadedEntry* entry = module.rtcTable.FindLoadedRtcEntry(name);
    // Here an ended cut-scene still reports its state as long as it has an entry; -1 means that
    // there is no entry.
    return entry != nullptr ? entry->state : -1;
}

void GameVehicleServices::VibratePad(NameKey_Z effect, int32_t mode, float strength)
{
    module.Vibrate(static_cast<int32_t>(effect), module.GetGamePlayer(0), mode, strength);
}

void GameVehicleServices::CountPlayerJump()
{
    ++module.jumpCounter;
}

int32_t GameVehicleServices::GetLevelManipulatorState()
{
    const LevelManipulator_G* manipulator = FindLevelManipulator(module);
    // Without a manipulator the answer is 0, which a caller cannot tell from a teleport state of
    // 0.
    return manipulator != nullptr ? manipulator->teleportState : 0;
}

namespace {

constexpr const char* kDeathRtc = "TR_DEATH";

} // namespace

bool GameVehicleServices::IsForceDestroyVehicle()
{
    return module.commands.forceDestroyVehicle != 0;
}

bool GameVehicleServices::IsDeathRtcLoaded()
{
    const RtcLoadedEntry* entry = module.rtcTable.FindLoadedRtcEntry(NameKeyOf(kDeathRtc));
    // An entry that has ended counts as not loaded, which lets StartDeathRtc ask for the cut-scene
    // again after an earlier run.
    return entry != nullptr && entry->state != RtcLoadedEntry::kEnded;
}

int32_t GameVehicleServices::GetDeathRtcFrame()
{
    constexpr float kRtcFramesPerSecond = 30.0f;
    for (const RtcScriptAgent_G* agent : RtcAgentList()) {
        const LevelRtcEntry* record = agent->GetLevelRecord();
        const RtcPlayer_Z* player = agent->Player();
        // The record's name is compared by key, and the first playing match decides. The time is
        // rounded down to a whole frame: 1.5 s gives frame 45, and 0.99 s gives 29.7 and so frame
        // 29.
        if (record != nullptr && player != nullptr && agent->IsPlaying() && NameKeyOf(record->name) == NameKeyOf(kDeathRtc))
            return static_cast<int32_t>(std::floor(player->GetTime() * kRtcFramesPerSecond));
    }
    return -1;
}

void GameVehicleServices::StartDeathRtc()
{
    const int32_t status = GetMissionStatus();
    // These tests come before the log line, so a refused request leaves no trace in the log. The
    // line is written before the level is looked up, so it shows a request and not that the
    // cut-scene plays.
    if (IsDeathRtcLoaded() || status == kMissionFinished || status == kMissionFailed || module.cutScenesOff != 0)
        return;
    LogF(kLogChannel, 0, "death cut-scene %s requested", kDeathRtc);
    if (const auto* level = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get()))
        module.rtcTable.PlayLevelRtcByName(*level, kDeathRtc, "");
}

// True means that the request was handed over, not that the player has arrived; GetPlayerAgentMove
// gives the target later, while the manipulator places the player.
bool GameVehicleServices::TeleportPlayer(const Vec3f& at, float heading, bool snap)
{
    LevelManipulator_G* manipulator = FindLevelManipulator(module);
    if (manipulator == nullptr || manipulator->IsTeleportBusy())
        return false;
    TeleportRequest request;
    request.targetX = at.x;
    request.targetZ = at.z;
    request.heading = heading;
    // The altitude is filled in either way and this flag tells whether it counts. For a target of
    // (10, 5, 20) the request holds x 10, z 20 and altitude 5, with the flag 1 without snap and 0
    // with it.
    request.useAltitude = snap ? 0 : 1;
    request.altitude = at.y;
    manipulator->StartTeleport(request);
    return true;
}

bool GameVehicleServices::IsDirectPlacement()
{
    return module.directPlacement != 0;
}

int32_t GameVehicleServices::GetWorldKind()
{
    constexpr int32_t kGeneratedWorld = 1;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    // A missing manager, game or world ends as a null world, which is passed on to GenWorld_Z::Of;
    // that function has to accept null.
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return GenWorld_Z::Of(world) != nullptr ? kGeneratedWorld : 0;
}

bool GameVehicleServices::TakeCutSceneTeleport(Vec3f& at, Quat& rotation)
{
    return TakeRtcTeleportForPlayer(at, rotation);
}

bool GameVehicleServices::GetCutSceneControl(Vec3f& at, Quat& rotation)
{
    return FindRtcCarriedPose(module.GetGamePlayer(0), at, rotation);
}

bool GameVehicleServices::GetPlayerAgentMove(Vec3f& at, Quat& rotation)
{
    const LevelManipulator_G* manipulator = FindLevelManipulator(module);
    // Outside the placing state the manipulator may still hold a target, but it is not given out,
    // and both outputs stay untouched.
    if (manipulator == nullptr || !manipulator->IsPlacingPlayer())
        return false;
    at = manipulator->GetTarget();
    rotation = manipulator->GetTargetOrientation();
    return true;
}

bool GameVehicleServices::TakeRaceRespawnPoint(Vec3f& at, Quat& rotation)
{
    // RaceStatus gives only a const pointer, so the calls that act on the race look the manager up
    // themselves.
    auto* status = dynamic_cast<MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr && status->TakePlayerRespawn(at, rotation);
}

void GameVehicleServices::ReportMissionHit(Handle_Z owner)
{
    if (auto* status = dynamic_cast<MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get()))
        status->OnCarCaught(owner);
}

bool GameVehicleServices::GetViewerPosition(Vec3f& out)
{
    return GetLocalPlayerCameraPosition(out);
}

void GameVehicleServices::ResetPlayerView()
{
    if (Manipulator_Z* camera = GetLocalPlayerCameraManipulator())
        camera->Reinit();
}

bool GameVehicleServices::GetSessionClock(float& seconds)
{
    const NetworkGameSession* session = GetNetworkGameSession();
    if (session == nullptr)
        return false;
    // The session counts in milliseconds: 12345 becomes 12.345. The product is formed in double
    // and narrowed last, because a float holds whole numbers exactly only up to 16,777,216, which
    // is under five hours of milliseconds.
    seconds = static_cast<float>(static_cast<double>(session->time.Get()) * 0.001);
    return true;
}

int32_t GameVehicleServices::GetGameMode()
{
    return module.GetGameMode();
}

FakeShadows_G* GameVehicleServices::GetFakeShadows()
{
    // This one sits in a game manager slot, unlike the weather, items and traffic, which come from
    // world manager slots.
    return dynamic_cast<FakeShadows_G*>(module.GetGameManager(GameManagerSlot::FakeShadows).Get());
}
