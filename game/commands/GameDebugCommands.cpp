/*
 * Holds the handlers of the game's debug console commands and the two tables that bind them to
 * their words. Most handlers only change a byte in gGameDebugFlags, which other code reads, while
 * a few act on the running games, the global layers or the music. Switches without side rules
 * share one template, and those that exclude each other or hang on a master flag go through small
 * helpers. The two tables are registered by separate calls, so either set can be offered without
 * the other.
 */
#include "game/commands/GameDebugCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "game/career/CareerClasses.h"
#include "game/agents/GameDebugFlags.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/VehicleClasses.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using DebugFlagMember = uint8_t GameDebugFlags::*;

// One row of a command table: the console word and the function that answers it.
struct GameDebugCommand {
    const char* name;
    CommandHandler handler;
};

// The handler of a command that only flips its switch.
template <DebugFlagMember Flag>
bool CmdToggleGameDebugFlag()
{
    // The member pointer is a template argument, so every switch gets a plain function of its own
    // that fits a table row without carrying any data.
    ToggleDebugFlag(gGameDebugFlags.*Flag);
    return true;
}

// Only one of the three creature displays is on at a time.
bool ToggleCreatureDisplay(DebugFlagMember chosen)
{
    GameDebugFlags& flags = gGameDebugFlags;
    // ToggleDebugFlag answers the new value. Switching a display off ends here, and only switching
    // one on clears the others: with creatureUD on, choosing creatureState leaves creatureState at
    // 1 and the other two at 0.
    if (ToggleDebugFlag(flags.*chosen) == 0)
        return true;
    // A further display that should exclude these must join this list as well as get its own
    // handler.
    for (DebugFlagMember other : {&GameDebugFlags::creatureState, &GameDebugFlags::creatureUD,
                                  &GameDebugFlags::creatureUDLod})
        if (other != chosen)
            flags.*other = 0;
    return true;
}

bool CmdDebugCreatureState()
{
    return ToggleCreatureDisplay(&GameDebugFlags::creatureState);
}

bool CmdDebugCreatureUD()
{
    return ToggleCreatureDisplay(&GameDebugFlags::creatureUD);
}

bool CmdDebugCreatureUDLod()
{
    return ToggleCreatureDisplay(&GameDebugFlags::creatureUDLod);
}

// "DebugLevelMusic A|B|C|OFF": at most one of the three level musics is forced.
bool CmdDebugLevelMusic()
{
    uint8_t (&music)[3] = gGameDebugFlags.levelMusic;
    // All three are cleared before the word is looked at, so "OFF" needs no case of its own, and
    // any word other than a single letter from A to C has the same effect.
    music[0] = music[1] = music[2] = 0;
    const char* word = gData.console->Word(1);
    if (std::strlen(word) == 1) {
        // Setting bit 0x20 turns an ASCII capital into its small letter: 'B' (0x42) becomes 'b'
        // (0x62), which selects index 1.
        const char letter = static_cast<char>(word[0] | 0x20);
        if (letter >= 'a' && letter <= 'c')
            music[letter - 'a'] = 1;
    }
    return true;
}

// "MovePlayerTo x y z": the teleport of the players' vehicles; with no game there is nobody to move.
bool CmdMovePlayerTo()
{
    const Console_Z& con = *gData.console;
    const GameManager_Z* games = gData.gameManager;
    if (games == nullptr)
        return true;
    const Vec3f target{con.Value(1), con.Value(2), con.Value(3)};
    // Each game is visited, but only its player 0 is considered.
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        // A dynamic_cast of null yields null, so a missing game, a player of another class and a
        // player without such a vehicle all end in the same skip.
        const auto* player = game != nullptr ? dynamic_cast<const Player_G*>(game->GetPlayer(0).Get()) : nullptr;
        auto* vehicle = player != nullptr ? dynamic_cast<MVehicle_G*>(player->vehicle.Get()) : nullptr;
        if (vehicle == nullptr)
            continue;
        // Only a request is left on the vehicle, and nothing is moved here. The target is written
        // before the flag, so the request is not raised over an old position.
        vehicle->teleportTarget = target;
        vehicle->teleportRequest = 1;
    }
    return true;
}

