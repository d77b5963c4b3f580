#include "game/commands/GameSaveCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "game/ai/IAManipulator_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/career/CareerClasses.h"
#include "game/level/LevelAgent_G.h"
#include "game/commands/LevelCameraCommands.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/SaveSections.h"
#include "game/level/ScriptManager_G.h"
#include "game/level/MissionManager_G.h"
#include "game/player/CameraMove_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/MVehicle_G.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int32_t kPlayerCountLimitOnline = 4;
constexpr int32_t kFirstParameter = 3000;
constexpr int32_t kKillCost = 1000;

Console_Z& SaveCon()
{
    return *gData.console;
}

Player_G* PlayerZero()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<Player_G*>(module->GetGamePlayer(0).Get()) : nullptr;
}

int32_t SaveRounded(int index)
{
    const float value = std::round(SaveCon().Value(index));
    if (!(value > -2147483648.0f))
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : 0;
    return value >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

bool SaveTrue()
{
    return true;
}

// Save buffer and profile.

// A new career's profile becomes the save buffer; the empty save keeps a copy for restarts.
bool CmdInitEmptySave()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        GameMgr_G& record = module->GetGameMgr();
        BufferPack_G& buffer = record.saveBuffer;
        buffer.Reset();
        SaveSections::WriteProfileGroup(buffer, *module);
        buffer.Pack();
        buffer.Free();
        record.emptySave = buffer;
    }
    return true;
}

// Back to the saved hub from a save buffer: the game state is read from it and the player goes
// to the hub it holds, the screen fading in once there.
bool RestartFrom(BufferPack_G& buffer)
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    Console_Z& con = SaveCon();
    con.ExecLine("KillMission");
    SaveSections::RestoreGame(buffer, *module);
    // The local player's camera takes the view kept with the game.
    if (CameraMove_G* camera = GameCameraOfViewport(0))
        camera->RestoreChosenView();
    GameMgr_G& record = module->GetGameMgr();
    record.ResetPlayFields();
    if (Player_G* player = PlayerZero()) {
        const int32_t choice = record.savedVehicle >= 0 ? record.savedVehicle : module->vehicles.FindDefaultVehicle();
        player->SelectVehicle(choice, module->vehicles.Count());
    }
    char line[64];
    std::snprintf(line, sizeof(line), "TeleportToHub %d", record.savedHub < 0 ? 0 : record.savedHub);
    con.ExecLine(line);
    if (LevelManipulator_G* manipulator = FindLevelManipulator(*module))
        manipulator->QueueTeleportLine("StartFadeFromBlack 0");
    return true;
}

bool CmdRestartFromEmptySave()
{
    ScriptManager_G* module = gData.scriptManager;
    return module == nullptr || RestartFrom(module->GetGameMgr().emptySave);
}

bool CmdRestartFromBufferSave()
{
    ScriptManager_G* module = gData.scriptManager;
    return module == nullptr || RestartFrom(module->GetGameMgr().saveBuffer);
}

// A pack and unpack of the save buffer must give back the same bytes; a difference is reported
// rather than dropped.
bool CmdPackUnPackSaveBuffer()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    BufferPack_G& buffer = module->GetGameMgr().saveBuffer;
    const std::vector<uint8_t> before = buffer.Packed();
    if (before.empty())
        return true;
    if (buffer.Unpack(BufferPack_G::kExactSize, false))
        buffer.Pack();
    buffer.Free();
    if (buffer.Packed() == before)
        return true;
    LogF(0, 0, ">? PackUnPackSaveBuffer: %zu bytes came back as %zu", before.size(), buffer.Packed().size());
    return false;
}

// Every game starts over from its world's first state, then the profile's save data is read.
bool CmdLoad()
{
    GameManager_Z* games = gData.gameManager;
    if (games == nullptr)
        return true;
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        if (auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr)
            world->Reset();
        games->DeactivateGame(i);
        games->ActivateGame(i, -1);
    }
    const ScriptManager_G* module = gData.scriptManager;
    if (auto* cards = module != nullptr ? module->GameManagerAs<MemoryCardManager_C>(GameManagerSlot::MemoryCard) : nullptr)
        cards->StartLoadingProfile();
    // The loaded career dresses the local player's pilot.
    if (Player_G::List().GetCount() > 0 && Player_G::List()[0] != nullptr)
        Player_G::List()[0]->RestorePilotLooks();
    return true;
}

bool CmdSaveGameData()
{
    const ScriptManager_G* module = gData.scriptManager;
    LevelManipulator_G* manipulator = module != nullptr ? FindLevelManipulator(*module) : nullptr;
    if (manipulator == nullptr || ScriptManager_G::IsBuildingBigFiles())
        return false;
    manipulator->QueueSaveRequest(LevelManipulator_G::kSaveProgress);
    return true;
}

