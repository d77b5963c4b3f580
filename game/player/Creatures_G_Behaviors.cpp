/*
 * Gives a creature its reactions to queued messages. The framework calls a table entry with a
 * request code, Forward hands it to the matching member function, and most of these go through
 * AnswerStateBehavior with a test that looks for a message key and an action that does the work.
 * Actions usually note the key in the handled list and take the message off the queue; the trail
 * messages stay queued. Several messages carry a number that names a fired event of the animation
 * manager, which supplies the bone, skeleton or node to use.
 */
#include "game/player/PlayerAgents.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/CRandom.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/player/CreatureHooks.h"
#include "game/player/FootstepSounds.h"
#include "game/player/InGameCreatures_G.h"
#include "game/player/PlayerClasses.h"

#include <cmath>

// The twelve message behaviours of a creature. Each answers the framework's request codes: the
// start condition (CanStart), the start action (OnStart), the abort condition (Run) and the test
// and action of its one wait state; every other code is the common answer. All of them listen
// from event key 0, so Init and Reset start them.

namespace {

constexpr int32_t kMsgEffect = 32;
constexpr int32_t kMsg34 = 34;
constexpr int32_t kMsg35 = 35;
constexpr int32_t kMsg77 = 77;
constexpr int32_t kMsg116 = 116;
constexpr int32_t kMsg123 = 123;
constexpr int32_t kMsgMarker = 169;
constexpr int32_t kMsgMarkerHold = 170;
constexpr int32_t kMsgRespawn = 171;
// The four trail keys have to stay consecutive: BehaviorTrails picks them by the range 179 to 182,
// and RunTrailMessage treats whatever is not one of the first three as the last.
constexpr int32_t kMsgTrailFirst = 179;
constexpr int32_t kMsgTrailFirstOff = 180;
constexpr int32_t kMsgTrailSecond = 181;
constexpr int32_t kMsgTrailSecondOff = 182;
constexpr int32_t kMsgRespawnAbort = 190;
constexpr int32_t kMsgFootstep = 193;
constexpr int32_t kMsgActionState = 196;
constexpr int32_t kMsgMission = 225;
constexpr int32_t kMsgFootstepPlain = 265;

using Operation = int32_t (Creatures_G::*)(BehaviorCode, BehaviorInstance*);

template <Operation op>
int32_t Forward(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    // The cast is not checked at run time, so these entries may be registered only for agents that
    // are Creatures_G.
    return (static_cast<Creatures_G&>(self).*op)(code, instance);
}

// The position is the slot number that BehaviorAt and the behaviours use as a literal, so
// reordering the table means changing those numbers too.
constexpr BehaviorEntry kEntries[Creatures_G::kBehaviorCount] = {
    {&Forward<&Creatures_G::BehaviorActionState>}, {&Forward<&Creatures_G::BehaviorMsg77>},
    {&Forward<&Creatures_G::BehaviorMsg123>},      {&Forward<&Creatures_G::BehaviorMsg116>},
    {&Forward<&Creatures_G::BehaviorRespawn>},     {&Forward<&Creatures_G::BehaviorMarker>},
    {&Forward<&Creatures_G::BehaviorTrails>},      {&Forward<&Creatures_G::BehaviorFootsteps>},
    {&Forward<&Creatures_G::BehaviorMissionFlags>}, {&Forward<&Creatures_G::BehaviorEffects>},
    {&Forward<&Creatures_G::BehaviorMsg34>},       {&Forward<&Creatures_G::BehaviorMsg35>},
};

/// The animation manager's fired event that a message value names; a blank one without manager.
const FiredEventRecord& EventEntry(float value)
{
    static const FiredEventRecord blank;
    const AnimationManager_Z* animations = gData.animationManager;
    // The fraction is dropped towards zero, so 12.9 names event 12. The blank record is static,
    // which keeps the returned reference valid.
    return animations != nullptr ? animations->GetFiredRecord(static_cast<int32_t>(std::trunc(value))) : blank;
}

bool AnyPending(Creatures_G& self, std::initializer_list<int32_t> keys)
{
    for (const int32_t key : keys)
        if (self.GetMsg(key))
            return true;
    return false;
}

} // namespace