// Commands whose work belongs to the interface layers and the music manager, which answer them
// once they exist.
bool CmdGameDebugAccepted()
{
    return true;
}

// "CreatGlobalInGameDatas": the module's front and back global in-game data layers, made when their
// handles do not resolve. The layers' fonts and pages come with the HUD.
bool CmdCreateGlobalInGameDatas()
{
    ScriptManager_G* module = gData.scriptManager;
    // Without a module or a class manager nothing can be made, yet the command still counts as
    // handled.
    if (module == nullptr || gData.classManager == nullptr)
        return true;
    // Each layer is judged separately. If the front one resolves and the back one does not, only
    // the back one is created, and running the command again while both are alive creates nothing.
    Handle_Z front = module->GetFrontLayer();
    Handle_Z back = module->GetBackLayer();
    if (front.Get() == nullptr)
        front = gData.classManager->NewObjectAutoName("FrontGlobalInGameData_G");
    if (back.Get() == nullptr)
        back = gData.classManager->NewObjectAutoName("BackGlobalInGameData_G");
    // Both handles are stored together, and one that already resolved is written back unchanged.
    module->SetGlobalLayers(front, back);
    return true;
}

// "DeBugChangeGameMusic": the running game's music manager chooses its music afresh.
bool CmdChangeGameMusic()
{
    ScriptManager_G* module = gData.scriptManager;
    // A missing module also leaves this null, so the sound manager's StopMusic is the fallback for
    // both a missing module and a missing music manager.
    auto* music = module != nullptr ? module->GameManagerAs<MusicManager_G>(GameManagerSlot::Music) : nullptr;
    if (music != nullptr)
        music->ResetMusic();
    else if (gData.soundManager)
        gData.soundManager->StopMusic(0.5f);
    return true;
}

// The spellings are the command words themselves, so tidying one renames the command for every
// script that uses it. A plain switch needs only a flag member and a row here.
const GameDebugCommand kGameDebugCommands[] = {
    {"CreatGlobalInGameDatas", &CmdCreateGlobalInGameDatas},
    {"TestDurLow", &CmdToggleGameDebugFlag<&GameDebugFlags::durationTest>},
    {"PlayerInvincible", &CmdToggleGameDebugFlag<&GameDebugFlags::playerInvincible>},
    {"PlayerUnlimWeapons", &CmdToggleGameDebugFlag<&GameDebugFlags::unlimitedWeapons>},
    {"FreezeTheCons", &CmdToggleGameDebugFlag<&GameDebugFlags::freezeCreatures>},
    {"InfiniteVision", &CmdToggleGameDebugFlag<&GameDebugFlags::infiniteVision>},
    {"DebugTheEnnemies", &CmdToggleGameDebugFlag<&GameDebugFlags::debugEnemies>},
    {"DebugWaitAnim", &CmdToggleGameDebugFlag<&GameDebugFlags::debugWaitAnim>},
    {"DeBugCreatureState", &CmdDebugCreatureState},
    {"DeBugActionSphere", &CmdToggleGameDebugFlag<&GameDebugFlags::actionSphere>},
    {"DebugContextualMusic", &CmdToggleGameDebugFlag<&GameDebugFlags::contextualMusic>},
    {"MovePlayerTo", &CmdMovePlayerTo},
    {"DebugLevelMusic", &CmdDebugLevelMusic},
    {"DeBugCreatureUD", &CmdDebugCreatureUD},
    {"DeBugCreatureUDLod", &CmdDebugCreatureUDLod},
    {"DeBugCreatureGotoPos", &CmdToggleGameDebugFlag<&GameDebugFlags::creatureGotoPos>},
    {"DeBugChangeGameMusic", &CmdChangeGameMusic},
    {"DebugPlayerPos", &CmdToggleGameDebugFlag<&GameDebugFlags::playerPosDisplay>},
    {"DebugFollowPath", &CmdToggleGameDebugFlag<&GameDebugFlags::followPathDisplay>},
    {"DebugAllWeapons", &CmdToggleGameDebugFlag<&GameDebugFlags::allWeapons>},
    {"DeBugPlayerLight", &CmdToggleGameDebugFlag<&GameDebugFlags::debugPlayerLight>},
    {"DeBugPlayerHead", &CmdToggleGameDebugFlag<&GameDebugFlags::debugPlayerHead>},
    {"DeBugFIRE", &CmdToggleGameDebugFlag<&GameDebugFlags::debugFire>},
    {"DeBugSightGUARD", &CmdToggleGameDebugFlag<&GameDebugFlags::guardSight>},
    {"CameraStaticMove", &CmdToggleGameDebugFlag<&GameDebugFlags::staticCameraMove>},
    {"PauseAllAnimation", &CmdToggleGameDebugFlag<&GameDebugFlags::pauseAllAnimation>},
    {"DeBugAINOSpeed", &CmdToggleGameDebugFlag<&GameDebugFlags::aiNoSpeed>},
};

