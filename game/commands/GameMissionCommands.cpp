/*
 * Implements the console commands for missions, races, teleports, unlocks, money and the map's fog
 * of war, and registers them by name. A handler reads its arguments from the global console and
 * finds its target through gData at the moment of the call, so the handlers keep no state of their
 * own; what has to last is stored in the script manager's command state or in the manager
 * concerned. Bigger actions are built from smaller ones: a handler runs another command line at
 * once, or queues it on the level manipulator as part of a teleport.
 */
#include "game/commands/GameMissionCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/agents/Agent_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "game/ai/AiClasses.h"
#include "game/ai/RaceStatusHost.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/commands/GameUnlockCommands.h"
#include "game/commands/HubCommands.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int32_t kSaveMenuKind = 11;
constexpr int32_t kFailureMenuKind = 13;
// The highest level that the two one-value filters accept; 0 is the lowest.
constexpr int32_t kMaxMissionFilter = 2;
constexpr int32_t kRichBalance = 1000000;
constexpr int32_t kFogUnlockMode = 2;
constexpr int64_t kYurnGift = 99999999;
// This is 2 to the power 32 less 100000000. It lies above the signed 32-bit range, so it is
// compared in 64 bits with a balance read as unsigned.
constexpr int64_t kYurnResetLimit = 4194967296LL;
constexpr float kDummyFadeSeconds = 0.3f;
constexpr int32_t kTutorialCommand = 17;

// The pointer is not tested, so the global console must be set before a handler here runs.
Console_Z& MissionCon()
{
    return *gData.console;
}

// A command number toward zero; one beyond the 32-bit range (or not a number)
// saturates instead of overflowing the conversion.
int32_t MissionTruncated(int index)
{
    // The negated comparison also catches a NaN, which compares false with everything and ends as
    // 0. So 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 2147483647. The upper test uses
    // 2147483648 because a float cannot hold 2147483647 exactly.
    const float value = std::trunc(MissionCon().Value(index));
    if (!(value > -2147483648.0f))
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
    return value >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

// Works like MissionTruncated with the same limits, but goes to the nearest whole number, with
// halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t MissionRounded(int index)
{
    const float value = std::round(MissionCon().Value(index));
    if (!(value > -2147483648.0f))
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
    return value >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

// The leading decimal digits of the word; other text gives 0.
int32_t MissionIntOfText(const char* word)
{
    // The zero set here is also the answer for a number too large for 32 bits, since from_chars
    // then leaves the value alone. "12abc" gives 12 and "abc" gives 0; a leading minus is read, a
    // leading plus or blank is not.
    int32_t value = 0;
    std::from_chars(word, word + std::strlen(word), value);
    return value;
}

// Like the lookups below, this is done anew on every call and gives null when the script manager
// is absent, so callers must test the result.
MissionManager_G* Missions()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission) : nullptr;
}

LevelManipulator_G* MissionManipulator()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? FindLevelManipulator(*module) : nullptr;
}

// The cast also gives null when the layer handle is empty, so a caller needs only one test for a
// missing manager, a missing layer and a layer of another class.
InGamePlayer_G* MissionPlayerLayer()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get()) : nullptr;
}

MissionStatus_G* MissionStatusOfModule()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<MissionStatus_G*>(module->GetWorldManager(WorldManagerSlot::MissionStatus).Get())
               : nullptr;
}

VisibleObjectMgr_G* MissionVisibleObjects()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get())
               : nullptr;
}

Game_Z* MissionFirstGame()
{
    const GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(0) : nullptr;
}

// Player 0 stands in the first game; its agent's node is what moves.
Node_Z* MissionPlayerNode()
{
    const Game_Z* game = MissionFirstGame();
    const auto* player = game != nullptr ? dynamic_cast<const Agent_Z*>(game->GetPlayer(0).Get()) : nullptr;
    return player != nullptr ? dynamic_cast<Node_Z*>(player->GetNode().Get()) : nullptr;
}

// Leaving, restarting or teleporting cuts the bike's end cut-scene short: a loaded "VI_BIKE" that
// has not ended and whose agent still plays is shut, and the HUDs come back.
void StopEndCutscene()
{
    ScriptManager_G* module = gData.scriptManager;
    Game_Z* game = MissionFirstGame();
    if (module == nullptr || game == nullptr)
        return;
    // The loaded entry is looked up in the script manager's table, while the game is asked whether
    // the scene still plays. Both must agree before anything is shut, so calling this with no such
    // scene running changes nothing, and the HUD line is not run either.
    const NameKey_Z name = NameKeyOf("VI_BIKE");
    const RtcLoadedEntry* entry = module->rtcTable.FindLoadedRtcEntry(name);
    if (entry == nullptr || entry->state == RtcLoadedEntry::kEnded || !game->IsRtcPlaying(name))
        return;
    game->ShutRtc(name);
    MissionCon().ExecLine("SetHudsVisibleState ON");
}

bool MissionTrue()
{
    return true;
}

// Missions and races.

