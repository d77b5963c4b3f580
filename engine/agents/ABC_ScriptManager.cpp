/*
 * Drives agents once per frame: due timed messages are queued on their targets, then the scheduled
 * agents of the paused set run, then, unless the game is paused, those of the normal set. Agents
 * are linked into run lists through pointers they carry themselves, so creation, removal and
 * destruction must all pass through the link and unlink steps here. Timed messages sit in one
 * singly linked list of pooled nodes. The pools are compacted only after the agents have run.
 */
#include "engine/agents/ABC_ScriptManager.h"

#include "engine/anim/AnimationManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

ABC_ScriptManager* ABC_ScriptManager::current = nullptr;

namespace {

constexpr uint32_t kMessageSymbolRoom = 64;

// Reads the live flag, so a change to RunWhilePaused moves an agent to the other set only when it
// is next linked.
int SetOf(const ABC_Agent& agent)
{
    return agent.RunsWhilePaused() ? ABC_ScriptManager::kPausedSet : ABC_ScriptManager::kNormalSet;
}

// The enum values 0 to 3 index the head and tail arrays directly; another run list would also need
// those arrays and the loop in ListAgents enlarged.
int IndexOf(RunList list)
{
    return static_cast<int>(list);
}

} // namespace

// The first manager constructed becomes the current one; a second leaves it in place, and the
// destructor clears it only for the manager that holds it.
ABC_ScriptManager::ABC_ScriptManager()
{
    messageSymbols.Rebuild(kMessageSymbolRoom);
    if (!current)
        current = this;
}

ABC_ScriptManager::~ABC_ScriptManager()
{
    messagePool.FreeNodes(timedMessages);
    timedMessages = nullptr;
    if (current == this)
        current = nullptr;
}

bool ABC_ScriptManager::Init()
{
    return true;
}

void ABC_ScriptManager::MarkReferenced()
{
    if (gData.classManager)
        gData.classManager->MarkObjectOfHandle(companion);
}

// The hooks with empty bodies are defaults, so a derived module overrides only the events it
// needs.
void ABC_ScriptManager::OnGameCreated(Handle_Z)
{
}

bool ABC_ScriptManager::IsSpecialHandle(Handle_Z, Handle_Z, const ClassManager_Z::ClassRecord*)
{
    return false;
}

void ABC_ScriptManager::StartWorld(Handle_Z)
{
}

void ABC_ScriptManager::EndWorld(Handle_Z)
{
}

void ABC_ScriptManager::AfterEndWorld()
{
}

void ABC_ScriptManager::ResetBreakables(Handle_Z)
{
}

void ABC_ScriptManager::OnGameActivated(Handle_Z)
{
}

void ABC_ScriptManager::SetFullScreenViewport(int32_t)
{
}

void ABC_ScriptManager::NotifyGameAgents(Handle_Z)
{
}

void ABC_ScriptManager::OnAnimEvent(int32_t, int32_t, Handle_Z)
{
}

void ABC_ScriptManager::OnWorldRefRemoved(Handle_Z, Handle_Z)
{
}

void ABC_ScriptManager::OnWorldRefLoaded(Handle_Z, Handle_Z)
{
}

void ABC_ScriptManager::EndFrame()
{
}

void ABC_ScriptManager::Shutdown()
{
}

bool ABC_ScriptManager::ResetPools()
{
    messagePool.Compact();
    instancePool.Compact();
    refPool.Compact();
    tablePool.Compact();
    keyPool.Compact();
    return true;
}

// The pause flag is read again after the paused set has run, so an agent of that set that changes
// it decides whether the normal set runs in this same update.
void ABC_ScriptManager::Update(float dt)
{
    ++frameCounter;
    // Agents read the events that players fired during the previous frame.
    if (!pause && dt != 0.0f && gData.animationManager)
        gData.animationManager->SwapFiredLists();
    DeliverTimedMessages(dt);

    // Objects deleted while agents run must not be swept by a handle check half-way through.
    ClassManager_Z* classes = gData.classManager;
    // The lock is released at the end only if it was taken here; a lock already held by a caller
    // stays in force.
    const bool holdsCollect = classes && !classes->IsCollectLocked();
    if (holdsCollect)
        classes->SetCollectLock(true);

    RunSet(kPausedSet);
    if (!pause) {
        // The clock moves before the normal set runs, so its agents see the new time, while agents
        // of the paused set ran with the old one. Both values stand still during a pause.
        clock += dt;
        lastStep = dt;
        RunSet(kNormalSet);
    }
    ResetPools();

    if (holdsCollect)
        classes->SetCollectLock(false);
}

