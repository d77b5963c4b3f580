#include "game/items/BreakKeywords.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemRegistry.h"
#include "game/items/ItemServices.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/WellRandom.h"
#include "engine/maths/Mat4x4.h"
#include "engine/physics/MoverQueries.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/GameParticleMgr_G.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

Node_Z* BreakNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

std::string_view TextOf(const UserDefine_Z* text)
{
    return text != nullptr ? std::string_view(text->GetText().bytes) : std::string_view();
}

/// The object keys whose text has been shown once ("TT" lines show a text once a game).
std::set<NameKey_Z>& ShownTexts()
{
    static std::set<NameKey_Z> shown;
    return shown;
}

/// The collectible that owns the node, registered or not yet (a breakable enters its world before
/// the items under it).
IT_COLLECT_G* CollectibleOf(const Node_Z& node)
{
    return dynamic_cast<IT_COLLECT_G*>(node.ownerHandle.Get());
}

void HideNode(Node_Z& node)
{
    if ((node.flags & Node_Z::kHidden) == 0)
        node.Hide(false);
}

void PlayNodeEffect(const Node_Z& node, NameKey_Z effect)
{
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    if (particles == nullptr || effect == 0)
        return;
    EffectRequest request;
    request.key = effect;
    request.owner = node.GetHandle();
    request.position = node.GetWorldMatrix().Translation();
    particles->PlayEffect(request, false);
}

void StartChildAnimations(Node_Z& node, bool quiet)
{
    for (Node_Z* child = node.firstChild; child != nullptr; child = child->nextSibling)
        if (auto* animated = dynamic_cast<IT_ANIMATED*>(child->ownerHandle.Get())) {
            if (quiet)
                animated->SetToEnd();
            else
                animated->Trigger();
        }
}

void ShowText(const Node_Z& node, const BreakAction& action)
{
    const NameKey_Z textKey = node.object != nullptr ? node.object->GetNameKey() : node.GetNameKey();
    if (!action.hasNumber || !ShownTexts().insert(textKey).second)
        return;
    ItemServices* services = ItemServices::Current();
    if (services == nullptr)
        return;
    std::string line;
    AppendFormat(line, "AddTextInfos -1 %d", action.number);
    // Lines run next keep the order they were given in.
    services->RunNext(line.c_str());
    services->RunNext("VOID");
}

/// The ray's values of a creature's attack: what a wall between attacker and target stops.
constexpr uint32_t kAttackRayValues[4] = {2, 0x1c0, 0x208, 0};

/// Whether a ray from the attacker to the point meets nothing before the breakable's node tree.
bool AttackRayReaches(const Node_Z& breakable, const Vec3f& from, const Vec3f& to)
{
    NodeWorld* world = breakable.worldIndex >= 0 ? NodeWorld::Get(breakable.worldIndex) : nullptr;
    if (world == nullptr)
        return true;
    MoveHit hit;
    if (!CastMoverRay(*world, from, to, hit, kAttackRayValues))
        return true;
    for (const Node_Z* node = hit.node; node != nullptr; node = node->parent)
        if (node == &breakable)
            return true;
    return false;
}

} // namespace

void RunBreakActions(Node_Z& node, bool quiet)
{
    ItemServices* services = ItemServices::Current();
    for (const BreakAction& action : ReadBreakActions(TextOf(ObjectParamText(node)), TextOf(OwnParamText(node)))) {
        switch (action.kind) {
        case BreakAction::Kind::PlayFx:
            if (!quiet)
                PlayNodeEffect(node, action.name);
            break;
        case BreakAction::Kind::PlaySound:
            if (auto* agent = dynamic_cast<Agent_Z*>(node.ownerHandle.Get()); agent != nullptr && !quiet) {
                uint32_t track = 0;
                agent->PlaySound(track, 0, 15, nullptr);
            }
            break;
        case BreakAction::Kind::Hide:
            HideNode(node);
            break;
        case BreakAction::Kind::Oups:
            break;
        case BreakAction::Kind::StartAnim:
            StartChildAnimations(node, quiet);
            break;
        case BreakAction::Kind::Text:
            if (!quiet)
                ShowText(node, action);
            break;
        case BreakAction::Kind::PlayRtc:
            if (!quiet && services != nullptr && action.name != 0)
                services->PlayLevelRtc(action.name);
            break;
        }
    }
}

IT_Break::IT_Break()
{
    flags |= AgentFlags::HasSoundBank;
    kindFlags |= AgentKindFlags::BreakItem;
}

IT_Break::~IT_Break()
{
    Unregister();
}

void IT_Break::Unregister()
{
    UnregisterItem(registered, this);
    saveIndex = -1;
    if (registered.GetCount() == 0)
        nextSaveIndex = 0;
}

