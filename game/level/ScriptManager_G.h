#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/Time40_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/agents/GameActionSet.h"
#include "game/career/LevelData_G.h"
#include "game/career/ExtrasShop_G.h"
#include "game/career/PilotLiveryList.h"
#include "game/career/CareerClasses.h"
#include "game/gps/DecorRaceGates.h"
#include "game/gps/DiscoveryPointGrid.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "game/level/FlashLight.h"
#include "game/level/GameCommandState.h"
#include "game/level/RegistryServiceBinder.h"
#include "game/level/GameDefinitions.h"
#include "game/level/GameMgr_G.h"
#include "game/level/LevelRtcTable.h"
#include "game/level/ModuleManagers.h"
#include "game/level/RaceEditorList.h"
#include "game/player/Odometer.h"
#include "game/player/PilotLookSave.h"
#include "net/ComClient_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Console_Z;
class GameDebugTools;
class Node_Z;
class Omni_Z;
class PaddleChecker_G;
class GameVolumeServices;
class GameVehicleServices;
class VehicleSoundOverlay;
class GamePlayerServices;
class GameWeatherServices;
class GameNavigatorServices;
class GameCameraServices;
class PlayerLocalSource;
class NetworkGameSessionManager_G;
class DiscoveryServices;
class RaceOfferHost;
class RaceStatusHost;
class HubTrafficHost;
struct Quat;

/// The game module: the one object through which the engine drives the game. Created by the game
/// side's start-up in gData.scriptManager, initialised by the kernel (Init), updated once per
/// frame, told about every game that is set up, activated and removed, and deleted by the kernel
/// shutdown. It owns the level agent, the seventeen game managers, the handles of the sixteen
/// managers bound to the current playable world, the game-state record, the pool of flash lights
/// and the player light. Main thread; dt in seconds.
///
/// The class is the game's state that the rest of the game reads (the level list and its look-ups,
/// the options, the lights' tables, the managers' handles, the level flow's shared state) and is
/// defined here, in game/level. Its start-up is the composition root's and is defined in
/// game/module (ScriptManager_G.cpp, DevConsoleLink.cpp): construction and deletion, Init and
/// Shutdown, the managers' creation, the bone names, the services it puts into the lower folders'
/// slots, the development console link and the build stamp. Nothing here calls those.
class ScriptManager_G : public ABC_ScriptManager {
public:
    /// The game's version that entry 1 of the parameter table must carry.
    static constexpr int32_t kParameterVersion = 88;
    static constexpr int32_t kVersionParameter = 1;
    /// Entries 250 to 252: the generated world's shading values.
    static constexpr int32_t kShadingParameter = 250;
    /// Marker flag of a node whose parameters hold "IA_BLOCK_ROAD": the AI keeps off its road, and
    /// the condition switches close and open that road as they show and hide the node.
    static constexpr uint32_t kRoadBlockedFlag = 0x80;
    /// Viewport flag that animation event 183 sets (value 1) or clears on the split viewports.
    static constexpr uint32_t kEventViewportFlag = 0x1000;
    static constexpr float kEventFadeSeconds = 0.5f;
    /// Light flags (Omni_Z flag word) that the flash lights and the player light use.
    static constexpr uint32_t kLightOn = 0x400000u;
    static constexpr uint32_t kLightFirstPriority = 0x40000000u;
    static constexpr uint32_t kLightSecondPriority = 0x08000000u;
    static constexpr uint32_t kLightHiddenA = 0x02000000u;
    static constexpr uint32_t kLightHiddenB = 0x04000000u;
    static constexpr uint32_t kLightFlagB = 0x01000000u;
    static constexpr float kLightInnerRange = 2.0f;
    static constexpr float kLightOuterRange = 5.0f;
    static constexpr float kFlashInnerRangeFactor = 0.33f;

    /// Animation event keys the module answers.
    enum AnimEventKey : int32_t { kEventFadeFromBlack = 176, kEventFadeToBlack = 177, kEventSplitFlag = 183 };

    /// An entry of the table that auto-completion resets.
    struct AutoCompletionEntry {
        int32_t first = 0;
        int32_t second = 0;
        uint8_t flag = 0;
    };
    static constexpr int32_t kAutoCompletionEntries = 4;

    /// An agent the module tracks, with the game it belongs to.
    struct TrackedAgent {
        Handle_Z agent;
        Handle_Z owner;
    };

    /// Fills the game-state record with its construction values and the pending-load value with
    /// -1 (unset).
    ScriptManager_G();
    ~ScriptManager_G() override;

