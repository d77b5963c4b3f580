#pragma once

#include "engine/agents/AgentGameLists.h"
#include "engine/agents/RtcGameLink.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/ObjectPool.h"

#include <cstdint>

class GenWorld_Z;
class Node_Z;
class ObjectsGame_Z;
struct PlayerPlacement;

/// Play in progress on one loaded world: its player slots (player agent, the mover the camera
/// follows, camera agent and camera viewport node per slot), its game-wide managers and its
/// agents. Made by GameManager_Z::AddGame through the class manager, which owns it. A game is
/// active while it has viewports (first viewport index 0 or more). Main thread; dt in seconds.
class Game_Z : public BaseObject_Z, public AgentGameLists, public RtcGameLink {
public:
    static constexpr uint32_t kManagerGrowth = 16;
    static constexpr int32_t kMaxPlayers = 4;
    /// Message keys and value broadcast when a game is shown, hidden and reset.
    static constexpr int32_t kMsgReset = 100;
    static constexpr int32_t kMsgShown = 98;
    static constexpr int32_t kMsgHidden = 99;
    static constexpr float kBroadcastValue = -1612.0f;
    /// List selection bits of BroadcastMessage.
    static constexpr uint32_t kListPlayers = 1;
    static constexpr uint32_t kListCameras = 2;
    static constexpr uint32_t kListAgentsB = 4;
    static constexpr uint32_t kNotAgentsA = 8;
    static constexpr uint32_t kAllLists = 15;
    /// Agent flag bits set by spawning: an agent placed from a library copy is active; a tree
    /// node's new agent made outside the pool is never clipped.
    static constexpr uint32_t kAgentActive = 2;
    static constexpr uint32_t kAgentNeverClipped = 4;
    /// The pools are looked at every 2 s; a copy idle for 201 frames or more is released then.
    static constexpr float kPoolPeriod = 2.0f;
    static constexpr uint32_t kPoolReleaseAge = 201;

    /// Makes the game's object lists, clipped object lists and physics world.
    void Init() override;
    ~Game_Z() override;
    bool Mark() override;

    void AddManager(Handle_Z manipulator);
    /// Also hands the world's generated world (none: null) to the physics world, so that the
    /// bodies touch its ground.
    void SetWorld(Handle_Z worldHandle, const char* worldName);
    /// Takes the generated world back from the physics world: the world is going.
    void ReleaseGeneratedWorld();
    /// Sizes the player slots and builds one camera agent and camera node per slot; nothing when
    /// the slots are already sized.
    void Start(int32_t count, bool mono, NameKey_Z cameraAgentClass);
    /// Adds player number k (1 to playerCount); false for a slot in use or out of range.
    bool AddPlayer(int32_t number, NameKey_Z classKey, int32_t value);
    bool PlacePlayerAtStart(int32_t slot);
    void RemovePlayer(int32_t slot, bool flush);
    /// Hands the world's generated world to the physics world again: it may have been linked
    /// after the game was made.
    void Activate(int32_t first, int32_t count);
    void Deactivate(bool removeAgents);
    void Reset() override;
    void Update(float dt);
    void UpdatePools(float dt);

    void SleepPlayer(int32_t slot);
    /// Wakes the slot's player agent and camera agent again (what SleepPlayer put to sleep).
    void RestartPlayer(int32_t slot);
    void SleepPlayers();
    void WakePlayers();
    void BindViewport(int32_t viewport);
    void SleepCamerasOfViewport(int32_t viewport);
    void SwitchCameraUser(int32_t slot);
    void PlaceCameraTarget(int32_t slot);
    void NotifyManagers(const PlayerPlacement& placement);

    void AddAgentObject(Handle_Z object) override;
    void RemoveAgentObject(Handle_Z object) override;
    void AddDrawObject(Handle_Z agent) override;
    void RemoveDrawObject(Handle_Z agent) override;
    /// SpawnObject of the library object under the game's sub-root.
    Handle_Z SpawnLibraryAgent(NameKey_Z libraryKey, NameKey_Z classKey) override
    {
        return SpawnObject(libraryKey, classKey, Handle_Z(), false);
    }
    void ReleaseSpawnedAgent(Handle_Z agent) override { ReleaseObject(agent, true); }
    Handle_Z GetGameWorld() const override { return world; }
    void RegisterAgent(Handle_Z agent) override;
    void UnregisterAgent(Handle_Z agent) override;
    void SetPlayerTarget(Handle_Z move, int32_t slot, Handle_Z agent);
    void RemoveGameObject(Handle_Z node) override;
    void AddGameNode(Handle_Z node) override;