void IT_Break::Init()
{
    Agent_Z::Init();
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    glowMover = classes->NewObjectAutoName("IT_BreakMove");
    if (auto* glow = dynamic_cast<IT_BreakMove*>(glowMover.Get())) {
        glow->breakable = this;
        glow->Activate();
    }
}

void IT_Break::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    Node_Z* own = BreakNodeOf(GetNode());
    if (saveIndex < 0) {
        active = 1;
        BreakParams params;
        if (own != nullptr) {
            ReadBreakKeywords(TextOf(ObjectParamText(*own)), params);
            ReadBreakKeywords(TextOf(OwnParamText(*own)), params);
        }
        hitTypes = params.hitTypes;
        needsActivation = params.needsActivation;
        hidden = params.hidden;
        radiusFactor = params.radiusFactor;
        needsSave = params.needsSave;
        lives = params.lives;
        RegisterItem(registered, this);
        saveIndex = nextSaveIndex++;
        // Placed: what it holds hides now, not only at the next reset.
        Reset();
    }
    if (needsActivation != 0)
        SetActive(false);
    if (own != nullptr && own->object != nullptr) {
        // The sphere that the object's resource names for collisions (a line of its user-define
        // text or an entry of its sphere list), else its bounding sphere.
        Sphere named;
        const auto* shaped = dynamic_cast<const NodeObject_Z*>(own->object);
        if (ReadBreakCollisionSphere(TextOf(ObjectParamText(*own)), named) ||
            (shaped != nullptr && shaped->FindNamedSphere(NameKeyOf(kBreakCollisionSphereName), named))) {
            sphereCentre = named.centre;
            sphereRadius = named.radius;
        } else {
            sphereCentre = Vec3f(own->object->bounds[0], own->object->bounds[1], own->object->bounds[2]);
            sphereRadius = own->object->bounds[3];
        }
    }
}

Sphere IT_Break::WorldCollisionSphere() const
{
    const Node_Z* own = BreakNodeOf(GetNode());
    if (own == nullptr)
        return Sphere{sphereCentre, sphereRadius * radiusFactor};
    return Sphere{Mat4x4::TransformPoint(sphereCentre, own->GetWorldMatrix()),
                  sphereRadius * radiusFactor * own->worldScale};
}

IT_Break::AttackOutcome IT_Break::HitByAttack(uint32_t attackType, const Sphere& attack, const Vec3f* from,
                                              const std::function<void()>& followBlow)
{
    Node_Z* own = BreakNodeOf(GetNode());
    if ((attackType & hitTypes) == 0 || own == nullptr || (own->flags & Node_Z::kHidden) != 0 || active == 0)
        return AttackOutcome::Missed;
    const Sphere target = WorldCollisionSphere();
    const float reach = attack.radius + target.radius;
    if ((attack.centre - target.centre).LengthSq() >= reach * reach)
        return AttackOutcome::Missed;
    if ((hitTypes & BreakHit::kTestCol) != 0 && from != nullptr && !AttackRayReaches(*own, *from, target.centre))
        return AttackOutcome::Missed;
    const bool blow = (attackType & (BreakHit::kBaton | BreakHit::kPunch)) != 0;
    if (blow && followBlow)
        followBlow();
    BreakAll(false);
    return blow ? AttackOutcome::BrokenByBlow : AttackOutcome::Broken;
}

void IT_Break::RemoveFromWorld()
{
    Unregister();
    Agent_Z::RemoveFromWorld();
}

void IT_Break::Reset()
{
    Node_Z* own = BreakNodeOf(GetNode());
    if (own == nullptr)
        return;
    own->LinkSeads(false);
    collectiblesInside = 0;
    for (Node_Z* child = own->firstChild; child != nullptr; child = child->nextSibling) {
        if (IT_COLLECT_G* item = CollectibleOf(*child); item != nullptr && item->collected == 0)
            ++collectiblesInside;
        HideNode(*child);
    }
    lives = std::max(lives, collectiblesInside);
    broken = 0;
    ClearFlags(kAsleepFlag);
    SetFlags(kAwakeFlag);
    if (auto* glow = dynamic_cast<IT_BreakMove*>(glowMover.Get())) {
        glow->active = 1;
        glow->Activate();
    }
}

void IT_Break::SetGlowColour(float value)
{
    if (Node_Z* own = BreakNodeOf(GetNode()))
        for (int i = 0; i < 3; ++i)
            own->extraFactors[i] = value;
}

void IT_Break::StopGlow()
{
    SetGlowColour(1.0f);
    if (auto* glow = dynamic_cast<IT_BreakMove*>(glowMover.Get())) {
        glow->active = 0;
        glow->Deactivate();
    }
}

