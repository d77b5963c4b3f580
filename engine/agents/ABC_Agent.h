#pragma once

#include "engine/agents/AgentMessage.h"
#include "engine/agents/BehaviorEntry.h"
#include "engine/agents/BehaviorInstance.h"
#include "engine/agents/BehaviorTable.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class ABC_ScriptManager;

/// The script manager's run lists; an agent is in exactly one of them.
enum class RunList : int32_t {
    Dormant = 0,
    Waiting = 1,
    Running = 2,
    Scheduled = 3,
};

/// Bits of an agent's flag word that the framework reads.
struct AgentFlags {
    enum : uint32_t {
        HasSoundBank = 0x4000,          ///< SetNode looks the node's sound bank up
        Busy = 0x10000,                 ///< set by some behaviours while they run; cleared by Reset
        NoAutoWake = 0x40000,           ///< WakeUp leaves the agent's manipulators idle
        RunWhilePaused = 0x200000,      ///< in the paused set of run lists: runs while the game is paused
        EngineAgent = 0x400000,         ///< set by Agent_Z
    };
};

/// The root of every scripted entity: a list of behaviour instances (resumable state machines
/// started by event keys) and two message queues. An agent runs only in the script manager's
/// update after a message, a due timed message or a wake-up scheduled it. Created through
/// ABC_ScriptManager::NewAgent and owned by the class manager; its pooled records come from the
/// one script manager. Main thread only.
class ABC_Agent : public BaseObject_Z {
public:
    ABC_Agent() = default;
    /// Returns the queues and the behaviour instances to the pools and leaves the run lists.
    ~ABC_Agent() override;

    /// The class's table head; none here.
    virtual BehaviorTable* GetBehaviorTable() const;
    virtual void SetBehaviorTable(BehaviorTable* table) = 0;
    /// Starts the behaviours that the class's table and its ancestors' tables list for key.
    virtual void ApplyBehaviorSets(int32_t key);
    /// -1 in every class.
    virtual int32_t GetClassTag(int32_t argument) const;
    /// Take the agent's manipulators off and put them back; empty here.
    virtual void Sleep();
    virtual void WakeUp();

    // Behaviours.
    BehaviorInstance* FindBehavior(BehaviorEntry entry) const;
    /// Creates the instance when absent; with a wait key other than -1 activates it only when the
    /// behaviour declared that key with a non-zero flag.
    void StartBehavior(BehaviorEntry entry, int32_t waitKey);
    void StopBehavior(BehaviorEntry entry);
    void RearmBehavior(BehaviorEntry entry);
    void StopBehaviorsOnKey(int32_t key);
    void StopOtherBehaviorsOnKey(int32_t key);
    void StopBehaviorsOnKeyUnless(int32_t key, int32_t otherKey);
    void StopBehaviorsOnKeyUnlessAny(int32_t key, const DynArray_Z<int32_t, 32>& keys);
    void StopOtherBehaviorsOnKeyUnless(int32_t key, int32_t otherKey);
    void StopOtherBehaviorsOnKeyUnlessAny(int32_t key, const DynArray_Z<int32_t, 32>& keys);
    void StopAllBehaviors();
    void StopOtherBehaviors();
    /// Stops every active instance holding none of the keys (every instance for no keys).
    void StopBehaviorsExcept(const DynArray_Z<int32_t, 32>& keys);
    /// As StopBehaviorsExcept, but the instances also lose their progress (started, ran, state 0).
    void ResetBehaviors(const DynArray_Z<int32_t, 32>& keys);
    /// The answers every behaviour gives alike (start, stop, rearm, the queries, creation); a
    /// behaviour operation passes the codes it does not handle here.
    int32_t AnswerCommonCode(BehaviorEntry entry, BehaviorCode code, BehaviorInstance* instance);
    /// Adds (or re-flags) a declared key of an instance; called while answering DeclareKeys.
    void DeclareKey(BehaviorInstance& instance, int32_t key, uint8_t flag);

    /// Records the keys that entry declares into the class table of prototype's class.
    static void RegisterMsgReactions(ABC_Agent& prototype, BehaviorEntry entry);
    static void AddToBehaviorTable(ABC_Agent& prototype, BehaviorEntry entry, int32_t key, uint8_t flag);

    // Messages.
    /// Appends a message to this agent's next queue and schedules it; null (nothing posted) when
    /// there is no script manager.
    AgentMessage* PostMsg(int32_t key, Handle_Z sender, float value);
    /// Posts to target with this agent as sender.
    AgentMessage* SendMsg(int32_t key, ABC_Agent& target, float value) const;
    AgentMessage* PostMsgNoSender(int32_t key, float value);
    /// Delivered to this agent once the script manager's updates have consumed delay seconds.
    void SendTimedMsg(int32_t key, float delay, float value);
    /// Appends a filled node and schedules the agent as PostMsg does.
    void QueueMsg(AgentMessage& message);
    /// True when the current queue holds key; the oldest such message fills the current-message fields.
    bool GetMsg(int32_t key);
    void ClearMsgs();

    // Run lists.
    /// Moves the agent to Scheduled unless it is Running.
    void Schedule();
    /// Moves the agent to Waiting unless it is Dormant.
    void Park();
    void SetRunList(RunList list);
    /// Runs the agent once; only the scheduler calls it.
    void Run();

    RunList GetRunList() const { return runList; }
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t bits) { flags |= bits; }
    void ClearFlags(uint32_t bits) { flags &= ~bits; }
    bool RunsWhilePaused() const { return (flags & AgentFlags::RunWhilePaused) != 0; }
    BehaviorInstance* GetBehaviors() const { return behaviors; }
    Handle_Z GetMsgSender() const { return msgSender; }
    float GetMsgValue() const { return msgValue; }
    int32_t GetMsgKey() const { return msgKey; }
    /// The class key that NewAgent created the agent with (0 for an agent made otherwise).
    NameKey_Z GetClassKey() const { return classKey; }

protected:
    /// Returns both queues to the message pool.
    void FreeQueues(ABC_ScriptManager& manager);
    /// Pending messages: the current queue (being read) and the next queue (posted since the last run).
    AgentMessage* currentHead = nullptr;
    AgentMessage* currentTail = nullptr;
    AgentMessage* nextHead = nullptr;
    AgentMessage* nextTail = nullptr;
    uint32_t flags = 0;

private:
    friend class ABC_ScriptManager;

    void RunBehavior(BehaviorInstance& instance);
    /// The instance being run, when it is one of this agent's.
    BehaviorInstance* RunningInstance() const;
    void StopWhere(bool spareRunning, bool (*test)(const BehaviorInstance&, const void*), const void* context);

    RunList runList = RunList::Dormant;
    ABC_Agent* nextInRunList = nullptr;
    ABC_Agent* prevInRunList = nullptr;
    /// The set of run lists the agent is linked in (0 paused, 1 normal), kNotLinked before NewAgent.
    uint8_t runSet = kNotLinked;
    uint8_t behaviorsChanged = 0;
    BehaviorInstance* behaviors = nullptr;
    Handle_Z msgSender;
    float msgValue = 0.0f;
    int32_t msgKey = 0;
    NameKey_Z classKey = 0;

    static constexpr uint8_t kNotLinked = 0xFF;
};

/// Starts, on agent, every behaviour that the table lists under key (first matching node).
void ApplyBehaviorSet(const BehaviorTable* table, ABC_Agent& agent, int32_t key);
