#include "engine/scene/GameCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/GameManager_Z.h"
#include "engine/scene/Game_Z.h"

#include <cmath>

namespace {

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

bool AddGame(bool mono)
{
    const Console_Z& con = *gData.console;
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

// The game on the world named by word 1, or -1.
int32_t GameOfWorldWord(const Console_Z& con)
{
    const Handle_Z world = FindWorld(con, 1);
    if (world.IsNull() || gData.gameManager == nullptr)
        return -1;
    return gData.gameManager->FindGame(world);
}

// "ActivateGame world": gives the world's game its own count of viewports.
bool CmdActivateGame()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    const int32_t index = GameOfWorldWord(con);
    if (index < 0)
        return false;
    gData.gameManager->ActivateGame(index, -1);
    return true;
}

// "DeactivateGame world": takes the world's game's viewports.
bool CmdDeactivateGame()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    const int32_t index = GameOfWorldWord(con);
    if (index < 0)
        return false;
    gData.gameManager->DeactivateGame(index);
    return true;
}

// "AddGamePlayer world number class [team]": adds player number (1 to 4) to the world's game
// that has that many players.
bool CmdAddGamePlayer()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 4 || !con.IsNumber(2) || gData.gameManager == nullptr)
        return false;
    const Handle_Z world = FindWorld(con, 1);
    const int32_t number = WordAsInt(con, 2);
    int32_t index = -1;
    if (world.IsNull() || number < 1 || number > Game_Z::kMaxPlayers ||
        !gData.gameManager->FindGameWithPlayer(world, number, index))
        return false;
    const char* agentClass = con.Word(3);
    const NameKey_Z classKey = agentClass[0] != '\0' ? NameKeyOf(agentClass) : 0;
    const int32_t team = con.WordCount() == 5 ? WordAsInt(con, 4) : 0;
    gData.gameManager->GetGame(index)->AddPlayer(number, classKey, team);
    return true;
}

} // namespace

void RegisterGameManagerCommands(Console_Z& console)
{
    console.RegisterCommand("SetGame", &console, &CmdSetGame);
    console.RegisterCommand("ActivateGame", &console, &CmdActivateGame);
    console.RegisterCommand("DeactivateGame", &console, &CmdDeactivateGame);
    console.RegisterCommand("SetMonoGame", &console, &CmdSetMonoGame);
    console.RegisterCommand("AddGamePlayer", &console, &CmdAddGamePlayer);
}