// Walks with a pointer to the incoming link, so the head and inner nodes are unlinked alike. A
// delay of 0.05 with steps of 0.02 leaves 0.03, then 0.01, then falls below zero and is delivered
// on the third update. A zero delay is delivered at the next update that counts for the target.
void ABC_ScriptManager::DeliverTimedMessages(float dt)
{
    AgentMessage** link = &timedMessages;
    while (AgentMessage* message = *link) {
        ABC_Agent* target = dynamic_cast<ABC_Agent*>(message->GetSender().Get());
        if (!target) {
            // Nothing can read a message whose target is gone or is no agent: drop it.
            *link = message->next;
            message->next = nullptr;
            messagePool.FreeNodes(message);
            continue;
        }
        // The countdown is frozen, not just the delivery: a target of the normal set loses none of
        // its delay while paused.
        if (pause && !target->RunsWhilePaused()) {
            link = &message->next;
            continue;
        }
        message->time -= dt;
        if (message->time > 0.0f) {
            link = &message->next;
            continue;
        }
        *link = message->next;
        // While a message waits, its sender field holds the target; it is cleared so that the
        // receiver does not see itself as the sender.
        message->sender = 0;
        target->QueueMsg(*message);
    }
}

void ABC_ScriptManager::RunSet(int set)
{
    // The whole Scheduled list is moved before any agent runs, which fixes the batch. An agent
    // scheduled during the walk waits for the next pass over its set: the next update, or later in
    // this one if a paused-set agent schedules a normal-set one.
    RunListSet& lists = runLists[set];
    while (ABC_Agent* agent = lists.head[IndexOf(RunList::Scheduled)])
        MoveAgentToList(RunList::Running, *agent);
    runCursor = lists.head[IndexOf(RunList::Running)];
    while (ABC_Agent* agent = runCursor) {
        // The cursor advances before the run because the agent may change lists or be removed
        // during it; Unlink moves the cursor on if the next agent leaves instead.
        runCursor = agent->nextInRunList;
        agent->Run();
    }
    runCursor = nullptr;
}

void ABC_ScriptManager::Link(ABC_Agent& agent, RunList list)
{
    const int set = SetOf(agent);
    RunListSet& lists = runLists[set];
    const int index = IndexOf(list);
    agent.nextInRunList = nullptr;
    agent.prevInRunList = lists.tail[index];
    if (lists.tail[index])
        lists.tail[index]->nextInRunList = &agent;
    else
        lists.head[index] = &agent;
    lists.tail[index] = &agent;
    // The set is stored because the flag may change while the agent is linked; Unlink must find
    // the list it was really put in.
    agent.runSet = static_cast<uint8_t>(set);
    agent.runList = list;
}

void ABC_ScriptManager::Unlink(ABC_Agent& agent)
{
    // Makes a repeated unlink harmless to the lists. The agent count is not touched here, so
    // callers that remove an agent for good lower it themselves.
    if (agent.runSet == ABC_Agent::kNotLinked)
        return;
    if (runCursor == &agent)
        runCursor = agent.nextInRunList;
    RunListSet& lists = runLists[agent.runSet];
    const int index = IndexOf(agent.runList);
    if (agent.prevInRunList)
        agent.prevInRunList->nextInRunList = agent.nextInRunList;
    else
        lists.head[index] = agent.nextInRunList;
    if (agent.nextInRunList)
        agent.nextInRunList->prevInRunList = agent.prevInRunList;
    else
        lists.tail[index] = agent.prevInRunList;
    agent.nextInRunList = nullptr;
    agent.prevInRunList = nullptr;
    agent.runSet = ABC_Agent::kNotLinked;
}

void ABC_ScriptManager::MoveAgentToList(RunList list, ABC_Agent& agent)
{
    Unlink(agent);
    Link(agent, list);
}

void ABC_ScriptManager::NewAgent(NameKey_Z classKey, const char* name, Handle_Z& out)
{
    // Cleared first, so every early return leaves the caller with the null handle.
    out = Handle_Z();
    ClassManager_Z* classes = gData.classManager;
    if (!classes || !IsAgentClass(classKey))
        return;
    const Handle_Z handle = name ? classes->NewObject(classKey, NameKeyOf(name))
                                 : classes->NewObjectAutoNameByKey(classKey);
    ABC_Agent* agent = dynamic_cast<ABC_Agent*>(classes->Resolve(handle));
    if (!agent)
        return;
    agent->classKey = classKey;
    Link(*agent, RunList::Dormant);
    ++agentCount;
    out = handle;
}

// A null class name becomes key 0, which IsAgentClass rejects, so the result is the null handle.
void ABC_ScriptManager::NewAgentByClassName(const char* className, const char* name, Handle_Z& out)
{
    NewAgent(className ? NameKeyOf(className) : 0, name, out);
}

bool ABC_ScriptManager::IsAgentClass(NameKey_Z classKey) const
{
    const ClassManager_Z* classes = gData.classManager;
    if (!classes || classKey == 0)
        return false;
    static const NameKey_Z agentRootKey = NameKeyOf("ABC_Agent");
    // An unregistered key is refused before the ancestry test, and that includes the root class
    // itself.
    if (classes->FindClassIndex(classKey) < 0)
        return false;
    return classKey == agentRootKey || classes->IsKindOf(classKey, agentRootKey);
}