    /// Posts the message with the game as sender to the agents of the chosen lists.
    void BroadcastMessage(int32_t key, uint32_t lists, float value);
    void RemoveMessageFromAll(int32_t key);
    /// Takes the agent out of the game's lists, telling the managers; true when it was found or
    /// is gone.
    bool RemoveAgentHandle(Handle_Z agent, bool variant);
    /// Posts the message to the agents of all four lists.
    void PostToAll(int32_t key, Handle_Z sender, float value);

    // Spawning.
    /// Gives every node of the root's tree (and of the root's later siblings) that has no agent
    /// one, or lists it in the game's object lists when its class is kept there; the new agents
    /// are told that they entered the game after the whole walk, in list order.
    void SpawnTree(Handle_Z root);
    /// Gives an agent to every node of the game's world tree whose own parameter text names its
    /// agent class (NamedAgentClass), as SpawnTree does, then makes those agents active and wakes
    /// them; the other nodes are left alone. The world's own nodes get their agents this way when
    /// the game is made on it.
    void SpawnNamedAgents();
    /// Takes the agent of the node out of the game and the node out of the spawned-tree lists.
    void ReleaseTree(Handle_Z node);
    /// A new agent of classKey (else the default class, else the class the node's object asks
    /// for) bound to the node; false when the node has a live agent or no class is found.
    bool AttachAgent(NameKey_Z classKey, Handle_Z node);
    /// A copy of the library object of that key under parent (else the game's sub-root, else the
    /// world's root), driven by a new agent; the agent's handle, or null.
    Handle_Z SpawnObject(NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent, bool instanceDatas);
    /// An idle copy from the first pool placed under parent (else the world's root), or a new
    /// copy as SpawnObject. variant -1: the particle objects' variant (library type 18).
    Handle_Z PlaceObject(NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent, bool instanceDatas,
                         int32_t variant);
    /// Detaches the agent's node and takes the agent out of the game; with toPool the copy waits
    /// in the first pool.
    void ReleaseObject(Handle_Z agent, bool toPool);
    /// As ReleaseObject without the detach, into the second pool.
    void ReleaseToSecondPool(Handle_Z agent, bool toPool);
    /// An idle copy from the second pool bound to the node, or a new agent of the default class;
    /// the agent's handle, or null.
    Handle_Z PlaceFromSecondPool(Handle_Z node);
    /// An idle live agent of that key and variant, or null (always null while an asynchronous
    /// handle check runs: pooled copies must not come back between its marking and its sweep).
    static Handle_Z PoolTake(ObjectPool& pool, NameKey_Z libraryKey, bool variant);
    static void PoolPut(ObjectPool& pool, Handle_Z agent);
    ObjectPool& FirstPool() { return pools[0]; }
    ObjectPool& SecondPool() { return pools[1]; }
    int32_t GetPoolStage() const { return poolStage; }

    /// The agent class for an object without an agent: the class its parameter text names, else
    /// the class of its object type; 0 for none.
    static NameKey_Z ChooseAgentClass(const Node_Z& node);
    /// The class that a line "AGENT CLASS" of the node's own parameter text names, when CLASS is
    /// an agent class; 0 otherwise.
    static NameKey_Z NamedAgentClass(const Node_Z& node);
    /// While set (non-zero), every object without an agent gets this class.
    static void SetDefaultAgentClass(NameKey_Z classKey) { defaultAgentClass = classKey; }
    static NameKey_Z GetDefaultAgentClass() { return defaultAgentClass; }

    // Cut-scenes: one cut-scene agent per loaded cut-scene.
    /// A new agent of the class (none: "RtcAgent_Z") given the cut-scene and added to the game.
    Handle_Z AddRtcAgent(NameKey_Z agentClass, Handle_Z rtc);
    Handle_Z LoadRtc(Handle_Z rtc, NameKey_Z agentClass) { return AddRtcAgent(agentClass, rtc); }
    /// The agent whose cut-scene has that name key, or null.
    Handle_Z FindRtcAgent(NameKey_Z name) const;
    /// The agent plays in the game's first viewport plus offset (offset negative: the first);
    /// the game's agents get message 46 from it.
    void PlayRtc(NameKey_Z name, int32_t offset);
    /// Shuts the agent of that name (the null name key: every one) and takes it out of the game.
    void ShutRtc(NameKey_Z name);
    void StopRtc(NameKey_Z name) { ShutRtc(name); }
    /// Null name key: whether any cut-scene player is active.
    bool IsRtcPlaying(NameKey_Z name) const;
    /// Index -1: any player active; else the player of the agent at that index.
    bool IsRtcActive(int32_t index) const;
    bool NoRtcActive() const { return !IsRtcActive(-1); }
    const DynArray_Z<Handle_Z, 32>& GetRtcAgents() const { return rtcAgents; }