// A debug HUD page command: the master flag flips and the page follows it.
bool ShowDebugPage(DebugFlagMember page)
{
    // The master flag is what flips, and the chosen page takes its new value; the page's own
    // former value plays no part. With the master at 0, "DebugIA" sets both to 1, and a second
    // "DebugIA" sets both to 0. The flags of the other pages are left as they were.
    gGameDebugFlags.*page = ToggleDebugFlag(gGameDebugFlags.debugPages);
    return true;
}

bool CmdDebugIA()
{
    return ShowDebugPage(&GameDebugFlags::aiPage);
}

bool CmdDebugGenWorldTerrain()
{
    return ShowDebugPage(&GameDebugFlags::terrainGenPage);
}

bool CmdTuneGenWorldTerrain()
{
    return ShowDebugPage(&GameDebugFlags::terrainTunePage);
}

bool CmdDebugInterfaceOnline()
{
    return ShowDebugPage(&GameDebugFlags::onlineInterfacePage);
}

bool CmdDebugInfos()
{
    // The online page is cleared whichever way the master flag goes, and the remaining page flags
    // keep their values.
    ToggleDebugFlag(gGameDebugFlags.debugPages);
    gGameDebugFlags.onlineInterfacePage = 0;
    return true;
}

// "SetDebugCamFOV degrees": a line without a number changes nothing and answers false.
bool CmdSetDebugCamFov()
{
    const Console_Z& con = *gData.console;
    if (!con.IsNumber(1))
        return false;
    gGameDebugFlags.debugCamFov = con.Value(1);
    return true;
}

bool CmdSetGenWorldDetailMpeg()
{
    // This sets rather than flips, so repeating the command changes nothing, and no row of the two
    // tables clears it again.
    gGameDebugFlags.worldDetailForMovies = 1;
    return true;
}

bool CmdDisableShaderCompile()
{
    // Also one-way: no command in these tables turns the flag back to 0.
    gGameDebugFlags.shaderCompileDisabled = 1;
    return true;
}

bool CmdEnableDebugTools()
{
    // Enabling and disabling are two commands instead of one toggle, so a script reaches a known
    // state whatever the flag was before.
    gGameDebugFlags.debugTools = 1;
    return true;
}

bool CmdDisableDebugTools()
{
    gGameDebugFlags.debugTools = 0;
    return true;
}

// "SetBOrderMargin value": kept, read by nothing.
bool CmdSetBorderMargin()
{
    const Console_Z& con = *gData.console;
    // The command word is counted too, so exactly one argument is accepted, and any other line
    // leaves the margin alone and answers false.
    if (con.WordCount() != 2)
        return false;
    gGameDebugFlags.borderMargin = con.Value(1);
    return true;
}

bool CmdSetLightLevel()
{
    return gData.console->WordCount() == 3;
}

