/*
 * Runs an agent's behaviours and delivers its messages. A behaviour is an entry function called
 * with a code, plus a pooled instance that holds its flags, state and keys. Posted messages gather
 * in a next queue and put the agent on the Scheduled list; Run turns that queue into the current
 * one, walks the active instances, then frees the messages. Keys link the two halves: they choose
 * which behaviours ApplyBehaviorSet starts and which ones the Stop family ends. Instances, keys,
 * table nodes and messages come from the script manager's pools, so most operations do nothing
 * without a manager.
 */
#include "engine/agents/ABC_Agent.h"

#include "engine/agents/ABC_ScriptManager.h"

ABC_Agent::~ABC_Agent()
{
    // With no manager there are no pools to give the nodes back to, so the teardown is skipped
    // whole.
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return;
    FreeQueues(*manager);
    manager->FreeBehaviorInstances(behaviors);
    behaviors = nullptr;
    // The handle no longer resolves while the class manager deletes the object, so the agent
    // leaves the run lists and the timed list by address rather than through RemoveAgent.
    manager->ForgetAgent(*this);
}

BehaviorTable* ABC_Agent::GetBehaviorTable() const
{
    return nullptr;
}

void ABC_Agent::ApplyBehaviorSets(int32_t)
{
}

int32_t ABC_Agent::GetClassTag(int32_t) const
{
    return -1;
}

void ABC_Agent::Sleep()
{
}

void ABC_Agent::WakeUp()
{
}

BehaviorInstance* ABC_Agent::FindBehavior(BehaviorEntry entry) const
{
    for (BehaviorInstance* instance = behaviors; instance; instance = instance->next) {
        if (instance->entry == entry)
            return instance;
    }
    return nullptr;
}

// Creates the instance on first use, then activates it. A waitKey of -1 activates without a
// condition; any other value needs that key declared with a non-zero flag, otherwise the instance
// stays in the list as it was.
void ABC_Agent::StartBehavior(BehaviorEntry entry, int32_t waitKey)
{
    BehaviorInstance* instance = FindBehavior(entry);
    if (!instance) {
        ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
        if (!manager)
            return;
        instance = manager->InstancePool().Alloc();
        instance->entry = entry;
        entry(*this, BehaviorCode::Create, instance);
        entry(*this, BehaviorCode::Created, instance);
        // Linked only after Create and Created have returned, so FindBehavior does not find the
        // instance during those two calls. New instances go to the head and are therefore walked
        // first.
        instance->next = behaviors;
        behaviors = instance;
    }
    if (waitKey != -1) {
        const BehaviorKey* key = instance->FindKey(waitKey);
        if (!key || key->flag == 0)
            return;
    }
    // Clearing the started bit makes the next run ask CanStart and call OnStart again. An instance
    // that is already active keeps its progress, and the walk in Run is not restarted for it.
    if (!instance->IsActive()) {
        instance->flags = static_cast<uint16_t>((instance->flags & ~BehaviorInstance::kStarted) | BehaviorInstance::kActive);
        behaviorsChanged = 1;
    }
}

// Only the active bit goes: the instance stays linked with its state and keys, and the entry gets
// no OnEnd call.
void ABC_Agent::StopBehavior(BehaviorEntry entry)
{
    if (BehaviorInstance* instance = FindBehavior(entry))
        instance->flags &= static_cast<uint16_t>(~BehaviorInstance::kActive);
}

// An active behaviour goes through CanStart and OnStart again on its next run, from state 0; an
// inactive one stays inactive.
void ABC_Agent::RearmBehavior(BehaviorEntry entry)
{
    if (BehaviorInstance* instance = FindBehavior(entry))
        instance->flags &= static_cast<uint16_t>(~BehaviorInstance::kStarted);
}

BehaviorInstance* ABC_Agent::RunningInstance() const
{
    const ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    return manager ? manager->GetRunningInstance() : nullptr;
}

// Shared by the whole Stop family. The context must point to the type that the chosen test casts
// it to, and is used only during the call. The running instance is matched by address, so outside
// a run, or while another agent's behaviour runs, spareRunning spares nothing in this list.
void ABC_Agent::StopWhere(bool spareRunning, bool (*test)(const BehaviorInstance&, const void*), const void* context)
{
    const BehaviorInstance* spared = spareRunning ? RunningInstance() : nullptr;
    for (BehaviorInstance* instance = behaviors; instance; instance = instance->next) {
        if (instance != spared && instance->IsActive() && test(*instance, context))
            instance->flags &= static_cast<uint16_t>(~BehaviorInstance::kActive);
    }
}