bool CmdStartMission()
{
    // The optional flag word is read by nothing: the start is the same either
    // way.
    if (MissionManager_G* missions = Missions())
        missions->StartMission(MissionTruncated(1));
    return true;
}

// Leaving needs a mission or a race to leave; an idle status without its
// mission flag has none.
bool CmdKillMission()
{
    // The cut-scene is stopped before the test for a mission, so it is cut short even when the
    // command then answers false.
    StopEndCutscene();
    MissionStatus_G* status = MissionStatusOfModule();
    if (status == nullptr || !status->HasMissionToLeave())
        return false;
    // Leaving a mission without a running race is still a leave.
    status->QuitMission(MissionCon().WordCount() >= 2);
    return true;
}

// The race page of player 0's HUD, null without player 0's layer or without that page.
InGamePlayer_G::MissionHud* MissionHudOfPlayer()
{
    // The result points into the player layer, so it is good only as long as that layer is.
    InGamePlayer_G* layer = MissionPlayerLayer();
    return layer != nullptr && layer->missionHud.present != 0 ? &layer->missionHud : nullptr;
}

// The HUD's message state starts afresh and input goes back to play.
void ResetHudForRestart(InGamePlayer_G::MissionHud& hud)
{
    hud.ResetMessage();
    if (InGamePlayer_G* layer = MissionPlayerLayer())
        layer->SetMenuInputMode(false);
}

// Gives null for a missing manager, a missing list and an index outside it. The negative test must
// come before the conversion to size_t, which would turn -1 into a huge number. The pointer goes
// into the vector itself and does not survive a change to the list's size.
MissionInfo* GeneratedRaceAt(int32_t index)
{
    VisibleObjectMgr_G* visible = MissionVisibleObjects();
    std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr;
    if (races == nullptr || index < 0 || static_cast<size_t>(index) >= races->size())
        return nullptr;
    return &(*races)[static_cast<size_t>(index)];
}

// Starts a race anew, by default the current one with its last option. The first argument picks
// another race by its index in the generated list and the second another option; a negative stored
// option counts as 0. It needs both the race status and the race page of the HUD, and answers
// false without them.
bool CmdRestartMission()
{
    StopEndCutscene();
    MissionStatus_G* status = MissionStatusOfModule();
    InGamePlayer_G::MissionHud* hud = MissionHudOfPlayer();
    if (status == nullptr || hud == nullptr)
        return false;
    const Console_Z& con = MissionCon();
    const int32_t raceIndex = con.WordCount() >= 2 ? MissionTruncated(1) : status->currentRace;
    const int32_t option = con.WordCount() >= 3 ? MissionTruncated(2) : std::max(status->lastOption, 0);
    // The race is checked before the running one is quit, so a bad index leaves the current race
    // going.
    MissionInfo* race = GeneratedRaceAt(raceIndex);
    if (race == nullptr)
        return false;
    // States 0 and 1 count as having no race to leave, as in HubAtPlayer; any other state is quit
    // first, so that StartRace does not begin on top of a running race.
    if (status->state != 0 && status->state != 1)
        status->QuitMission(false);
    if (hud->ShowsTimedMessage())
        return false;
    ResetHudForRestart(*hud);
    race->stateBytes[1] = 1;
    race->stateBytes[7] = 1;
    // Without a host there is no clock to read, and the race is given a start time of 0.
    const uint64_t now = status->host != nullptr ? status->host->ClockMilliseconds() : 0;
    return status->StartRace(raceIndex, now, option);
}

// "RaceTrace name [frames]": CSV rows of the running race into the output folder, every given
// number of frames (30 by default); "RaceTrace off" stops.
bool CmdRaceTrace()
{
    const Console_Z& con = MissionCon();
    MissionStatus_G* status = MissionStatusOfModule();
    if (status == nullptr)
        return false;
    // "off" stops the trace only when it is the sole argument; with a frame count behind it, the
    // word is taken as a file name.
    if (con.WordCount() == 2 && std::strcmp(con.Word(1), "off") == 0) {
        // The trace ends with the race's ranking as it stands.
        status->trace.AppendRanking(*status);
        status->trace.Stop();
        return true;
    }
    const bool framesGiven = con.WordCount() == 3;
    // The last test is written as a negated "at least 1", so that a NaN is refused along with 0
    // and negative counts.
    if ((con.WordCount() != 2 && !framesGiven) || (framesGiven && (!con.IsNumber(2) || !(con.Value(2) >= 1.0f)))) {
        LogF(kLogChannel, 0, ">? RaceTrace name [frames]: a plain file name and a frame count of at least 1, or off");
        return false;
    }
    // The cap is applied to the float, before the cast, so the conversion cannot leave the integer
    // range. A count of 2.9 becomes 2 frames.
    const int32_t frames = framesGiven ? static_cast<int32_t>(std::min(con.Value(2), 100000.0f)) : RaceTrace::kDefaultFrames;
    return status->trace.Start(con.Word(1), gData.paths[kPathOutput], frames);
}

