/*
 * Implements scenery that does more than stand still: meshes with ambient sound, decors that break
 * into pieces, magnets that pull a point towards them and items that play an animation when
 * triggered. Each type keeps a registry of its placed agents, joined on entering the world and
 * left on removal or destruction, and its static calls walk that registry. Agents start asleep; a
 * decor stays so even when broken, while a triggered item is woken. Reset returns a broken decor
 * to its place and removes its pieces.
 */
#include "game/items/ItemAgents.h"

#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/agents/VolumeServices.h"
#include "game/items/DecorBreakEffects.h"
#include "game/items/DecorKeywords.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemRegistry.h"
#include "game/items/PhysicObj_G.h"

#include <cmath>

namespace {

// The agent flags that the decor items keep while they wait: awake cleared, asleep set.
constexpr uint32_t kDecorAwake = 0x20000;
constexpr uint32_t kDecorAsleep = 0x40000;

Node_Z* DecorNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

Node_Z* DecorNodeOfAgent(Handle_Z agentHandle)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(agentHandle.Get());
    return agent != nullptr ? DecorNodeOf(agent->GetNode()) : nullptr;
}

float DecorHorizontalDistance(const Vec3f& a, const Vec3f& b)
{
    return std::sqrt((a - b).LengthSqXZ());
}

void PutDecorToSleep(Agent_Z& agent)
{
    agent.ClearFlags(kDecorAwake);
    agent.SetFlags(kDecorAsleep);
    agent.Sleep();
}

/// Puts a broken decor's piece where the decor stood: a physics item through its body (woken),
/// anything else by its node; then lit as the decor was.
void PlaceDecorPiece(Handle_Z instance, const Vec3f& position, const Quat& rotation, const Node_Z& decor,
                bool removablePieces)
{
    auto* agent = dynamic_cast<Agent_Z*>(instance.Get());
    Node_Z* piece = DecorNodeOfAgent(instance);
    if (agent == nullptr || piece == nullptr)
        return;
    piece->SetRotation(position, rotation);
    // The node is placed and updated first, because the body then takes its own placement from it.
    piece->Update();
    auto* item = dynamic_cast<IT_DYNBASE_G*>(agent);
    // Both the type and the kind flag must agree before the piece is treated as a physics item;
    // otherwise moving the node is all that is done.
    PhysicObj_G* body = item != nullptr && (agent->kindFlags & AgentKindFlags::DynObject) != 0 ? item->Body() : nullptr;
    if (body != nullptr) {
        body->TakeNodePlacement();
        body->frozen = body->asleep = 0;
        body->Activate();
        if (removablePieces)
            agent->SetFlags(IT_DYNOBJMove_G::kRemoveWhenLostFlag);
    }
    // The light and fog the decor was drawn with, so that a piece looks lit like the decor.
    piece->lightData = decor.lightData;
    piece->fogData = decor.fogData;
    for (int i = 0; i < 4; ++i)
        piece->extraFactors[i] = decor.extraFactors[i];
}

} // namespace

IT_DECORMESH_G::~IT_DECORMESH_G()
{
    LeaveEmitters();
    UnregisterItem(registeredMeshes, this);
}

void IT_DECORMESH_G::Init()
{
    ApplyBehaviorSets(0);
    ClearFlags(kDecorAwake);
    // The bank look-up flag: binding the node finds the decor's sound bank.
    SetFlags(kDecorAsleep | AgentFlags::HasSoundBank);
    registered = 0;
    Sleep();
}

void IT_DECORMESH_G::AddToWorld(Handle_Z worldHandle)
{
    RegisterItem(registeredMeshes, this);
    Agent_Z::AddToWorld(worldHandle);
    placedWorld = worldHandle;
    PutDecorToSleep(*this);
    JoinEmitters();
}

// Can be called repeatedly: a decor already registered, or one without a sound bank or first
// sound, is passed over. If the sound manager does not exist yet the decor stays unregistered, and
// JoinAmbientEmitters can try again later.
void IT_DECORMESH_G::JoinEmitters()
{
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    if (registered != 0 || sounds == nullptr || GetSoundBank() < 0 || !BankSound(0))
        return;
    sounds->AddEmitter(GetHandle(), GetNode(), kEmitterNear, kEmitterFar);
    registered = 1;
}

void IT_DECORMESH_G::JoinAmbientEmitters()
{
    for (IT_DECORMESH_G* decor : registeredMeshes)
        decor->JoinEmitters();
}

