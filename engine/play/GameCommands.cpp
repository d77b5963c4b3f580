#include "engine/play/GameCommands.h"

#include "engine/agents/LodAgent_Z.h"
#include "engine/agents/RtcAgent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"

#include <cmath>
#include <string>

namespace {

const Console_Z& Con()
{
    return *gData.console;
}

// The world named by a word: the object of class "WORLD_Z" with the word's name key.
Handle_Z FindWorld(const Console_Z& con, int index)
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return Handle_Z();
    const Handle_Z world = classes->FindObject(NameKeyOf("WORLD_Z"), NameKeyOf(con.Word(index)));
    return world.Get() != nullptr ? world : Handle_Z();
}

int32_t WordAsInt(const Console_Z& con, int index)
{
    return static_cast<int32_t>(std::trunc(con.Value(index)));
}

// The game on the world named by word 1, or -1.
int32_t GameOfWorldWord(const Console_Z& con)
{
    const Handle_Z world = FindWorld(con, 1);
    if (world.IsNull() || gData.gameManager == nullptr)
        return -1;
    return gData.gameManager->FindGame(world);
}

// The game on the world of word 1 that has at least the player number of word 2, or null; slot
// receives that player's slot.
Game_Z* GameWithPlayerWord(const Console_Z& con, int32_t& slot)
{
    const Handle_Z world = FindWorld(con, 1);
    const int32_t number = WordAsInt(con, 2);
    int32_t index = -1;
    if (world.IsNull() || gData.gameManager == nullptr ||
        !gData.gameManager->FindGameWithPlayer(world, number, index))
        return nullptr;
    slot = number - 1;
    return gData.gameManager->GetGame(index);
}

// The game that shows viewport v, or null.
Game_Z* GameOfViewport(int32_t viewport)
{
    GameManager_Z* games = gData.gameManager;
    return games != nullptr ? games->GetGame(games->FindGameOfViewport(viewport)) : nullptr;
}

// The player slot of the game whose camera agent serves the viewport, or -1.
int32_t SlotOfViewport(const Game_Z& game, int32_t viewport)
{
    for (int32_t slot = 0; slot < game.GetPlayerCount(); ++slot)
        if (Game_Z::FollowedViewIndex(game.GetCameraAgent(slot)) == viewport)
            return slot;
    return -1;
}

bool IsRendererViewport(int32_t viewport)
{
    return gData.renderer != nullptr && viewport >= 0 && viewport < gData.renderer->ViewportCount();
}

bool AddGame(bool mono)
{
    const Console_Z& con = Con();
    if (con.WordCount() < 3 || !con.IsNumber(2) || gData.gameManager == nullptr)
        return false;
    const Handle_Z world = FindWorld(con, 1);
    const int32_t players = WordAsInt(con, 2);
    if (world.IsNull() || players < 1 || players > Game_Z::kMaxPlayers)
        return false;
    const NameKey_Z cameraClass = con.WordCount() == 4 ? NameKeyOf(con.Word(3)) : NameKeyOf("CameraAgent_Z");
    gData.gameManager->AddGame(world, con.Word(1), players, mono, cameraClass);
    return true;
}

// "SetGame world players [camera agent class]": makes a split-screen game on the world.
bool CmdSetGame()
{
    return AddGame(false);
}

// "SetMonoGame world players [camera agent class]": makes a game whose players share one viewport.
bool CmdSetMonoGame()
{
    return AddGame(true);
}

// Activates the world's game of word 1 with count viewports (-1: its own count); true when the
// world has a game, whatever the activation answered.
bool ActivateWorldGame(int words, int32_t count)
{
    const Console_Z& con = Con();
    if (con.WordCount() != words)
        return false;
    const int32_t index = GameOfWorldWord(con);
    if (index < 0)
        return false;
    gData.gameManager->ActivateGame(index, count);
    return true;
}

// "ActivateGame world": gives the world's game its own count of viewports.
bool CmdActivateGame()
{
    return ActivateWorldGame(2, -1);
}

// "SwitchGameToMono world": shows the world's game in one viewport.
bool CmdSwitchGameToMono()
{
    return ActivateWorldGame(2, 1);
}

// "SwitchGameToMUlti world count": shows the world's game in count viewports (the word's value,
// also when it is no number).
bool CmdSwitchGameToMulti()
{
    return ActivateWorldGame(3, WordAsInt(Con(), 2));
}

// The game on the world of word 1 when the line is just the command and the world, or -1.
int32_t GameOfWorldLine()
{
    const Console_Z& con = Con();
    return con.WordCount() == 2 ? GameOfWorldWord(con) : -1;
}

// "DeactivateGame world": takes the world's game's viewports.
bool CmdDeactivateGame()
{
    const int32_t index = GameOfWorldLine();
    if (index < 0)
        return false;
    gData.gameManager->DeactivateGame(index);
    return true;
}

// "RemoveGame world": removes the world's game and runs a handle check.
bool CmdRemoveGame()
{
    const int32_t index = GameOfWorldLine();
    if (index < 0)
        return false;
    gData.gameManager->RemoveGame(index, true);
    return true;
}