// The secret word is kept in memory only: it is never logged, echoed or shown.
bool CmdSetLoginPassword()
{
    const Console_Z& con = SaveCon();
    ScriptManager_G* module = gData.scriptManager;
    if (con.WordCount() != 3 || module == nullptr)
        return false;
    GameCommandState& state = module->commands;
    const char* name = con.Word(1);
    const char* secret = con.Word(2);
    if (std::strlen(name) >= sizeof(state.loginName) || std::strlen(secret) >= sizeof(state.loginSecret)) {
        LogF(0, 0, ">? SetLoginPassword: log-in texts longer than %zu characters", sizeof(state.loginName) - 1);
        return false;
    }
    std::snprintf(state.loginName, sizeof(state.loginName), "%s", name);
    std::snprintf(state.loginSecret, sizeof(state.loginSecret), "%s", secret);
    return true;
}

bool CmdSetPlayerCountLimit()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.playerCountLimit = kPlayerCountLimitOnline;
    return true;
}

// Player and vehicle.

bool StepVehicle(int32_t step)
{
    Player_G* player = PlayerZero();
    const ScriptManager_G* module = gData.scriptManager;
    if (player == nullptr || module == nullptr)
        return false;
    player->SelectVehicle(player->vehicleChoice + step, module->vehicles.Count());
    return true;
}

// Player 0's vehicle body loses its livery and any livery asked for.
bool CmdResetBaseMeshLiveryId()
{
    if (Player_G* player = PlayerZero())
        player->ResetLivery();
    return true;
}

bool CmdSwitchToNextVehicle()
{
    return StepVehicle(1);
}

bool CmdSwitchToPreviousVehicle()
{
    return StepVehicle(-1);
}

bool CmdSwitchToVehicle()
{
    const Console_Z& con = SaveCon();
    const ScriptManager_G* module = gData.scriptManager;
    Player_G* player = PlayerZero();
    if (con.WordCount() != 4 || module == nullptr)
        return false;
    const int32_t category = VehiclesDataMgr_G::ReadCategory(con.Word(1));
    const int32_t vehicleClass = VehiclesDataMgr_G::ReadClass(con.Word(2));
    const int32_t index = module->vehicles.Find(category, vehicleClass, SaveRounded(3));
    if (index < 0 || player == nullptr)
        return false;
    player->SelectVehicle(index, module->vehicles.Count());
    return true;
}

std::string UpperWord(const char* word)
{
    std::string upper(word);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The words of a display name, split at spaces; fewer than three leave the rest empty.
bool DisplayNameMatches(const std::string& display, const std::string (&wanted)[3])
{
    std::string words[3];
    size_t at = 0;
    for (std::string& word : words) {
        while (at < display.size() && display[at] == ' ')
            ++at;
        const size_t end = display.find(' ', at);
        word = display.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? display.size() : end;
    }
    const size_t leading[3] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        if (words[i].size() < leading[i] || wanted[i].size() < leading[i] ||
            words[i].compare(0, leading[i], wanted[i], 0, leading[i]) != 0)
            return false;
    }
    return true;
}

bool CmdStartVehicle()
{
    const Console_Z& con = SaveCon();
    ScriptManager_G* module = gData.scriptManager;
    if (con.WordCount() != 4 || module == nullptr)
        return false;
    const std::string wanted[3] = {UpperWord(con.Word(1)), UpperWord(con.Word(2)), UpperWord(con.Word(3))};
    VehiclesDataMgr_G& vehicles = module->vehicles;
    for (const VehiclesDataMgr_G::Entry& entry : vehicles.entries) {
        if (!DisplayNameMatches(UpperWord(entry.pictureName), wanted))
            continue;
        vehicles.startVehicle = vehicles.FindByDisplayName(entry.pictureName);
        return true;
    }
    return false;
}

bool CmdPlayerPp()
{
    const Console_Z& con = SaveCon();
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    // The parameter block that a named vehicle's parameters start at comes with the vehicles;
    // until then a name finds none and the first block is used.
    int32_t base = kFirstParameter;
    if (con.WordCount() < 4) {
        if (const Player_G* player = PlayerZero())
            base = player->parameterBase;
    }
    const int32_t index = static_cast<int32_t>(std::strtol(con.Word(1), nullptr, 10));
    module->PostLine("PP %d %f", base + index, static_cast<double>(con.Value(2)));
    return true;
}

// The mission templates that would hear of the death are the mission manager's, whose registry
// stays empty: the life record is all that changes.
bool CmdKillPlayer()
{
    if (ScriptManager_G* module = gData.scriptManager) {
        GameCommandState& state = module->commands;
        // Saturates rather than wrapping past the lowest count.
        state.lifeCounter = state.lifeCounter >= std::numeric_limits<int32_t>::min() + kKillCost
                                ? state.lifeCounter - kKillCost
                                : std::numeric_limits<int32_t>::min();
        state.lifeCurrent = state.lifeStart;
        if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
            missions->NotifyPlayerKilled();
    }
    return true;
}

bool CmdForceDestroyVehicle()
{
    if (ScriptManager_G* module = gData.scriptManager)
        module->commands.forceDestroyVehicle ^= 1;
    return true;
}