void IT_DECORMESH_G::Reset()
{
    Agent_Z::Reset();
    PutDecorToSleep(*this);
}

void IT_DECORMESH_G::RemoveFromWorld()
{
    // The emitter is looked up by node, so it goes before the base class takes the agent out of
    // the world.
    LeaveEmitters();
    UnregisterItem(registeredMeshes, this);
    Agent_Z::RemoveFromWorld();
}

void IT_DECORMESH_G::LeaveEmitters()
{
    if (registered == 0)
        return;
    if (Game_SoundMgr* sounds = Game_SoundMgr::Current())
        sounds->RemoveEmitter(GetNode());
    registered = 0;
}

IT_DECORDYNMESH_G::~IT_DECORDYNMESH_G()
{
    UnregisterItem(registered, this);
}

void IT_DECORDYNMESH_G::Init()
{
    GameAgent_G::Init();
    kindFlags |= kDecorKinds;
    PutDecorToSleep(*this);
    broken = 0;
}

// The decor that its break hid stands again: hidden, it would be out of the grids for good,
// neither seen nor hit.
void IT_DECORDYNMESH_G::Reset()
{
    Agent_Z::Reset();
    if (broken != 0) {
        ClearFlags(kBrokenFlag);
        if (Node_Z* own = DecorNodeOf(GetNode()))
            own->LinkSeads(false);
    }
    broken = 0;
    // The pieces belong to the break being undone; left behind, they would lie around the standing
    // decor.
    ReleaseSpawned();
    PutDecorToSleep(*this);
}

void IT_DECORDYNMESH_G::AddToWorld(Handle_Z worldHandle)
{
    RegisterItem(registered, this);
    Agent_Z::AddToWorld(worldHandle);
    placedWorld = worldHandle;
    kindFlags |= kBreakableKind;
    // Drops what an earlier stay left behind; the next call sets the asleep flag again. Removable
    // pieces therefore have to be asked for after the decor has entered the world.
    ClearFlags(kSpawnsRemovablePieces | kBrokenFlag | kDecorAsleep | kDecorAwake);
    PutDecorToSleep(*this);
    broken = 0;
}

void IT_DECORDYNMESH_G::RemoveFromWorld()
{
    // Runs before leaving, since the item manager that removes the pieces is found through the
    // world.
    ReleaseSpawned();
    UnregisterItem(registered, this);
    Agent_Z::RemoveFromWorld();
}

// Swaps the decor for its pieces, which take over its position and rotation, and then hides it.
// Without a parameter text or an item manager it is hidden with no pieces. A decor already broken
// returns at once, so pieces are not spawned twice before a Reset.
void IT_DECORDYNMESH_G::Break()
{
    if (broken != 0)
        return;
    Node_Z* own = DecorNodeOf(GetNode());
    if (own != nullptr) {
        const Vec3f position = own->GetWorldMatrix().Translation();
        const Quat rotation = own->worldRotation;
        UserDefine_Z* text = ObjectParamText(*own);
        ItemMgr_G* items = ItemMgr_G::OfGame(GetWorld());
        if (text != nullptr && items != nullptr) {
            for (const NameKey_Z piece : ReadDecorPieces(*text)) {
                // The handle is kept even when nothing resolves: it is simply skipped later.
                const Handle_Z instance = items->SpawnNodeUnderObject(piece);
                spawned.Add(instance);
                PlaceDecorPiece(instance, position, rotation, *own, (GetFlags() & kSpawnsRemovablePieces) != 0);
            }
        }
    }
    SetFlags(kBrokenFlag);
    if (own != nullptr)
        own->Hide(false);
    broken = 1;
}

// The node passed in only decides where the emitters go; it is always this decor that breaks. With
// null the decor's own node is used.
void IT_DECORDYNMESH_G::BreakWithEffects(const Node_Z* node)
{
    if (broken != 0)
        return;
    if (node == nullptr)
        node = DecorNodeOf(GetNode());
    if (node != nullptr) {
        // The breaking emitters cover the box of the node's eight corners.
        Vec3f low(1e30f, 1e30f, 1e30f);
        // The box starts inside out, so the first corner replaces both ends.
        Vec3f high(-1e30f, -1e30f, -1e30f);
        const Mat4x4& m = node->GetWorldMatrix();
        // A node without a radius is given a cube of side 1.
        const float half = node->bounds.radius > 0.0f ? node->bounds.radius : 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the corner number pick the signs: corner 5 has bits 1 and 4 set
            // and becomes (+, -, +).
            const Vec3f local((corner & 1) != 0 ? half : -half, (corner & 2) != 0 ? half : -half,
                              (corner & 4) != 0 ? half : -half);
            const Vec3f at = Mat4x4::TransformPoint(local, m);
            low = Vec3f::Min(low, at);
            high = Vec3f::Max(high, at);
        }
        const float size = (high - low).Length();
        // Both numbers grow with the box's diagonal. A radius of 1 without scale or rotation gives
        // a diagonal of 3.46, so 24 + 27 = 51 and 2 + 6 = 8.
        DecorBreakEffects::Start(low, high, 24 + static_cast<int32_t>(std::trunc(8.0f * size)),
                                 2 + static_cast<int32_t>(std::trunc(2.0f * size)));
    }
    Break();
}