namespace {

struct KeyPair {
    int32_t key;
    int32_t other;
};

struct KeyAndList {
    int32_t key;
    const DynArray_Z<int32_t, 32>* keys;
};

bool HoldsAnyOf(const BehaviorInstance& instance, const DynArray_Z<int32_t, 32>& keys)
{
    for (const int32_t key : keys) {
        if (instance.HasKey(key))
            return true;
    }
    return false;
}

bool HoldsKey(const BehaviorInstance& instance, const void* context)
{
    return instance.HasKey(*static_cast<const int32_t*>(context));
}

bool HoldsKeyNotOther(const BehaviorInstance& instance, const void* context)
{
    const KeyPair& pair = *static_cast<const KeyPair*>(context);
    return instance.HasKey(pair.key) && !instance.HasKey(pair.other);
}

bool HoldsKeyNoneOfList(const BehaviorInstance& instance, const void* context)
{
    const KeyAndList& test = *static_cast<const KeyAndList*>(context);
    return instance.HasKey(test.key) && !HoldsAnyOf(instance, *test.keys);
}

bool Always(const BehaviorInstance&, const void*)
{
    return true;
}

bool HoldsNoneOfList(const BehaviorInstance& instance, const void* context)
{
    return !HoldsAnyOf(instance, *static_cast<const DynArray_Z<int32_t, 32>*>(context));
}

} // namespace

void ABC_Agent::StopBehaviorsOnKey(int32_t key)
{
    StopWhere(false, &HoldsKey, &key);
}

void ABC_Agent::StopOtherBehaviorsOnKey(int32_t key)
{
    StopWhere(true, &HoldsKey, &key);
}

void ABC_Agent::StopBehaviorsOnKeyUnless(int32_t key, int32_t otherKey)
{
    const KeyPair pair{key, otherKey};
    StopWhere(false, &HoldsKeyNotOther, &pair);
}

void ABC_Agent::StopBehaviorsOnKeyUnlessAny(int32_t key, const DynArray_Z<int32_t, 32>& keys)
{
    const KeyAndList test{key, &keys};
    StopWhere(false, &HoldsKeyNoneOfList, &test);
}

void ABC_Agent::StopOtherBehaviorsOnKeyUnless(int32_t key, int32_t otherKey)
{
    const KeyPair pair{key, otherKey};
    StopWhere(true, &HoldsKeyNotOther, &pair);
}

void ABC_Agent::StopOtherBehaviorsOnKeyUnlessAny(int32_t key, const DynArray_Z<int32_t, 32>& keys)
{
    const KeyAndList test{key, &keys};
    StopWhere(true, &HoldsKeyNoneOfList, &test);
}

void ABC_Agent::StopAllBehaviors()
{
    StopWhere(false, &Always, nullptr);
}

void ABC_Agent::StopOtherBehaviors()
{
    StopWhere(true, &Always, nullptr);
}

// An empty list protects nothing, so every active behaviour stops. The running one is not spared
// either.
void ABC_Agent::StopBehaviorsExcept(const DynArray_Z<int32_t, 32>& keys)
{
    StopWhere(false, &HoldsNoneOfList, &keys);
}

// Instances holding one of the keys are left alone; the others lose their progress and go
// inactive, so they need StartBehavior to run again. No OnEnd call is made.
void ABC_Agent::ResetBehaviors(const DynArray_Z<int32_t, 32>& keys)
{
    constexpr uint16_t kProgress = BehaviorInstance::kStarted | BehaviorInstance::kRan | BehaviorInstance::kActive;
    for (BehaviorInstance* instance = behaviors; instance; instance = instance->next) {
        if (HoldsAnyOf(*instance, keys))
            continue;
        instance->flags &= static_cast<uint16_t>(~kProgress);
        instance->state = 0;
    }
}