BehaviorEntry Creatures_G::BehaviorAt(int32_t slot)
{
    return kEntries[slot];
}

void Creatures_G::DeclareBehaviors(ABC_Agent& prototype)
{
    for (const BehaviorEntry entry : kEntries)
        RegisterMsgReactions(prototype, entry);
}

// Keeps the latest keys up to a fixed number by dropping the oldest first: with a limit of 3 and
// 5, 6, 7 held, adding 8 leaves 6, 7, 8.
void Creatures_G::NoteHandled(int32_t key)
{
    if (handled.size() >= kHandledKept)
        handled.erase(handled.begin());
    handled.push_back(key);
}

// Copies the values in queue order, one for each message, so that callers can work through them
// without walking the queue meanwhile.
std::vector<float> Creatures_G::PendingValues(int32_t key) const
{
    std::vector<float> values;
    for (const AgentMessage* message = currentHead; message != nullptr; message = message->next)
        if (message->key == key)
            values.push_back(message->value);
    return values;
}

// The messages are counted before they are removed, so three pending ones leave three entries in
// the handled list.
void Creatures_G::DrainMessages(int32_t key)
{
    for (size_t i = PendingValues(key).size(); i > 0; --i)
        NoteHandled(key);
    RemoveMessages(key);
}

// Common shape of the behaviours that start at once and then wait in state 0 until the test holds.
// The slot must be the behaviour's own position in the table, since it selects the entry passed on
// with the remaining codes.
template <typename Test, typename Action>
int32_t Creatures_G::AnswerStateBehavior(int32_t slot, BehaviorCode code, BehaviorInstance* instance, Test test,
                                         Action action)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return test() ? 1 : 0;
    case BehaviorCode::StateAction0:
        action();
        return 1;
    default:
        return AnswerCommonCode(BehaviorAt(slot), code, instance);
    }
}

int32_t Creatures_G::BehaviorActionState(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        0, code, instance, [this] { return GetMsg(kMsgActionState); },
        [this] {
            // GetMsgValue takes no key and relies on the message that the test has just found, so
            // it is read before that message is removed.
            if (CreaturesMove_G* mover = Mover())
                mover->actionState = static_cast<int32_t>(GetMsgValue());
            RemoveMessage(kMsgActionState);
            NoteHandled(kMsgActionState);
        });
}

// Looks for its message in the start condition; the wait state's test never holds. The work is
// done on starting, and the behaviour then stops itself. Init and Reset start this slot again.
int32_t Creatures_G::BehaviorMsg77(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return GetMsg(kMsg77) ? 1 : 0;
    case BehaviorCode::StateTest0:
        return 0;
    case BehaviorCode::OnStart:
        if (Node_Z* own = NodePtr())
            own->flags |= kNodeMessage77;
        PlayAnim(0);
        NoteHandled(kMsg77);
        StopBehavior(BehaviorAt(1));
        return 1;
    default:
        return AnswerCommonCode(BehaviorAt(1), code, instance);
    }
}

int32_t Creatures_G::BehaviorMsg123(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return GetMsg(kMsg123) ? 1 : 0;
    case BehaviorCode::StateTest0:
        return 0;
    case BehaviorCode::OnStart: {
        // It stays started: the next 123 finds it past its start and plays nothing until a Reset.
        uint32_t track = 0;
        PlaySound(track, 0, kSoundPlayMode, nullptr);
        lastSoundSymbol = 0;
        ++soundsPlayed;
        NoteHandled(kMsg123);
        return 1;
    }
    default:
        return AnswerCommonCode(BehaviorAt(2), code, instance);
    }
}

int32_t Creatures_G::BehaviorMsg116(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        3, code, instance, [this] { return GetMsg(kMsg116); },
        [this] {
            // Takes all pending copies at once, so several messages 116 in the queue advance the
            // scene one time. The hook is optional and may be null.
            DrainMessages(kMsg116);
            if (GetCreatureHooks().advanceFirstCutScene != nullptr)
                GetCreatureHooks().advanceFirstCutScene();
            StopBehavior(BehaviorAt(3));
        });
}