void IT_DECORDYNMESH_G::ReleaseSpawned()
{
    // An agent that is no longer in a world falls back on the one it was last placed in.
    ItemMgr_G* items = ItemMgr_G::OfGame(GetWorld().Get() != nullptr ? GetWorld() : placedWorld);
    // Walked from the end, because removing an entry shifts those after it. Entries whose object
    // is gone are skipped here and cleared by the Free below.
    for (uint32_t i = spawned.GetCount(); i > 0; --i) {
        const Handle_Z instance = spawned[i - 1];
        if (instance.Get() == nullptr)
            continue;
        spawned.RemoveAt(i - 1);
        // The item manager hides the piece itself: it leaves alone a piece hidden before.
        if (items != nullptr)
            items->RemoveNodeInstance(instance);
        else if (Node_Z* piece = DecorNodeOfAgent(instance))
            piece->Hide(false);
    }
    spawned.Free();
}

void IT_DECORDYNMESH_G::BreakNear(const Vec3f& centre, float radius)
{
    // Breaking does not change the registry, but an index walk copes if it ever does.
    for (uint32_t i = 0; i < registered.GetCount(); ++i) {
        IT_DECORDYNMESH_G* decor = registered[i];
        const Node_Z* own = DecorNodeOf(decor->GetNode());
        if (decor->broken != 0 || own == nullptr || (own->flags & Node_Z::kHidden) != 0)
            continue;
        // Measured in three dimensions to the node's origin, so a large decor that merely reaches
        // into the radius stays whole. No breaking emitters are started.
        if ((own->GetWorldMatrix().Translation() - centre).Length() < radius)
            decor->Break();
    }
}

// After this, ReleaseSpawned no longer removes the object, since no decor lists it as its piece.
void IT_DECORDYNMESH_G::ForgetSpawned(Handle_Z object)
{
    for (IT_DECORDYNMESH_G* decor : registered)
        for (uint32_t i = decor->spawned.GetCount(); i > 0; --i)
            if (decor->spawned[i - 1] == object)
                decor->spawned.RemoveAt(i - 1);
}

void IT_DECORDYNMESH_G::ResetAll()
{
    ++resetAllCalls;
    for (uint32_t i = 0; i < registered.GetCount(); ++i)
        registered[i]->Reset();
}

IT_MAGNET::~IT_MAGNET()
{
    Unregister();
}

void IT_MAGNET::Unregister()
{
    UnregisterItem(registered, this);
}

void IT_MAGNET::Init()
{
    Agent_Z::Init();
    PutDecorToSleep(*this);
    holdClock = 0.0f;
    released = 0;
}

void IT_MAGNET::AddToWorld(Handle_Z worldHandle)
{
    RegisterItem(registered, this);
    Agent_Z::AddToWorld(worldHandle);
    placedWorld = worldHandle;
    PutDecorToSleep(*this);
    holdClock = 0.0f;
    released = 0;
}

void IT_MAGNET::RemoveFromWorld()
{
    Unregister();
    Agent_Z::RemoveFromWorld();
}

void IT_MAGNET::Reset()
{
    Agent_Z::Reset();
    PutDecorToSleep(*this);
}

// Height is ignored, and a magnet without a node is passed over, so a magnet returned here has
// one.
IT_MAGNET* IT_MAGNET::FindNearest(const Vec3f& point)
{
    IT_MAGNET* nearest = nullptr;
    float best = 1e14f;
    for (IT_MAGNET* magnet : registered) {
        const Node_Z* own = DecorNodeOf(magnet->GetNode());
        if (own == nullptr)
            continue;
        // At equal distance the later magnet replaces the earlier one.
        const float d = DecorHorizontalDistance(point, own->GetWorldMatrix().Translation());
        if (d <= best) {
            best = d;
            nearest = magnet;
        }
    }
    return nearest;
}

