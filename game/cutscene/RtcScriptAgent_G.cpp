/*
 * Keeps the list of living cut-scene agents, ties each to its loaded level entry and its player,
 * and answers the rest of the game's questions about running cut-scenes. Constructing an agent
 * lists it and destroying it takes it off; Init makes its player, and AddToWorld finds the level
 * record whose flags many queries test. At run time, messages reach the agent through small
 * behaviours that share one body, which resumes, skips, starts or feeds effects. The free
 * functions below walk the list, mostly returning the first playing agent that fits.
 * InstallRtcCreatureHooks hands two of these services to the creature code as function pointers.
 */
#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "game/career/LevelData_G.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/CreatureHooks.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The list is a local static, so it is built on first use and exists even for an agent constructed
// during static initialisation. It holds plain pointers in order of construction and owns none of
// them.
std::vector<RtcScriptAgent_G*>& RtcAgentListStorage()
{
    static std::vector<RtcScriptAgent_G*> list;
    return list;
}

// Room is added eight places at a time: the first agent reserves 8, the ninth raises the reserve
// to at least 16.
constexpr size_t kRtcListStep = 8;

} // namespace

// Takes an agent as it is, or a node by way of its owner. Any other object, a null handle or a
// node without an owning agent gives null.
Agent_Z* RtcAgentOfObject(Handle_Z object)
{
    if (auto* agent = dynamic_cast<Agent_Z*>(object.Get()))
        return agent;
    const auto* node = dynamic_cast<const Node_Z*>(object.Get());
    return node != nullptr ? dynamic_cast<Agent_Z*>(node->ownerHandle.Get()) : nullptr;
}

// Null unless the object leads to a creature whose mover has the expected class, so this also
// serves as the test for "is a creature".
CreaturesMove_G* RtcCreatureMove(Handle_Z object)
{
    const auto* creature = dynamic_cast<const Creatures_G*>(RtcAgentOfObject(object));
    return creature != nullptr ? dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get()) : nullptr;
}

Vec3f RtcNodePosition(const Node_Z& node)
{
    // The world position comes from the matrix; a node that has none gives its local position
    // instead.
    return node.worldMatrix != nullptr ? node.GetWorldMatrix().Translation() : node.localPosition;
}

// Finds the loaded entry of a cut-scene from its name key in two tries: directly in the table,
// then by rebuilding each record's resource path and comparing keys. Null if neither fits.
RtcLoadedEntry* FindRtcEntryOfAgent(uint32_t rtcName)
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return nullptr;
    if (RtcLoadedEntry* entry = module->rtcTable.FindLoadedRtcEntry(rtcName))
        return entry;
    for (const RtcLoadedEntry& entry : module->rtcTable.GetEntries()) {
        if (entry.record == nullptr)
            continue;
        // The folder is the declared path up to its last separator, as the load line has it.
        const std::string file(entry.record->file, strnlen(entry.record->file, sizeof(entry.record->file)));
        // Both kinds of slash count, and the separator stays with the folder. A file without one
        // gives an empty folder.
        const size_t slash = file.find_last_of("\\/");
        const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        // The record's fields are fixed arrays that may be filled to the last byte, so the length
        // is bounded by the array's size. For file "RTC\A\x.txt" and name "INTRO" the path becomes
        // "DB:>RTC\A\INTRO_RTC.TRTC".
        const std::string name(entry.record->name, strnlen(entry.record->name, sizeof(entry.record->name)));
        const std::string path = "DB:>" + folder + name + "_RTC.TRTC";
        // The loop sees the entries as const, so the entry to return is fetched again through its
        // record.
        if (ResourcePath::KeyOf(path, "") == rtcName)
            return module->rtcTable.FindLoadedRtcEntryOfRecord(entry.record);
    }
    return nullptr;
}

const std::vector<RtcScriptAgent_G*>& RtcAgentList()
{
    return RtcAgentListStorage();
}

// Harmless for an agent that isn't listed, and keeps the order of the others, on which the
// first-match queries depend.
void UnregisterRtcAgent(RtcScriptAgent_G* agent)
{
    std::vector<RtcScriptAgent_G*>& list = RtcAgentListStorage();
    list.erase(std::remove(list.begin(), list.end(), agent), list.end());
}

RtcScriptAgent_G::RtcScriptAgent_G()
{
    std::vector<RtcScriptAgent_G*>& list = RtcAgentListStorage();
    // An agent is listed at most once, so no query or removal has to deal with duplicates.
    if (std::find(list.begin(), list.end(), this) != list.end())
        return;
    if (list.size() == list.capacity())
        list.reserve(list.size() + kRtcListStep);
    list.push_back(this);
}