int32_t Creatures_G::BehaviorRespawn(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::OnStart:
        ++respawnStarts;
        return 1;
    case BehaviorCode::Run:
        // The abort condition: message 190 shows the node, and the behaviour starts over.
        return GetMsg(kMsgRespawnAbort) ? 1 : AnswerCommonCode(BehaviorAt(4), code, instance);
    case BehaviorCode::OnEnd:
        if (Node_Z* own = NodePtr())
            own->LinkSeads(false);
        NoteHandled(kMsgRespawnAbort);
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgRespawn) ? 1 : 0;
    case BehaviorCode::StateAction0:
        DrainMessages(kMsgRespawn);
        // Other creatures are not moved by this message; the behaviour is just armed again for the
        // next one.
        if (!IsPlayer()) {
            RearmBehavior(BehaviorAt(4));
            return 1;
        }
        if (CreaturesMove_G* mover = Mover()) {
            mover->SetCommandState(0);
            // The player is placed before its camera agent is reset, so the camera starts from the
            // new position.
            mover->PlaceAt(respawnRotation, respawnPosition, true);
        }
        // The world keeps one camera agent per player: the player's restarts behind it.
        if (auto* game = dynamic_cast<Game_Z*>(GetWorld().Get()))
            if (auto* entry = dynamic_cast<Agent_Z*>(game->GetCameraAgent(playerSlot).Get()))
                entry->Reset();
        return 1;
    default:
        return AnswerCommonCode(BehaviorAt(4), code, instance);
    }
}

int32_t Creatures_G::BehaviorMarker(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        5, code, instance, [this] { return AnyPending(*this, {kMsgMarker, kMsgMarkerHold}); },
        [this] {
            // Any sender may put a player on its marker: the first child of the sender's node.
            if (IsPlayer() && GetMsg(kMsgMarker)) {
                // The test may have stopped at either marker key. Asking for 169 again in the
                // condition above makes the sender read here the one of that message.
                const auto* sender = dynamic_cast<const Agent_Z*>(GetMsgSender().Get());
                const auto* senderNode =
                    sender != nullptr ? dynamic_cast<const Node_Z*>(sender->GetNode().Get()) : nullptr;
                if (senderNode != nullptr && senderNode->firstChild != nullptr) {
                    const Node_Z& marker = *senderNode->firstChild;
                    // Uses the marker's placement in the world, not relative to its parent, and
                    // PlaceAtStartOrMarker also stores it for later respawns.
                    PlaceAtStartOrMarker(marker.worldRotation, marker.GetWorldMatrix().Translation());
                }
            }
            DrainMessages(kMsgMarker);
        });
}

// Creates the trail layer at the first trail message and reuses it afterwards. The owner is set
// before Setup and Activate run. If no layer can be made, the message is dropped without being
// noted as handled.
void Creatures_G::RunTrailMessage(int32_t key, float value)
{
    auto* trail = dynamic_cast<InGameCreatures_G*>(trailLayer.Get());
    if (trail == nullptr && gData.classManager != nullptr) {
        trailLayer = gData.classManager->NewObjectAutoName("InGameCreatures_G");
        trail = dynamic_cast<InGameCreatures_G*>(trailLayer.Get());
        if (trail == nullptr)
            return;
        trail->ownerAgent = GetHandle();
        trail->Setup();
        trail->Activate(0);
    }
    if (trail == nullptr)
        return;
    const FiredEventRecord& entry = EventEntry(value);
    if (key == kMsgTrailFirst)
        trail->SetFirstBone(entry.boneSlot, entry.b);
    else if (key == kMsgTrailSecond)
        trail->SetSecondBone(entry.boneSlot);
    else if (key == kMsgTrailFirstOff)
        trail->ClearFirstBone();
    else
        trail->ClearSecondBone();
    NoteHandled(key);
}

