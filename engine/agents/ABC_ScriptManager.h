#pragma once

#include "engine/agents/ABC_Agent.h"
#include "engine/agents/AgentMessage.h"
#include "engine/agents/BehaviorInstance.h"
#include "engine/agents/BehaviorTable.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/NodeBank_Z.h"

#include <cstdint>
#include <string>
#include <string_view>

class BaseObject_Z;

/// The engine side of the game module: it schedules every agent, owns the pools from which
/// messages and behaviour records are taken, the timed messages, the clock that stamps messages
/// and the message symbols, and registers the engine's agent classes. The game module derives
/// from it and lives in gData.scriptManager; the kernel calls Init at the end of start-up, Update
/// once per frame (dt in seconds), EndFrame after the frame clock and Shutdown before deleting it.
/// Main thread only.
class ABC_ScriptManager {
public:
    /// The run lists of one set: head and tail per RunList.
    struct RunListSet {
        ABC_Agent* head[4] = {};
        ABC_Agent* tail[4] = {};
    };
    static constexpr int kPausedSet = 0;
    static constexpr int kNormalSet = 1;

    /// Names of the three symbol headers in the engine's include folder (extension ".h").
    static constexpr const char* kMessageSymbolHeader = "ABC_Message_Engine";
    static constexpr const char* kAnimSymbolHeader = "Anim_Symbol_Engine";
    static constexpr const char* kSoundSymbolHeader = "Sound_Symbol_Engine";

    ABC_ScriptManager();
    /// Returns the timed messages and frees every pool and the message symbols.
    virtual ~ABC_ScriptManager();
    ABC_ScriptManager(const ABC_ScriptManager&) = delete;
    ABC_ScriptManager& operator=(const ABC_ScriptManager&) = delete;

    /// The script manager that agents use for their pools and scheduling: the one that exists
    /// (the game module), or null.
    static ABC_ScriptManager* Instance() { return current; }

    /// Called at the end of the kernel start-up; its result is ignored.
    virtual bool Init();
    /// Registers the engine agent classes, each after its behaviours.
    virtual void RegisterClasses();
    /// Returns every engine agent class's table to the pools and empties it.
    virtual void UnregisterClasses();
    /// Marks the companion object when it resolves.
    virtual void MarkReferenced();
    /// Loads the message symbols from the symbol folder's message header.
    virtual void LoadSymbols();
    virtual void OnGameCreated(Handle_Z game);
    /// Whether objects of that class are kept in the game's object list instead of getting an agent.
    virtual bool IsSpecialHandle(Handle_Z game, Handle_Z object, const ClassManager_Z::ClassRecord* record);
    virtual void StartWorld(Handle_Z game);
    virtual void EndWorld(Handle_Z game);
    virtual void AfterEndWorld();
    virtual void ResetBreakables(Handle_Z game);
    virtual void OnGameActivated(Handle_Z game);
    virtual void SetFullScreenViewport(int32_t viewport);
    virtual void NotifyGameAgents(Handle_Z game);
    /// An animation event passed by a node-animation player: its key, its value and the node
    /// that played it.
    virtual void OnAnimEvent(int32_t key, int32_t value, Handle_Z node);
    virtual void OnWorldRefRemoved(Handle_Z game, Handle_Z root);
    virtual void OnWorldRefLoaded(Handle_Z game, Handle_Z root);
    /// The scheduler: timed messages, then the paused set's agents, then (unless paused) the clock
    /// and the normal set's agents; each scheduled agent runs once.
    virtual void Update(float dt);
    virtual void EndFrame();
    /// Gives back every pool block whose 256 nodes are all free; true.
    virtual bool ResetPools();
    /// Before the module is deleted.
    virtual void Shutdown();

    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    // Agents.
    /// A new agent of the class (an agent class: "ABC_Agent" or a descendant), named or under an
    /// automatic name, linked Dormant; the null handle when the class is no agent class, unknown,
    /// or its creator failed.
    void NewAgent(NameKey_Z classKey, const char* name, Handle_Z& out);
    void NewAgentByClassName(const char* className, const char* name, Handle_Z& out);
    bool IsAgentClass(NameKey_Z classKey) const;
    /// Cancels the agent's timed messages and takes it out of its run list.
    void RemoveAgent(Handle_Z agent);
    /// Appends every linked agent's handle, list by list, the paused set before the normal set.
    void ListAgents(DynArray_Z<Handle_Z, 32>& out) const;
    /// Unlinks the agent from its list and appends it at the tail of list (of the agent's set).
    void MoveAgentToList(RunList list, ABC_Agent& agent);