    /// The module's initialisation: the engine's and the game's agent classes, the level agent,
    /// the options reset with defaults, the bone names, the seventeen game managers (four of
    /// them started), the renderer's light colours; it also joins the handle check.
    bool Init() override;
    /// Gives the engine's and then the game's agent classes' behaviour tables back.
    void Shutdown() override;
    /// The base's companion, then every live object the module holds.
    void MarkReferenced() override;
    void OnGameCreated(Handle_Z game) override;
    /// True for objects of "IT_DYNOBJ_G" and "ParticlesAgent_Z".
    bool IsSpecialHandle(Handle_Z game, Handle_Z object, const ClassManager_Z::ClassRecord* record) override;
    void StartWorld(Handle_Z game) override;
    void EndWorld(Handle_Z game) override;
    void OnGameActivated(Handle_Z game) override;
    /// Message 101 (value -1) to the agents of the game's second list.
    void NotifyGameAgents(Handle_Z game) override;
    void OnAnimEvent(int32_t key, int32_t value, Handle_Z node) override;
    void OnWorldRefRemoved(Handle_Z game, Handle_Z root) override;
    void OnWorldRefLoaded(Handle_Z game, Handle_Z root) override;
    void Update(float dt) override;
    /// Empties the scripted texts and both effect lists instead of the base's pool reset; true.
    bool ResetPools() override;

    // Games and worlds.
    /// Offers every agent and node of the tree under root for binding (mode 0) or unbinding (1).
    void BindWorldRefAgents(Handle_Z root, int32_t mode);
    /// Tracks the agent as the game's logic agent, attaches it to the game and lists it in the
    /// game's second agent list, which the game's activation messages reach.
    void BindLogicAgent(Handle_Z agent, Handle_Z game);
    /// Removes every tracked agent of the game (timed messages cancelled, taken out of its world).
    void RemoveAgentsOfWorld(Handle_Z game);
    /// Play starts in the game (its logic agent's world start-up): the generated world of its
    /// world, started paused when the world became active, generates from now on; it resumes
    /// where it stands while no drawn frame has handed it a camera, else it jumps to that camera.
    void StartGeneration(Handle_Z game);
    /// The level flow has placed a player of the game at that point, facing forward: the
    /// generated world of the game's world is asked for the ground around it and stays paused
    /// until play starts. Noted in pausedRequests and pausedRequestAt.
    void RequestPausedGeneration(Handle_Z game, const Vec3f& at, const Vec3f& forward);
    /// The level whose kind decides whether StartWorld binds the per-world managers.
    void SetCurrentLevel(Handle_Z level) { currentLevel = level; }
    Handle_Z GetCurrentLevel() const { return currentLevel; }
    /// The interface layers (made by their command); null until then.
    void SetGlobalLayers(Handle_Z front, Handle_Z back);
    Handle_Z GetFrontLayer() const { return frontLayer; }
    Handle_Z GetBackLayer() const { return backLayer; }
    /// Player 0's in-game layer (an InGamePlayer_G): one put here by hand (a player agent of no
    /// player class makes none), else the one game player 0 made when it joined its world; null
    /// when neither exists.
    void SetPlayerLayer(Handle_Z layer) { playerLayer = layer; }
    Handle_Z GetPlayerLayer() const;