RtcScriptAgent_G::~RtcScriptAgent_G()
{
    // Without this the list would keep a pointer to a destroyed agent, and the next query would
    // read through it.
    UnregisterRtcAgent(this);
}

// Sets the agent up with a player of the game's own class. The flag is lowered only while the base
// runs and raised again afterwards, so the object's lasting state still says that it makes a
// player.
void RtcScriptAgent_G::Init()
{
    // The engine init without its player: the game's player takes its place.
    flags &= ~kFlagMakesPlayer;
    RtcAgent_Z::Init();
    flags |= kFlagMakesPlayer;
    // Without a class manager no player is made, and Scripted then has nothing new to return; this
    // is one reason why its callers test for null.
    if (ClassManager_Z* classes = gData.classManager)
        SetPlayerHandle(classes->NewNamedObject(NameKeyOf("RtcScripted_G"), NameKeyOf("RtcPlayer")));
    // The player needs the way back to its agent, so the link is set as soon as it exists.
    if (RtcScripted_G* player = Scripted())
        player->SetAgent(GetHandle());
    ended = 0;
    startMission = 0;
    cameraState = 0;
}

bool RtcScriptAgent_G::Mark()
{
    // The base's refusal ends the marking here too; otherwise the anchor and the object set are
    // marked along with what the base covers.
    if (!RtcAgent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(anchor);
    InGameObjectSet::Mark(objectSet);
    return true;
}

// Null both when there is no player and when the player is of another class.
RtcScripted_G* RtcScriptAgent_G::Scripted() const
{
    return dynamic_cast<RtcScripted_G*>(GetPlayerHandle().Get());
}

uint32_t RtcScriptAgent_G::RecordFlags() const
{
    // Before a record is known the flags read as 0, so such an agent never answers a query that
    // asks for a set bit.
    return levelRecord != nullptr ? levelRecord->flags : 0;
}

Handle_Z RtcScriptAgent_G::GetDefined(int32_t slot) const
{
    // A slot outside 0 to kDefinedObjects - 1 gives a null handle and never reaches the array.
    return slot >= 0 && slot < kDefinedObjects ? defined[slot] : Handle_Z();
}

void RtcScriptAgent_G::AddToWorld(Handle_Z gameHandle)
{
    RtcAgent_Z::AddToWorld(gameHandle);
    ScriptManager_G* module = gData.scriptManager;
    ClassManager_Z* classes = gData.classManager;
    // Nothing is looked up while the class manager is loading. Otherwise the entry is marked as in
    // the world and its record kept, which is what gives RecordFlags its value.
    if (module != nullptr && (classes == nullptr || !classes->IsLoading()))
        if (RtcLoadedEntry* entry = FindRtcEntryOfAgent(GetRtcName())) {
            entry->state = RtcLoadedEntry::kInWorld;
            levelRecord = entry->record;
        }
    firstCutTime = 0.0f;
}

void RtcScriptAgent_G::RemoveFromWorld()
{
    // Effects are released first, while the agent is still in its world, and the base removal
    // follows.
    ReleaseEffects();
    RtcAgent_Z::RemoveFromWorld();
    ScriptManager_G* module = gData.scriptManager;
    ClassManager_Z* classes = gData.classManager;
    // The table entry goes under the key of its record's name, not under the cut-scene's own key.
    // As in AddToWorld, the table is left alone during loading.
    if (module != nullptr && (classes == nullptr || !classes->IsLoading()))
        if (const RtcLoadedEntry* entry = FindRtcEntryOfAgent(GetRtcName()); entry != nullptr && entry->record != nullptr)
            module->rtcTable.RemoveEntry(NameKeyOf(entry->record->name));
}

void RtcScriptAgent_G::Shut()
{
    RtcAgent_Z::Shut();
    // Detach is called only on an anchor that still resolves and still hangs under a parent.
    if (auto* node = dynamic_cast<Node_Z*>(anchor.Get()); node != nullptr && node->parent != nullptr)
        node->Detach(true);
}

// Behaviours: each waits for its message, acts, and waits again.

void RtcScriptAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kResumeBehavior);
    RegisterMsgReactions(prototype, kSkipBehavior);
    RegisterMsgReactions(prototype, kNextTextBehavior);
    RegisterMsgReactions(prototype, kArrivedBehavior);
    RegisterMsgReactions(prototype, kStartBehavior);
    RegisterMsgReactions(prototype, kEffectBehavior);
}