// Returns whether the nearest magnet pulls the point now. It pulls within kAttractReach, and its
// hold clock runs only within kHoldReach. When the time is up it lets go, and it pulls again only
// after a point has been beyond kReleaseReach. The state belongs to the magnet, so all points that
// ask share it. The target is written whenever a magnet is found, even if the answer is false.
bool IT_MAGNET::Attract(const Vec3f& point, Vec3f& target, float dt)
{
    IT_MAGNET* magnet = FindNearest(point);
    if (magnet == nullptr)
        return false;
    target = DecorNodeOf(magnet->GetNode())->GetWorldMatrix().Translation();
    const float d = DecorHorizontalDistance(point, target);
    if (d > kReleaseReach) {
        magnet->holdClock = 0.0f;
        magnet->released = 0;
        return false;
    }
    if (d >= kAttractReach || magnet->released != 0)
        return false;
    if (d > kHoldReach)
        return true;
    // If the hold time were 1 and dt 0.25, four calls would pull and the fifth would release.
    if (magnet->holdClock < kHoldTime) {
        magnet->holdClock += dt;
        return true;
    }
    magnet->released = 1;
    return false;
}

IT_ANIMATED::IT_ANIMATED()
{
    flags |= AnimatedAgent_Z::kDefaultFlags;
}

IT_ANIMATED::~IT_ANIMATED()
{
    Unregister();
}

void IT_ANIMATED::Unregister()
{
    UnregisterItem(registered, this);
}

void IT_ANIMATED::Init()
{
    AnimatedAgent_Z::Init();
    kindFlags |= AgentKindFlags::AnimatedItem;
    PutDecorToSleep(*this);
    triggered = 0;
    atEnd = 0;
}

// A later Trigger does nothing, as the item already counts as triggered.
void IT_ANIMATED::SetToEnd()
{
    // Nothing plays: the item only counts as triggered, standing at the end of its animation.
    triggered = 1;
    atEnd = 1;
}

void IT_ANIMATED::AddToWorld(Handle_Z worldHandle)
{
    RegisterItem(registered, this);
    AnimatedAgent_Z::AddToWorld(worldHandle);
    PutDecorToSleep(*this);
    triggered = 0;
}

void IT_ANIMATED::RemoveFromWorld()
{
    Unregister();
    AnimatedAgent_Z::RemoveFromWorld();
}

void IT_ANIMATED::Reset()
{
    AnimatedAgent_Z::Reset();
    PutDecorToSleep(*this);
    triggered = 0;
}

// Works once until Reset or a new entry into the world clears the mark. The flags change from
// asleep to awake before the agent is woken and the animation started.
void IT_ANIMATED::Trigger()
{
    if (triggered != 0)
        return;
    ClearFlags(kDecorAsleep);
    SetFlags(kDecorAwake);
    triggered = 1;
    WakeUp();
    PlayAnim(kTriggerAnim);
}

void IT_ANIMATED::TriggerNear(const Vec3f& point)
{
    // Nothing is triggered during an online race. Without volume services the items react as
    // usual.
    if (VolumeServices* services = VolumeServices::Current(); services != nullptr && services->IsOnlineRaceRunning())
        return;
    for (uint32_t i = 0; i < registered.GetCount(); ++i) {
        IT_ANIMATED* item = registered[i];
        const Node_Z* own = DecorNodeOf(item->GetNode());
        if (own != nullptr && (own->GetWorldMatrix().Translation() - point).Length() <= kTriggerReach)
            item->Trigger();
    }
}

// The slot picks both the message and the behaviour that answers the remaining codes, so the two
// tables must keep the same order.
int32_t IT_ANIMATED::MessageEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance, int32_t slot)
{
    auto& item = static_cast<IT_ANIMATED&>(self);
    const int32_t key = kMessages[slot];
    switch (code) {
    case BehaviorCode::DeclareKeys:
        item.DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return item.GetMsg(key) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // The message is taken off here and not in the test; left in place, it would make the test
        // succeed again.
        item.RemoveMessage(key);
        return 1;
    default:
        return item.AnswerCommonCode(kMessageBehaviors[slot], code, instance);
    }
}

void IT_ANIMATED::DeclareBehaviors(ABC_Agent& prototype)
{
    for (const BehaviorEntry entry : kMessageBehaviors)
        RegisterMsgReactions(prototype, entry);
}