    // Levels and their loading (lines are posted to the console's interpreter).
    /// Game modes chosen by the mode name of the game script folder.
    enum GameMode : int32_t { kModeStory = 0, kModePreview = 1, kModePublicDemo = 2 };
    static constexpr size_t kFolderChars = 32;
    /// Copies the folder and mode name, sets the mode and queues its vehicle and pilot scripts.
    void SetGameTscFolder(std::string_view folder, std::string_view modeName);
    /// The first level whose world name, then whose game name, equals name (any case); 0, with
    /// "Nom de big File inconu", when none does.
    Handle_Z FindLevel(std::string_view name) const;
    /// The index of the character of that name (any case), -1 with "Unknown perso" when none.
    int32_t FindCharacter(std::string_view name) const;
    /// Launches the level by name; character may be empty.
    void PlayLevel(std::string_view name, std::string_view character);
    /// Posts the loading lines of the level (the build lines in big-file write mode).
    void PostLevelLoad(const LevelData_G& level, std::string_view character);
    /// Posts the next count idle streamed scripts, -1 for all.
    void RunStreamedScripts(int32_t count);
    /// Every streamed script of that name (any case) is done.
    void MarkStreamedScriptDone(std::string_view name);
    bool AnyStreamedScriptPending() const;
    /// The end of a level's loading lines ("EndLoadingLevel").
    void EndLoading();
    /// The start of a level's loading ("StartLoadingLevel"); value -1 when none is given.
    void StartLoading(float value) { pendingLoadFlag = 1; pendingLoadValue = value; }
    void SetPendingLoadValue(float value) { pendingLoadValue = value; }
    /// Deactivates and removes every game, then posts "CheckHandles" when one was removed.
    void RemoveAllGames();
    /// Unloads every other character's object library and loads the chosen one's when it is not
    /// loaded (index -1: none is loaded).
    void SwapObjectLib(int32_t index);
    /// Posts the removal of one character's object library, when it is loaded.
    void RemoveCharacterLibs(int32_t index);
    void RemoveAllCharacterLibs();
    /// Player 0 of the current level's game becomes the character; startBase, when not empty,
    /// becomes the start-base text and the player is sent to it ("ChangeStartBase").
    void ChangePlayerCharacter(std::string_view character, std::string_view startBase);
    /// Build mode: posts the build lines of every career level from index first on.
    void MakeAllLevelBigFiles(int32_t first);
    /// Build mode: writes the cut-scene big files of the named level.
    void MakeRtcBigFiles(std::string_view name);
    /// Posts a line behind the pending ones; a line the interpreter refuses is logged with ">?".
    [[gnu::format(printf, 2, 3)]] bool PostLine(const char* format, ...);
    /// Whether level loading writes big files instead of starting games.
    static bool IsBuildingBigFiles();
    /// The unlock pass: the progression's rules with the flag, then the conditions' evaluation.
    void ApplyUnlocks(int32_t flag = 0);
    /// The mission record that the unlock condition names for name; with no condition text the
    /// current level's world name is the condition. Null unless it is a mission condition whose
    /// level and mission exist.
    const LevelMissionEntry* FindConditionMission(const char* condition, std::string_view name) const;
    LevelAdvancement_G& Progression() { return progression; }
    const LevelAdvancement_G& Progression() const { return progression; }
    /// The progression's view of the level list with the mission manager's set and counting
    /// families.
    ProgressionView MakeProgressionView();
    /// The mission record a stable reference names in the level list, null when none.
    LevelMissionEntry* FindMissionByReference(int32_t reference);

    // Definition lists.
    DynArray_Z<Handle_Z, 32>& Levels() { return levels; }
    const DynArray_Z<Handle_Z, 32>& Levels() const { return levels; }
    DynArray_Z<Handle_Z, 32>& Characters() { return characters; }
    const DynArray_Z<Handle_Z, 32>& Characters() const { return characters; }
    DynArray_Z<MenuEntry>& LevelMenu() { return levelMenu; }
    const DynArray_Z<MenuEntry>& LevelMenu() const { return levelMenu; }
    DynArray_Z<MenuEntry>& DemoMenu() { return demoMenu; }
    const DynArray_Z<MenuEntry>& DemoMenu() const { return demoMenu; }
    DynArray_Z<MovieMenuEntry>& MovieMenu() { return movieMenu; }
    const DynArray_Z<MovieMenuEntry>& MovieMenu() const { return movieMenu; }
    std::vector<MultiGameEntry>& MultiGames() { return multiGames; }
    const std::vector<MultiGameEntry>& MultiGames() const { return multiGames; }
    std::vector<MultiGameRecord>& Championships() { return championships; }
    const std::vector<MultiGameRecord>& Championships() const { return championships; }
    DynArray_Z<LanguageRecord>& Languages() { return languages; }
    const DynArray_Z<LanguageRecord>& Languages() const { return languages; }
    const DynArray_Z<StreamedScript>& StreamedScripts() const { return streamedScripts; }
    Handle_Z GetPendingLevel() const { return pendingLevel; }
    uint8_t GetPendingLoadFlag() const { return pendingLoadFlag; }
    int32_t GetGameMode() const { return gameMode; }
    const char* GetGameTscFolder() const { return gameTscFolder; }
    int32_t GetBuildPosition() const { return buildPosition; }
    const char* GetStartBase() const { return startBase; }
    void SetStartBase(std::string_view text);
    void SetMovieName(std::string_view name);
    uint8_t wideScreen = 0;
    uint8_t gameStarted = 0;
    /// Set once the interface scripts have run; the HUD and pause pages wait for it.
    uint8_t interfacePagesReady = 0;
    int32_t extrasPoints = 0;
    /// What the game's console commands keep (money, switches, teleport dummy, log-in texts).
    GameCommandState commands;
    /// The one extras shop that "BuyAll", "BeRich" and the extras definitions address.
    ExtrasShop_G extrasShop;
    /// The vehicle catalogue.
    VehiclesDataMgr_G vehicles;
    /// The pilot outfit items and their variants.
    PilotLiveryList pilotLiveries;
    /// The current world's race gates, which the decor placement keeps off (generation thread).
    DecorRaceGates decorRaceGates;
    /// The current world's discovery points, which the decor keeps 25 m off (generation thread).
    DecorDiscoveryPoints decorDiscoveryPoints;
    /// The discovery points' answers from the module (race status, console, hub entries).
    std::unique_ptr<DiscoveryServices> discoveryServices;
    /// The races of the race editor commands and of race recording.
    RaceEditorList raceEditor;
    /// The online game session manager; null unless online play is set up.
    std::unique_ptr<NetworkGameSessionManager_G> sessionManager;
    /// The race offer's answers from the module (HUD, input, pause menu, session, clock).
    std::unique_ptr<RaceOfferHost> raceOfferHost;
    /// The race status's answers, put into it when the world managers are bound.
    std::unique_ptr<RaceStatusHost> raceStatusHost;
    /// The hub traffic's answers (the hubs' traffic entries and rewards), put into the traffic
    /// manager when the world managers are bound.
    std::unique_ptr<HubTrafficHost> hubTrafficHost;
    /// The composition root's answers that a playable world's registry gets when its managers are
    /// bound or its race list is rebuilt.
    std::unique_ptr<RegistryServiceBinder> registryBinder;
    /// The rewards the trophies give, each locked until earned (least form: the unlocked byte).
    DynArray_Z<RewardEntry> rewards;