// The one body behind the six behaviours; entry and key tell it which it is serving. It declares
// its key, tests whether the message has come, and acts on it; other codes go to the common
// answer.
int32_t RtcScriptAgent_G::OnMessageBehavior(BehaviorEntry entry, int32_t key, BehaviorCode code,
                                            BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        // The start behaviour is started by Play alone.
        if (key != kMsgStart)
            DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(key) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // Effects are handled apart because several may arrive in one frame and each names its own
        // event, whereas the other messages trigger a single action.
        if (key == kMsgEffect) {
            // Message 32 comes from the animation players of the cut-scene's objects, whose nodes
            // the cut-scene owns: its value is the index of the fired event, which names the node
            // and the effect (read from the previous frame's list, as every agent reads its events).
            std::vector<FiredEventRecord> named;
            const AnimationManager_Z* animations = gData.animationManager;
            for (const AgentMessage* message = currentHead; message != nullptr; message = message->next)
                if (message->key == kMsgEffect && animations != nullptr)
                    named.push_back(animations->GetFiredRecord(static_cast<int32_t>(std::lround(message->value))));
            // The values have been read by now, so the messages can go. The effects start from the
            // copied records, after the walk over the message list is finished.
            RemoveMessages(key);
            for (const FiredEventRecord& record : named)
                StartEffect(record.node, record.a, false);
            return 1;
        }
        // Cleared before acting, so a message of the same key posted by the action itself, such as
        // a completion sent while running actions, isn't swept away with the old ones.
        RemoveMessages(key);
        if (key == kMsgResume) {
            RunActions(false);
        } else if (key == kMsgSkip) {
            // A skip request that arrives while skipping is not allowed is used up, not kept for
            // later.
            if (skipAllowed)
                Skip();
        } else if (key == kMsgNextText) {
            SkipTextWait();
        } else if (key == kMsgActorArrived) {
            OnActorArrived(static_cast<int32_t>(std::lround(GetMsgValue())));
        } else if (key == kMsgStart) {
            // Stopped before Start is called, so one start message starts the cut-scene once.
            StopBehavior(kStartBehavior);
            Start();
        }
        return 1;
    default:
        return AnswerCommonCode(entry, code, instance);
    }
}

// Behaviour entries are plain functions taking a base agent, so this one and the five below cast
// it back and add their own entry and message. The cast is unchecked: they may be registered only
// for agents of this class.
int32_t RtcScriptAgent_G::ResumeEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kResumeBehavior, kMsgResume, code, instance);
}

int32_t RtcScriptAgent_G::SkipEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kSkipBehavior, kMsgSkip, code, instance);
}

int32_t RtcScriptAgent_G::NextTextEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kNextTextBehavior, kMsgNextText, code, instance);
}

int32_t RtcScriptAgent_G::ArrivedEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kArrivedBehavior, kMsgActorArrived, code,
                                                                   instance);
}

int32_t RtcScriptAgent_G::StartEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kStartBehavior, kMsgStart, code, instance);
}

int32_t RtcScriptAgent_G::EffectEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<RtcScriptAgent_G&>(self).OnMessageBehavior(kEffectBehavior, kMsgEffect, code, instance);
}

// Object resolution.

Handle_Z RtcScriptAgent_G::ResolveObjectKey(uint32_t key, bool agentsFirst) const
{
    // Turns a name key into a node by asking three sources in order. With agentsFirst these are
    // tracked agents, bound objects, then players; without it, bound objects come before tracked
    // agents. The first hit wins and a null handle means that none knew the key.
    const ScriptManager_G* module = gData.scriptManager;
    if (agentsFirst && module != nullptr)
        if (Handle_Z found = module->FindNodeOfAgentClass(key); !found.IsNull())
            return found;
    if (const RtcScripted_G* player = Scripted()) {
        const std::vector<RtcObjectEntry>& bound = player->GetBoundEntries();
        // The index in the bound entries is also the number by which the player gives the node. An
        // entry with the right key but no node is passed over and the search goes on.
        for (size_t i = 0; i < bound.size(); ++i)
            if (static_cast<uint32_t>(bound[i].objectId) == key)
                if (const Node_Z* node = player->BoundNode(static_cast<int32_t>(i)))
                    return node->GetHandle();
    }
    if (!agentsFirst && module != nullptr)
        if (Handle_Z found = module->FindNodeOfAgentClass(key); !found.IsNull())
            return found;
    // The last source compares the key with the name of each player's node, not with the name of
    // the player agent.
    if (const auto* game = dynamic_cast<const Game_Z*>(world.Get()))
        for (int32_t slot = 0; slot < game->GetPlayerCount(); ++slot)
            if (const auto* agent = dynamic_cast<const Agent_Z*>(game->GetPlayer(slot).Get()))
                if (const BaseObject_Z* node = agent->GetNode().Get(); node != nullptr && node->GetNameKey() == key)
                    return agent->GetNode();
    return Handle_Z();
}

