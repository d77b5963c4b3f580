#include "game/commands/GameLevelCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/items/ItemMovers.h"
#include "game/level/ModuleClasses.h"
#include "game/level/LevelRaceList.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <string>

namespace {

const Console_Z& LevelCon()
{
    return *gData.console;
}

std::string UpperCased(const char* word)
{
    std::string text(word);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

LoadingDraw_C* LoadingDisplay(const ScriptManager_G& module)
{
    return dynamic_cast<LoadingDraw_C*>(module.GetGameManager(GameManagerSlot::LoadingDraw).Get());
}

// "SetLoadingStep value": only a line with exactly one argument moves the loading value.
bool CmdSetLoadingStep()
{
    const Console_Z& con = LevelCon();
    if (gData.scriptManager != nullptr && con.WordCount() == 2)
        gData.scriptManager->SetPendingLoadValue(con.Value(1));
    return true;
}

// "StartLoadingLEVEL [progress] [level]".
bool CmdStartLoadingLevel()
{
    const Console_Z& con = LevelCon();
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    module->StartLoading(con.WordCount() >= 2 ? con.Value(1) : -1.0f);
    if (con.WordCount() < 3 || ScriptManager_G::IsBuildingBigFiles())
        return true;
    const auto* level = dynamic_cast<const LevelData_G*>(module->FindLevel(con.Word(2)).Get());
    if (level == nullptr)
        return true;
    level->LoadMaterialLibs(NameKeyOf("LOADING"), GetConsoleInterp());
    if (LoadingDraw_C* loading = LoadingDisplay(*module))
        loading->StartPicture();
    return true;
}

bool CmdEndLoadingLevel()
{
    if (gData.scriptManager != nullptr)
        gData.scriptManager->EndLoading();
    return true;
}

// "SetGameLogicAgent game class": a new agent of that class becomes the game's logic agent.
bool CmdSetGameLogicAgent()
{
    const Console_Z& con = LevelCon();
    ScriptManager_G* module = gData.scriptManager;
    Handle_Z game;
    if (con.WordCount() != 3 || module == nullptr || GameIndexOfWorldWord(game) < 0)
        return false;
    Handle_Z agent;
    module->NewAgentByClassName(con.Word(2), nullptr, agent);
    // An unknown class makes no agent: the game keeps going without one.
    if (agent.Get() != nullptr)
        module->BindLogicAgent(agent, game);
    return true;
}

bool CmdLoadMissionData()
{
    Handle_Z game;
    return LevelCon().WordCount() >= 3 && GameIndexOfWorldWord(game) >= 0;
}

bool CmdGameStarted()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    module->gameStarted = 1;
    if (auto* visible = dynamic_cast<VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get()))
        BuildLevelRaceList(*module, *visible, false);
    if (auto* music = dynamic_cast<MusicManager_G*>(module->GetGameManager(GameManagerSlot::Music).Get()))
        music->volume = 0.0f;
    return true;
}

// "CLONEClassDone": every collectible of the world is registered for the save, with value 0.
bool CmdCloneClassDone()
{
    ScriptManager_G* module = gData.scriptManager;
    const ClassManager_Z* classes = gData.classManager;
    auto* cards = module != nullptr
                      ? dynamic_cast<MemoryCardManager_C*>(module->GetGameManager(GameManagerSlot::MemoryCard).Get())
                      : nullptr;
    if (cards == nullptr || classes == nullptr)
        return true;
    DynArray_Z<Handle_Z, 32> found;
    classes->CollectObjectsOfClass(NameKeyOf("IT_COLLECT_G"), found);
    for (const Handle_Z& handle : found)
        cards->collectibles.Add({handle, 0});
    return true;
}

bool CmdEndOfScriptStreamedBigfile()
{
    if (gData.scriptManager != nullptr && LevelCon().WordCount() >= 2)
        gData.scriptManager->MarkStreamedScriptDone(LevelCon().Word(1));
    return true;
}

// "EndOfParsingTSC": the interface scripts have run, so the pages may draw. The save is read
// back only the first time.
bool CmdEndOfParsingTsc()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return false;
    module->GetGameMgr().ReadBackSave();
    auto* layer = dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get());
    if (layer == nullptr)
        return false;
    layer->ClearPendingLists();
    module->interfacePagesReady = 1;
    return true;
}

// "RemoveAllMaterialLib": the loading pictures of every level go.
bool CmdRemoveAllMaterialLib()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr || gData.console == nullptr)
        return true;
    const NameKey_Z loadingKey = NameKeyOf("LOADING");
    for (const Handle_Z& handle : module->Levels()) {
        const auto* level = dynamic_cast<const LevelData_G*>(handle.Get());
        if (level == nullptr)
            continue;
        for (const LevelDataEntry& entry : level->dataEntries)
            if (entry.key == loadingKey)
                level->RemoveMaterialLibs(entry, true, GetConsoleInterp(), *gData.console);
    }
    return true;
}

