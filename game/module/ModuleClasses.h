#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/InGameDatas_Z.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/agents/GameAgentClass.h"

// The game module's level agent, fade manager and dialogue groups, and the interface layers
// and passes that the game module creates by name, in their least form: the interface's own
// folders sit above the game, so their classes start here. Created by the class manager; main
// thread; seconds.

class LevelAgent_G : public GameAgentClass<LevelAgent_G, Agent_Z> {};

/// Fades between the loading screen and play; stamped with the global clock when made.
class FadeManager_G : public Manipulator_Z {
public:
    FadeManager_G();
    void Update(float) override {}
    float stamp = 0.0f;
};

class DialogGroup_G : public BaseObject_Z {};

/// The base of the game's interface layers; its class name makes a plain InGameDatas_Z.
class BaseInGameDatas_G : public InGameDatas_Z {};
class FrontGlobalInGameData_G : public BaseInGameDatas_G {};
class InGamePlayer_G : public BaseInGameDatas_G {};
class MenuManager_G : public BaseInGameDatas_G {};
class BackGlobalInGameData_G : public BaseInGameDatas_G {};
class PermanentDraw : public ManipulatorDraw_Z {};
class TextGameDraw_G : public ManipulatorSceneDraw_Z {};
class ActionHelper_G : public ManipulatorSceneDraw_Z {};