// "RaceAutoPilot on|off": a test aid; from the next race start on, player 0's vehicle is driven
// along the race like an AI driver.
bool CmdRaceAutoPilot()
{
    const Console_Z& con = MissionCon();
    MissionStatus_G* status = MissionStatusOfModule();
    auto* drivers = status != nullptr ? dynamic_cast<IAManipulator_G*>(status->drivers.Get()) : nullptr;
    const bool on = con.WordCount() == 2 && std::strcmp(con.Word(1), "on") == 0;
    const bool off = con.WordCount() == 2 && std::strcmp(con.Word(1), "off") == 0;
    // The argument is checked before the driver manager, so a wrong word prints the usage line
    // even when there are no drivers. The words are compared with their case: "ON" is refused.
    if (!on && !off) {
        LogF(kLogChannel, 0, ">? RaceAutoPilot on|off");
        return false;
    }
    if (drivers == nullptr)
        return false;
    drivers->autopilotOn = on ? 1 : 0;
    return true;
}

// "WaitRaceEnd maxFrames": holds the script until the race run is done or the frames passed.
bool CmdWaitRaceEnd()
{
    const Console_Z& con = MissionCon();
    MissionStatus_G* status = MissionStatusOfModule();
    if (con.WordCount() != 2 || !con.IsNumber(1) || !(con.Value(1) >= 1.0f)) {
        LogF(kLogChannel, 0, ">? WaitRaceEnd maxFrames: a frame count of at least 1");
        return false;
    }
    if (status == nullptr)
        return false;
    // The cap on the float keeps the cast in range, and a fraction is dropped: 90.7 waits for at
    // most 90 frames.
    status->WaitRaceEnd(static_cast<int32_t>(std::min(con.Value(1), 10000000.0f)));
    return true;
}

// Answers true even without a mission manager, as do the two commands after it, so the result does
// not tell whether a mission was there.
bool CmdWinCurrentMission()
{
    if (MissionManager_G* missions = Missions())
        missions->WinMission(missions->GetCurrentMissionRecord());
    return true;
}

bool CmdLoseCurrentMission()
{
    if (MissionManager_G* missions = Missions())
        missions->LoseCurrentMission();
    return true;
}

bool CmdCheckAutoStart()
{
    if (MissionManager_G* missions = Missions())
        missions->CheckAutoStart();
    return true;
}

// Holds the interpreter and opens the menu on every playing game's logic agent.
void AskMissionMenu(int32_t defaultKind)
{
    Console_Z& con = MissionCon();
    const int32_t mission = MissionTruncated(1);
    con.SetFlags(Console_Z::kFlagEngineHold);
    // The kind a known mission's own menu query would give; no mission object
    // exists yet, so the default kind stands for every reference.
    const int32_t kind = defaultKind;
    // The parameters live on this function's stack and are handed out by address, so the pointer
    // is valid only until the function returns. The same block serves every game in the loop.
    MenuManager_G::MenuParams params;
    params.values[0] = mission;
    const ScriptManager_G* module = gData.scriptManager;
    GameManager_Z* games = gData.gameManager;
    if (module == nullptr || games == nullptr)
        return;
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        // The logic agent is found by its owner, the game's handle. Games without such an agent,
        // and agents whose kind is not 1, are passed over, so more than one menu or none may open.
        auto* logic =
            game != nullptr ? dynamic_cast<LogicAgent_G*>(module->FindAgentByOwner(game->GetHandle()).Get()) : nullptr;
        if (logic != nullptr && logic->GetLogicKind() == 1)
            logic->OpenPauseMenu(0, kind, &params);
    }
}

bool CmdAskMenuSave()
{
    AskMissionMenu(kSaveMenuKind);
    return true;
}

bool CmdAskFailureMenu()
{
    AskMissionMenu(kFailureMenuKind);
    return true;
}

// Each call flips the flag: from 0 to 1 and with the next call back to 0.
bool CmdProtectOfflineMission()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.protectOfflineMission ^= 1;
    return true;
}

// Without an argument the filter is switched off, but the last value and span stay stored. With
// one, the filter is on and the span is set on each call, so "MissionFilter 5" after
// "MissionFilter 5 3" goes back to the default span instead of keeping 3.
bool CmdMissionFilter()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    GameCommandState& state = module->commands;
    const Console_Z& con = MissionCon();
    if (con.WordCount() < 2) {
        state.raceFilterOn = 0;
        return true;
    }
    state.raceFilterOn = 1;
    state.raceFilterValue = MissionTruncated(1);
    state.raceFilterSpan = con.WordCount() >= 3 ? MissionTruncated(2) : GameCommandState::kDefaultFilterSpan;
    return true;
}

// One filter value 0 to 2; a negative value is refused as well, being no filter
// level.
bool ReadMissionFilterLevel(int32_t& level)
{
    if (MissionCon().WordCount() != 2)
        return false;
    // The level is written before it is checked, so a caller may use it only when the answer is
    // true. Fractions are cut first: 2.9 passes as 2 and -0.5 as 0, while 3 and -1 are refused.
    level = MissionTruncated(1);
    return level >= 0 && level <= kMaxMissionFilter;
}