// "AddGamePlayer world number class [team]": adds player number (1 to 4) to the world's game
// that has that many players.
bool CmdAddGamePlayer()
{
    const Console_Z& con = Con();
    if (con.WordCount() < 4 || !con.IsNumber(2))
        return false;
    const int32_t number = WordAsInt(con, 2);
    int32_t slot = -1;
    if (number < 1 || number > Game_Z::kMaxPlayers)
        return false;
    Game_Z* game = GameWithPlayerWord(con, slot);
    if (game == nullptr)
        return false;
    const char* agentClass = con.Word(3);
    const NameKey_Z classKey = agentClass[0] != '\0' ? NameKeyOf(agentClass) : 0;
    const int32_t team = con.WordCount() == 5 ? WordAsInt(con, 4) : 0;
    game->AddPlayer(number, classKey, team);
    return true;
}

// Runs act on the game and slot of the player named by "world number", when the line is just
// that; false when there is no such player.
template <typename Act>
bool ForPlayerWords(Act act)
{
    const Console_Z& con = Con();
    int32_t slot = -1;
    Game_Z* game = con.WordCount() == 3 ? GameWithPlayerWord(con, slot) : nullptr;
    if (game == nullptr)
        return false;
    act(*game, slot);
    return true;
}

// "ReMoveGamePlayer world number": removes that player from the world's game and runs a handle
// check.
bool CmdRemoveGamePlayer()
{
    return ForPlayerWords([](Game_Z& game, int32_t slot) { game.RemovePlayer(slot, true); });
}

// "DeactivateGamePlayer world number": puts the player and its camera agent to sleep.
bool CmdDeactivateGamePlayer()
{
    return ForPlayerWords([](Game_Z& game, int32_t slot) { game.SleepPlayer(slot); });
}

// "ACtivateGamePlayer world number": wakes the player and its camera agent on the slot's viewport.
bool CmdActivateGamePlayer()
{
    return ForPlayerWords([](Game_Z& game, int32_t slot) { game.SwitchCameraUser(slot); });
}

// "REsetGame v": resets the first game whose viewports include v, counted from 1 (0 is none).
bool CmdResetGame()
{
    const Console_Z& con = Con();
    GameManager_Z* games = gData.gameManager;
    if (con.WordCount() != 2 || !con.IsNumber(1) || games == nullptr)
        return false;
    const int32_t viewport = WordAsInt(con, 1);
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
        const Game_Z* game = games->GetGame(i);
        if (game == nullptr || game->GetFirstView() < 0)
            continue;
        const int32_t first = game->GetFirstView();
        if (first < viewport && viewport <= first + game->GetViewCount()) {
            games->ResetGame(i);
            return true;
        }
    }
    return false;
}

// "PlayerGotoCoord x y z [viewport]": moves the players shown in the viewport (0 by default) to
// the point.
bool CmdPlayerGotoCoord()
{
    const Console_Z& con = Con();
    const int words = con.WordCount();
    if (words != 4 && !(words == 5 && con.IsNumber(4)))
        return false;
    if (!con.IsNumber(1) && !con.IsNumber(2) && !con.IsNumber(3))
        return false;
    const int32_t viewport = words == 5 ? WordAsInt(con, 4) : 0;
    if (!IsRendererViewport(viewport))
        return false;
    Game_Z* game = GameOfViewport(viewport);
    if (game == nullptr)
        return false;
    const Vec3f point(con.Value(1), con.Value(2), con.Value(3));
    for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot) {
        const auto* player = dynamic_cast<const LodAgent_Z*>(game->GetPlayer(slot).Get());
        if (player == nullptr || player->GetViewIndex() != viewport)
            continue;
        auto* move = dynamic_cast<ObjectMove_Z*>(player->GetMove().Get());
        auto* node = dynamic_cast<Node_Z*>(player->GetNode().Get());
        if (move != nullptr)
            move->TeleportTo(point, node != nullptr ? node->worldRotation : Quat());
        else if (node != nullptr)
            node->SetPosition(point);
    }
    return true;
}

// "SwitchCameraUser v": swaps viewport v between the player's camera and the viewport's free
// camera.
bool CmdSwitchCameraUser()
{
    const Console_Z& con = Con();
    if (con.WordCount() < 2 || !con.IsNumber(1))
        return false;
    const int32_t viewport = WordAsInt(con, 1);
    if (!IsRendererViewport(viewport))
        return false;
    Game_Z* game = GameOfViewport(viewport);
    if (game == nullptr)
        return false;
    GameManager_Z& games = *gData.gameManager;
    const int32_t slot = SlotOfViewport(*game, viewport);
    auto* freeCamera = dynamic_cast<Manipulator_Z*>(games.cameraUsers[viewport].Get());
    if (games.cameraUserFlags[viewport] != 0) {
        game->SwitchCameraUser(slot);
        if (freeCamera != nullptr)
            freeCamera->Deactivate();
    } else {
        game->SleepPlayer(slot);
        if (freeCamera != nullptr)
            freeCamera->Activate();
    }
    games.cameraUserFlags[viewport] = games.cameraUserFlags[viewport] != 0 ? 0 : 1;
    return true;
}

