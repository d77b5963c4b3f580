#include "game/level/ScriptManager_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/World_Z.h"
#include "game/ai/IAManipulator_G.h"
#include "game/career/CareerClasses.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/weather/WeatherClasses.h"
#include "net/NetworkGameSessionManager_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <iterator>

namespace {

// The order of the handle check's marking.
constexpr GameManagerSlot kMarkOrder[] = {
    GameManagerSlot::MemoryCard,     GameManagerSlot::PaddleChecker, GameManagerSlot::Fade,
    GameManagerSlot::Vibration,      GameManagerSlot::LoadingDraw,   GameManagerSlot::PermanentDraw,
    GameManagerSlot::ActionHelper,   GameManagerSlot::TextGameDraw,  GameManagerSlot::FXParticlesDraw,
    GameManagerSlot::SpecialEffects, GameManagerSlot::LiquidFlow,    GameManagerSlot::FakeShadows,
    GameManagerSlot::Condition,      GameManagerSlot::Mission,       GameManagerSlot::InGameFX,
    GameManagerSlot::FlashScreenFx,  GameManagerSlot::Music,
};
static_assert(std::size(kMarkOrder) == kGameManagerCount);

void MarkLive(ClassManager_Z& classes, Handle_Z handle)
{
    classes.MarkObjectOfHandle(handle);
}

void MarkAll(ClassManager_Z& classes, const DynArray_Z<Handle_Z, 32>& list)
{
    for (const Handle_Z& handle : list)
        MarkLive(classes, handle);
}


} // namespace

void ScriptManager_G::ActivateGameManager(GameManagerSlot slot)
{
    if (auto* manager = dynamic_cast<Manipulator_Z*>(GetGameManager(slot).Get()))
        manager->Activate();
}

void ScriptManager_G::ResetProgress()
{
    progressState = 0;
    progressDoneLevel = -1;
    // The career save record's display data and the hub and vista-point entries come with the
    // career's save and hub entries; what exists starts over here.
    progression.ClearLevelProgress();
    ApplyUnlocks(1);
}

void ScriptManager_G::ResetAutoCompletionTable()
{
    for (int32_t i = 0; i < kAutoCompletionEntries; ++i)
        autoCompletion[i] = {i, i, 0};
}

void ScriptManager_G::Update(float dt)
{
    RefreshGeneratedWorld();
    ABC_ScriptManager::Update(dt);
    UpdateFlashLights(dt);
    if (pause == 0)
        gameMgr.AddPlayTime(dt);
    CountDownDialogGroups(dt);
    // Player 0's route arrows move with play: while the game is paused they hold still.
    if (pause == 0)
        if (auto* layer = dynamic_cast<InGamePlayer_G*>(GetPlayerLayer().Get()))
            layer->navigator3d.Update(dt);
    if (auto* level = dynamic_cast<LevelAgent_G*>(levelAgent.Get()))
        level->clock += dt;
    if (pause == 0)
        gameClock.AddSeconds(dt);
}

const Time40_Z& ScriptManager_G::ReadSharedClock()
{
    if (const NetworkGameSession* session = GetNetworkGameSession())
        gameClock = session->time;
    return gameClock;
}

// The shading values come from the parameter table every frame while the first game is shown.
void ScriptManager_G::RefreshGeneratedWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr || !game->IsActive())
        return;
    GenWorld_Z* generated = GenWorld_Z::Of(dynamic_cast<World_Z*>(game->GetWorld().Get()));
    // The headless race (the race autopilot at fixed steps) is a function of its data: the ground
    // the AI cars drive on must not depend on how far the generation thread has come.
    const auto* drivers = dynamic_cast<const IAManipulator_G*>(GetWorldManager(WorldManagerSlot::IA).Get());
    auto* terrain = dynamic_cast<GenWorldTerrain_Z*>(generated);
    if (drivers != nullptr && drivers->autopilotOn != 0 && terrain != nullptr)
        terrain->CatchUpAtFixedSteps();
    const ParameterStore* parameters = GetParameterStore();
    if (generated == nullptr || parameters == nullptr)
        return;
    const Vec3f shading{parameters->Get(kShadingParameter), parameters->Get(kShadingParameter + 1),
                        parameters->Get(kShadingParameter + 2)};
    generated->shading[0] = shading;
    generated->shading[1] = shading;
}

// A cooldown stops once it is at or below zero, so it may end a little below.
void ScriptManager_G::CountDownDialogGroups(float dt)
{
    for (const Handle_Z& handle : dialogGroups) {
        auto* group = dynamic_cast<DialogGroup_G*>(handle.Get());
        if (group != nullptr && group->cooldown > 0.0f)
            group->cooldown -= dt;
    }
}

void ScriptManager_G::MarkReferenced()
{
    ABC_ScriptManager::MarkReferenced();
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    for (const TrackedAgent& tracked : agents)
        MarkLive(*classes, tracked.agent);
    MarkAll(*classes, dialogGroups);
    MarkLive(*classes, levelAgent);
    MarkLive(*classes, frontLayer);
    MarkLive(*classes, backLayer);
    for (GameManagerSlot slot : kMarkOrder)
        MarkLive(*classes, GetGameManager(slot));
    MarkAll(*classes, levels);
    MarkAll(*classes, characters);
    MarkLive(*classes, playerLight);
    MarkLive(*classes, playerLightNode);
    MarkLive(*classes, guiSheet);
}

bool ScriptManager_G::ResetPools()
{
    if (auto* texts = Manager<TextGameDraw_G>(GameManagerSlot::TextGameDraw))
        texts->scriptedTexts.Free();
    if (auto* effects = Manager<SpecialEffectsManager_G>(GameManagerSlot::SpecialEffects))
        effects->CompactLists();
    return true;
}

bool ScriptManager_G::IsSpecialHandle(Handle_Z, Handle_Z, const ClassManager_Z::ClassRecord* record)
{
    if (record == nullptr)
        return false;
    return record->classKey == NameKeyOf("IT_DYNOBJ_G") || record->classKey == NameKeyOf("ParticlesAgent_Z");
}

void ScriptManager_G::SetGlobalLayers(Handle_Z front, Handle_Z back)
{
    frontLayer = front;
    backLayer = back;
}
