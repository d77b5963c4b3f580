/*
 * Takes the script manager through the life of a game's world: joining manipulators, creating and
 * connecting the world managers, binding nodes and agents, and undoing this when the world ends.
 * StartWorld creates the managers through BindWorldManagers, unless the level is a menu, and
 * OnGameActivated then relies on them. Each tracked agent is stored with its owning game, which is
 * how EndWorld knows which agents to remove. Node trees are bound by one walk that serves whole
 * worlds as well as world parts loaded or removed during play.
 */
#include "game/level/ScriptManager_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/text/TextTable.h"
#include "engine/world/World_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/ai/AiClasses.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/career/CareerClasses.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/career/HubInfo.h"
#include "game/level/RegistryServiceBinder.h"
#include "game/items/LiquidFlow_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LogicAgent_G.h"
#include "game/level/LevelRaceList.h"
#include "game/level/ModuleClasses.h"
#include "game/weather/WeatherClasses.h"
#include "game/weather/WeatherManager_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The game clock that the road traffic reads and writes back.
Time40_Z* TrafficGameClock()
{
    // The pointer leads to the clock that TakeSharedClock refers to, so what the traffic writes
    // through it is no private copy. Without a script manager there is no clock and the answer is
    // null.
    return gData.scriptManager != nullptr ? &gData.scriptManager->TakeSharedClock() : nullptr;
}

constexpr int32_t kMsgNotifyGameAgents = 101;
constexpr uint32_t kSecondAgentList = 2;

// The level manipulator's teleport state, which the visible-object registry asks each frame.
int32_t CurrentLevelState()
{
    // Looked up again at each call instead of being kept, so a level manipulator that is replaced
    // does not leave an old pointer behind. Without one the state is 0.
    const LevelManipulator_G* level = gData.scriptManager != nullptr ? FindLevelManipulator(*gData.scriptManager) : nullptr;
    return level != nullptr ? level->teleportState : 0;
}

// The draw passes and effect managers that live in the game's world, in the order they join it:
// whether each is restarted and whether it joins the world's manipulators.
struct WorldManipulatorLine {
    // The manager found in this slot is the one that is restarted and joined; an empty slot is
    // passed over.
    GameManagerSlot slot;
    bool reinit;
    bool joinsWorld;
};
// Two lines are exceptions. InGameFX joins without being restarted, and Condition is restarted but
// does not join: it gets the world through ScanWorld when the game is activated.
constexpr WorldManipulatorLine kWorldManipulatorLines[] = {
    {GameManagerSlot::TextGameDraw, true, true},  {GameManagerSlot::FXParticlesDraw, true, true},
    {GameManagerSlot::SpecialEffects, true, true}, {GameManagerSlot::ActionHelper, true, true},
    {GameManagerSlot::InGameFX, false, true},      {GameManagerSlot::Condition, true, false},
    {GameManagerSlot::LiquidFlow, true, true},     {GameManagerSlot::FakeShadows, true, true},
};

// Activated when a game is shown, in this order.
constexpr GameManagerSlot kActivatedWithGame[] = {
    GameManagerSlot::TextGameDraw, GameManagerSlot::SpecialEffects, GameManagerSlot::ActionHelper,
    GameManagerSlot::Condition,    GameManagerSlot::LiquidFlow,     GameManagerSlot::Mission,
    GameManagerSlot::InGameFX,     GameManagerSlot::FakeShadows,
};

// Goes from the handle to the game and on to its world. Either step may fail, and the result is
// then null.
World_Z* WorldOfGameHandle(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    return game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
}

// A missing game, world or root gives the null handle, on which BindWorldRefAgents returns at
// once.
Handle_Z RootOfGameWorld(Handle_Z gameHandle)
{
    const World_Z* world = WorldOfGameHandle(gameHandle);
    const Node_Z* root = world != nullptr ? world->GetRoot() : nullptr;
    return root != nullptr ? root->GetHandle() : Handle_Z();
}