void IT_Break::ConsumeHits(float speedSq, const Vec3f& bodyPosition, bool quiet)
{
    int32_t hits = HitsFromSpeedSq(speedSq);
    Node_Z* own = BreakNodeOf(GetNode());
    if (lives <= 0 || hits == 0 || own == nullptr)
        return;
    // Empty lives go first.
    while (collectiblesInside < lives && hits > 0) {
        --lives;
        --hits;
    }
    for (Node_Z* child = own->firstChild; child != nullptr && (hits > 0 || lives == 0); child = child->nextSibling) {
        IT_COLLECT_G* item = CollectibleOf(*child);
        if (item == nullptr || !item->ReleaseFromBreakable(bodyPosition, quiet))
            continue;
        --collectiblesInside;
        --lives;
        --hits;
        StopGlow();
    }
    if (lives > 0)
        return;
    RunBreakActions(*own, quiet);
    StopGlow();
    if (!quiet)
        NotifyMissions();
    broken = 1;
    ClearFlags(kAwakeFlag);
    SetFlags(kAsleepFlag);
    Sleep();
}

void IT_Break::BreakAll(bool quiet)
{
    Node_Z* own = BreakNodeOf(GetNode());
    if (own == nullptr)
        return;
    RunBreakActions(*own, quiet);
    const Vec3f at = own->GetWorldMatrix().Translation();
    for (Node_Z* child = own->firstChild; child != nullptr; child = child->nextSibling) {
        IT_COLLECT_G* item = CollectibleOf(*child);
        if (item != nullptr && !quiet)
            item->ReleaseFromBreakable(at, false);
        // A collected item stays hidden: shown again it could not be taken, nor would it go.
        if (item != nullptr && item->collected != 0)
            continue;
        if ((child->flags & Node_Z::kHidden) != 0) {
            child->flags &= ~Node_Z::kHidden;
            child->LinkSeads(true);
        }
    }
    StopGlow();
    lives = 0;
    collectiblesInside = 0;
    if (!quiet)
        NotifyMissions();
    broken = 1;
    ClearFlags(kAwakeFlag);
    SetFlags(kAsleepFlag);
    Sleep();
}

void IT_Break::HitByBody(Handle_Z body, float speedSq, const Vec3f& bodyPosition)
{
    // A box against a box touches at several points a step, and a body pushed against the
    // breakable touches it every step: only the first contact of a touch counts.
    const uint32_t frame = gData.frameCounter;
    const bool touching = body == lastToucher && frame - lastTouchFrame <= 1;
    lastToucher = body;
    lastTouchFrame = frame;
    if (!touching && active != 0 && (hitTypes & BreakHit::kOneShot) != 0)
        ConsumeHits(speedSq, bodyPosition, false);
}

void IT_Break::NotifyMissions()
{
    if (ItemServices* services = ItemServices::Current())
        services->NotifyBreakableBroke(*this);
}

void IT_Break::SetActive(bool on)
{
    Node_Z* own = BreakNodeOf(GetNode());
    active = on ? 1 : 0;
    if (own == nullptr)
        return;
    if (on) {
        own->flags &= ~Node_Z::kHidden;
        own->LinkSeads(true);
        if (hidden == 0)
            SetGlowColour(1.0f);
    } else
        HideNode(*own);
}

IT_Break* IT_Break::FindBreakable(const Node_Z* node)
{
    for (IT_Break* breakable : registered)
        if (node != nullptr && breakable->GetNode() == node->GetHandle())
            return breakable;
    return nullptr;
}

void IT_Break::ResetAllBreakables()
{
    for (IT_Break* breakable : registered)
        breakable->Reset();
}

std::vector<uint8_t> IT_Break::BrokenBits()
{
    std::vector<uint8_t> bits;
    for (const IT_Break* breakable : registered)
        if (breakable->broken != 0 && breakable->needsSave != 0)
            SetSaveBit(bits, breakable->saveIndex);
    return bits;
}

void IT_Break::RestoreBrokenBreakables(const std::vector<uint8_t>& bits)
{
    for (IT_Break* breakable : registered)
        if (HasSaveBit(bits, breakable->saveIndex))
            breakable->BreakAll(true);
}

void IT_BreakMove::Init()
{
    Manipulator_Z::Init();
    phase = RandomUnit() * 6.28f;
    speed = 4.0f + 2.0f * RandomUnit();
    active = 1;
}

float IT_BreakMove::GlowAt(float t) const
{
    return (std::sin(speed * t + phase) + 1.0f) * 0.25f + 0.5f;
}

void IT_BreakMove::Update(float)
{
    if (active == 0 || breakable == nullptr)
        return;
    if (Node_Z* own = BreakNodeOf(breakable->GetNode())) {
        const float glow = GlowAt(GetTotalTime());
        for (int i = 0; i < 3; ++i)
            own->extraFactors[i] = glow;
    }
}