void ABC_ScriptManager::RemoveAgent(Handle_Z handle)
{
    ABC_Agent* agent = dynamic_cast<ABC_Agent*>(handle.Get());
    if (!agent)
        return;
    CancelTimedMsgs(*agent, 0);
    // Testing the link keeps the count right when the agent is later destroyed: ForgetAgent then
    // finds it unlinked and does not subtract it twice.
    if (agent->runSet != ABC_Agent::kNotLinked) {
        Unlink(*agent);
        --agentCount;
    }
}

// Matches messages by comparing handles, so nothing has to resolve to the agent being destroyed. A
// null handle is skipped, as it would match messages that hold a null target.
void ABC_ScriptManager::ForgetAgent(ABC_Agent& agent)
{
    const Handle_Z handle = agent.GetHandle();
    if (handle) {
        RemoveTimedWhere(
            [](const AgentMessage& message, const void* context) {
                return message.GetSender() == *static_cast<const Handle_Z*>(context);
            },
            &handle);
    }
    if (agent.runSet != ABC_Agent::kNotLinked) {
        Unlink(agent);
        --agentCount;
    }
}

void ABC_ScriptManager::ListAgents(DynArray_Z<Handle_Z, 32>& out) const
{
    for (int list = 0; list < 4; ++list) {
        for (const RunListSet& set : runLists) {
            for (const ABC_Agent* agent = set.head[list]; agent; agent = agent->nextInRunList)
                out.Add(agent->GetHandle());
        }
    }
}

// New messages go to the head, so of two that fall due in the same update, the one posted later is
// queued first.
void ABC_ScriptManager::PostTimedMsg(int32_t key, const BaseObject_Z& target, float delay, float value)
{
    AgentMessage* message = messagePool.Alloc();
    message->SetSender(target.GetHandle());
    message->key = key;
    message->time = delay;
    message->value = value;
    message->next = timedMessages;
    timedMessages = message;
}

void ABC_ScriptManager::RemoveTimedWhere(bool (*match)(const AgentMessage&, const void*), const void* context)
{
    AgentMessage** link = &timedMessages;
    while (AgentMessage* message = *link) {
        if (!match(*message, context)) {
            link = &message->next;
            continue;
        }
        *link = message->next;
        // FreeNodes returns a whole chain, so the node is cut off first; otherwise the messages
        // behind it would be freed as well.
        message->next = nullptr;
        messagePool.FreeNodes(message);
    }
}

void ABC_ScriptManager::CancelTimedMsgs(const BaseObject_Z& object, int32_t key)
{
    struct Target {
        const BaseObject_Z* object;
        int32_t key;
    };
    // The context lives on the stack, which is enough because RemoveTimedWhere finishes with it
    // before returning.
    const Target target{&object, key};
    RemoveTimedWhere(
        [](const AgentMessage& message, const void* context) {
            const Target& t = *static_cast<const Target*>(context);
            return (t.key == 0 || message.key == t.key) && message.GetSender().Get() == t.object;
        },
        &target);
}

void ABC_ScriptManager::CancelTimedMsgsByKey(int32_t key)
{
    RemoveTimedWhere(
        [](const AgentMessage& message, const void* context) {
            return message.key == *static_cast<const int32_t*>(context);
        },
        &key);
}

uint32_t ABC_ScriptManager::GetTimedMsgCount() const
{
    uint32_t count = 0;
    for (const AgentMessage* message = timedMessages; message; message = message->next)
        ++count;
    return count;
}

Handle_Z ABC_ScriptManager::EnsureCompanion(NameKey_Z classKey)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return Handle_Z();
    const HandleManager_Z::Entry* entry = classes->FindEntry(companion);
    const ClassManager_Z::ClassRecord* record = entry ? classes->GetClass(entry->classIndex) : nullptr;
    // The class must match exactly; a companion of a derived class is replaced too. The earlier
    // object is not deleted here, only its handle is overwritten.
    if (record && record->classKey == classKey)
        return companion;
    companion = classes->NewObjectAutoNameByKey(classKey);
    return companion;
}

void ABC_ScriptManager::FreeBehaviorTable(BehaviorTable*& head)
{
    // The reference lists go back before the table nodes, since those nodes hold the only pointers
    // used here to reach them.
    for (BehaviorTable* node = head; node; node = node->next) {
        refPool.FreeNodes(node->startList);
        refPool.FreeNodes(node->reactionList);
        node->startList = nullptr;
        node->reactionList = nullptr;
    }
    tablePool.FreeNodes(head);
    head = nullptr;
}

// Takes the list by value, so the caller must clear its own head pointer afterwards. Key nodes are
// returned first, while the instances can still be walked.
void ABC_ScriptManager::FreeBehaviorInstances(BehaviorInstance* first)
{
    for (BehaviorInstance* instance = first; instance; instance = instance->next) {
        keyPool.FreeNodes(instance->keys);
        instance->keys = nullptr;
    }
    instancePool.FreeNodes(first);
}