    // Flash lights and the player light.
    /// The index of a pool entry ready for a flash (a free one, else a new light on a new node
    /// under the root of the game's world).
    int32_t AcquireFlashLight(Handle_Z game);
    int32_t StartFlashLight(Handle_Z game, const Vec3f& position, const Vec3f& colour, float duration, float range,
                            int32_t mode, bool flagA);
    /// index -1 acquires an entry; visible false hides the light and clears flagMask in its
    /// node's object flags, true shows it and sets them.
    int32_t StartFlashLightEx(Handle_Z game, int32_t index, const Vec3f& position, const Vec3f& colour,
                              float duration, float range, int32_t mode, bool flagA, bool visible, bool flagB,
                              uint32_t flagMask);
    /// As StartFlashLight, the node turned about the vertical axis toward direction.
    int32_t StartFlashLightAt(Handle_Z game, int32_t index, const Vec3f& position, const Vec3f& direction,
                              const Vec3f& colour, float duration, float range, int32_t mode);
    /// Fades every active flash by its curve and puts out those past their duration.
    void UpdateFlashLights(float dt);
    /// Detaches every flash's node and empties the pool; the class manager's sweep takes the
    /// lights and nodes.
    void ReleaseFlashLights();
    /// Makes the player light under the root of the game's world, unless it exists.
    void CreatePlayerLight(Handle_Z game);
    void MovePlayerLight(Handle_Z parent);
    void SwitchPlayerLight(bool on);