// Every traffic vehicle of every hub joins a newly bound traffic manager (a hub script that ran
// before the world's managers were bound announced them to none).
void AnnounceHubTraffic(TrafficManipulator_G& traffic)
{
    // The positions in the two lists are passed on as the hub's number and the vehicle's number
    // within it, so the order of both lists carries meaning.
    const std::vector<HubInfo>& hubs = HubInfo::List();
    for (size_t h = 0; h < hubs.size(); ++h)
        for (size_t e = 0; e < hubs[h].trafficElements.size(); ++e)
            traffic.AddHubTrafficVehicle(static_cast<int32_t>(h), static_cast<int32_t>(e), hubs[h].trafficElements[e]);
}

} // namespace

// Sets up what every new game gets, a menu included: player light, fresh play data and
// manipulators. The world managers are left to StartWorld.
void ScriptManager_G::OnGameCreated(Handle_Z game)
{
    CreatePlayerLight(game);
    // Saved options come back later through the save loader.
    gameMgr.Reset(true);
    AddWorldManipulators(game);
    LevelManipulator_G* level = FindLevelManipulator(*this);
    if (auto* created = dynamic_cast<Game_Z*>(game.Get()); created != nullptr && level != nullptr)
        level->CollectProximityScripts(*created);
}

void ScriptManager_G::AddWorldManipulators(Handle_Z game)
{
    World_Z* world = WorldOfGameHandle(game);
    for (const WorldManipulatorLine& line : kWorldManipulatorLines) {
        auto* manipulator = dynamic_cast<Manipulator_Z*>(GetGameManager(line.slot).Get());
        if (manipulator == nullptr)
            continue;
        // Restarted before it joins, so the world receives a manipulator in its starting state.
        // The restart also happens when the game has no world.
        if (line.reinit)
            manipulator->Reinit();
        if (line.joinsWorld && world != nullptr)
            world->AddManipulator(manipulator->GetHandle());
    }
}

// While a big file is being written nothing is started. The parameter version is checked for menus
// too, but only a playable level gets world managers.
void ScriptManager_G::StartWorld(Handle_Z game)
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes != nullptr && classes->IsBigFileWrite())
        return;
    CheckParameterVersion();
    if (IsMenuLevel())
        return;
    BindWorldManagers(game);
}

// Gets terrain generation going for a world of kind 1. If an eye position was seen before,
// generation jumps there; otherwise it simply resumes.
void ScriptManager_G::StartGeneration(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    if (generated == nullptr || generated->Kind() != 1)
        return;
    if (!generated->PreviousEyeSeen()) {
        generated->Resume();
        return;
    }
    const Vec3f eye = generated->PreviousEye();
    // The first argument is a point ahead of the eye: for an eye at (10, 0, 5) and a direction of
    // (0, 0, 1) it is (10, 0, 6).
    generated->JumpToCamera(eye + generated->GenerationView().direction, eye);
}

void ScriptManager_G::RequestPausedGeneration(Handle_Z gameHandle, const Vec3f& at, const Vec3f& forward)
{
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(WorldOfGameHandle(gameHandle)));
    if (generated == nullptr)
        return;
    // The generation centres on the request's eye: the player, looking along its heading.
    Vec3f ahead = forward;
    // Only the heading counts, so looking up or down does not change where the request points.
    ahead.y = 0.0f;
    // Looking straight down leaves no heading: (0, -1, 0) becomes (0, 0, 0), and the point to look
    // at would fall on the eye itself. The z axis is taken instead.
    if (ahead.Length() < 1e-6f)
        ahead = Vec3f(0.0f, 0.0f, 1.0f);
    generated->RequestPaused(at + ahead, at);
    // The position and the count record requests that were really made; a world without generated
    // terrain returns earlier and leaves both as they were.
    pausedRequestAt = at;
    ++pausedRequests;
}

// A wrong parameter set is reported and play goes on with it.
void ScriptManager_G::CheckParameterVersion() const
{
    const ParameterStore* parameters = GetParameterStore();
    const float stored = parameters != nullptr ? parameters->Get(kVersionParameter) : 0.0f;
    // The added 0.1 makes up for a stored value slightly below its whole number: 12.99 becomes
    // 13.09 and reads as 13. Without a parameter store the version read is 0.
    const auto found = static_cast<int32_t>(std::floor(stored + 0.1f));
    if (found != kParameterVersion)
        LogF(kLogChannel, 0, "Wrong pp001.tsc file version... is: %d  should be: %d", found, kParameterVersion);
}

