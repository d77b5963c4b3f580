#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "game/agents/GameAgentClass.h"
#include "game/level/ModuleClasses.h"

#include <cstdint>

class ScriptManager_G;

/// The agent that turns its game's activation (message 98), deactivation (99) and restart (100)
/// into the start and end of play. Every game gets one, made by "SetGameLogicAgent" and attached
/// by the game module; it owns the menu manager through which its game opens pages. This base
/// only switches the front layer's overlay off on 98 and restarts on 99; the game and menu kinds
/// derive from it. Runs while the game is paused. Created by the class manager; main thread.
class LogicAgent_G : public GameAgentClass<LogicAgent_G, Agent_Z> {
public:
    static constexpr int32_t kMsgActivated = 98;
    static constexpr int32_t kMsgDeactivated = 99;
    static constexpr int32_t kMsgRestarted = 100;
    static constexpr int32_t kMsgStartFrontEnd = 119;
    static constexpr int32_t kMsgBackToMenu = 126;
    static constexpr int32_t kMsgFrontEndStart = 129;
    static constexpr int32_t kMsgReleaseFader = 173;
    /// The value of a message that carries none.
    static constexpr float kNoValue = -1612.0f;
    /// Kind flags in the agent's kind word.
    static constexpr uint32_t kKindGame = 0x10u;
    static constexpr uint32_t kKindMenu = 0x20u;
    /// Viewport flags: bloom, and the one cleared when a menu pauses.
    static constexpr uint32_t kViewportBloom = 0x800u;
    static constexpr uint32_t kViewportPauseCleared = 0x400u;
    static constexpr uint32_t kViewportCutScene = 0x10u;

    void Init() override;
    /// Drops every message and timed message, resets the behaviours (keep keys spared), clears
    /// the busy flag and applies key 0 again, which re-arms every behaviour.
    void Reset() override;
    /// As Agent_Z, then the menu manager.
    bool Mark() override;

    /// Binds the agent to its game once: the game's handle, the front layer's fonts, the menu
    /// manager's game and the save device's texts.
    virtual void AttachToGame(Handle_Z gameHandle);
    /// 0 plain, 1 game, 2 menu.
    virtual int32_t GetLogicKind() const { return 0; }
    virtual bool OpenPauseMenu(int32_t playerNumber, int32_t menuKind, const MenuManager_G::MenuParams* params);
    virtual bool ClosePauseMenu();
    virtual void Restart() {}
    virtual void SetPlayersControl(bool) {}
    /// A player's command (the tutorial's, the level-change menu's): the agent keeps the last one
    /// with its player slot and arguments; true.
    virtual bool RunPlayerCommand(int32_t slot, int32_t command, const int32_t* arguments);
    virtual int32_t BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance);
    virtual int32_t BehaviorOnMsg173(BehaviorCode code, BehaviorInstance* instance);

    static int32_t ActivationEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static int32_t Msg173Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kActivationBehavior{&ActivationEntry};
    static constexpr BehaviorEntry kMsg173Behavior{&Msg173Entry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    Handle_Z GetGame() const { return game; }
    MenuManager_G* GetMenuManager() const;
    bool IsStarted() const { return started != 0; }

    /// The player whose pause menu is open (-1: none) and a second value set with it.
    int32_t pausePlayer = -1;
    int32_t pauseSecond = -1;
    int32_t lastCommandSlot = -1;
    int32_t lastPlayerCommand = -1;
    int32_t lastPlayerArguments[3] = {-1, -1, -1};

protected:
    /// Every behaviour of the logic agents declares key 0 with flag 1: Init and Reset start them.
    int32_t AnswerKeyZero(BehaviorEntry entry, BehaviorCode code, BehaviorInstance* instance);
    static ScriptManager_G* Module();
    static FrontGlobalInGameData_G* FrontLayer();

    Handle_Z game;
    Handle_Z menuManager;
    uint8_t started = 0;
};

/// Sets the bloom of the viewports from the level's "BLOOM" material: grey 0.35 at intensity 1
/// and bloom on without one; its colour and intensity (its opacity) with one, bloom on only when
/// the intensity is above 0. Written into the system data's bloom material. Nothing without it.
void ApplyLevelBloom();