bool CmdSetLoadingDraw()
{
    ScriptManager_G* module = gData.scriptManager;
    LoadingDraw_C* loading = module != nullptr ? LoadingDisplay(*module) : nullptr;
    if (loading == nullptr)
        return true;
    if (std::string(LevelCon().Word(1)) == "OFF")
        loading->Deactivate();
    else if (!loading->IsActive())
        loading->Activate();
    return true;
}

bool CmdEndDrawLoadingBitmap()
{
    ScriptManager_G* module = gData.scriptManager;
    if (LoadingDraw_C* loading = module != nullptr ? LoadingDisplay(*module) : nullptr)
        loading->StopPicture();
    return true;
}

// "PlayLevel level [character]": both upper-cased.
bool CmdPlayLevel()
{
    const Console_Z& con = LevelCon();
    if (con.WordCount() != 2 && con.WordCount() != 3)
        return false;
    const std::string level = UpperCased(con.Word(1));
    const std::string character = con.WordCount() == 3 ? UpperCased(con.Word(2)) : std::string();
    if (gData.scriptManager != nullptr)
        gData.scriptManager->PlayLevel(level, character);
    return true;
}

bool CmdBackToMenu()
{
    if (gData.scriptManager == nullptr)
        return true;
    gData.scriptManager->PlayLevel("MENU", {});
    gData.scriptManager->PostLine("UnPauseFade");
    return true;
}

// "StartLoadMenu": the menu's loading page belongs to the menus, which come later.
bool CmdStartLoadMenu()
{
    return true;
}

int32_t HubIndexWord(int32_t index)
{
    // Clamped first: a word beyond the integer range would not convert.
    return static_cast<int32_t>(std::clamp(LevelCon().Value(index) + 0.5f, -2147483648.0f, 2147483520.0f));
}

// "StartHubHUD index": the arrival at a hub after its teleport; the hub page opens on the hub
// (none when the index is out of the list) and the screen comes back from black at once.
bool CmdStartHubHud()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    const int32_t index = LevelCon().WordCount() >= 2 ? HubIndexWord(1) : -1;
    const int32_t hub = HubInfo::At(index) != nullptr ? index : -1;
    if (auto* layer = dynamic_cast<InGamePlayer_G*>(module->GetPlayerLayer().Get()))
        layer->OpenHubPage(2, hub);
    if (LevelManipulator_G* level = FindLevelManipulator(*module))
        level->EndTeleport();
    if (LoadingDraw_C* loading = LoadingDisplay(*module))
        loading->StopPicture();
    if (auto* front = dynamic_cast<BaseInGameDatas_G*>(module->GetFrontLayer().Get()))
        front->StartFadeFromBlack(0.0f, Handle_Z(), 0);
    return true;
}

// "SetGameTSCFolder folder [mode]": a single word is both.
bool CmdSetGameTscFolder()
{
    const Console_Z& con = LevelCon();
    if (gData.scriptManager == nullptr || con.WordCount() < 2)
        return true;
    const char* mode = con.WordCount() >= 3 ? con.Word(2) : con.Word(1);
    gData.scriptManager->SetGameTscFolder(con.Word(1), mode);
    return true;
}

// Marks the progression done up to the named level; "ONLY" also keeps the career to that level.
void CompleteUpToLevel(ScriptManager_G& module)
{
    const Console_Z& con = LevelCon();
    module.ResetProgress();
    const auto* level = dynamic_cast<const LevelData_G*>(module.FindLevel(con.Word(1)).Get());
    if (level == nullptr)
        return;
    module.MarkProgressDoneUpTo(level->index);
    module.Progression().rules.ForceUnlockLevel(module.MakeProgressionView(), level->index);
    if (con.WordCount() >= 3 && std::string(con.Word(2)) == "ONLY")
        if (auto* agent = dynamic_cast<LevelAgent_G*>(module.GetLevelAgent().Get()))
            agent->onlyLevel = level->index;
}

// "SetAutoCompletion [level] [ONLY]": the developer's run through the career without choices.
bool CmdSetAutoCompletion()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    if (LevelCon().WordCount() >= 2)
        CompleteUpToLevel(*module);
    gData.debugFlags[0] |= kDebugFlagSkipMovie;
    module->ResetAutoCompletionTable();
    if (auto* front = dynamic_cast<FrontGlobalInGameData_G*>(module->GetFrontLayer().Get()))
        front->autoCompletion = 1;
    module->PostLine("DisplayFPS on");
    return true;
}