// Hands the final placement out once: the mark is cleared on the way, so a second call returns
// false and leaves both outputs as they were.
bool RtcScriptAgent_G::TakeFinalPlacement(Vec3f& position, Quat& rotation)
{
    if (finalPlacement == 0)
        return false;
    finalPlacement = 0;
    position = finalPosition;
    rotation = finalRotation;
    return true;
}

bool RtcScriptAgent_G::HoldsEvent(int32_t code, bool fromNow) const
{
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (cutscene == nullptr)
        return false;
    const RtcScripted_G* player = Scripted();
    // Starting at -1 lets keys at time 0 count when the whole cut-scene is searched, which also
    // happens if there is no player to give the time.
    const float from = fromNow && player != nullptr ? player->GetTime() : -1.0f;
    for (const EventKey& key : cutscene->GetPayload().globalEvents) {
        // A key at exactly the current time still counts: at 4.0 s a key at 4.0 is searched and
        // one at 3.9 is not.
        if (key.time < from)
            continue;
        for (const AnimEvent& event : key.events)
            if (event.code == code)
                return true;
    }
    return false;
}

bool RtcScriptAgent_G::IsLeaveLoopPending() const
{
    const RtcScripted_G* player = Scripted();
    return player != nullptr && player->IsLeaveLoopPending();
}

// Leaves a loop by jumping over its end: the first later key with a loop-back event is found and
// the player is sent just past it, so that event doesn't send it back again. Without such a key
// the time stays unchanged.
void RtcScriptAgent_G::LeaveLoop()
{
    RtcScripted_G* player = Scripted();
    const auto* cutscene = dynamic_cast<const Rtc_Z*>(rtc.Get());
    if (player == nullptr || cutscene == nullptr)
        return;
    for (const EventKey& key : cutscene->GetPayload().globalEvents) {
        // Strictly later keys only, unlike HoldsEvent, which accepts one at the current time.
        if (key.time <= player->GetTime())
            continue;
        for (const AnimEvent& event : key.events)
            if (event.code == RtcPlayer_Z::kLoopBackCode) {
                player->SeekTo(key.time + kLoopLeaveMargin);
                return;
            }
    }
}

// Queries over the list.

RtcScriptAgent_G* FindPlayingRtcWithFlags(uint32_t bits)
{
    // All the requested bits must be set, not just one: asking for 0x6 fails on a record with 0x2.
    // Asking for 0 would return the first playing agent.
    for (RtcScriptAgent_G* agent : RtcAgentList())
        if (agent->IsPlaying() && (agent->RecordFlags() & bits) == bits)
            return agent;
    return nullptr;
}

bool IsAnyRtcPlaying()
{
    // Asks IsActiveRtc, while IsAnyRtcStarted below asks IsPlaying; the two conditions are
    // separate, so one can't stand in for the other.
    return std::any_of(RtcAgentList().begin(), RtcAgentList().end(),
                       [](const RtcScriptAgent_G* agent) { return agent->IsActiveRtc(); });
}

bool IsAnyRtcStarted()
{
    return std::any_of(RtcAgentList().begin(), RtcAgentList().end(),
                       [](const RtcScriptAgent_G* agent) { return agent->IsPlaying(); });
}

RtcScriptAgent_G* FindRtcAgentOfObject(uint32_t nameKey)
{
    // Matches on the name alone, so the agent returned need not be playing.
    for (RtcScriptAgent_G* agent : RtcAgentList())
        if (agent->GetRtcName() == nameKey)
            return agent;
    return nullptr;
}

bool IsRtcEndAhead()
{
    return std::any_of(RtcAgentList().begin(), RtcAgentList().end(), [](const RtcScriptAgent_G* agent) {
        // Searches the whole cut-scene and not just the part from the current time, so an end
        // event counts wherever it lies.
        return agent->IsPlaying() && agent->HoldsEvent(RtcScriptAgent_G::kEndCode, false);
    });
}