    // Timed messages.
    /// Delivers key to target after delay seconds of updates (only updates that count for the target).
    void PostTimedMsg(int32_t key, const BaseObject_Z& target, float delay, float value);
    /// Removes the timed messages to object with key (0: any key).
    void CancelTimedMsgs(const BaseObject_Z& object, int32_t key);
    void CancelTimedMsgsByKey(int32_t key);
    uint32_t GetTimedMsgCount() const;

    // Symbols.
    /// The id of a message name key, 0 when unknown.
    int32_t GetMsgId(NameKey_Z nameKey) const;
    bool FindMsgName(int32_t id, NameKey_Z& nameKey) const;
    /// Reads the symbols of an enumeration header text into table: each name between the braces
    /// gets the number of symbols already in the table, so ids are the names' ordinals; comments,
    /// the values given after "=" and repeated names take no id.
    static void ReadSymbolHeader(std::string_view text, HashTable_Z& table);
    /// Reads a header file (a data path) into table; false (one log line, table unchanged) when it
    /// cannot be read.
    static bool LoadSymbolHeader(const std::string& name, HashTable_Z& table);
    HashTable_Z& MessageSymbols() { return messageSymbols; }
    /// The folder of the symbol headers, ending with a separator.
    void SetSymbolFolder(std::string folder) { symbolFolder = std::move(folder); }

    /// Keeps the companion when it resolves to an object of the class, else makes a new one.
    Handle_Z EnsureCompanion(NameKey_Z classKey);

    // Pools.
    NodeBank_Z<AgentMessagePolicy>& MessagePool() { return messagePool; }
    NodeBank_Z<BehaviorInstancePolicy>& InstancePool() { return instancePool; }
    NodeBank_Z<BehaviorRefPolicy>& RefPool() { return refPool; }
    NodeBank_Z<BehaviorTablePolicy>& TablePool() { return tablePool; }
    NodeBank_Z<BehaviorKeyPolicy>& KeyPool() { return keyPool; }
    /// Returns a class table with its references to the pools and empties the head.
    void FreeBehaviorTable(BehaviorTable*& head);
    /// Returns an agent's instance list with its key nodes to the pools.
    void FreeBehaviorInstances(BehaviorInstance* first);

    /// The instance being run by ABC_Agent::Run, or null.
    BehaviorInstance* GetRunningInstance() const { return runningInstance; }
    void SetRunningInstance(BehaviorInstance* instance) { runningInstance = instance; }

    float GetClock() const { return clock; }
    float GetLastStep() const { return lastStep; }
    uint32_t GetFrameCounter() const { return frameCounter; }
    int32_t GetAgentCount() const { return agentCount; }
    const RunListSet& GetRunLists(int set) const { return runLists[set]; }

    uint8_t pause = 0;

private:
    friend class ABC_Agent;

    void DeliverTimedMessages(float dt);
    void RunSet(int set);
    void Link(ABC_Agent& agent, RunList list);
    void Unlink(ABC_Agent& agent);
    /// Takes a destroyed agent out of everything that points at it.
    void ForgetAgent(ABC_Agent& agent);
    void RemoveTimedWhere(bool (*match)(const AgentMessage&, const void*), const void* context);

    static ABC_ScriptManager* current;

    float clock = 0.0f;
    float lastStep = 0.0f;
    uint32_t frameCounter = 0;
    Handle_Z companion;
    AgentMessage* timedMessages = nullptr;
    HashTable_Z messageSymbols;
    int32_t agentCount = 0;
    RunListSet runLists[2];
    NodeBank_Z<AgentMessagePolicy> messagePool;
    NodeBank_Z<BehaviorInstancePolicy> instancePool;
    NodeBank_Z<BehaviorRefPolicy> refPool;
    NodeBank_Z<BehaviorTablePolicy> tablePool;
    NodeBank_Z<BehaviorKeyPolicy> keyPool;

    BehaviorInstance* runningInstance = nullptr;
    /// The next agent of the Running list being walked; moved on when that agent leaves the list.
    ABC_Agent* runCursor = nullptr;
    std::string symbolFolder = "..\\Engine\\Includes\\";
};