// Default answers that an entry function can fall back on for codes it does not handle itself.
int32_t ABC_Agent::AnswerCommonCode(BehaviorEntry entry, BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::Start:
        StartBehavior(entry, -1);
        return 1;
    case BehaviorCode::Stop:
        StopBehavior(entry);
        return 1;
    case BehaviorCode::Rearm:
        RearmBehavior(entry);
        return 1;
    case BehaviorCode::IsActive:
    case BehaviorCode::IsStarted: {
        // These two queries also work without an instance, by looking the entry up; GetState below
        // does not and answers kBehaviorNoState.
        const BehaviorInstance* found = instance ? instance : FindBehavior(entry);
        if (!found)
            return 0;
        const uint16_t bit = code == BehaviorCode::IsActive ? BehaviorInstance::kActive : BehaviorInstance::kStarted;
        return (found->flags & bit) != 0 ? 1 : 0;
    }
    case BehaviorCode::GetState:
        return instance ? instance->state : kBehaviorNoState;
    case BehaviorCode::Create:
        // Calls back into the same entry, so a behaviour's keys are attached before StartBehavior
        // checks its waitKey.
        if (instance)
            entry(*this, BehaviorCode::DeclareKeys, instance);
        return 1;
    case BehaviorCode::Run:
        return instance && instance->state == BehaviorInstance::kFinished ? 1 : kBehaviorUnhandled;
    default:
        return kBehaviorUnhandled;
    }
}

// A key appears once per instance: declaring it again only overwrites its flag.
void ABC_Agent::DeclareKey(BehaviorInstance& instance, int32_t key, uint8_t flag)
{
    for (BehaviorKey* node = instance.keys; node; node = node->next) {
        if (node->key == key) {
            node->flag = flag;
            return;
        }
    }
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return;
    BehaviorKey* node = manager->KeyPool().Alloc();
    node->key = key;
    node->flag = flag;
    node->next = instance.keys;
    instance.keys = node;
}

void ABC_Agent::RegisterMsgReactions(ABC_Agent& prototype, BehaviorEntry entry)
{
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return;
    // A temporary instance on the stack collects the keys the entry declares. They are copied into
    // the prototype's table, and the nodes then go back to the pool because nothing else would own
    // them.
    BehaviorInstance blank{nullptr, nullptr, entry, 0, 0};
    entry(prototype, BehaviorCode::DeclareKeys, &blank);
    for (const BehaviorKey* node = blank.keys; node; node = node->next)
        AddToBehaviorTable(prototype, entry, node->key, node->flag);
    manager->KeyPool().FreeNodes(blank.keys);
}

// The table has one node per key, with a non-zero flag filing the entry under startList and zero
// under reactionList. Entries are not checked for duplicates, so registering one twice files it
// twice.
void ABC_Agent::AddToBehaviorTable(ABC_Agent& prototype, BehaviorEntry entry, int32_t key, uint8_t flag)
{
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return;
    BehaviorTable* node = prototype.GetBehaviorTable();
    while (node && node->key != key)
        node = node->next;
    if (!node) {
        node = manager->TablePool().Alloc();
        node->key = key;
        node->next = prototype.GetBehaviorTable();
        prototype.SetBehaviorTable(node);
    }
    BehaviorRef* ref = manager->RefPool().Alloc();
    ref->entry = entry;
    BehaviorRef*& list = flag != 0 ? node->startList : node->reactionList;
    ref->next = list;
    list = ref;
}

void ApplyBehaviorSet(const BehaviorTable* table, ABC_Agent& agent, int32_t key)
{
    while (table && table->key != key)
        table = table->next;
    if (!table)
        return;
    // The key is passed on as waitKey, so the instance's own declaration is checked too. Both
    // lists push at the head: entries registered first and second are started second, first, and
    // new instances then run in the order first, second.
    for (const BehaviorRef* ref = table->startList; ref; ref = ref->next)
        agent.StartBehavior(ref->entry, key);
}

// The message stays owned by the agent's queue. The returned pointer is valid only until the queue
// is freed, at the latest when the Run that delivers it ends; null means there is no manager.
AgentMessage* ABC_Agent::PostMsg(int32_t key, Handle_Z sender, float value)
{
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return nullptr;
    AgentMessage* message = manager->MessagePool().Alloc();
    message->SetSender(sender);
    message->key = key;
    message->time = manager->GetClock();
    message->value = value;
    QueueMsg(*message);
    return message;
}

AgentMessage* ABC_Agent::SendMsg(int32_t key, ABC_Agent& target, float value) const
{
    return target.PostMsg(key, GetHandle(), value);
}

AgentMessage* ABC_Agent::PostMsgNoSender(int32_t key, float value)
{
    return PostMsg(key, Handle_Z(), value);
}

void ABC_Agent::SendTimedMsg(int32_t key, float delay, float value)
{
    if (ABC_ScriptManager* manager = ABC_ScriptManager::Instance())
        manager->PostTimedMsg(key, *this, delay, value);
}

void ABC_Agent::QueueMsg(AgentMessage& message)
{
    message.next = nullptr;
    if (nextTail)
        nextTail->next = &message;
    else
        nextHead = &message;
    nextTail = &message;
    // A Running agent keeps its list: Run moves it to Waiting before swapping the queues, so the
    // message is still in time for that swap.
    if (runList != RunList::Running)
        SetRunList(RunList::Scheduled);
}

