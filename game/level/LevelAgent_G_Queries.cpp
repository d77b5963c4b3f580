/*
 * Decides whether play must hold still and whether the pause menu may open, by asking the managers
 * and agents reached through the global data at each call; nothing is cached. The small queries
 * answer false or null when the object they need is absent, so an absent part does not hold the
 * game by itself. The two results are not opposites: the level's first moments and a memory card
 * save suspend play without being tested for the menu, while the loading draw is tested only for
 * the menu.
 */
#include "game/level/LevelAgent_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/ai/AiClasses.h"
#include "game/career/CareerClasses.h"
#include "game/level/GamePause.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ScriptManager_G.h"

#include <string>

namespace {

// The opening moments of a level belong to its start, whatever else holds.
constexpr float kLevelStartSeconds = 0.25f;

bool QueryMoviePlays()
{
    return gData.movieManager != nullptr && gData.movieManager->IsPlaying(0);
}

bool QueryScriptRuns()
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    return interp != nullptr && interp->IsInterpBusy();
}

bool QueryTeleporting(const ScriptManager_G& module)
{
    const LevelManipulator_G* manipulator = FindLevelManipulator(module);
    return manipulator != nullptr && (manipulator->requestPending != 0 || manipulator->IsTeleportBusy());
}

// The loading picture is up while the material library of the current level's "LOADING" entry is
// loaded.
bool QueryLoadingScreenResident(const ScriptManager_G& module)
{
    const auto* level = dynamic_cast<const LevelData_G*>(module.GetCurrentLevel().Get());
    const SystemDatas_Z* system = gData.systemDatas;
    return level != nullptr && system != nullptr && level->FindResidentEntry(NameKeyOf("LOADING"), *system) != nullptr;
}

const MissionStatus_G* QueryMissionStatus(const ScriptManager_G& module)
{
    return dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
}

bool QueryPauseMenuOpen(const GameManager_Z& games)
{
    const Game_Z* game = games.GetGame(0);
    const ScriptManager_G* module = gData.scriptManager;
    if (game == nullptr || module == nullptr)
        return false;
    // The logic agent is found as the one owned by game 0. A pausePlayer of 0 passes, since
    // players count from 0; a negative value fails.
    const auto* logic = dynamic_cast<const LogicAgent_G*>(module->FindAgentByOwner(game->GetHandle()).Get());
    return logic != nullptr && logic->pausePlayer >= 0 && logic->GetLogicKind() == 1 &&
           logic->GetMenuManager() != nullptr && logic->GetMenuManager()->IsActive();
}

bool QueryFrontFading(const ScriptManager_G& module)
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(module.GetFrontLayer().Get());
    return front != nullptr && front->IsFading();
}

bool QueryFrontStrips(const ScriptManager_G& module)
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(module.GetFrontLayer().Get());
    return front != nullptr && front->stripState != 0;
}

} // namespace

bool IsGameplaySuspended(const LevelAgent_G* level)
{
    const GameManager_Z* games = gData.gameManager;
    const ScriptManager_G* module = gData.scriptManager;
    // Must stay the first test: the ones below use module and game 0 without checking them again.
    if (games == nullptr || games->GetGame(0) == nullptr || module == nullptr)
        return true;
    // States 1 to 4 suspend play; 0 and anything from 5 up pass on to the other tests, as does a
    // missing status.
    if (const MissionStatus_G* status = QueryMissionStatus(*module))
        if (status->state >= 1 && status->state <= 4)
            return true;
    // A null level skips only this test. The comparison is strict: a clock of 0.2 suspends, 0.25
    // no longer does.
    if (level != nullptr && level->clock < kLevelStartSeconds)
        return true;
    if (const auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
        if (missions->IsBusy())
            return true;
    if (QueryTeleporting(*module) || QueryScriptRuns() || QueryLoadingScreenResident(*module) || IsGamePaused())
        return true;
    // Game 0 is known to exist by now, but it may still have no player.
    if (games->GetGame(0)->GetPlayer(0).Get() == nullptr)
        return true;
    if (const auto* cards = module->GameManagerAs<MemoryCardManager_C>(GameManagerSlot::MemoryCard))
        if (cards->IsSaving())
            return true;
    if (QueryMoviePlays() || QueryPauseMenuOpen(*games) || QueryFrontFading(*module) || QueryFrontStrips(*module))
        return true;
    // Compared as a count, so any number of holding cut-scenes above zero keeps play suspended.
    return module->holdingCutScenes > 0;
}

bool IsGamePausable()
{
    const GameManager_Z* games = gData.gameManager;
    const ScriptManager_G* module = gData.scriptManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr || module == nullptr || game->GetHandle().Get() == nullptr)
        return false;
    if (QueryTeleporting(*module) || QueryMoviePlays())
        return false;
    const auto* loading = module->GameManagerAs<LoadingDraw_C>(GameManagerSlot::LoadingDraw);
    // Only a loading draw that exists and is unfinished refuses the menu; an absent one does not.
    if (loading != nullptr && !loading->IsFinished())
        return false;
    if (const MissionStatus_G* status = QueryMissionStatus(*module)) {
        const int32_t state = status->state;
        // Allows state 0 and states 5 to 7, so 4 and 8 are both refused. This is narrower than
        // IsGameplaySuspended, which lets 8 through.
        if (state != 0 && (state < 5 || state > 7))
            return false;
    }
    if (QueryFrontFading(*module) || module->holdingCutScenes > 0)
        return false;
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    // Stricter than the script test for suspended play: an interpreter that is not busy but has a
    // state above 0 also refuses.
    if (interp != nullptr && (interp->IsInterpBusy() || interp->GetInterpState() > 0))
        return false;
    const auto* logic = dynamic_cast<const LogicAgent_G*>(module->FindAgentByOwner(game->GetHandle()).Get());
    // With no logic agent, or one without the game kind, the answer is already yes, so the loading
    // picture and menu tests below apply only to an agent of the game kind.
    if (logic == nullptr || (logic->kindFlags & LogicAgent_G::kKindGame) == 0)
        return true;
    const MenuManager_G* menus = logic->GetMenuManager();
    // A menu that is already active refuses, so the pause menu cannot open over it; an agent
    // without a menu manager has nothing to refuse with.
    return !QueryLoadingScreenResident(*module) && (menus == nullptr || !menus->IsActive());
}
