/*
 * Runs a played world through behaviours that answer messages, plus the methods that open and
 * close the pause menu. In each behaviour StateTest0 reports whether its message is there,
 * StateAction0 acts on it, and other codes go to AnswerKeyZero. Activation leads to StartWorld and
 * deactivation to a restart, while message 126 closes the menu before the level agent hears of it.
 * Managers are looked up at each use and tested for null.
 */
#include "game/level/GameLogicAgent_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "game/agents/VolumeDelayedStart_G.h"
#include "game/career/PaddleChecker_G.h"
#include "game/items/ItemMovers.h"
#include "game/level/FadeManager_G.h"
#include "game/level/GamePause.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"

namespace {

// Null for an empty slot or one that holds another kind of object, so callers must test the
// result.
Player_G* PlayerOfSlot(const Game_Z& game, int32_t slot)
{
    return dynamic_cast<Player_G*>(game.GetPlayer(slot).Get());
}

} // namespace

Game_Z* GameLogicAgent_G::OwnGame() const
{
    return dynamic_cast<Game_Z*>(game.Get());
}

void GameLogicAgent_G::Init()
{
    LogicAgent_G::Init();
    kindFlags |= kKindGame;
    // This agent pauses the game itself, in StartWorld and OpenPauseMenu, and still has to answer
    // messages during the pause.
    flags |= AgentFlags::RunWhilePaused;
    StartBehavior(kActivationBehavior, -1);
    StartBehavior(kMsg100Behavior, -1);
    if (FrontGlobalInGameData_G* front = FrontLayer())
        front->owner = GetHandle();
    pausePlayer = -1;
    pauseSecond = -1;
    playersPending = 1;
    firstRun = 1;
    ScriptManager_G* module = Module();
    // The flag is cleared below, so the pads are numbered once per module and later worlds leave
    // the bindings alone.
    if (module == nullptr || module->firstStart == 0)
        return;
    // A level launched before any front end: the pads were never bound to players.
    module->firstStart = 0;
    if (PaddleChecker_G* pads = module->GetPaddleChecker()) {
        for (int32_t i = 0; i < PaddleChecker_G::kPadCount; ++i) {
            pads->pads[i].number = i;
            pads->pads[i].padIndex = i;
            pads->pads[i].bound = 0;
        }
    }
}

bool GameLogicAgent_G::OpenPauseMenu(int32_t playerNumber, int32_t menuKind,
                                     const MenuManager_G::MenuParams* params)
{
    if (gData.renderer != nullptr)
        gData.renderer->ClearViewportFlags(kViewportPauseCleared);
    pausePlayer = playerNumber;
    SetPlayersControl(true);
    if (SoundManager_Z* sound = gData.soundManager) {
        // Menu kind 8 uses mask 11, which is mask 3 with one more bit. ClosePauseMenu sets the
        // mask to 0 and does not restore an earlier one.
        sound->SetMuteMask(menuKind == kMenuKindWithMusic ? kPauseMuteMaskWithMusic : kPauseMuteMask);
        sound->StopDialog(nullptr);
    }
    PauseGame();
    if (MenuManager_G* menus = GetMenuManager())
        menus->StartLoadMenu(params, kPauseMenuMode, menuKind);
    return true;
}

bool GameLogicAgent_G::ClosePauseMenu()
{
    Game_Z* own = OwnGame();
    // The input hold goes to each player of the game, not just the one who opened the menu, so a
    // button still held from the menu is not taken as a command.
    if (own != nullptr)
        for (int32_t slot = 0; slot < own->GetPlayerCount(); ++slot)
            if (Player_G* player = PlayerOfSlot(*own, slot))
                player->inputBlockCount = kInputHoldFrames;
    // A cut-scene that plays keeps the control where it put it.
    const ScriptManager_G* module = Module();
    if (module == nullptr || module->playingCutScenes <= 0)
        SetPlayersControl(false);
    if (MenuManager_G* menus = GetMenuManager())
        menus->Close();
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMuteMask(0);
    RequestEndOfPause();
    return true;
}

// The field stores the inverse of the flag, so true gives 0. It is written even when no game
// resolves, and slots without a Player_G are skipped.
void GameLogicAgent_G::SetPlayersControl(bool flag)
{
    playerControl = flag ? 0 : 1;
    Game_Z* own = OwnGame();
    if (own == nullptr)
        return;
    for (int32_t slot = 0; slot < own->GetPlayerCount(); ++slot) {
        Player_G* player = PlayerOfSlot(*own, slot);
        if (player == nullptr)
            continue;
        if (flag)
            player->EnableVehicleControl();
        else
            player->DisableVehicleControl();
    }
}

// A static function can serve as the plain pointer in a BehaviorEntry; it forwards to the virtual
// method, so an override in a derived class runs. The cast is unchecked, so self must be a
// GameLogicAgent_G.
int32_t GameLogicAgent_G::Msg126Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<GameLogicAgent_G&>(self).BehaviorOnMsg126(code, instance);
}

int32_t GameLogicAgent_G::Msg100Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<GameLogicAgent_G&>(self).BehaviorOnMsg100(code, instance);
}

void GameLogicAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kActivationBehavior);
    RegisterMsgReactions(prototype, kMsg126Behavior);
    RegisterMsgReactions(prototype, kMsg100Behavior);
}

int32_t GameLogicAgent_G::BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgDeactivated) || GetMsg(kMsgActivated) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // Activation is taken first when both messages are there. StartWorld removes only its own
        // message, so a deactivation stays for a later action.
        if (GetMsg(kMsgActivated)) {
            StartWorld();
            return 1;
        }
        RemoveMessage(kMsgDeactivated);
        started = 0;
        Restart();
        return 1;
    default:
        return AnswerKeyZero(kActivationBehavior, code, instance);
    }
}

// The order matters: the game is paused before anything starts, and the two last lines run after
// every line that the start tasks and the missions posted.
void GameLogicAgent_G::StartWorld()
{
    ScriptManager_G* module = Module();
    PauseGame();
    if (SoundManager_Z* sound = gData.soundManager)
        sound->SetMasterLevel(0.0f);
    RemoveMessage(kMsgActivated);
    started = 1;
    // By now the message is removed and started is set, so a world without a module counts as
    // started and this activation is not tried again.
    if (module == nullptr)
        return;
    module->logicStarted = 1;
    module->PostLine("STF 1.0");
    // The missions are called three times in a fixed order: the player count before the start
    // tasks, the level start after generation, and the world start once the creatures are awake.
    auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    if (missions != nullptr)
        missions->ApplyPlayerCount(game);
    // Only arms the delay of 1.5 s; the fade manager still waits for loading, movies and the
    // console, and for a black screen.
    if (auto* fade = module->GameManagerAs<FadeManager_G>(GameManagerSlot::Fade))
        fade->countdown = kFadeDelay;
    if (auto* level = dynamic_cast<LevelAgent_G*>(module->GetLevelAgent().Get()))
        level->RunStartTasks();
    module->StartGeneration(game);
    if (missions != nullptr)
        missions->NotifyLevelStarted(game);
    ApplyLevelBloom();
    // The players of the first game record where they start, once.
    const GameManager_Z* games = gData.gameManager;
    if (firstRun != 0 && games != nullptr && games->GetGame(0) != nullptr)
        firstRun = 0;
    if (FrontGlobalInGameData_G* front = FrontLayer())
        front->SetOverlay(0.0f, 0.0f);
    if (Game_Z* own = OwnGame())
        WakeCreatures(*own);
    // Cleared before NotifyWorldStarted and the condition evaluation, so both already see the
    // players as no longer pending.
    playersPending = 0;
    if (missions != nullptr)
        missions->NotifyWorldStarted();
    if (auto* conditions = module->GameManagerAs<IT_Condition>(GameManagerSlot::Condition))
        conditions->Evaluate(1);
    module->PostLine("EndOfParsingTSC");
    module->PostLine("UnMuteSounds");
}

void GameLogicAgent_G::WakeCreatures(Game_Z& world)
{
    for (const Handle_Z& handle : world.AgentsA()) {
        auto* creature = dynamic_cast<Creatures_G*>(handle.Get());
        if (creature == nullptr)
            continue;
        const uint32_t creatureFlags = creature->GetFlags();
        // Both conditions must hold: NoAutoWake overrides kWakeOnStart, so a creature with both
        // flags stays asleep.
        if ((creatureFlags & kWakeOnStart) != 0 && (creatureFlags & AgentFlags::NoAutoWake) == 0)
            creature->WakeUp();
    }
}

int32_t GameLogicAgent_G::BehaviorOnMsg100(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgRestarted) ? 1 : 0;
    case BehaviorCode::StateAction0:
        if (ScriptManager_G* module = Module())
            if (auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission))
                missions->NotifyRestart();
        // Runs even without a module or mission manager, and after the missions have been told of
        // the restart.
        OfflineMissionVolumeAgent_G::RefreshMissions();
        return 1;
    default:
        return AnswerKeyZero(kMsg100Behavior, code, instance);
    }
}

// Acts once: the behaviour stops itself, and only a Reset arms it again.
int32_t GameLogicAgent_G::BehaviorOnMsg126(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgBackToMenu) ? 1 : 0;
    case BehaviorCode::StateAction0: {
        // Comes first so that the menu is closed and the mute mask is back at 0 before the level
        // agent gets its message.
        ClosePauseMenu();
        const ScriptManager_G* module = Module();
        auto* level = module != nullptr ? dynamic_cast<ABC_Agent*>(module->GetLevelAgent().Get()) : nullptr;
        const GameManager_Z* games = gData.gameManager;
        // Stays -1 without a game manager, and the level agent is still sent the message with that
        // value.
        const int32_t index = games != nullptr ? games->IndexOfGame(game) : -1;
        if (level != nullptr)
            level->PostMsg(kMsgBackToMenu, GetHandle(), static_cast<float>(index));
        StopBehavior(kMsg126Behavior);
        return 1;
    }
    default:
        return AnswerKeyZero(kMsg126Behavior, code, instance);
    }
}