// Rows that share CmdGameDebugAccepted keep their words known to the console: such a line answers
// true and changes no state. To give one of them an effect, swap the handler in its row.
const GameDebugCommand kDeveloperSwitches[] = {
    {"DebugIA", &CmdDebugIA},
    {"DebugGenWorldTerrain", &CmdDebugGenWorldTerrain},
    {"TuneGenWorldTerrain", &CmdTuneGenWorldTerrain},
    {"DeBugInterfaceOnline", &CmdDebugInterfaceOnline},
    {"DeBugInfos", &CmdDebugInfos},
    {"DisplayVisibleObject", &CmdToggleGameDebugFlag<&GameDebugFlags::visibleObjectsPage>},
    {"ShowOFFlineMissionName", &CmdToggleGameDebugFlag<&GameDebugFlags::offlineMissionNames>},
    {"ShowONlineMissionName", &CmdToggleGameDebugFlag<&GameDebugFlags::onlineMissionNames>},
    {"DisplayDebugOnline", &CmdToggleGameDebugFlag<&GameDebugFlags::loadingOnlineDebug>},
    {"ActiveDebugHUD", &CmdToggleGameDebugFlag<&GameDebugFlags::debugHud>},
    {"IADebug", &CmdToggleGameDebugFlag<&GameDebugFlags::aiDebug>},
    {"DisableOSD", &CmdToggleGameDebugFlag<&GameDebugFlags::osdDisabled>},
    {"DebugDraw3DElements", &CmdToggleGameDebugFlag<&GameDebugFlags::map3DElements>},
    {"DeBugVirages", &CmdToggleGameDebugFlag<&GameDebugFlags::turnSignalDebug>},
    {"PersoSPEED", &CmdToggleGameDebugFlag<&GameDebugFlags::characterSpeed>},
    {"CAMDebug", &CmdToggleGameDebugFlag<&GameDebugFlags::cameraDebug>},
    {"CameraMouseControl", &CmdToggleGameDebugFlag<&GameDebugFlags::cameraMouseControl>},
    {"SetDebugCamFOV", &CmdSetDebugCamFov},
    {"SetGenWorldDetailMPEG", &CmdSetGenWorldDetailMpeg},
    {"DisableShaderCompile", &CmdDisableShaderCompile},
    {"EnableDebugTools", &CmdEnableDebugTools},
    {"DisableDebugTools", &CmdDisableDebugTools},
    {"SeeEnemies", &CmdGameDebugAccepted},
    {"SWitchEnemies", &CmdGameDebugAccepted},
    {"DebugItemMgr", &CmdGameDebugAccepted},
    {"DebugNmyMgr", &CmdGameDebugAccepted},
    {"DebugMissionName", &CmdGameDebugAccepted},
    {"ConvertToQuat", &CmdGameDebugAccepted},
    {"DebugMC", &CmdGameDebugAccepted},
    {"KillHelicopter", &CmdGameDebugAccepted},
    {"DebugWeaponCamera", &CmdGameDebugAccepted},
    {"DisplayFollowSplines", &CmdGameDebugAccepted},
    {"DebugMenuBox", &CmdGameDebugAccepted},
    {"SwitchDebugDialogState", &CmdGameDebugAccepted},
    {"AICM", &CmdGameDebugAccepted},
    {"SetBOrderMargin", &CmdSetBorderMargin},
    {"SetLightLevel", &CmdSetLightLevel},
};

// The array has decayed to a pointer by this point, so the length comes separately. Both callers
// take it from std::size, and a new row therefore needs no other edit.
void RegisterGameDebugRows(Console_Z& console, const GameDebugCommand* rows, size_t count)
{
    // The names are string literals in constant tables, so they stay valid for the whole run even
    // if the console keeps only the pointers.
    for (size_t i = 0; i < count; ++i)
        console.RegisterCommand(rows[i].name, &console, rows[i].handler);
}

} // namespace

// Covers the first table only; the developer switches need their own call.
void RegisterGameDebugCommands(Console_Z& console)
{
    RegisterGameDebugRows(console, kGameDebugCommands, std::size(kGameDebugCommands));
}

// Uses the same row helper, so these commands are bound to the console in the same way as the
// first set.
void RegisterDeveloperSwitches(Console_Z& console)
{
    RegisterGameDebugRows(console, kDeveloperSwitches, std::size(kDeveloperSwitches));
}