// Finds the oldest current message with the key and copies it to the msg members, which keep their
// earlier values on a miss. The message is not consumed: other behaviours can read it, and a later
// one with the same key stays hidden behind it.
bool ABC_Agent::GetMsg(int32_t key)
{
    for (const AgentMessage* message = currentHead; message; message = message->next) {
        if (message->key == key) {
            msgSender = message->GetSender();
            msgValue = message->value;
            msgKey = message->key;
            return true;
        }
    }
    return false;
}

void ABC_Agent::FreeQueues(ABC_ScriptManager& manager)
{
    manager.MessagePool().FreeNodes(currentHead);
    manager.MessagePool().FreeNodes(nextHead);
    // The tails must be cleared with the heads, or the next QueueMsg would link onto a freed node.
    currentHead = currentTail = nullptr;
    nextHead = nextTail = nullptr;
}

void ABC_Agent::ClearMsgs()
{
    if (ABC_ScriptManager* manager = ABC_ScriptManager::Instance())
        FreeQueues(*manager);
}

void ABC_Agent::Schedule()
{
    if (runList != RunList::Running)
        SetRunList(RunList::Scheduled);
}

// A Dormant agent stays dormant here, whereas Schedule and an arriving message do wake it.
void ABC_Agent::Park()
{
    if (runList != RunList::Dormant)
        SetRunList(RunList::Waiting);
}

void ABC_Agent::SetRunList(RunList list)
{
    if (ABC_ScriptManager* manager = ABC_ScriptManager::Instance())
        manager->MoveAgentToList(list, *this);
    runList = list;
}

void ABC_Agent::Run()
{
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return;
    for (BehaviorInstance* instance = behaviors; instance; instance = instance->next)
        instance->flags &= static_cast<uint16_t>(~BehaviorInstance::kRan);
    // Done before any behaviour runs, so a message or Schedule call during the walk can move the
    // agent on to Scheduled. Done afterwards, it would undo that move.
    SetRunList(RunList::Waiting);

    manager->MessagePool().FreeNodes(currentHead);
    // Messages posted from here on enter a fresh next queue and are seen by the following Run, not
    // this one.
    currentHead = nextHead;
    currentTail = nextTail;
    nextHead = nextTail = nullptr;
    behaviorsChanged = 0;

    BehaviorInstance* instance = behaviors;
    while (instance) {
        manager->SetRunningInstance(instance);
        if (instance->IsActive() && !(instance->flags & BehaviorInstance::kRan)) {
            RunBehavior(*instance);
            // Behaviours started during the run are pushed at the head: walk again from there
            // (the ran bit keeps every instance to one run).
            if (behaviorsChanged) {
                // The flag is not cleared within the walk, so after the first change each
                // behaviour that runs sends the walk back to the head. It still ends, since
                // instances that have run are skipped.
                instance = behaviors;
                continue;
            }
        }
        instance = instance->next;
    }
    manager->SetRunningInstance(nullptr);
    manager->MessagePool().FreeNodes(currentHead);
    currentHead = currentTail = nullptr;
}

void ABC_Agent::RunBehavior(BehaviorInstance& instance)
{
    // Set before the first call, so a behaviour that CanStart refuses also counts as run. It stays
    // active and is asked again on the next Run.
    instance.flags |= BehaviorInstance::kRan;
    const BehaviorEntry entry = instance.entry;
    if (!(instance.flags & BehaviorInstance::kStarted)) {
        if (entry(*this, BehaviorCode::CanStart, &instance) == 0)
            return;
        instance.flags |= BehaviorInstance::kStarted;
        instance.state = 0;
        entry(*this, BehaviorCode::OnStart, &instance);
    }
    if (entry(*this, BehaviorCode::Run, &instance) == 1) {
        // Ending clears only the started bit. Unless something stops it, the behaviour remains
        // active and can start over on the next Run.
        instance.flags &= static_cast<uint16_t>(~BehaviorInstance::kStarted);
        entry(*this, BehaviorCode::OnEnd, &instance);
        return;
    }
    // The state is read again for the action, so a test that changes the state gets the new
    // state's action in the same run.
    if (entry(*this, StateTestCode(instance.state), &instance) != 0)
        entry(*this, StateActionCode(instance.state), &instance);
    else
        entry(*this, BehaviorCode::Idle, &instance);
}
