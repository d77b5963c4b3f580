#include "game/module/GameMissionCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ScalarMath.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "game/career/HubInfo.h"
#include "game/module/LevelAgent_G.h"
#include "game/module/LevelManipulator_G.h"
#include "game/module/LogicAgent_G.h"
#include "game/module/MissionManager_G.h"
#include "game/module/ModuleClasses.h"
#include "game/module/ScriptManager_G.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kSaveMenuKind = 11;
constexpr int32_t kFailureMenuKind = 13;
constexpr int32_t kMaxMissionFilter = 2;
constexpr int32_t kRichBalance = 1000000;
constexpr int32_t kFogUnlockMode = 2;
constexpr int64_t kYurnGift = 99999999;
constexpr int64_t kYurnResetLimit = 4194967296LL;

Console_Z& MissionCon()
{
    return *gData.console;
}

// A command number toward zero; one beyond the 32-bit range (or not a number)
// saturates instead of overflowing the conversion.
int32_t MissionTruncated(int index)
{
    const float value = std::trunc(MissionCon().Value(index));
    if (!(value > -2147483648.0f))
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
    return value >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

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
    int32_t value = 0;
    std::from_chars(word, word + std::strlen(word), value);
    return value;
}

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

InGamePlayer_G* MissionPlayerLayer()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get()) : nullptr;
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

// Leaving a mission goes through the mission status, which comes with the
// races; until then no race is ever running and there is nothing to leave.
bool CmdKillMission()
{
    return false;
}

// Needs player 0's mission HUD and the generated race, both of later
// subsystems.
bool CmdRestartMission()
{
    return false;
}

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
    MenuManager_G::MenuParams params;
    params.values[0] = mission;
    const ScriptManager_G* module = gData.scriptManager;
    GameManager_Z* games = gData.gameManager;
    if (module == nullptr || games == nullptr)
        return;
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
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

bool CmdProtectOfflineMission()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.protectOfflineMission ^= 1;
    return true;
}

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
    level = MissionTruncated(1);
    return level >= 0 && level <= kMaxMissionFilter;
}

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
    if (manipulator == nullptr || manipulator->IsTeleportBusy())
        return true;
    const Console_Z& con = MissionCon();
    TeleportRequest request;
    request.targetX = con.Value(1);
    request.targetZ = con.Value(2);
    request.heading = con.WordCount() == 4 ? con.Value(3) : LevelManipulator_G::kDefaultHeading;
    manipulator->StartTeleport(request);
    return true;
}

// The hub at the player's position needs the map zones of the world, which come
// with the career map; until then only a hub index finds a hub.
const HubInfo* HubOfTeleportCommand()
{
    if (MissionCon().WordCount() < 2)
        return nullptr;
    return HubInfo::At(MissionRounded(1));
}

bool CmdTeleportToHub()
{
    LevelManipulator_G* manipulator = MissionManipulator();
    const HubInfo* hub = HubOfTeleportCommand();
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
    request.heading = length > 0.0f ? ATan2F(dx / length, dz / length) : LevelManipulator_G::kDefaultHeading;
    manipulator->QueueTeleportLine("RemoveAllMaterialLib");
    manipulator->StartTeleport(request);
    char line[LevelManipulator_G::kTeleportLineChars];
    std::snprintf(line, sizeof(line), "StartHubHUD %d", hub->number);
    manipulator->QueueTeleportLine(line);
    manipulator->QueueTeleportLine("TeleportNeedFadeAtEnd");
    return true;
}

// A progression entry is known only through the progression list, which comes
// with the career's unlock rules; until then no reference names an entry and
// every one is refused.
bool CmdTeleportToMission()
{
    return false;
}

// The generated races come with the race generation; until then no race name is
// found.
bool CmdTeleportToMissionName()
{
    return false;
}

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
    if (std::isdigit(static_cast<unsigned char>(word[0])) != 0) {
        state.teleportDummyNumber = MissionIntOfText(word);
        state.teleportDummyName[0] = '\0';
        return true;
    }
    state.teleportDummyNumber = GameCommandState::kNamedDummy;
    std::snprintf(state.teleportDummyName, sizeof(state.teleportDummyName), "%s", word);
    return true;
}