bool ScriptManager_G::IsMenuLevel() const
{
    const auto* level = dynamic_cast<const LevelData_G*>(currentLevel.Get());
    // Without a current level the answer is false, so StartWorld goes on to bind the world
    // managers.
    return level != nullptr && level->kind > 0;
}

// Creates the full set of world managers and then connects them. The connections look managers up
// by slot, so the creating loop has to finish before the first of them is made.
void ScriptManager_G::BindWorldManagers(Handle_Z gameHandle)
{
    ClassManager_Z* classes = gData.classManager;
    auto* game = dynamic_cast<Game_Z*>(gameHandle.Get());
    if (classes == nullptr)
        return;
    for (int32_t i = 0; i < kWorldManagerCount; ++i) {
        // The loop index is the slot, and the slot decides the class name. The new handle replaces
        // the one of an earlier world, whose manager is then reached through its own game.
        worldManagers[i] = classes->NewObjectAutoName(WorldManagerClassName(static_cast<WorldManagerSlot>(i)));
        // Without a game the managers still exist in their slots but belong to no game.
        if (game != nullptr)
            game->AddManager(worldManagers[i]);
    }
    // The world's sound decor entered it before its sound manager was made.
    IT_DECORMESH_G::JoinAmbientEmitters();
    // The path chains' road blocks ask the GPS, their cross-country blocks the grid path manager.
    if (auto* blocks = dynamic_cast<IAPathBlockManager*>(GetWorldManager(WorldManagerSlot::IAPathBlock).Get()))
        blocks->BindGameManagers(GetWorldManager(WorldManagerSlot::GPS), GetWorldManager(WorldManagerSlot::PathAtv));
    // The AI drivers race under the race status, on the path chains, over the level's world.
    if (auto* drivers = dynamic_cast<IAManipulator_G*>(GetWorldManager(WorldManagerSlot::IA).Get())) {
        // Each of these casts gives null when the slot's object could not be created, so the
        // context can hold null pointers.
        drivers->context.status = dynamic_cast<MissionStatus_G*>(GetWorldManager(WorldManagerSlot::MissionStatus).Get());
        drivers->context.paths = dynamic_cast<IAPathBlockManager*>(GetWorldManager(WorldManagerSlot::IAPathBlock).Get());
        // A function is stored here rather than a world, so the drivers can ask for the world when
        // they need it.
        drivers->context.worldOf = &LevelRaceWorld;
        drivers->context.texts = &gTextTable;
    }
    // The road traffic drives on the level's roads by the game clock.
    if (auto* traffic = dynamic_cast<TrafficManipulator_G*>(GetWorldManager(WorldManagerSlot::Traffic).Get())) {
        traffic->worldOf = &LevelRaceWorld;
        traffic->gameClockOf = &TrafficGameClock;
    }
    if (auto* status = dynamic_cast<MissionStatus_G*>(GetWorldManager(WorldManagerSlot::MissionStatus).Get())) {
        // Weather and drivers are kept as handles, which can be tested for a live object. The host
        // below is a plain pointer, still owned by raceStatusHost.
        status->weather = GetWorldManager(WorldManagerSlot::Weather);
        status->drivers = GetWorldManager(WorldManagerSlot::IA);
        status->host = raceStatusHost.get();
    }
    // The hubs' traffic vehicles that the hub scripts declared so far join the world's traffic.
    if (auto* traffic = dynamic_cast<TrafficManipulator_G*>(GetWorldManager(WorldManagerSlot::Traffic).Get())) {
        // The host is set before the vehicles are announced, so the traffic manager already has it
        // while they are being added.
        traffic->hubHost = hubTrafficHost.get();
        AnnounceHubTraffic(*traffic);
    }
    if (auto* visible = dynamic_cast<VisibleObjectMgr_G*>(GetWorldManager(WorldManagerSlot::VisibleObjects).Get())) {
        visible->levelState = &CurrentLevelState;
        BuildLevelRaceList(*this, *visible, gameHandle, true);
        // Read after the race list has been built, so the gates published are those of this
        // level's races. With no generated races nothing is published.
        if (const GeneratedOfflineVisibleObject* races = visible->generatedRaces)
            decorRaceGates.Publish(races->sharedGates);
        if (registryBinder != nullptr)
            registryBinder->BindDiscoveryPoints(*this, *visible);
    }
    // The jets of the level's world, read once the world's managers are bound.
    if (auto* liquids = Manager<LiquidFlow_G>(GameManagerSlot::LiquidFlow)) {
        const World_Z* world = WorldOfGameHandle(gameHandle);
        // Without a world the scan still runs and is given the null handle.
        liquids->ScanWorld(world != nullptr ? world->GetHandle() : Handle_Z());
    }
    // Nothing else fills the spawn points: one generator per playable world, from its whole tree.
    enemyGenerator = classes->NewObjectAutoName("EnemyGenerator_G");
    auto* generator = dynamic_cast<EnemyGenerator_G*>(enemyGenerator.Get());
    // The generator needs both a game to belong to and that game's node tree, so without a game it
    // stays in enemyGenerator with nothing scanned.
    if (game == nullptr || generator == nullptr)
        return;
    game->AddManager(enemyGenerator);
    generator->ScanGenNodes(dynamic_cast<Node_Z*>(RootOfGameWorld(gameHandle).Get()));
}