    // Services of the module to the rest of the game.
    /// Marks vibration on and starts the vibration manager.
    void EnableVibration();
    /// Marks vibration off, stops every vibration, deactivates the manager and stops again.
    void DisableVibration();
    /// Starts a pad vibration; false before "GAMEStarted" or while vibration is off.
    bool Vibrate(int32_t effect, Handle_Z target, int32_t pad, float strength);
    /// Adds line to the dialogue group's lines and picks one of them at random to say next.
    void PickDialogLine(int32_t groupIndex, int32_t line);
    /// Is-mode: false in "Story"; otherwise true for mode 3 (any demo) or the current mode.
    bool IsGameMode(int32_t mode) const;
    static constexpr int32_t kAnyDemoMode = 3;
    /// Node flag of a node that must stay under its parent.
    static constexpr uint32_t kUnmovableNodeFlag = 0x80000u;
    /// Hangs node under newParent for a while (the first parent is kept to go back to); with
    /// update the node's matrices follow at once.
    void MoveNodeUnder(Handle_Z node, Handle_Z newParent, bool update);
    /// Every moved node goes back under the parent it had before its first move.
    void RestoreMovedNodes();
    uint32_t MovedNodeCount() const { return movedNodes.GetCount(); }
    static float KmToMiles(float km) { return km * 0.6213712f; }
    static float MetresToMiles(float metres) { return metres * 0.0006213712f; }
    /// Switches the text language to the language record with that id; miles for the
    /// English-speaking ids. False when no record has that id.
    bool SelectLanguage(int32_t languageId);
    /// The units flag and its saved copy for a language id: miles for 1, 10, 19 and 20.
    void SetUnitsForLanguage(int32_t languageId);
    static bool IsMilesLanguage(int32_t languageId);
    /// The units flag (and its saved copy) from the language the program speaks.
    void SetUnitsFromLanguage();
    /// The saved units flag becomes the units flag again (the HUD's speed units follow it).
    void RestoreUnits() { unitsFlag = savedUnitsFlag; }
    uint8_t GetSavedUnitsFlag() const { return savedUnitsFlag; }
    /// Done missions over all missions of all levels; 0 with no missions.
    float CompletionRatio() const;
    /// As CompletionRatio over the missions whose kind counts (tenth kind flag), by launch mode.
    float CountedCompletionRatio() const;
    /// Writes "%s : %0.2f %0.2f %d" to the log for every level whose statistics byte is set.
    void LogLevelStatistics() const;
    /// Makes a level (auto-named) at the end of the level list.
    Handle_Z NewLevel();
    /// The n-th menu level (from 0); null when there are fewer.
    Handle_Z NthMenuLevel(int32_t n) const;
    /// The level's position in the level list; -1 when absent.
    int32_t LevelIndex(Handle_Z level) const;
    /// The level whose mission list holds the entry; null when none.
    Handle_Z LevelOfMission(const LevelMissionEntry* entry) const;
    /// The index of the character whose name has that key; -1 when none.
    int32_t FindCharacterByKey(NameKey_Z key) const;
    /// Every mission of every level opens for the launch mode, undone and with its count cleared.
    void OpenAllMissions();
    /// Progression display state once every mission is open.
    static constexpr int32_t kAllMissionsOpenState = 15;
    bool IsVibrating(Handle_Z target) const;
    void StopVibration(int32_t effect, Handle_Z target);
    /// Player index of the first game with a live player; null when the index is not below the
    /// first game's player count.
    Handle_Z GetGamePlayer(int32_t index) const;
    int32_t GetPlayerCount() const;
    /// An information text shown once per key: "AddTextInfos" is posted the first time.
    struct InfoOnce {
        int32_t key = 0;
        uint8_t shown = 0;
    };
    DynArray_Z<InfoOnce>& InfosOnce() { return infosOnce; }
    /// Posts "AddTextInfos -1 textId" then "VOID" for every entry of that key not shown yet,
    /// and marks it shown.
    void ShowInfoOnce(int32_t key, int32_t textId);
    /// Every entry may be shown again.
    void ClearShownInfos();
    /// The player gauge that jumping lowers by whole amounts (clamped at 0); a volume waiting for
    /// the jump to end triggers while it is above 0.
    float playerGauge = 0.0f;
    /// Each game player's body position as its vehicle last handed it, with its valid mark.
    Vec3f playerBodyPosition[4];
    uint8_t playerBodyValid[4] = {};
    /// The module's float accumulator.
    void AddToAccumulator(float value) { accumulator += value; }
    float GetAccumulator() const { return accumulator; }
    /// The progression view starts from scratch.
    void ResetProgress();
    /// Every level of the progression up to that index counts as done. In its least form, before
    /// the career's unlock list exists, the highest such index is kept (-1: none).
    void MarkProgressDoneUpTo(int32_t levelIndex) { progressDoneLevel = levelIndex; }
    int32_t GetProgressDoneLevel() const { return progressDoneLevel; }
    /// Puts the four entries of the auto-completion table back: entry i holds i twice, unflagged.
    void ResetAutoCompletionTable();
    /// Links the game to a development console on this computer: one client to 127.0.0.1:4100,
    /// logged in with the user name and access code of the settings ("DevConsoleUser",
    /// "DevConsoleCode"), and put in the network manager's list, whose update logs it in. Nothing
    /// happens when a client exists already, when the network layer has no transport, or when the
    /// settings hold no login (one log line says so).
    void ConnectDevConsole();
    const ComClient_Z* GetDevConsoleClient() const { return devConsoleClient.get(); }
    /// Writes this build's stamp ("12.DDDD.HHMM") into out.
    void FormatBuildStamp(std::string& out) const;