// The stored filter changes only when the level is valid; a refused call leaves the earlier one in
// force. CmdMissionFilterIa follows the same rule for its own field.
bool CmdMissionFilterCheckpoints()
{
    int32_t level = 0;
    ScriptManager_G* module = gData.scriptManager;
    if (!ReadMissionFilterLevel(level) || module == nullptr)
        return false;
    module->commands.checkpointFilter = level;
    return true;
}

bool CmdMissionFilterIa()
{
    int32_t level = 0;
    ScriptManager_G* module = gData.scriptManager;
    if (!ReadMissionFilterLevel(level) || module == nullptr)
        return false;
    module->commands.aiFilter = level;
    return true;
}

// Teleports and hubs.

bool CmdTeleport()
{
    LevelManipulator_G* manipulator = MissionManipulator();
    // While a teleport is under way a new one is dropped, yet the command answers true.
    if (manipulator == nullptr || manipulator->IsTeleportBusy())
        return true;
    const Console_Z& con = MissionCon();
    TeleportRequest request;
    request.targetX = con.Value(1);
    request.targetZ = con.Value(2);
    // The heading counts only when exactly three arguments are given. With any other number the
    // default heading is used.
    request.heading = con.WordCount() == 4 ? con.Value(3) : LevelManipulator_G::kDefaultHeading;
    manipulator->StartTeleport(request);
    return true;
}

// The hub whose number is the map zone under a point of the first game's generated world: the
// player's position, or during a race the race's reference point that the mission HUD keeps.
const HubInfo* HubAtPlayer(const MissionStatus_G& status)
{
    const Game_Z* game = MissionFirstGame();
    // A cast from a null pointer gives null, so the world and the terrain need no tests of their
    // own before the one below.
    const auto* world = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    const auto* terrain = dynamic_cast<const GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    if (terrain == nullptr)
        return nullptr;
    float x = 0.0f;
    float z = 0.0f;
    // In states 0 and 1 the player's own position is used; in any other state it is the race's
    // reference point, and without a race page there is no answer.
    if (status.state != 0 && status.state != 1) {
        const InGamePlayer_G::MissionHud* hud = MissionHudOfPlayer();
        if (hud == nullptr)
            return nullptr;
        x = hud->referenceX;
        z = hud->referenceZ;
    } else {
        const Node_Z* node = MissionPlayerNode();
        if (node == nullptr)
            return nullptr;
        const Vec3f at = node->GetWorldMatrix().Translation();
        x = at.x;
        z = at.z;
    }
    const int32_t zone = terrain->Zones().FindZoneAtPoint(x, z);
    // A negative zone means that the point lies in none, and no hub is looked up for it.
    return zone >= 0 ? HubInfo::FindHubByUID(zone) : nullptr;
}

// With an argument the hub is taken by number, rounded to the nearest, so 2.6 means hub 3; without
// one it is found by position.
const HubInfo* HubOfTeleportCommand(const MissionStatus_G& status)
{
    if (MissionCon().WordCount() < 2)
        return HubAtPlayer(status);
    return HubInfo::At(MissionRounded(1));
}

bool CmdTeleportToHub()
{
    StopEndCutscene();
    const MissionStatus_G* status = MissionStatusOfModule();
    if (status == nullptr)
        return false;
    LevelManipulator_G* manipulator = MissionManipulator();
    if (Game_Z* game = MissionFirstGame())
        if (auto* player = dynamic_cast<Player_G*>(game->GetPlayer(0).Get()))
            player->TakeVehiclePoolSlot();
    // The hub is worked out before the mission is killed, because the lookup by position depends
    // on the race state and on the HUD's reference point, and leaving the race may change both.
    const HubInfo* hub = HubOfTeleportCommand(*status);
    // The extra word makes CmdKillMission pass true to QuitMission, and it is added only when the
    // manager has a current mission. The line runs before the hub is tested, so a mission is left
    // even if no hub was found.
    if (MissionManager_G* missions = Missions())
        MissionCon().ExecLine(missions->HasCurrentMission() ? "KillMission 1" : "KillMission");
    if (hub == nullptr || manipulator == nullptr)
        return false;
    const float dx = hub->target.x - hub->spawn.x;
    const float dz = hub->target.z - hub->spawn.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    TeleportRequest request;
    request.targetX = hub->spawn.x;
    request.targetZ = hub->spawn.z;
    // The heading looks from the hub's spawn point towards its target. An offset of 3 in x and 4
    // in z has length 5 and gives the direction (0.6, 0.8). When both points coincide the length
    // is 0, and the default heading avoids a division by zero.
    request.heading = length > 0.0f ? ATan2F(dx / length, dz / length) : LevelManipulator_G::kDefaultHeading;
    manipulator->QueueTeleportLine("RemoveAllMaterialLib");
    manipulator->StartTeleport(request);
    char line[LevelManipulator_G::kTeleportLineChars];
    // The hub's own number goes into the line, not the argument, since the hub may have been found
    // by position.
    std::snprintf(line, sizeof(line), "StartHubHUD %d", hub->number);
    manipulator->QueueTeleportLine(line);
    manipulator->QueueTeleportLine("TeleportNeedFadeAtEnd");
    return true;
}