// Brings a game into play in a fixed order: managers activated, mission status told of the game,
// nodes bound, conditions evaluated.
void ScriptManager_G::OnGameActivated(Handle_Z game)
{
    for (GameManagerSlot slot : kActivatedWithGame)
        ActivateGameManager(slot);
    if (auto* status = dynamic_cast<ObjectGame_Z*>(GetWorldManager(WorldManagerSlot::MissionStatus).Get()))
        status->SetGame(&game);
    BindWorldRefAgents(RootOfGameWorld(game), 0);
    // After the binding, which marks the road-blocking nodes that the evaluation acts on.
    if (auto* conditions = Manager<IT_Condition>(GameManagerSlot::Condition)) {
        const World_Z* world = WorldOfGameHandle(game);
        // EmptyManagerLists clears the conditions when a world ends, so those of the new world
        // have to be scanned in before they can be evaluated.
        conditions->ScanWorld(world != nullptr ? world->GetHandle() : Handle_Z());
        ConditionContext context = conditions->MakeContext();
        context.eventKind = 7;
        conditions->EvaluateWith(context);
    }
}

// Drops what the manager holds of an ending world, so that nothing of it is carried into the next
// one.
void ScriptManager_G::EndWorld(Handle_Z game)
{
    decorRaceGates.Clear();
    decorDiscoveryPoints.Clear();
    // Done while flashLights still has its entries; the list itself is cleared further down.
    ReleaseFlashLights();
    RemoveAgentsOfWorld(game);
    // Detached while the handle is still held. Once the handle is dropped, the manager can no
    // longer reach the node to take it out of its tree.
    if (auto* father = dynamic_cast<Node_Z*>(rtcFather.Get()))
        father->Detach(true);
    rtcFather = Handle_Z();
    ReleaseWeatherTweaks(game);
    EmptyManagerLists();
    flashLights.Clear();
    // Moved nodes are forgotten here, not put back. Both lists must go together, since
    // RestoreMovedNodes pairs them by index.
    movedNodes.Clear();
    movedNodeParents.Clear();
}

// These managers sit in game manager slots and serve the next world too, so entries left in them
// would still refer to the one that ended. Each is optional and handled on its own.
void ScriptManager_G::EmptyManagerLists()
{
    if (auto* effects = Manager<SpecialEffectsManager_G>(GameManagerSlot::SpecialEffects))
        effects->CompactLists();
    if (auto* texts = Manager<TextGameDraw_G>(GameManagerSlot::TextGameDraw))
        texts->scriptedTexts.Clear();
    if (auto* helper = Manager<ActionHelper_G>(GameManagerSlot::ActionHelper))
        helper->helpers.Clear();
    if (auto* liquids = Manager<LiquidFlow_G>(GameManagerSlot::LiquidFlow))
        liquids->ClearJets();
    if (auto* conditions = Manager<IT_Condition>(GameManagerSlot::Condition))
        conditions->Clear();
    if (auto* shadows = Manager<FakeShadows_G>(GameManagerSlot::FakeShadows)) {
        shadows->shadows.Clear();
        shadows->ClearShadows();
    }
}