    // What cut-scene agents ask of their game.
    Handle_Z GetRtcWorld() const override { return world; }
    void SuspendForRtc() override { SleepPlayers(); }
    void ResumeAfterRtc() override { WakePlayers(); }
    void SleepViewportPlayers(int32_t viewport) override { SleepCamerasOfViewport(viewport); }
    void GiveViewportBack(int32_t viewport) override { BindViewport(viewport); }
    void PostMsgToAllAgents(int32_t key, Handle_Z sender, float value) override { PostToAll(key, sender, value); }
    void MarkPlayerNodes(bool marked) override;

    Handle_Z GetWorld() const { return world; }
    Handle_Z GetSubRoot() const { return subRoot; }
    const char* GetName() const { return name; }
    int32_t GetPlayerCount() const { return playerCount; }
    int32_t GetViewCount() const;
    int32_t GetFirstView() const;
    bool IsActive() const { return GetFirstView() >= 0; }
    bool GetFirstPlayerPosition(Vec3f& out) const;
    Handle_Z* GetPhysicWorld() { return &physicWorld; }
    BodyRegistry* GetBodyRegistry() override;
    ObjectsGame_Z* GetObjectsGame() const;
    Handle_Z GetObjectsGameHandle() const { return objectsGame; }
    Handle_Z GetCameraAgent(int32_t slot) const { return SlotOf(cameraAgents, slot); }
    Handle_Z GetTarget(int32_t slot) const { return SlotOf(targets, slot); }
    Handle_Z GetPlayer(int32_t slot) const { return SlotOf(players, slot); }
    Handle_Z GetViewNode(int32_t slot) const { return SlotOf(viewNodes, slot); }
    const DynArray_Z<Handle_Z, 32>& GetManagers() const { return managers; }
    DynArray_Z<Handle_Z, 32>& AgentsA() { return agentsA; }
    DynArray_Z<Handle_Z, 32>& AgentsB() { return agentsB; }
    /// The view index of the object that the camera agent follows, or -1.
    static int32_t FollowedViewIndex(Handle_Z cameraAgent);

private:
    static Handle_Z SlotOf(const DynArray_Z<Handle_Z, 32>& list, int32_t slot);
    void BuildCameraSlot(int32_t slot, const Vec3f& start, NameKey_Z cameraAgentClass);
    Handle_Z ClonePlayerNode(int32_t number, NameKey_Z classKey);
    Handle_Z MakePlayerAgent(int32_t slot, NameKey_Z classKey, int32_t value, Handle_Z node);
    void SetViewsOfManagers(int32_t count, int32_t first);
    /// The generated world of the game's world, or null.
    GenWorld_Z* WorldGeneratedWorld() const;
    void HandGeneratedWorld(GenWorld_Z* generated);
    NameKey_Z ResolveAgentClass(NameKey_Z classKey, const Node_Z& node) const;
    /// SpawnTree's walk; with namedOnly only the nodes whose text names their class get one.
    void SpawnWalk(Handle_Z root, bool namedOnly);
    void EnterGame(Handle_Z agent);
    bool IsKeptInObjectList(NameKey_Z classKey, Handle_Z node) const;
    void ReleasePooledCopy(Handle_Z agent);
    bool MarkPoolStage();

    static NameKey_Z defaultAgentClass;
    void DeactivateManagers();
    void ActivateManagers();

    Handle_Z world;
    Handle_Z subRoot;
    char name[256] = {};
    DynArray_Z<Handle_Z, 32> cameraAgents;
    DynArray_Z<Handle_Z, 32> targets;
    DynArray_Z<Handle_Z, 32> players;
    DynArray_Z<Handle_Z, 32> viewNodes;
    Handle_Z objectsGame;
    DynArray_Z<Handle_Z, 32> managers;
    DynArray_Z<Handle_Z, 32> agentsA;
    DynArray_Z<Handle_Z, 32> agentsB;
    Handle_Z physicWorld;
    int32_t playerCount = 0;
    uint8_t spawning = 0;
    int32_t spawnBase = 0;
    int32_t spawnDepth = 0;
    float poolTimer = 0.0f;
    int32_t poolMarkFrame = 0;
    int32_t poolStage = -1;
    uint32_t poolCheckCount = 0;
    ObjectPool pools[2];
    DynArray_Z<Handle_Z, 32> rtcAgents;
};