    // The level flow's shared state.
    /// Set until the first logic agent starts: a game started before any front end renumbers the
    /// pads, and the first front-end start waits a little and enters its first menu kind.
    uint8_t firstStart = 1;
    /// Set once a logic agent has started its world or its front end.
    uint8_t logicStarted = 0;
    /// The load-menu kind that the next front-end start enters.
    int32_t startMenuKind = 0;
    /// Teleports play their departure and arrival sounds.
    uint8_t teleportSound = 0;
    /// The game's input actions: the context template that every player's input context copies,
    /// made when the game side starts.
    GameActionSet gameActions;
    /// The career odometer that the players' movers drive on.
    Odometer odometer;
    /// The pilot's looks that the career keeps for the player.
    PilotLookSave pilotLooks;
    /// How many times the level flow asked the generated world, paused, for the ground around a
    /// player, and where it asked last.
    int32_t pausedRequests = 0;
    Vec3f pausedRequestAt{0.0f, 0.0f, 0.0f};
    /// Where the level agent snaps the player back to (SnapPlayerToRespawn), facing the respawn
    /// rotation; the zero vector while none is kept.
    Vec3f respawnPoint{0.0f, 0.0f, 0.0f};
    Quat respawnRotation;
    /// Keeps the point (and its rotation) as the respawn point; the zero vector forgets it.
    void KeepRespawnPoint(const Vec3f& point, const Quat& rotation)
    {
        respawnPoint = point;
        respawnRotation = rotation;
    }
    /// The game places the player's vehicle directly, however far, instead of handing the move
    /// to its player teleport (set while the teleport itself places the vehicle).
    uint8_t directPlacement = 0;
    /// Cut-scenes playing now, kept by the cut-scene players; those that hold play (play flag 2).
    int32_t playingCutScenes = 0;
    int32_t holdingCutScenes = 0;
    /// Cut-scenes are switched off for the whole game ("CheatNoRtc").
    uint8_t cutScenesOff = 0;
    /// Big jumps of the player's motorbike or quad, counted by its pilot's reactions.
    int32_t jumpCounter = 0;
    /// A vehicle was lost to a tornado (set by the vehicles, never cleared here).
    uint8_t vehicleLostToTornado = 0;
    /// The dummy that cut-scenes hang under ("SetRtcFatherDummy"); empty for none.
    static constexpr size_t kFatherDummyChars = 64;
    char rtcFatherDummy[kFatherDummyChars] = {};
    /// The cut-scenes loaded for the current level.
    LevelRtcTable rtcTable;
    /// The input context template that a cut-scene adds for the watched pad, and its two skip
    /// actions.
    static constexpr int32_t kRtcInputTemplate = 2;
    static constexpr int32_t kRtcSkipActions[2] = {0, 1};
    /// The game's state word; bit 0 (kLeavingRtcLoop) while a cut-scene waits to leave its loop.
    static constexpr uint32_t kLeavingRtcLoop = 0x1;
    uint32_t stateWord = 0;
    /// The HUDs are shown; the 3D GPS arrows are hidden; the game wants the GPS arrows.
    uint8_t hudsVisible = 1;
    uint8_t gps3dHidden = 0;
    uint8_t gpsArrowsWanted = 1;
    /// Debug switches read by the screen layers and the character lights.
    uint8_t whiteFadeDebug = 0;
    uint8_t noFadeAndStrip = 0;
    uint8_t noBackOmniInRtc = 0;
    /// Runs "RemoveMaterialLib" for every data entry of the current level with that key.
    void RemoveLevelMaterialLibs(NameKey_Z entryKey);
    /// The first tracked agent whose owner is that game (its logic agent), or the null handle.
    Handle_Z FindAgentByOwner(Handle_Z game) const;
    /// As FindAgentByOwner, among the agents whose flag word has kOwnedAgentFlag.
    static constexpr uint32_t kOwnedAgentFlag = 0x10u;
    Handle_Z FindFlaggedAgentByOwner(Handle_Z game) const;
    /// The logic agent of the first game (in the game manager's order) whose logic is a game's.
    Handle_Z FindRunningLogicAgent() const;
    /// The link kept by the first game's agent, when it resolves; else the null handle.
    Handle_Z GetMainPlayerLink() const;
    /// The animation slot (0 to kAnimSlotCount - 1) whose bank is of the object key; -1 when
    /// none, or when the object does not resolve.
    static constexpr int32_t kAnimSlotCount = 379;
    int32_t FindAnimSlot(NameKey_Z objectKey, Handle_Z object) const;
    /// The node of an agent of that class: first among the listed agents, then among the objects
    /// of the class in the first listed agent's world; null when none has a live node.
    Handle_Z FindNodeOfAgentClass(NameKey_Z classKey) const;
    /// An object of that name key is found in the loaded libraries.
    bool IsObjectLibLoaded(std::string_view name) const;
    /// The position of the multi-game entry of that level name (any case); -1 when none.
    int32_t FindMultiGame(std::string_view levelName) const;
    /// A 24-byte keyed record: its key and five words.
    struct KeyedRecord {
        int32_t key = 0;
        int32_t words[5] = {};
    };
    static_assert(sizeof(KeyedRecord) == 24);
    DynArray_Z<KeyedRecord>& KeyedRecords(int32_t list) { return keyedRecords[list & 1]; }
    /// The first record of either keyed list whose key is key; null when none.
    const KeyedRecord* FindKeyedRecord(int32_t key) const;
    /// Plays the index-th interface sound of the front layer (answers the track, -1 for none).
    int32_t PlayMenuSound(int32_t index);
    /// The same; our sound manager's play takes no extra value to pass the unset marker in.
    int32_t PlayMenuSoundLooped(int32_t index) { return PlayMenuSound(index); }
    /// Plays it unless a track already plays that sound with no emitting node.
    int32_t PlayMenuSoundOnce(int32_t index);
    /// A new dialogue group (auto-named) at the end of the dialog-group list; null when the class
    /// manager cannot make one.
    Handle_Z CreateDialogGroup(const DynArray_Z<int32_t>& lines, float timeA, float timeB, float chance, bool flag);
    /// The word (any case) is one of the vehicle category words.
    static bool IsWordInTable(std::string_view word);
    template <class T>
    T* GameManagerAs(GameManagerSlot slot) const
    {
        return Manager<T>(slot);
    }