// The ended game's own weather manager: another world bound since keeps its tanks.
void ScriptManager_G::ReleaseWeatherTweaks(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    if (game == nullptr)
        return;
    // The weather manager is among these because BindWorldManagers adds every world manager to its
    // game.
    for (const Handle_Z manager : game->GetManagers()) {
        if (auto* weather = dynamic_cast<WeatherManager_G*>(manager.Get())) {
            weather->UnregisterWeatherTweaks();
            weather->ReleaseEffectTanks();
        }
    }
}

// The walk goes on while it finds a matching agent at the same place, so that neighbours both go.
void ScriptManager_G::RemoveAgentsOfWorld(Handle_Z game)
{
    uint32_t i = 0;
    while (i < agents.GetCount()) {
        if (agents[i].owner != game) {
            ++i;
            continue;
        }
        const Handle_Z handle = agents[i].agent;
        if (auto* agent = dynamic_cast<Agent_Z*>(handle.Get())) {
            // Timed messages are cancelled before the agent leaves, so that none comes due for an
            // agent that is no longer in the world.
            CancelTimedMsgs(*agent, 0);
            agent->RemoveFromWorld();
        }
        // The entry goes even when its agent no longer resolves. The index is not advanced,
        // because another entry may now stand at this place.
        agents.RemoveAt(i);
    }
}

// Can be called again for the same agent: tracking it and listing it with the game are checked
// separately, and each is done only if still missing.
void ScriptManager_G::BindLogicAgent(Handle_Z agent, Handle_Z gameHandle)
{
    bool tracked = false;
    for (const TrackedAgent& entry : agents)
        tracked = tracked || entry.agent == agent;
    // An agent that is already tracked keeps its recorded owner, even when another game is passed
    // this time, and is not attached again.
    if (!tracked) {
        if (auto* logic = dynamic_cast<LogicAgent_G*>(agent.Get()))
            logic->AttachToGame(gameHandle);
        agents.Add({agent, gameHandle});
    }
    auto* game = dynamic_cast<Game_Z*>(gameHandle.Get());
    if (game == nullptr)
        return;
    // The game's second list: its activation, deactivation and restart reach that list, never
    // the first, and the logic agent must hear them.
    for (const Handle_Z& listed : game->AgentsB())
        if (listed == agent)
            return;
    // The search above prevents a second entry, which would have the agent listed twice for the
    // same messages.
    game->AgentsB().Add(agent);
}

// Takes the first live agent in tracking order. GetMainPlayerLink and FindRunningLogicAgent build
// on this, so the order of binding decides which agent they see.
Handle_Z ScriptManager_G::FindAgentByOwner(Handle_Z game) const
{
    for (const TrackedAgent& entry : agents)
        if (entry.owner == game && entry.agent.Get() != nullptr)
            return entry.agent;
    return Handle_Z();
}

void ScriptManager_G::RemoveLevelMaterialLibs(NameKey_Z entryKey)
{
    const auto* level = dynamic_cast<const LevelData_G*>(currentLevel.Get());
    if (level == nullptr || gData.console == nullptr)
        return;
    // Does not stop at the first match: if several entries carry the key, the libraries of each
    // are removed.
    for (const LevelDataEntry& entry : level->dataEntries)
        if (entry.key == entryKey)
            level->RemoveMaterialLibs(entry, true, GetConsoleInterp(), *gData.console);
}

void ScriptManager_G::NotifyGameAgents(Handle_Z gameHandle)
{
    const GameManager_Z* games = gData.gameManager;
    const int32_t index = games != nullptr ? games->IndexOfGame(gameHandle) : -1;
    // The message is addressed to the second agent list, the one where BindLogicAgent puts its
    // agents.
    if (Game_Z* game = games != nullptr ? games->GetGame(index) : nullptr)
        game->BroadcastMessage(kMsgNotifyGameAgents, kSecondAgentList, -1.0f);
}

