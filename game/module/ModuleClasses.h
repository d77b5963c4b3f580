#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

// The game module's level agent, fade manager and dialogue groups, and the interface layers
// and passes that the game module creates by name, in their least form: the interface's own
// folders sit above the game, so their classes start here. Created by the class manager; main
// thread; seconds.

/// Plays, changes and leaves levels; in its least form the clock the game module runs for it,
/// paused or not (seconds).
class LevelAgent_G : public GameAgentClass<LevelAgent_G, Agent_Z> {
public:
    float clock = 0.0f;
    /// The index of the one level the career offers ("SetAutoCompletion level ONLY"); -1: all.
    int32_t onlyLevel = -1;
};

/// Fades between the loading screen and play; stamped with the global clock when made.
class FadeManager_G : public Manipulator_Z {
public:
    FadeManager_G();
    void Update(float) override {}
    float stamp = 0.0f;
};

/// Dialogue lines that share a cooldown (seconds), counted down by the game module every frame.
class DialogGroup_G : public BaseObject_Z {
public:
    float cooldown = 0.0f;
    NameKey_Z key = 0;
    float valueA = 0.0f;
    float valueB = 0.0f;
    uint8_t flag = 0;
    float valueD = 0.0f;
    float valueE = 0.0f;
    /// The sound numbers of its lines, and the one to say next (-1: none).
    DynArray_Z<int32_t> lines;
    int32_t next = -1;
};

/// The base of the game's interface layers; its class name makes a plain InGameDatas_Z. In its
/// least form a layer only records the fade it was asked for.
class BaseInGameDatas_G : public InGameDatas_Z {
public:
    enum FadeState : int32_t { kNoFade = 0, kFadingFromBlack = 1, kFadingToBlack = 2 };

    /// Starts a fade over duration seconds; target (when it resolves) is to get key when it ends.
    void StartFadeFromBlack(float duration, Handle_Z target, int32_t key);
    void StartFadeToBlack(float duration, Handle_Z target, int32_t key);

    int32_t fadeState = kNoFade;
    float fadeDuration = 0.0f;
    Handle_Z fadeTarget;
    int32_t fadeKey = 0;
};
/// The front global layer; its auto-completion byte turns the frame-rate display on and lets
/// the menus pass their pages without a choice.
class FrontGlobalInGameData_G : public BaseInGameDatas_G {
public:
    uint8_t autoCompletion = 0;
};
/// A player's in-game layer; in its least form its three pending lists and its hub page.
class InGamePlayer_G : public BaseInGameDatas_G {
public:
    static constexpr int32_t kPendingListCount = 3;
    /// Opens the hub page in that state on the hub at that index of the hub list (-1: none).
    void OpenHubPage(int32_t state, int32_t hubIndex)
    {
        hubPageState = state;
        hubPageHub = hubIndex;
    }
    void ClearPendingLists()
    {
        for (DynArray_Z<Handle_Z, 32>& list : pendingLists)
            list.Clear();
    }

    DynArray_Z<Handle_Z, 32> pendingLists[kPendingListCount];
    int32_t hubPageState = 0;
    int32_t hubPageHub = -1;
};
class MenuManager_G : public BaseInGameDatas_G {};
class BackGlobalInGameData_G : public BaseInGameDatas_G {};
class PermanentDraw : public ManipulatorDraw_Z {};
/// Draws the scripted texts of the world; in its least form it keeps their list and takes no
/// agent (mode 0 binds, 1 unbinds).
class TextGameDraw_G : public ManipulatorSceneDraw_Z {
public:
    bool BindAgent(Handle_Z agent, int32_t mode);
    DynArray_Z<Handle_Z, 32> scriptedTexts;
};
/// Shows the action helpers of the world's nodes; in its least form it keeps their list and
/// binds nothing (mode 0 binds, 1 unbinds).
class ActionHelper_G : public ManipulatorSceneDraw_Z {
public:
    void BindNode(Handle_Z node, int32_t mode);
    DynArray_Z<Handle_Z, 32> helpers;
};