    GameMgr_G& GetGameMgr() { return gameMgr; }
    const GameMgr_G& GetGameMgr() const { return gameMgr; }
    Handle_Z GetGameManager(GameManagerSlot slot) const { return gameManagers[static_cast<int32_t>(slot)]; }
    Handle_Z GetWorldManager(WorldManagerSlot slot) const { return worldManagers[static_cast<int32_t>(slot)]; }
    Handle_Z GetLevelAgent() const { return levelAgent; }
    /// The node that cut-scene objects hang under ("RTCMgr_Father"); none until one is made.
    Handle_Z GetRtcFatherNode() const { return rtcFather; }
    /// The spawn point manager of the playable world, made after its per-world managers.
    Handle_Z GetEnemyGenerator() const { return enemyGenerator; }
    PaddleChecker_G* GetPaddleChecker() const { return paddleChecker; }
    DynArray_Z<FlashLight, 8>& FlashLights() { return flashLights; }
    const DynArray_Z<FlashLight, 8>& FlashLights() const { return flashLights; }
    Handle_Z GetPlayerLight() const { return playerLight; }
    Handle_Z GetPlayerLightNode() const { return playerLightNode; }
    /// Our sheet of the interface's primitives ("ShowGuiSheet"), kept through the handle checks
    /// while the module lives; none until it is first shown.
    Handle_Z guiSheet;
    const DynArray_Z<TrackedAgent, 32>& Agents() const { return agents; }
    DynArray_Z<Handle_Z, 32>& DialogGroups() { return dialogGroups; }
    const Time40_Z& GetGameClock() const { return gameClock; }
    /// The shared clock: the game clock, into which a running network game's time stamp is first
    /// copied so that all its players agree.
    const Time40_Z& ReadSharedClock();
    /// The shared clock for a writer: the road traffic keeps it moving forward.
    Time40_Z& TakeSharedClock()
    {
        ReadSharedClock();
        return gameClock;
    }
    float GetPendingLoadValue() const { return pendingLoadValue; }
    uint8_t GetUnitsFlag() const { return unitsFlag; }
    int32_t GetProgressState() const { return progressState; }
    const AutoCompletionEntry& GetAutoCompletionEntry(int32_t index) const { return autoCompletion[index & 3]; }

private:
    void CreateGameManagers();
    void EnterBoneNames();
    void RefreshGeneratedWorld();
    void CountDownDialogGroups(float dt);
    void AddWorldManipulators(Handle_Z game);
    void BindWorldManagers(Handle_Z game);
    void CheckParameterVersion() const;
    bool IsMenuLevel() const;
    void ActivateGameManager(GameManagerSlot slot);
    void EmptyManagerLists();
    /// The game's weather manager unregisters its tweaks and gives its effect tanks back.
    void ReleaseWeatherTweaks(Handle_Z game);
    void BindNode(Node_Z& node, int32_t mode);
    void FadeFrontLayer(bool fromBlack);
    FlashLight* ResolveFlash(int32_t index);
    FlashLight* BeginFlash(Handle_Z game, int32_t& index, const Vec3f& position, const Quat* rotation,
                           const Vec3f& colour, float duration, float range, int32_t mode, bool flagA);
    void LightFlash(FlashLight& flash, const Vec3f& position, const Vec3f& colour, float duration, float range,
                    int32_t mode, bool flagA);
    Handle_Z MakeLightNode(Handle_Z game, Handle_Z& light);