// "TLP x z heading" to the start of a race, facing the way it starts.
void TeleportToRaceStart(const MissionInfo& race)
{
    const Vec3f start = race.startPosition;
    // Turning the forward axis (0, 0, 1) by the start rotation gives the direction the race faces;
    // its x and z are then made into a heading in the same way as for a hub.
    const Vec3f ahead = Quat::RotateVector(Quat::FromRotationVector(race.startRotation.rotation), {0.0f, 0.0f, 1.0f});
    char line[LevelManipulator_G::kTeleportLineChars];
    std::snprintf(line, sizeof(line), "TLP %f %f %f", static_cast<double>(start.x), static_cast<double>(start.z),
                  static_cast<double>(ATan2F(ahead.x, ahead.z)));
    MissionCon().ExecLine(line);
}

// The first rule that opens this mission record, -1 when none.
int32_t RuleOpeningMission(ScriptManager_G& module, const LevelMissionEntry* mission)
{
    // Targets are resolved through the progression view and compared by address, so the record
    // must come from this same module. The kind is tested first, so only mission targets are
    // resolved. Later rules with the same target are not reported.
    const ProgressionView view = module.MakeProgressionView();
    const UnlockList& rules = module.Progression().rules;
    for (uint32_t i = 0; i < rules.Count(); ++i)
        if (rules[i].target.kind == UnlockCondition::kMission && rules[i].target.Mission(view) == mission)
            return static_cast<int32_t>(i);
    return -1;
}

// Opens a progression entry by dropping the rule that keeps it shut, then takes player 0 to its
// race. A reference that names no entry is refused rather than read.
bool CmdTeleportToMission()
{
    ScriptManager_G* module = gData.scriptManager;
    const int32_t reference = MissionTruncated(1);
    LevelMissionEntry* mission = module != nullptr ? module->FindMissionByReference(reference) : nullptr;
    if (mission == nullptr)
        return false;
    const int32_t set = module->MakeProgressionView().set;
    // An entry that is already open leaves the rules untouched. Otherwise the unlocks are applied
    // right after the rule is removed, so that the change takes effect before the teleport.
    if (mission->sets[set].unlocked == 0) {
        const int32_t rule = RuleOpeningMission(*module, mission);
        if (rule >= 0) {
            module->Progression().rules.Remove(static_cast<uint32_t>(rule));
            module->ApplyUnlocks();
        }
    }
    mission->sets[set].third = 0;
    const VisibleObjectMgr_G* visible = MissionVisibleObjects();
    if (const std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr) {
        // The first race that refers to this mission is used. When none does, the command still
        // answers true, and the player stays in place.
        for (const MissionInfo& race : *races)
            if (race.missionReference == reference) {
                TeleportToRaceStart(race);
                break;
            }
    }
    return true;
}