// Handles three event keys and ignores the rest. The fades work without a renderer; only the split
// flag needs one.
void ScriptManager_G::OnAnimEvent(int32_t key, int32_t value, Handle_Z)
{
    Renderer_Z* renderer = gData.renderer;
    switch (key) {
    case kEventFadeFromBlack:
        FadeFrontLayer(true);
        break;
    case kEventFadeToBlack:
        FadeFrontLayer(false);
        break;
    case kEventSplitFlag:
        if (renderer == nullptr)
            break;
        // Only the value 1 sets the flag; any other value, 2 as well as 0, clears it.
        if (value == 1)
            renderer->SetViewportFlags(kEventViewportFlag);
        else
            renderer->ClearViewportFlags(kEventViewportFlag);
        break;
    default:
        break;
    }
}

// Both directions last kEventFadeSeconds. When the front layer is gone or of another class, no
// fade starts.
void ScriptManager_G::FadeFrontLayer(bool fromBlack)
{
    auto* layer = dynamic_cast<BaseInGameDatas_G*>(frontLayer.Get());
    if (layer == nullptr)
        return;
    if (fromBlack)
        layer->StartFadeFromBlack(kEventFadeSeconds, Handle_Z(), 0);
    else
        layer->StartFadeToBlack(kEventFadeSeconds, Handle_Z(), 0);
}

void ScriptManager_G::OnWorldRefLoaded(Handle_Z, Handle_Z root)
{
    // Binding comes before the condition scan, as in OnGameActivated, so that road-blocking nodes
    // are marked when the conditions are read.
    BindWorldRefAgents(root, 0);
    if (auto* conditions = Manager<IT_Condition>(GameManagerSlot::Condition))
        conditions->Scan(root, false);
}

void ScriptManager_G::OnWorldRefRemoved(Handle_Z, Handle_Z root)
{
    // The counterpart of OnWorldRefLoaded: the same walk over the same root, with mode 1 for a
    // part that is leaving instead of 0 for one that arrives.
    BindWorldRefAgents(root, 1);
    if (auto* conditions = Manager<IT_Condition>(GameManagerSlot::Condition))
        conditions->Scan(root, true);
}

// Depth first: each node's first child waits on the stack while its siblings are followed. The
// stack grows with the tree, so no tree is too deep to be walked whole.
void ScriptManager_G::BindWorldRefAgents(Handle_Z root, int32_t mode)
{
    auto* top = dynamic_cast<Node_Z*>(root.Get());
    if (top == nullptr)
        return;
    // The top node is bound by itself and not put on the stack, because the loop follows siblings
    // and would run on into nodes beside the root that are not part of this tree.
    BindNode(*top, mode);
    std::vector<Node_Z*> pending;
    if (top->firstChild != nullptr)
        pending.push_back(top->firstChild);
    while (!pending.empty()) {
        Node_Z* node = pending.back();
        pending.pop_back();
        // For a root R with children A and B, where A has a child C, the order is R, A, B, C: C
        // waits on the stack until the row of A and B is done.
        for (; node != nullptr; node = node->nextSibling) {
            BindNode(*node, mode);
            if (node->firstChild != nullptr)
                pending.push_back(node->firstChild);
        }
    }
}

// BindNode sets the mark under one name and the conditions know it under another; if the values
// ever differ, the build stops here.
static_assert(ScriptManager_G::kRoadBlockedFlag == IT_Condition::kRoadBlockingNode);

void ScriptManager_G::BindNode(Node_Z& node, int32_t mode)
{
    // The text manager is told of agents, so only nodes with a live owner are passed to it. The
    // action helper below gets every node.
    if (auto* texts = Manager<TextGameDraw_G>(GameManagerSlot::TextGameDraw))
        if (node.ownerHandle.Get() != nullptr)
            texts->BindAgent(node.ownerHandle, mode);
    if (auto* helper = Manager<ActionHelper_G>(GameManagerSlot::ActionHelper))
        helper->BindNode(node.GetHandle(), mode);
    // The presence of the parameter is enough to mark the node. The flag is added with a bitwise
    // or, so other marks on the node are kept.
    if (GetAgentParam(&node, "IA_BLOCK_ROAD", nullptr, -1, nullptr, nullptr))
        node.markerFlags |= kRoadBlockedFlag;
}