// "SetPersoCamera v": drops the target of the player shown in viewport v onto the ground in
// front of the viewport's camera.
bool CmdSetPersoCamera()
{
    const Console_Z& con = Con();
    if (con.WordCount() != 2)
        return false;
    const int32_t viewport = WordAsInt(con, 1);
    Game_Z* game = GameOfViewport(viewport);
    if (game == nullptr || game->GetFirstView() < 0)
        return false;
    game->PlaceCameraTarget(viewport - game->GetFirstView());
    return true;
}

// The world of word 1 and its game, or -1.
int32_t GameOfWorldWithWords(int minimum)
{
    const Console_Z& con = Con();
    if (con.WordCount() < minimum)
        return -1;
    return GameOfWorldWord(con);
}

// "LoadRTC world name [agent class]": loads the cut-scene DB:>name_RTC.TRTC into the world's game.
bool CmdLoadRtc()
{
    const Console_Z& con = Con();
    if (con.WordCount() < 3 || FindWorld(con, 1).IsNull() || gData.classManager == nullptr)
        return false;
    const std::string path = std::string("DB:>") + con.Word(2) + "_RTC.TRTC";
    const Handle_Z rtc = ResourcePath::HandleOfPath(*gData.classManager, path, gData.paths[kPathDbRoot]);
    const int32_t index = GameOfWorldWord(con);
    if (rtc.Get() == nullptr || index < 0)
        return false;
    const NameKey_Z agentClass = con.WordCount() == 4 ? NameKeyOf(con.Word(3)) : NameKeyOf("RtcAgent_Z");
    const Handle_Z loaded = gData.gameManager->LoadRtcInWorld(index, rtc, agentClass);
    if (auto* agent = dynamic_cast<RtcAgent_Z*>(loaded.Get())) {
        // Level lines play and shut the cut-scene by its file name, without the folder.
        const std::string word = con.Word(2);
        const size_t separator = word.find_last_of("\\/>");
        agent->loadName = NameKeyOf(word.substr(separator == std::string::npos ? 0 : separator + 1).c_str());
    }
    return true;
}

// "PlayRTC world name [start]": plays the named cut-scene in the world's game; refused while big
// files are being written.
bool CmdPlayRtc()
{
    const Console_Z& con = Con();
    if (gData.classManager != nullptr && gData.classManager->IsBigFileWrite())
        return false;
    const int32_t index = GameOfWorldWithWords(3);
    if (index < 0)
        return false;
    const int32_t start = con.WordCount() == 4 ? WordAsInt(con, 3) : -1;
    gData.gameManager->PlayRtcInWorld(index, NameKeyOf(con.Word(2)), start);
    return true;
}

// "SHutRTC world name": stops the named cut-scene in the world's game.
bool CmdShutRtc()
{
    const int32_t index = GameOfWorldWithWords(2);
    if (index < 0)
        return false;
    gData.gameManager->ShutRtcInWorld(index, NameKeyOf(Con().Word(2)));
    return true;
}

} // namespace

void RegisterGameManagerCommands(Console_Z& console)
{
    console.RegisterCommand("SetGame", &console, &CmdSetGame);
    console.RegisterCommand("ActivateGame", &console, &CmdActivateGame);
    console.RegisterCommand("DeactivateGame", &console, &CmdDeactivateGame);
    console.RegisterCommand("RemoveGame", &console, &CmdRemoveGame);
}

void RegisterGamePlayerCommands(Console_Z& console)
{
    console.RegisterCommand("SetMonoGame", &console, &CmdSetMonoGame);
    console.RegisterCommand("SwitchGameToMono", &console, &CmdSwitchGameToMono);
    console.RegisterCommand("SwitchGameToMUlti", &console, &CmdSwitchGameToMulti);
    console.RegisterCommand("AddGamePlayer", &console, &CmdAddGamePlayer);
    // A menu player is added exactly as a game player.
    console.RegisterCommand("AddMenuPlayer", &console, &CmdAddGamePlayer);
    console.RegisterCommand("ReMoveGamePlayer", &console, &CmdRemoveGamePlayer);
    console.RegisterCommand("REsetGame", &console, &CmdResetGame);
    console.RegisterCommand("DeactivateGamePlayer", &console, &CmdDeactivateGamePlayer);
    console.RegisterCommand("ACtivateGamePlayer", &console, &CmdActivateGamePlayer);
    console.RegisterCommand("PlayerGotoCoord", &console, &CmdPlayerGotoCoord);
    console.RegisterCommand("SwitchCameraUser", &console, &CmdSwitchCameraUser);
    console.RegisterCommand("SetPersoCamera", &console, &CmdSetPersoCamera);
    console.RegisterCommand("LoadRTC", &console, &CmdLoadRtc);
    console.RegisterCommand("PlayRTC", &console, &CmdPlayRtc);
    console.RegisterCommand("SHutRTC", &console, &CmdShutRtc);
}