// Race names compare without their blanks and line breaks and without case.
std::string FoldedRaceName(const char* name, size_t limit)
{
    std::string folded;
    // The limit keeps the loop inside a name that fills its whole array without a closing zero.
    // "Big Race" and "bigrace\n" both fold to "bigrace"; other characters, tabs among them, are
    // kept.
    for (size_t i = 0; i < limit && name[i] != '\0'; ++i) {
        const char c = name[i];
        if (c != ' ' && c != '\r' && c != '\n')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// When several names fold to the same text, the earliest race in the list is returned. The pointer
// goes into the list.
const MissionInfo* FindRaceByName(const char* name)
{
    const VisibleObjectMgr_G* visible = MissionVisibleObjects();
    const std::vector<MissionInfo>* races = visible != nullptr ? visible->RaceList() : nullptr;
    if (races == nullptr)
        return nullptr;
    const std::string wanted = FoldedRaceName(name, std::strlen(name));
    for (const MissionInfo& race : *races)
        if (FoldedRaceName(race.name, MissionInfo::kNameChars) == wanted)
            return &race;
    return nullptr;
}

// The teleport event (1) with the race's name key.
ConditionContext TeleportContext(const IT_Condition& conditions, const MissionInfo& race)
{
    ConditionContext context = conditions.MakeContext();
    context.eventKind = 1;
    // The key is computed from the name as stored, not from its folded form. The strnlen bound
    // serves a name that fills the array without a closing zero.
    context.missionKey = ComputeNameKey(0, std::string_view(race.name, strnlen(race.name, MissionInfo::kNameChars)));
    return context;
}

// To the start of a generated race, facing the way the race starts, with the race's conditions
// evaluated; with a restart index the race restarts once there.
bool CmdTeleportToMissionName()
{
    Console_Z& con = MissionCon();
    if (con.WordCount() < 2)
        return false;
    const MissionInfo* race = FindRaceByName(con.Word(1));
    if (race == nullptr)
        return false;
    // A negative second argument means a teleport without a restart, the same as leaving it out.
    const bool restart = con.WordCount() >= 3 && MissionTruncated(2) >= 0;
    const int32_t restartIndex = restart ? MissionTruncated(2) : -1;
    const int32_t option = con.WordCount() >= 4 ? MissionTruncated(3) : 0;
    // The race is copied because the pointer goes into the race list, and the KillMission line
    // runs before the race is used again. Its answer is ignored: having no mission to leave is no
    // reason to stop.
    const MissionInfo target = *race;
    con.ExecLine("KillMission");
    TeleportToRaceStart(target);
    const ScriptManager_G* module = gData.scriptManager;
    if (auto* conditions =
            module != nullptr ? module->GameManagerAs<IT_Condition>(GameManagerSlot::Condition) : nullptr)
        conditions->EvaluateWith(TeleportContext(*conditions, target));
    LevelManipulator_G* manipulator = MissionManipulator();
    if (restart && manipulator != nullptr) {
        char line[LevelManipulator_G::kTeleportLineChars];
        // The restart is queued and not run here, so it comes with the teleport's later lines. For
        // "TeleportToMissionName name 12 1" the queued line is "RestartMission 12 1". The index
        // comes from the argument and need not be that of the named race.
        std::snprintf(line, sizeof(line), "RestartMission %d %d", restartIndex, option);
        manipulator->QueueTeleportLine(line);
        InGamePlayer_G::MissionHud* hud = MissionHudOfPlayer();
        // A timed message is left alone here, just as CmdRestartMission refuses to restart while
        // one shows.
        if (hud != nullptr && !hud->ShowsTimedMessage())
            ResetHudForRestart(*hud);
    }
    return true;
}

// Only the first argument is queued, so a command with arguments of its own must arrive as a
// single word. Without an argument nothing is queued and the answer is still true.
bool CmdAddCommandAfterTeleport()
{
    LevelManipulator_G* manipulator = MissionManipulator();
    if (manipulator != nullptr && MissionCon().WordCount() >= 2)
        manipulator->QueueTeleportLine(MissionCon().Word(1));
    return true;
}

bool CmdGotoDummyTeleport()
{
    const Console_Z& con = MissionCon();
    ScriptManager_G* module = gData.scriptManager;
    if (con.WordCount() != 2 || module == nullptr)
        return false;
    GameCommandState& state = module->commands;
    const char* word = con.Word(1);
    // A first character that is a digit decides for a number, so "12abc" selects number 12 and a
    // name beginning with a digit cannot be chosen. The stored name is cleared, so that number and
    // name are never set together.
    if (std::isdigit(static_cast<unsigned char>(word[0])) != 0) {
        state.teleportDummyNumber = MissionIntOfText(word);
        state.teleportDummyName[0] = '\0';
        return true;
    }
    // The special number marks that the name counts. A name longer than the buffer is cut, and it
    // stays closed by a zero.
    state.teleportDummyNumber = GameCommandState::kNamedDummy;
    std::snprintf(state.teleportDummyName, sizeof(state.teleportDummyName), "%s", word);
    return true;
}

// Puts player 0 on the named object of its world, then fades the screen in.
bool CmdGotoDummyName()
{
    const Console_Z& con = MissionCon();
    const Game_Z* game = MissionFirstGame();
    const auto* world = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    Node_Z* player = MissionPlayerNode();
    if (world != nullptr && player != nullptr && con.WordCount() >= 2) {
        if (const auto* dummy = dynamic_cast<const Node_Z*>(world->FindObjectByKey(NameKeyOf(con.Word(1))).Get())) {
            const Vec3f position = dummy->GetWorldMatrix().Translation();
            // The node supplies the inverse of its rotation; the conjugate of a unit quaternion is
            // its inverse, so this turns it back into the object's own rotation.
            const Quat rotation = dummy->GetInverseRotation().Conjugate();
            player->SetRotation(position, rotation);
            player->Update();
            // The game needs no test here: the world above can be set only if there was a game.
            // The vehicle is told of the new place as well, after the node has been moved and
            // updated.
            const auto* agent = dynamic_cast<const Player_G*>(game->GetPlayer(0).Get());
            if (auto* vehicle = agent != nullptr ? dynamic_cast<MVehicle_G*>(agent->vehicle.Get()) : nullptr)
                vehicle->NotifyPlaced(position, rotation);
        }
    }
    const ScriptManager_G* module = gData.scriptManager;
    // From here on everything runs whether or not the object was found, so a wrong name still
    // brings the picture back and clears the mission manager's busy flag.
    if (auto* front = module != nullptr ? dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()) : nullptr)
        front->StartFadeFromBlack(kDummyFadeSeconds, Handle_Z(), 0);
    if (MissionManager_G* missions = Missions())
        missions->busy = 0;
    return true;
}

bool CmdActiveTeleport()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.teleportOnDemand ^= 1;
    return true;
}

// Unlocks, progression and money.

void RaiseYurns()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.yurnBalance = RaisedYurnBalance(module->commands.yurnBalance);
}