// "ForceMeshIA model": every AI driver takes the model, or with a negative one the models in turn;
// a model past the table changes nothing.
bool CmdForceMeshIa()
{
    const Console_Z& con = SaveCon();
    if (con.WordCount() != 2 || !con.IsNumber(1))
        return false;
    const ScriptManager_G* module = gData.scriptManager;
    auto* drivers =
        module != nullptr ? dynamic_cast<IAManipulator_G*>(module->GetWorldManager(WorldManagerSlot::IA).Get()) : nullptr;
    if (drivers != nullptr)
        drivers->ForceMesh(static_cast<int32_t>(std::floor(con.Value(1))));
    return true;
}

// The pilot test of the vehicle manager's first vehicle; with no vehicle there is nothing to do.
// Toggles the local player's pilot between the ragdoll and the saddle.
/// The vehicle the pilot commands act on: the vehicle list's first (in order of entry into the world).
MVehicle_G* FirstVehicle()
{
    const auto& vehicles = MVehicle_G::List();
    return vehicles.GetCount() > 0 ? vehicles[0] : nullptr;
}

// "TestRagDOLL": the local player's pilot, else the first vehicle's, thrown off or put back.
bool CmdTestRagdoll()
{
    if (IsLocalPlayerPilotEjected()) {
        ResetLocalPlayerPilot();
        return true;
    }
    if (EjectLocalPlayerPilot())
        return true;
    if (MVehicle_G* vehicle = FirstVehicle()) {
        if (vehicle->IsPilotEjected())
            vehicle->ResetPilot();
        else
            vehicle->EjectPilot();
    }
    return true;
}

// "StopPlayerAnimation [off]": the first vehicle's pilot reactions off (1) or on again (0);
// without a number it switches them. False without a vehicle.
bool CmdStopPlayerAnimation()
{
    const Console_Z& con = *gData.console;
    MVehicle_G* vehicle = FirstVehicle();
    if (vehicle == nullptr || con.WordCount() > 2 || (con.WordCount() == 2 && !con.IsNumber(1)))
        return false;
    const bool off = con.WordCount() == 2 ? con.Value(1) != 0.0f : vehicle->reactions.reactionsOff == 0;
    vehicle->SetReactionsOff(off);
    return true;
}

bool CmdChangeDebugInGamePlayer()
{
    const ScriptManager_G* module = gData.scriptManager;
    auto* layer = module != nullptr ? dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get()) : nullptr;
    if (layer != nullptr)
        layer->debug ^= 1;
    return true;
}

// "UpdateSoundParameters": the first listed vehicle builds its engine sound curves again from
// its parameter block; false without a vehicle.
bool CmdUpdateSoundParameters()
{
    const auto& vehicles = MVehicle_G::List();
    if (vehicles.GetCount() == 0)
        return false;
    vehicles[0]->BuildEngineCurves();
    return true;
}

} // namespace

void RegisterGameSaveCommands(Console_Z& console)
{
    console.RegisterCommand("InitEmptySave", &console, &CmdInitEmptySave);
    console.RegisterCommand("RestartFromEmptySave", &console, &CmdRestartFromEmptySave);
    console.RegisterCommand("RestartFromBufferSave", &console, &CmdRestartFromBufferSave);
    console.RegisterCommand("PackUnPackSaveBuffer", &console, &CmdPackUnPackSaveBuffer);
    console.RegisterCommand("Load", &console, &CmdLoad);
    console.RegisterCommand("SaveGameData", &console, &CmdSaveGameData);
    for (const char* name : {"Save", "LoadGameData", "SetMESSAGEUserName", "ChangeRPMVehicle", "ChangeCurrentPerso"})
        console.RegisterCommand(name, &console, &SaveTrue);
    console.RegisterCommand("SetLoginPassword", &console, &CmdSetLoginPassword);
    console.MarkCommandSecret("SetLoginPassword");
    console.RegisterCommand("SetPlayerCountLimit", &console, &CmdSetPlayerCountLimit);
    console.RegisterCommand("SwitchToNextVehicle", &console, &CmdSwitchToNextVehicle);
    console.RegisterCommand("SwitchToPreviousVehicle", &console, &CmdSwitchToPreviousVehicle);
    console.RegisterCommand("SwitchToVehicle", &console, &CmdSwitchToVehicle);
    console.RegisterCommand("StartVehicle", &console, &CmdStartVehicle);
    console.RegisterCommand("PlayerPP", &console, &CmdPlayerPp);
    console.RegisterCommand("KillPlayer", &console, &CmdKillPlayer);
    console.RegisterCommand("ForceDestroyVehicle", &console, &CmdForceDestroyVehicle);
    console.RegisterCommand("ForceMeshIA", &console, &CmdForceMeshIa);
    console.RegisterCommand("TestRagDOLL", &console, &CmdTestRagdoll);
    console.RegisterCommand("ChangeDebugInGamePlayer", &console, &CmdChangeDebugInGamePlayer);
    console.RegisterCommand("ResetBaseMeshLiveryID", &console, &CmdResetBaseMeshLiveryId);
    console.RegisterCommand("StopPlayerAnimation", &console, &CmdStopPlayerAnimation);
    console.RegisterCommand("UpdateSoundParameters", &console, &CmdUpdateSoundParameters);
}