bool IsRtcSkipAhead(const RtcScriptAgent_G& agent)
{
    // Here the search begins at the current time, so a skip point already passed no longer counts.
    return agent.HoldsEvent(RtcScriptAgent_G::kSkipCode, true);
}

RtcScriptAgent_G* FindRtcWithFinalPlacement()
{
    for (RtcScriptAgent_G* agent : RtcAgentList())
        if (agent->IsPlaying() && agent->HasFinalPlacement())
            return agent;
    return nullptr;
}

bool IsRtcLeaveLoopPending()
{
    return std::any_of(RtcAgentList().begin(), RtcAgentList().end(), [](const RtcScriptAgent_G* agent) {
        return agent->IsPlaying() && agent->IsLeaveLoopPending();
    });
}

bool IsRtcBlockingPause()
{
    // Pausing is blocked by a playing cut-scene with the flag, and also by one that has been
    // requested but isn't playing yet; without the second test the game could be paused in
    // between.
    if (FindPlayingRtcWithFlags(RtcScriptAgent_G::kRecordBlocksPause) != nullptr)
        return true;
    const ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return false;
    for (const RtcLoadedEntry& entry : module->rtcTable.GetEntries())
        if (entry.state == RtcLoadedEntry::kPlayRequested && entry.record != nullptr &&
            (entry.record->flags & RtcScriptAgent_G::kRecordBlocksPause))
            return true;
    return false;
}

bool IsRtcFreezingPlayers()
{
    return FindPlayingRtcWithFlags(RtcScriptAgent_G::kRecordFreezes) != nullptr;
}

bool FindRtcHoldingPlayer(Vec3f& position, Quat& rotation)
{
    // Only the first playing cut-scene that freezes players is considered. If it hasn't placed the
    // player the answer is false, and the outputs are untouched.
    const RtcScriptAgent_G* agent = FindPlayingRtcWithFlags(RtcScriptAgent_G::kRecordFreezes);
    if (agent == nullptr || !agent->HasPlacedPlayer())
        return false;
    agent->GetPlayerTransition().GetCurrent(position, rotation);
    return true;
}

bool IsObjectInRtc(Handle_Z object, const RtcActorLink** out)
{
    for (const RtcScriptAgent_G* agent : RtcAgentList()) {
        // An agent that isn't playing is treated as having no player, so its links are ignored.
        const RtcScripted_G* player = agent->IsPlaying() ? agent->Scripted() : nullptr;
        const RtcActorLink* link = player != nullptr ? player->FindLink(object) : nullptr;
        if (link == nullptr)
            continue;
        // The caller gets a pointer to the player's own link, not a copy. It is written only on
        // success, and callers that need just the answer pass null.
        if (out != nullptr)
            *out = link;
        return true;
    }
    return false;
}

bool TakeRtcTeleportForPlayer(Vec3f& position, Quat& rotation)
{
    // A successful call uses the placement up, so each final placement moves the player once.
    RtcScriptAgent_G* agent = FindRtcWithFinalPlacement();
    return agent != nullptr && agent->TakeFinalPlacement(position, rotation);
}

bool FindRtcCarriedPose(Handle_Z object, Vec3f& position, Quat& rotation)
{
    const RtcActorLink* link = nullptr;
    // An object that no longer resolves is turned away before the links are searched.
    if (object.Get() == nullptr || !IsObjectInRtc(object, &link))
        return false;
    position = link->position;
    rotation = link->rotation;
    return true;
}

namespace {

void AdvanceFirstRtcAgent()
{
    // The front of the list is the agent constructed earliest among those alive. The empty test is
    // needed because front on an empty vector is undefined.
    if (!RtcAgentList().empty())
        RtcAgentList().front()->RunActions(false);
}

bool RtcHoldsPlayers()
{
    // Compared with the flags of the level record through the same query as the freeze and pause
    // tests.
    constexpr uint32_t kPlayFlagHoldsPlayers = 0x2;
    return FindPlayingRtcWithFlags(kPlayFlagHoldsPlayers) != nullptr;
}

} // namespace

// Creature code reaches cut-scenes through these two pointers instead of calling this code by
// name. They are plain functions without state, so installing them again changes nothing.
void InstallRtcCreatureHooks()
{
    CreatureHooks& hooks = GetCreatureHooks();
    hooks.advanceFirstCutScene = &AdvanceFirstRtcAgent;
    hooks.cutSceneHoldsPlayers = &RtcHoldsPlayers;
}