// Every hub opens, and each asks for the career to be saved.
void UnlockAllHubs()
{
    ScriptManager_G* module = gData.scriptManager;
    VisibleObjectMgr_G* visible = MissionVisibleObjects();
    for (HubInfo& hub : HubInfo::List()) {
        // The race list may be null here, when there is no manager for it, and is passed on as
        // such.
        hub.Unlock(visible != nullptr ? visible->RaceList() : nullptr);
        if (module != nullptr)
            module->PostLine("SaveGameData");
    }
}

// Every vehicle's liveries 0 to 4, unlocked or released.
void OpenAllLiveries(bool release)
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return;
    VehiclesDataMgr_G& vehicles = module->vehicles;
    for (int32_t i = 0; i < vehicles.Count(); ++i)
        for (int32_t livery = 0; livery < VehiclesDataMgr_G::kLiveryCount; ++livery) {
            if (release)
                vehicles.ReleaseLivery(i, livery);
            else
                vehicles.UnlockLivery(i, livery);
        }
}

// Hubs, vehicles, their liveries and the rewards open; the balance rises.
void UnlockEverything()
{
    UnlockAllHubs();
    if (ScriptManager_G* module = gData.scriptManager) {
        module->vehicles.OwnAllVehicles();
        module->vehicles.allUnlocked = 1;
        for (RewardEntry& reward : module->rewards)
            reward.unlocked = 1;
    }
    OpenAllLiveries(false);
    RaiseYurns();
}

bool CmdCheckUnlock()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->ApplyUnlocks();
    return true;
}

bool CmdUnlockAll()
{
    UnlockEverything();
    return true;
}

// Differs from UnlockAll in that liveries are released instead of unlocked, and that vehicle
// ownership and rewards are not touched.
bool CmdSpecialUnlockAll()
{
    UnlockAllHubs();
    OpenAllLiveries(true);
    RaiseYurns();
    return true;
}

bool CmdSwitchLockAllState()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    // Only the change from 0 to 1 opens anything. The next call puts the flag back to 0 but takes
    // back nothing that was opened, and a third call opens everything again.
    module->commands.lockAll ^= 1;
    if (module->commands.lockAll != 0)
        UnlockEverything();
    return true;
}

bool CmdBuyAll()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        for (int32_t type : {CPurchase::kConceptArt, CPurchase::kMovieClip, CPurchase::kMovieStill})
            module->extrasShop.UnlockAllOfType(type);
    }
    return true;
}

// Sets the extras shop's balance to exactly 1000000, so a higher one goes down. This is a separate
// amount from the one RaiseYurns changes.
bool CmdBeRich()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        module->extrasShop.balance = kRichBalance;
        module->extrasShop.changed = 1;
    }
    return true;
}

// The tutorial's vehicle command goes to player 0's vehicle; the script waits
// for the tutorial either way.
bool CmdStartTutorial()
{
    Console_Z& con = MissionCon();
    con.SetFlags(Console_Z::kFlagEngineHold);
    // Only the first number comes from the console; text that does not begin with a number counts
    // as 0. The other two places are filled with -1.
    const int32_t arguments[MVehicle_G::kCommandArguments] = {MissionIntOfText(con.Word(1)), -1, -1};
    const ScriptManager_G* module = gData.scriptManager;
    if (auto* player = module != nullptr ? dynamic_cast<Player_G*>(module->GetGamePlayer(0).Get()) : nullptr)
        player->SendVehicleCommand(kTutorialCommand, arguments);
    return true;
}

// The flag and the difficulty are set together, so the two agree after this command.
bool CmdEnableNightmareDifficulty()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        module->commands.nightmare = 1;
        module->commands.difficulty = GameCommandState::kNightmareDifficulty;
    }
    return true;
}

// Fog of war of player 0's map.

bool CmdResetFogOfWar()
{
    InGamePlayer_G* layer = MissionPlayerLayer();
    if (layer == nullptr)
        return false;
    layer->fog.Reset();
    return true;
}

bool CmdOpenFogOfWar()
{
    InGamePlayer_G* layer = MissionPlayerLayer();
    const Console_Z& con = MissionCon();
    // Exactly three numbers are needed; fewer or more are refused and the fog stays as it was.
    if (layer == nullptr || con.WordCount() != 4)
        return false;
    layer->fog.Open(con.Value(1), con.Value(2), con.Value(3));
    return true;
}

bool CmdOpenAllFogOfWar()
{
    InGamePlayer_G* layer = MissionPlayerLayer();
    if (layer == nullptr)
        return false;
    layer->fog.OpenAll();
    return true;
}

bool CmdCloseFogOfWar()
{
    InGamePlayer_G* layer = MissionPlayerLayer();
    if (layer == nullptr)
        return false;
    layer->fog.CloseAll();
    return true;
}

// Sets only the unlock mode; the fog is neither opened nor reset by this call.
bool CmdUnlockFogOfWar()
{
    InGamePlayer_G* layer = MissionPlayerLayer();
    if (layer == nullptr)
        return false;
    layer->fog.unlockMode = kFogUnlockMode;
    return true;
}

bool CmdSaveFogOfWar()
{
    return MissionPlayerLayer() != nullptr;
}

} // namespace