bool CmdActiveTeleport()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.teleportOnDemand ^= 1;
    return true;
}

// Unlocks, progression and money.

// The unlock pass over the progression; the hubs, the vehicle catalogue and the
// reward list come with the career, so what remains is the balance.
void RaiseYurns()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.yurnBalance = RaisedYurnBalance(module->commands.yurnBalance);
}

bool CmdCheckUnlock()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->ApplyUnlocks();
    return true;
}

bool CmdUnlockAll()
{
    RaiseYurns();
    return true;
}

bool CmdSwitchLockAllState()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    module->commands.lockAll ^= 1;
    if (module->commands.lockAll != 0)
        RaiseYurns();
    return true;
}

bool CmdBuyAll()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        for (int32_t kind : {ExtrasShop_G::kKindC, ExtrasShop_G::kKindA, ExtrasShop_G::kKindB})
            module->extrasShop.BuyAllOfKind(kind);
    }
    return true;
}

bool CmdBeRich()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        module->extrasShop.balance = kRichBalance;
        module->extrasShop.changed = 1;
    }
    return true;
}

// The tutorial's vehicle command (17) goes to player 0's vehicle, which comes
// with the vehicles; the hold is set all the same so that the tutorial's script
// waits as it would.
bool CmdStartTutorial()
{
    MissionCon().SetFlags(Console_Z::kFlagEngineHold);
    return true;
}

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
    if (unsignedBefore >= 1 && unsignedBefore <= kYurnResetLimit)
        return static_cast<int32_t>(kYurnGift);
    const int64_t sum = static_cast<int64_t>(balance) + kYurnGift;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(sum);
}

void RegisterGameMissionCommands(Console_Z& console)
{
    console.RegisterCommand("STARTMission", &console, &CmdStartMission);
    console.RegisterCommand("KillMission", &console, &CmdKillMission);
    console.RegisterCommand("RestartMission", &console, &CmdRestartMission);
    console.RegisterCommand("WinCurrentMission", &console, &CmdWinCurrentMission);
    console.RegisterCommand("LoseCurrentMission", &console, &CmdLoseCurrentMission);
    console.RegisterCommand("CheckAutoStart", &console, &CmdCheckAutoStart);
    console.RegisterCommand("AskMenuSave", &console, &CmdAskMenuSave);
    console.RegisterCommand("AskFailureMenu", &console, &CmdAskFailureMenu);
    console.RegisterCommand("ProtectOfflineMission", &console, &CmdProtectOfflineMission);
    console.RegisterCommand("MissionFilter", &console, &CmdMissionFilter);
    console.RegisterCommand("MissionFilterCheckpoints", &console, &CmdMissionFilterCheckpoints);
    console.RegisterCommand("MissionFilterIA", &console, &CmdMissionFilterIa);
    for (const char* name : {"SEERunningMission", "InfoMissions", "ContinueAfterMission", "LAUNCHMission",
                             "SEEStartedMission", "EndOfMission", "CompleteObjectif", "PlayLevelMulti"})
        console.RegisterCommand(name, &console, &MissionTrue);
    console.RegisterCommand("TeLePort", &console, &CmdTeleport);
    console.RegisterCommand("TeleportToHub", &console, &CmdTeleportToHub);
    console.RegisterCommand("TeleportToMission", &console, &CmdTeleportToMission);
    console.RegisterCommand("TeleportToMissionName", &console, &CmdTeleportToMissionName);
    console.RegisterCommand("AddCommandAfterTeleport", &console, &CmdAddCommandAfterTeleport);
    console.RegisterCommand("GotoDummyTeleport", &console, &CmdGotoDummyTeleport);
    console.RegisterCommand("ActiveTeleport", &console, &CmdActiveTeleport);
    for (const char* name :
         {"UnlockNeed", "UnlockTT", "UnlockPlayMission", "UnlockRTC", "ForceUnLock", "SEEUnlocked", "LockAll"})
        console.RegisterCommand(name, &console, &MissionTrue);
    console.RegisterCommand("CheckUnlock", &console, &CmdCheckUnlock);
    console.RegisterCommand("UnlockAll", &console, &CmdUnlockAll);
    console.RegisterCommand("SpecialUnlockAll", &console, &CmdUnlockAll);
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