// "MakeAllBF [NOPERSO|ONLYPERSO] [level]": the first word changes nothing; without any word the
// whole pass is made twice.
bool CmdMakeAllBF()
{
    const Console_Z& con = LevelCon();
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    int32_t first = 0;
    if (con.WordCount() >= 3) {
        const Handle_Z level = module->FindLevel(con.Word(2));
        for (uint32_t i = 0; i < module->Levels().GetCount(); ++i)
            if (!level.IsNull() && module->Levels()[i] == level)
                first = static_cast<int32_t>(i);
    }
    module->MakeAllLevelBigFiles(first);
    if (con.WordCount() == 1)
        module->MakeAllLevelBigFiles(first);
    return true;
}

bool CmdMakeRtcBF()
{
    if (gData.scriptManager != nullptr && LevelCon().WordCount() >= 2)
        gData.scriptManager->MakeRtcBigFiles(LevelCon().Word(1));
    return true;
}

bool CmdInitGameMgr()
{
    if (gData.scriptManager != nullptr)
        gData.scriptManager->GetGameMgr().ResetPlayFields();
    return true;
}

// "GetMemoryStats": the memory statistics lines of the levels that keep them.
bool CmdGetMemoryStats()
{
    if (gData.scriptManager != nullptr)
        gData.scriptManager->LogLevelStatistics();
    return true;
}

bool CmdLevelTrue()
{
    return true;
}

// "PauseConsole ON|other": holds or releases the script interpreter.
bool CmdPauseConsole()
{
    Console_Z& con = *gData.console;
    if (con.WordCount() < 2)
        return false;
    if (EqualsIgnoringCase(con.Word(1), "ON"))
        con.SetFlags(Console_Z::kFlagEngineHold);
    else
        con.ClearFlags(Console_Z::kFlagEngineHold);
    return true;
}

} // namespace

// The game on the world named by word 1 ("WORLD_Z" object of that name key) and its index among
// the game manager's games; -1 when either is missing.
int32_t GameIndexOfWorldWord(Handle_Z& gameHandle)
{
    const ClassManager_Z* classes = gData.classManager;
    GameManager_Z* games = gData.gameManager;
    if (classes == nullptr || games == nullptr)
        return -1;
    const Handle_Z world = classes->FindObject(NameKeyOf("WORLD_Z"), NameKeyOf(LevelCon().Word(1)));
    if (world.Get() == nullptr)
        return -1;
    const int32_t index = games->FindGame(world);
    const Game_Z* game = games->GetGame(index);
    if (game == nullptr)
        return -1;
    gameHandle = game->GetHandle();
    return index;
}

void RegisterGameLevelCommands(Console_Z& console)
{
    console.RegisterCommand("SetLoadingStep", &console, &CmdSetLoadingStep);
    console.RegisterCommand("StartLoadingLEVEL", &console, &CmdStartLoadingLevel);
    console.RegisterCommand("EndLoadingLEVEL", &console, &CmdEndLoadingLevel);
    console.RegisterCommand("SetGameLogicAgent", &console, &CmdSetGameLogicAgent);
    console.RegisterCommand("LoadMissionData", &console, &CmdLoadMissionData);
    console.RegisterCommand("GAMEStarted", &console, &CmdGameStarted);
    console.RegisterCommand("CLONEClassDone", &console, &CmdCloneClassDone);
    console.RegisterCommand("EndOfScriptStreamedBigfile", &console, &CmdEndOfScriptStreamedBigfile);
    console.RegisterCommand("EndOfParsingTSC", &console, &CmdEndOfParsingTsc);
    console.RegisterCommand("RemoveAllMaterialLib", &console, &CmdRemoveAllMaterialLib);
    console.RegisterCommand("SetLoadingDraw", &console, &CmdSetLoadingDraw);
    console.RegisterCommand("EndDrawLoadingBitmap", &console, &CmdEndDrawLoadingBitmap);
    console.RegisterCommand("PlayLevel", &console, &CmdPlayLevel);
    console.RegisterCommand("BackToMenu", &console, &CmdBackToMenu);
    console.RegisterCommand("StartLoadMenu", &console, &CmdStartLoadMenu);
    console.RegisterCommand("StartHubHUD", &console, &CmdStartHubHud);
    console.RegisterCommand("SetGameTSCFolder", &console, &CmdSetGameTscFolder);
    console.RegisterCommand("SetAutoCompletion", &console, &CmdSetAutoCompletion);
    console.RegisterCommand("MakeAllBF", &console, &CmdMakeAllBF);
    console.RegisterCommand("MakeRTCBF", &console, &CmdMakeRtcBF);
    console.RegisterCommand("InitGameMgr", &console, &CmdInitGameMgr);
    console.RegisterCommand("GetMemoryStats", &console, &CmdGetMemoryStats);
    console.RegisterCommand("PauseConsole", &console, &CmdPauseConsole);
    console.RegisterCommand("VOID", &console, &CmdLevelTrue);
    // Posted by level loading; the map's loading belongs to a later part of the game.
    console.RegisterCommand("LoadMap", &console, &CmdLevelTrue);
}