int32_t RaisedYurnBalance(int32_t balance)
{
    // The balance before, read as an unsigned number, decides between replacing
    // and adding; the sum is taken in 64 bits so that no balance overflows.
    const int64_t unsignedBefore = static_cast<int64_t>(static_cast<uint32_t>(balance));
    // Every positive balance falls in this range and is replaced by the gift, so 5 and 2000000000
    // both become 99999999. So does a balance of -100000000 or lower, which reads as at most the
    // limit.
    if (unsignedBefore >= 1 && unsignedBefore <= kYurnResetLimit)
        return static_cast<int32_t>(kYurnGift);
    // What remains is 0 and the balances from -99999999 to -1. They are added to: 0 gives 99999999
    // and -1, which reads as 4294967295, gives 99999998.
    const int64_t sum = static_cast<int64_t>(balance) + kYurnGift;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(sum);
}

// The handlers read their words from gData.console and not from the console given here, so the two
// must be the same object. Each handler name typed in a command line inside this code, such as
// "KillMission" or "RestartMission", must stay in step with its registration.
void RegisterGameMissionCommands(Console_Z& console)
{
    console.RegisterCommand("STARTMission", &console, &CmdStartMission);
    console.RegisterCommand("KillMission", &console, &CmdKillMission);
    console.RegisterCommand("RestartMission", &console, &CmdRestartMission);
    console.RegisterCommand("RaceTrace", &console, &CmdRaceTrace);
    console.RegisterCommand("RaceAutoPilot", &console, &CmdRaceAutoPilot);
    console.RegisterCommand("WaitRaceEnd", &console, &CmdWaitRaceEnd);
    console.RegisterCommand("WinCurrentMission", &console, &CmdWinCurrentMission);
    console.RegisterCommand("LoseCurrentMission", &console, &CmdLoseCurrentMission);
    console.RegisterCommand("CheckAutoStart", &console, &CmdCheckAutoStart);
    console.RegisterCommand("AskMenuSave", &console, &CmdAskMenuSave);
    console.RegisterCommand("AskFailureMenu", &console, &CmdAskFailureMenu);
    console.RegisterCommand("ProtectOfflineMission", &console, &CmdProtectOfflineMission);
    console.RegisterCommand("MissionFilter", &console, &CmdMissionFilter);
    console.RegisterCommand("MissionFilterCheckpoints", &console, &CmdMissionFilterCheckpoints);
    console.RegisterCommand("MissionFilterIA", &console, &CmdMissionFilterIa);
    // These names share one handler that does nothing and answers true, so a script that uses them
    // carries on.
    for (const char* name : {"SEERunningMission", "InfoMissions", "ContinueAfterMission", "LAUNCHMission",
                             "SEEStartedMission", "EndOfMission", "CompleteObjectif", "PlayLevelMulti"})
        console.RegisterCommand(name, &console, &MissionTrue);
    console.RegisterCommand("TeLePort", &console, &CmdTeleport);
    console.RegisterCommand("TeleportToHub", &console, &CmdTeleportToHub);
    console.RegisterCommand("TeleportToMission", &console, &CmdTeleportToMission);
    console.RegisterCommand("TeleportToMissionName", &console, &CmdTeleportToMissionName);
    console.RegisterCommand("AddCommandAfterTeleport", &console, &CmdAddCommandAfterTeleport);
    console.RegisterCommand("GotoDummyTeleport", &console, &CmdGotoDummyTeleport);
    console.RegisterCommand("GotoDummyName", &console, &CmdGotoDummyName);
    console.RegisterCommand("ActiveTeleport", &console, &CmdActiveTeleport);
    RegisterGameUnlockCommands(console);
    RegisterHubCommands(console);
    for (const char* name : {"SEEUnlocked", "LockAll"})
        console.RegisterCommand(name, &console, &MissionTrue);
    console.RegisterCommand("CheckUnlock", &console, &CmdCheckUnlock);
    console.RegisterCommand("UnlockAll", &console, &CmdUnlockAll);
    console.RegisterCommand("SpecialUnlockAll", &console, &CmdSpecialUnlockAll);
    console.RegisterCommand("SwitchLockAllState", &console, &CmdSwitchLockAllState);
    console.RegisterCommand("BuyAll", &console, &CmdBuyAll);
    console.RegisterCommand("BeRich", &console, &CmdBeRich);
    console.RegisterCommand("StartTUTORIAL", &console, &CmdStartTutorial);
    console.RegisterCommand("EnableNightmareDifficulty", &console, &CmdEnableNightmareDifficulty);
    console.RegisterCommand("ResetFogOfWar", &console, &CmdResetFogOfWar);
    console.RegisterCommand("OpenFogOfWar", &console, &CmdOpenFogOfWar);
    console.RegisterCommand("OpenAllFogOfWar", &console, &CmdOpenAllFogOfWar);
    console.RegisterCommand("CloseFogOfWar", &console, &CmdCloseFogOfWar);
    console.RegisterCommand("UnlockFogOfWar", &console, &CmdUnlockFogOfWar);
    console.RegisterCommand("SaveFogOfWar", &console, &CmdSaveFogOfWar);
}