    template <class T>
    T* Manager(GameManagerSlot slot) const
    {
        return dynamic_cast<T*>(GetGameManager(slot).Get());
    }

    Handle_Z levelAgent;
    Handle_Z gameManagers[kGameManagerCount];
    /// The same object as the PaddleChecker_G slot, reached without a look-up.
    PaddleChecker_G* paddleChecker = nullptr;
    std::unique_ptr<GameDebugTools> debugTools;
    std::unique_ptr<ComClient_Z> devConsoleClient;
    /// Takes the console client out of the network manager's list, then deletes it.
    void DropDevConsoleClient();
    /// The services the trigger volumes ask for, installed while the module is initialised.
    std::unique_ptr<GameVolumeServices> volumeServices;
    void UninstallVolumeServices();
    /// The services the vehicles ask for, installed while the module is initialised.
    std::unique_ptr<GameVehicleServices> vehicleServices;
    /// The vehicles' developers' display over the game, installed with the vehicles' services.
    std::unique_ptr<VehicleSoundOverlay> vehicleOverlay;
    std::unique_ptr<GamePlayerServices> playerServices;
    std::unique_ptr<GameWeatherServices> weatherServices;
    std::unique_ptr<GameNavigatorServices> navigatorServices;
    std::unique_ptr<GameCameraServices> cameraServices;
    /// The local-player queries' source.
    std::unique_ptr<PlayerLocalSource> localPlayerSource;
    Handle_Z worldManagers[kWorldManagerCount];
    Handle_Z enemyGenerator;
    Handle_Z frontLayer;
    Handle_Z backLayer;
    Handle_Z playerLayer;
    DynArray_Z<TrackedAgent, 32> agents;
    DynArray_Z<Handle_Z, 32> levels;
    DynArray_Z<Handle_Z, 32> characters;
    DynArray_Z<Handle_Z, 32> dialogGroups;
    Handle_Z currentLevel;
    Handle_Z pendingLevel;
    DynArray_Z<MenuEntry> levelMenu;
    DynArray_Z<MenuEntry> demoMenu;
    DynArray_Z<MovieMenuEntry> movieMenu;
    std::vector<MultiGameEntry> multiGames;
    std::vector<MultiGameRecord> championships;
    DynArray_Z<LanguageRecord> languages;
    DynArray_Z<StreamedScript> streamedScripts;
    char gameTscFolder[kFolderChars] = {};
    char gameModeName[kFolderChars] = {};
    int32_t gameMode = kModeStory;
    char movieName[LevelData_G::kMovieChars] = {};
    uint8_t pendingLoadFlag = 0;
    int32_t buildPosition = -1;
    char startBase[256] = {};
    DynArray_Z<FlashLight, 8> flashLights;
    Handle_Z playerLight;
    Handle_Z playerLightNode;
    /// Nodes moved under another parent, and the parents they came from.
    DynArray_Z<Handle_Z, 32> movedNodes;
    DynArray_Z<Handle_Z, 32> movedNodeParents;
    /// The node that cut-scene objects hang under ("RTCMgr_Father").
    Handle_Z rtcFather;
    GameMgr_G gameMgr;
    /// Play time in milliseconds that the HUD pages read; stands still while paused.
    Time40_Z gameClock;
    float pendingLoadValue = -1.0f;
    /// Set: distances in miles; the copy kept by the language choice.
    uint8_t unitsFlag = 0;
    uint8_t savedUnitsFlag = 0;
    float accumulator = 0.0f;
    DynArray_Z<InfoOnce> infosOnce;
    /// The two keyed lists of 24-byte records.
    DynArray_Z<KeyedRecord> keyedRecords[2];
    /// The progression record: the unlock rules and the mission state they open.
    LevelAdvancement_G progression;
    int32_t progressState = 0;
    int32_t progressDoneLevel = -1;
    AutoCompletionEntry autoCompletion[kAutoCompletionEntries];
};