int32_t Creatures_G::BehaviorTrails(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        6, code, instance,
        [this] { return AnyPending(*this, {kMsgTrailFirst, kMsgTrailFirstOff, kMsgTrailSecond, kMsgTrailSecondOff}); },
        [this] {
            // The messages stay queued: other behaviours of derived classes may read them too.
            for (const AgentMessage* message = currentHead; message != nullptr; message = message->next)
                if (message->key >= kMsgTrailFirst && message->key <= kMsgTrailSecondOff)
                    RunTrailMessage(message->key, message->value);
        });
}

void Creatures_G::PlayFootstep(int32_t key, float value)
{
    CRandom& random = SharedCRandom();
    const CreaturesMove_G* mover = Mover();
    const uint32_t ground = mover != nullptr ? mover->groundMaterial : 0;
    const int32_t symbol = FootstepSoundSymbol(ground, random.Next() % 3);
    // Scales a draw to between about 0.8 and 1.0: one in the middle of the range gives 0.2 * 0.5 +
    // 0.8 = 0.9. It is drawn for both keys, although just 193 uses it.
    const float pitch = 0.2f * (static_cast<float>(random.Next()) / (CRandom::kMax + 1.0f)) + 0.8f;
    NoteHandled(key);
    if (key == kMsgFootstep) {
        const FiredEventRecord& entry = EventEntry(value);
        // Message 193 sounds only if its event names a bone on an existing skeleton; 265 plays
        // without that check. The key was noted before, so a silent step counts as handled too.
        if (entry.boneSlot < 0 || entry.skeleton.Get() == nullptr)
            return;
    }
    uint32_t track = 0;
    PlaySound(track, symbol, kSoundPlayMode, nullptr);
    if (key == kMsgFootstep)
        SetSoundPitch(symbol, 0, pitch, nullptr);
    lastSoundSymbol = symbol;
    ++soundsPlayed;
}

int32_t Creatures_G::BehaviorFootsteps(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        7, code, instance, [this] { return AnyPending(*this, {kMsgFootstep, kMsgFootstepPlain}); },
        [this] {
            // Goes key by key and not in order of arrival: a queue of 265, 193, 265 plays the 193
            // first and then both 265.
            for (const int32_t key : {kMsgFootstep, kMsgFootstepPlain}) {
                for (const float value : PendingValues(key))
                    PlayFootstep(key, value);
                RemoveMessages(key);
            }
        });
}

int32_t Creatures_G::BehaviorMissionFlags(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        8, code, instance, [this] { return GetMsg(kMsgMission); },
        [this] {
            // Draining is the whole action here; without it the test would find the same message
            // again.
            DrainMessages(kMsgMission);
        });
}

void Creatures_G::RunEffect(float value)
{
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    const FiredEventRecord& entry = EventEntry(value);
    // Noted before the manager is checked, so the message counts as handled even when no effect
    // can be played.
    NoteHandled(kMsgEffect);
    if (particles == nullptr)
        return;
    EffectRequest request;
    request.key = entry.a;
    request.owner = entry.node;
    // Without a skeleton the request carries bone -1 and relies on its owner node.
    request.bone = entry.skeleton.Get() != nullptr ? entry.boneSlot : -1;
    request.boneList = entry.skeleton;
    particles->PlayEffect(request, true);
}

int32_t Creatures_G::BehaviorEffects(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        9, code, instance, [this] { return GetMsg(kMsgEffect); },
        [this] {
            for (const float value : PendingValues(kMsgEffect))
                RunEffect(value);
            // RunEffect has already noted each message, so a plain removal is used; DrainMessages
            // would enter the key a second time.
            RemoveMessages(kMsgEffect);
        });
}

// Message 34 has no effect beyond leaving the queue and being noted as handled, and slot 11 treats
// 35 the same way.
int32_t Creatures_G::BehaviorMsg34(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        10, code, instance, [this] { return GetMsg(kMsg34); },
        [this] {
            DrainMessages(kMsg34);
        });
}

int32_t Creatures_G::BehaviorMsg35(BehaviorCode code, BehaviorInstance* instance)
{
    return AnswerStateBehavior(
        11, code, instance, [this] { return GetMsg(kMsg35); },
        [this] {
            DrainMessages(kMsg35);
        });
}
