/*
 * Gives engine agents their shared base: the tie to a node and a world, sounds from a bank chosen
 * by the node's object, message queues and the list of keys kept over a reset. SetNode makes the
 * agent the node's owner and RemoveFromWorld undoes this and drops waiting messages. Queued
 * messages belong to the script manager's pool, so the code that removes them goes through that
 * manager. Many of the query methods are plain defaults that answer "none".
 */
#include "engine/agents/Agent_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <vector>

// One table for the class, not one per agent. ApplyBehaviorSets reads it and UnregisterBehaviors
// hands it to the manager to be freed.
BehaviorTable* Agent_Z::behaviorTable = nullptr;

namespace {

/// Unlinks from one queue the messages that match (only the first when asked) and returns them
/// to the pool, keeping the tail right; answers how many were removed.
template <class Match>
int RemoveFromQueue(AgentMessage*& head, AgentMessage*& tail, bool firstOnly, Match match)
{
    // Without the manager there is no pool to take the nodes back, so the queue stays as it is.
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return 0;
    int removed = 0;
    AgentMessage* previous = nullptr;
    AgentMessage* message = head;
    while (message) {
        // Read before the node is released, because its link is cleared below.
        AgentMessage* next = message->next;
        if (!match(*message)) {
            previous = message;
            message = next;
            continue;
        }
        if (previous)
            previous->next = next;
        else
            head = next;
        // With A, B, C queued, removing C makes B the tail. Removing a lone message leaves
        // previous null, so head and tail both become null.
        if (tail == message)
            tail = previous;
        // Cut the link first, so that the node given to the pool no longer leads into the rest of
        // the queue.
        message->next = nullptr;
        manager->MessagePool().FreeNodes(message);
        ++removed;
        if (firstOnly)
            return removed;
        message = next;
    }
    return removed;
}

Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

Agent_Z::Agent_Z()
{
    flags |= AgentFlags::EngineAgent;
}

Agent_Z::~Agent_Z() = default;

void Agent_Z::Init()
{
    ApplyBehaviorSets(0);
}

bool Agent_Z::Mark()
{
    // When the base answers false, the node and the world are not marked through this agent.
    if (!ABC_Agent::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        classes->MarkObjectOfHandle(node);
        classes->MarkObjectOfHandle(world);
    }
    return true;
}

BehaviorTable* Agent_Z::GetBehaviorTable() const
{
    return behaviorTable;
}

void Agent_Z::SetBehaviorTable(BehaviorTable* table)
{
    behaviorTable = table;
}

void Agent_Z::ApplyBehaviorSets(int32_t key)
{
    ApplyBehaviorSet(behaviorTable, *this, key);
}

int32_t Agent_Z::GetClassTag(int32_t) const
{
    return -1;
}

void Agent_Z::RegisterBehaviors()
{
}

void Agent_Z::UnregisterBehaviors(ABC_ScriptManager& manager)
{
    manager.FreeBehaviorTable(behaviorTable);
}

void Agent_Z::Reset()
{
    // Waiting and timed messages go first, so none posted before the reset reaches the behaviours
    // set up again below. Key 0 is the one Init uses too.
    FlushMessages(true);
    ResetBehaviors(keepKeys);
    flags &= ~static_cast<uint32_t>(AgentFlags::Busy);
    ApplyBehaviorSets(0);
}

void Agent_Z::MarkAll()
{
    Mark();
}

void Agent_Z::SetNode(Handle_Z nodeHandle)
{
    node = nodeHandle;
    if (Node_Z* target = NodeOf(nodeHandle))
        target->SetOwner(GetHandle());
    // The bank follows the node's object, so it is looked up again on every change of node. -1
    // stands for no bank, also when the node has no object.
    if (flags & AgentFlags::HasSoundBank) {
        const Node_Z* target = NodeOf(nodeHandle);
        SoundManager_Z* sounds = gData.soundManager;
        soundBank = target != nullptr && target->object != nullptr && sounds != nullptr
                        ? sounds->FindSoundBank(target->object->GetNameKey())
                        : -1;
    }
}

Handle_Z Agent_Z::BankSound(int32_t symbol) const
{
    const SoundManager_Z* sounds = gData.soundManager;
    // A valid handle from here proves that the sound manager exists. The sound methods below rely
    // on this and use gData.soundManager without a test of their own.
    return soundBank >= 0 && sounds != nullptr ? sounds->GetBankSound(soundBank, symbol) : Handle_Z();
}

void Agent_Z::PlaySound(uint32_t& trackId, int32_t symbol, uint32_t parameter, const BaseObject_Z* other)
{
    // Cleared first, so the caller reads 0 whenever nothing was played.
    trackId = 0;
    const Handle_Z sound = BankSound(symbol);
    if (!sound)
        return;
    // A negative answer leaves trackId at 0. With a track count of N, an answer of N + 3 stands
    // for track 3.
    const int played = gData.soundManager->PlaySound(sound, parameter, node, other);
    // A sound already playing on the node answers its track shifted past the track count.
    if (played >= 0)
        trackId = gData.soundManager->Track(played % SoundManager_Z::kTrackCount).id;
}

void Agent_Z::StopSound(int32_t symbol)
{
    const Handle_Z sound = BankSound(symbol);
    if (sound)
        gData.soundManager->StopSound(sound, node, nullptr, -1.0f);
}

void Agent_Z::StopSoundTracks(Handle_Z owner, bool onlyFlagged)
{
    constexpr uint32_t kOwnerSoundFlag = 0x4;
    SoundManager_Z* sounds = gData.soundManager;
    if (soundBank < 0 || sounds == nullptr)
        return;
    const auto* ownerObject = dynamic_cast<const Object_Z*>(owner.Get());
    // With onlyFlagged set, an owner that is not an Object_Z counts as unflagged and its sounds go
    // on.
    if (onlyFlagged && (ownerObject == nullptr || (ownerObject->flags & kOwnerSoundFlag) == 0))
        return;
    sounds->StopSoundTracks(owner, false);
}

void Agent_Z::SetSoundPitch(int32_t symbol, int32_t, float factor, const BaseObject_Z* other)
{
    const Handle_Z sound = BankSound(symbol);
    if (sound)
        gData.soundManager->SetTrackPitch(sound, node, other, factor);
}

void Agent_Z::DuckSound(int32_t symbol)
{
    constexpr float kDuckedVolume = 0.55f;
    const Handle_Z sound = BankSound(symbol);
    if (sound)
        gData.soundManager->SetTrackVolume(sound, node, nullptr, kDuckedVolume);
}

bool Agent_Z::IsSoundPlaying(int32_t symbol) const
{
    const Handle_Z sound = BankSound(symbol);
    return sound && gData.soundManager->IsSoundPlaying(sound, node);
}

void Agent_Z::SyncMove()
{
}

void Agent_Z::AddToWorld(Handle_Z worldHandle)
{
    world = worldHandle;
}

void Agent_Z::RemoveFromWorld()
{
    // The node must let go of its owner while the handle is still known; after the next lines the
    // agent can no longer find it.
    if (Node_Z* target = NodeOf(node))
        target->SetOwner(Handle_Z());
    node = Handle_Z();
    world = Handle_Z();
    FlushMessages(true);
}

void Agent_Z::RemoveFromWorldKeepNode()
{
    const Handle_Z kept = node;
    RemoveFromWorld();
    // Only the agent's handle comes back: the node's owner stays cleared. It has to be restored
    // before ReleaseNodeParams, which works on this handle.
    node = kept;
    ReleaseNodeParams();
}

void Agent_Z::ReleaseNodeParams()
{
    Node_Z* target = NodeOf(node);
    const ClassManager_Z* classes = gData.classManager;
    const HandleManager_Z::Entry* entry = classes ? classes->FindEntry(node) : nullptr;
    // A node whose handle entry is flagged as named keeps its linked objects; only other nodes
    // have them cleared. Without a class manager the entry cannot be checked, so nothing is
    // cleared.
    if (!target || !entry || (entry->flags & HandleManager_Z::kEntryNamed))
        return;
    target->linkedObject = nullptr;
    target->extraObject0 = nullptr;
    target->extraObject1 = nullptr;
}

void Agent_Z::TakeDrawExtra(DrawContext&, Handle_Z) {}

int32_t Agent_Z::QueryContactMode(int32_t, int32_t, int32_t)
{
    return 2;
}

bool Agent_Z::GetActionSymbolA(int32_t&) const
{
    return false;
}

bool Agent_Z::GetActionSymbolB(int32_t&) const
{
    return false;
}

bool Agent_Z::GetLinkA(Handle_Z&) const
{
    // False tells AgentMoverLink to keep the caller's word as it was.
    return false;
}

bool Agent_Z::GetLinkB(Handle_Z&) const
{
    return false;
}

void Agent_Z::SetLinkA(Handle_Z)
{
}

void Agent_Z::SetLinkB(Handle_Z)
{
}

bool Agent_Z::GetAnimLink(Handle_Z&) const
{
    return false;
}

void Agent_Z::SetAnimLink(Handle_Z)
{
}

void Agent_Z::ReservedA(int32_t)
{
}

void Agent_Z::ReservedB(int32_t)
{
}

uint32_t Agent_Z::GetSortKey(int32_t, int32_t) const
{
    return 0xFFFFu;
}

bool Agent_Z::FlushMessages(bool alsoTimed)
{
    // Taken before the queues are freed. Timed messages do not count: if only a timed one waits,
    // it is cancelled but the answer is false.
    const bool pending = currentHead != nullptr || nextHead != nullptr;
    ABC_ScriptManager* manager = ABC_ScriptManager::Instance();
    if (!manager)
        return pending;
    FreeQueues(*manager);
    if (alsoTimed)
        manager->CancelTimedMsgs(*this, 0);
    return pending;
}

bool Agent_Z::RemoveMessage(int32_t key)
{
    const auto hasKey = [key](const AgentMessage& message) { return message.key == key; };
    // At most one message goes, and the next queue is searched only when the current one holds no
    // match.
    if (RemoveFromQueue(currentHead, currentTail, true, hasKey) > 0)
        return true;
    return RemoveFromQueue(nextHead, nextTail, true, hasKey) > 0;
}

bool Agent_Z::RemoveMessages(int32_t key)
{
    const auto hasKey = [key](const AgentMessage& message) { return message.key == key; };
    const int removed = RemoveFromQueue(currentHead, currentTail, false, hasKey);
    // The sum is compared with 0, so the next queue is swept even when the current one already
    // gave a match.
    return removed + RemoveFromQueue(nextHead, nextTail, false, hasKey) > 0;
}

bool Agent_Z::RemoveMessagesFrom(const BaseObject_Z& object)
{
    // Compares the resolved object, not the handle value, so a message whose sender resolves to
    // null never matches.
    const auto fromObject = [&object](const AgentMessage& message) { return message.GetSender().Get() == &object; };
    const int removed = RemoveFromQueue(currentHead, currentTail, false, fromObject);
    return removed + RemoveFromQueue(nextHead, nextTail, false, fromObject) > 0;
}

void Agent_Z::SendMsgToNodeTree(Node_Z& root, int32_t key, uint32_t typeMask, float value, bool withSiblings) const
{
    // Depth first, children before siblings; an explicit stack so long sibling chains and
    // deep trees cannot exhaust the call stack.
    struct Visit {
        Node_Z* node;
        bool withSiblings;
    };
    // withSiblings matters for the root alone; nodes below it always bring their siblings along.
    std::vector<Visit> pending{{&root, withSiblings}};
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        Node_Z& current = *visit.node;
        ABC_Agent* agent = dynamic_cast<ABC_Agent*>(current.ownerHandle.Get());
        const uint32_t type = current.object ? current.object->type : 0;
        // With type 3 and a mask of 0x8 the agent gets no message, but the node's children are
        // still visited. The test against 32 keeps the shift in range, and a node without an
        // object is never masked.
        const bool typeMasked = current.object && type < 32 && (typeMask & (1u << type)) != 0;
        if (agent && !typeMasked)
            agent->PostMsg(key, GetHandle(), value);
        // The sibling is pushed before the child because the last one pushed is visited first. For
        // a root with children A and B, where A has a child C, the order is root, A, C, B.
        if (visit.withSiblings && current.nextSibling)
            pending.push_back({current.nextSibling, true});
        if (current.firstChild)
            pending.push_back({current.firstChild, true});
    }
}

bool Agent_Z::HasKeepKey(int32_t key) const
{
    for (const int32_t kept : keepKeys) {
        if (kept == key)
            return true;
    }
    return false;
}

void Agent_Z::AddKeepKey(int32_t key)
{
    // Keeps each key in the list once, which is why RemoveKeepKey can stop at the first match.
    if (!HasKeepKey(key))
        keepKeys.Add(key);
}

void Agent_Z::RemoveKeepKey(int32_t key)
{
    for (uint32_t i = 0; i < keepKeys.GetCount(); ++i) {
        if (keepKeys[i] == key) {
            keepKeys.RemoveAt(i);
            // Leaving at once also avoids walking on with an index that the removal has made
            // stale.
            return;
        }
    }
}

void Agent_Z::ClearKeepKeys()
{
    // Reset passes this list to ResetBehaviors, so after a clear the next reset gets an empty one
    // unless keys are added again.
    keepKeys.SetCount(0, false);
}
