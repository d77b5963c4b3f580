/*
 * Applies the effects of several kinds of volume to the agents that cross them. Most handlers
 * filter the agent by its kind flags, fetch its CreatureVolumeMover and set a field or flag there,
 * leaving the mover to act on it. Others act on objects tied to the volume, waking linked bodies
 * or running door animations. The door volume works in two steps: its handlers count agents and
 * post a check message, and a behavior later compares the counts and toggles the doors. Settings
 * come from the node's parameter text when a volume joins the world.
 */
#include "engine/agents/MovingAgent_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeAgents.h"

#include <cstdlib>

namespace {

// The value of a message that carries none.
constexpr float kEffectVolumeNoValue = -1612.0f;

const Node_Z* EffectVolumeNodeOf(const Agent_Z& agent)
{
    return dynamic_cast<const Node_Z*>(agent.GetNode().Get());
}

// Callers pass a buffer of kParamWordBytes and read it only when the result is true.
bool EffectVolumeParam(const Agent_Z& agent, const char* keyword, char* value)
{
    return GetAgentParam(EffectVolumeNodeOf(agent), keyword, value, -1, nullptr, nullptr);
}

// The length of a row of the box's transform: the box's scale along that axis.
float EffectBoxScale(const Mat4x4& transform, int row)
{
    return Vec3f{transform.m[row][0], transform.m[row][1], transform.m[row][2]}.Length();
}

// One shared bit is enough, so a mask of several kinds accepts an agent of any of them. A handle
// that does not resolve to an agent gives false.
bool EffectVolumeKind(Handle_Z agent, uint32_t kind)
{
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    return resolved != nullptr && (resolved->kindFlags & kind) != 0;
}

// The mover of an entering player (or creature); null for any other agent.
CreatureVolumeMover* EffectVolumeMoverOf(Handle_Z agent, uint32_t kind)
{
    return EffectVolumeKind(agent, kind) ? CreatureVolumeMover::Of(agent) : nullptr;
}

} // namespace

// No light is chosen here; the mover is only asked to evaluate its light again.
void LightVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Creature))
        mover->lightReevaluate = 1;
}

// Leaving changes which lights apply just as entering does, so it raises the same request.
void LightVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    LightVolumeAgent_G::OnEnter(moverAgent);
}

void FXVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player);
    if (mover != nullptr && TestMover(*mover))
        mover->BindEffectVolume(GetHandle(), effectKey);
}

void FXVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player);
    // Only the volume the mover is still bound to may stop the effect. If A and B overlap and the
    // mover is bound to B, leaving A leaves B's effect running.
    if (mover != nullptr && mover->effectVolume == GetHandle())
        mover->StopVolumeEffect();
}

void FallVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (!EffectVolumeKind(moverAgent, AgentKindFlags::Player))
        return;
    Activate();
    if (CreatureVolumeMover* mover = CreatureVolumeMover::Of(moverAgent)) {
        // Only the y component survives: a velocity of (3, -5, 2) becomes a request for (0, -5,
        // 0). The accumulators are cleared as well, so that motion gathered before the entry is
        // not carried into the fall.
        mover->SetVelocityClamped(Vec3f{0.0f, mover->MoverVelocity().y, 0.0f});
        mover->ClearMotionAccumulators();
    }
}

// This accepts any creature, while OnEnter handles players only. The flag is added with OR, so the
// mover's other movement flags survive.
void FallVolumeAgent_G::OnInside(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Creature))
        mover->MovementFlags() |= CreatureVolumeMover::kFalling;
}

void PlatformCameraAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player))
        mover->platformCamera = 1;
}

// The field is a plain 0 or 1, not a count, so the latest enter or leave decides.
void PlatformCameraAgent_G::OnLeave(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player))
        mover->platformCamera = 0;
}

void BehindCameraAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player))
        mover->behindCamera = 1;
}

void BehindCameraAgent_G::OnLeave(Handle_Z moverAgent)
{
    if (CreatureVolumeMover* mover = EffectVolumeMoverOf(moverAgent, AgentKindFlags::Player))
        mover->behindCamera = 0;
}

void WakeUpDynVolAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (EffectVolumeKind(moverAgent, AgentKindFlags::Player))
        WakeLinkedBodies();
}

// Each link is followed from node to owning agent to movement object, and a link that fails at any
// step is skipped. The result counts links rather than distinct bodies, so a body reached twice
// counts twice.
int32_t WakeUpDynVolAgent_G::WakeLinkedBodies()
{
    const CollisionVol_Z* volume = GetCollisionVolume();
    if (volume == nullptr)
        return 0;
    int32_t woken = 0;
    for (int32_t link = 0; link < CollisionVol_Z::kLinkedNodes; ++link) {
        const auto* node = dynamic_cast<const Node_Z*>(volume->GetLinkedNode(link).Get());
        // The agents whose movement object is a physical body are the ones a wake-up means.
        const auto* agent = node != nullptr ? dynamic_cast<const MovingAgent_Z*>(node->ownerHandle.Get()) : nullptr;
        auto* body = agent != nullptr ? dynamic_cast<PhysicObj_Z*>(agent->GetMove().Get()) : nullptr;
        if (body == nullptr)
            continue;
        body->Wake();
        body->sleepTimer = 0.0f;
        ++woken;
    }
    return woken;
}

// The size is the product of a box's three axis scales: scales of 2, 3 and 4 give 24. It is
// assigned for each box, so with several boxes the last one decides, and without a volume or boxes
// it stays 0.
float LightVolumeAgent_G::UpdateSize()
{
    size = 0.0f;
    if (const CollisionVol_Z* volume = GetCollisionVolume())
        for (const VolumeBox& box : volume->GetData().boxes)
            size = EffectBoxScale(box.transform, 0) * EffectBoxScale(box.transform, 1) * EffectBoxScale(box.transform, 2);
    return size;
}

LightVolumeAgent_G* LightVolumeAgent_G::PickSmallest(const Handle_Z* hitNodes, int32_t count)
{
    LightVolumeAgent_G* chosen = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const auto* node = dynamic_cast<const Node_Z*>(hitNodes[i].Get());
        auto* light = node != nullptr ? dynamic_cast<LightVolumeAgent_G*>(node->ownerHandle.Get()) : nullptr;
        if (light == nullptr || (light->kindFlags & AgentKindFlags::LightVolume) == 0)
            continue;
        // The size is recomputed for each candidate before comparing, so the choice never rests on
        // a stale value. The comparison is strict, so on a tie the earlier hit stays: sizes 24, 8,
        // 8 pick the second. With no light volume among the hits the result is null.
        const float lightSize = light->UpdateSize();
        if (chosen == nullptr || lightSize < chosen->size)
            chosen = light;
    }
    return chosen;
}

void FXVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    minSpeed = 0.0f;
    effectKey = 0;
}

void FXVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeAgent_Z::AddToWorld(worldHandle);
    char value[kParamWordBytes] = {};
    // The text gives km/h and the field holds m/s, so 36 becomes about 10. Without the keyword the
    // value from Init stays, and text that is not a number gives 0.
    if (EffectVolumeParam(*this, "MINSPEED", value))
        minSpeed = std::strtof(value, nullptr) * kKmhToMs;
    if (EffectVolumeParam(*this, "FX", value))
        effectKey = NameKeyOf(value);
}

void ImpactVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    ListedVolumeClass::AddToWorld(worldHandle);
    char value[kParamWordBytes] = {};
    // A missing keyword means 1, but a keyword whose text is not a number means 0, because strtol
    // then returns 0.
    energyLost = EffectVolumeParam(*this, "NRJLOST", value) ? static_cast<int32_t>(std::strtol(value, nullptr, 10)) : 1;
    // Only the presence of the keyword counts; its text is not looked at.
    fire = EffectVolumeParam(*this, "FIRE", value) ? 1 : 0;
}

// Tests the first box only. A hidden node makes the volume contain nothing, as does a missing
// node, volume or box.
bool ImpactVolumeAgent_G::ContainsPoint(const Vec3f& point) const
{
    const Node_Z* node = EffectVolumeNodeOf(*this);
    const CollisionVol_Z* volume = GetCollisionVolume();
    if (node == nullptr || volume == nullptr || (node->GetFlags() & Node_Z::kHidden) != 0 ||
        volume->GetData().boxes.empty())
        return false;
    // Inverting the box's full world transform brings the point into the box's own space, where
    // rotation and scale no longer matter. For a box 4 wide in x, centred on the origin and
    // unrotated, x = 1.5 becomes 0.375 and is inside, while x = 3 becomes 0.75 and is outside.
    // Points exactly on a face count as inside.
    const Mat4x4 box = Mat4x4::Mul(volume->GetData().boxes[0].transform, node->GetWorldMatrix());
    const Vec3f local = Mat4x4::TransformPoint(point, Mat4x4::Invert(box));
    // The box carries the unit cube centred on the origin.
    for (const float coordinate : {local.x, local.y, local.z})
        if (coordinate < -0.5f || coordinate > 0.5f)
            return false;
    return true;
}

void SASVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    insideCount = 0;
    keptCount = 0;
}

// Both counts must be cleared together: a kept count of 2 beside an inside count of 0 would look
// like everyone had left and toggle the doors at the next check.
void SASVolumeAgent_G::Reset()
{
    VolumeAgent_Z::Reset();
    insideCount = 0;
    keptCount = 0;
}

void SASVolumeAgent_G::OnEnter(Handle_Z)
{
    PostMsg(kMsgCheck, GetHandle(), 0.0f);
}

void SASVolumeAgent_G::OnReenter(Handle_Z)
{
    PostMsg(kMsgCheck, GetHandle(), 0.0f);
}

// Without this message the doors might not react to the last agent leaving, since nobody would be
// left inside to post a check through OnInside.
void SASVolumeAgent_G::OnLeave(Handle_Z)
{
    PostMsg(kMsgCheck, GetHandle(), 0.0f);
}

void SASVolumeAgent_G::OnInside(Handle_Z moverAgent)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(moverAgent.Get());
    const auto* node = agent != nullptr ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
    // Agents on a hidden node are not counted, but one without a node is. The check is posted
    // either way.
    if (node == nullptr || (node->GetFlags() & Node_Z::kHidden) == 0)
        ++insideCount;
    PostMsg(kMsgCheck, GetHandle(), 0.0f);
}

void SASVolumeAgent_G::ToggleDoors()
{
    ++toggles;
    const CollisionVol_Z* volume = GetCollisionVolume();
    if (volume == nullptr)
        return;
    for (const Handle_Z handle : volume->nodeAnims) {
        auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get());
        if (animation == nullptr)
            continue;
        if ((animation->data.flags & AnimFrame_Z::kRunning) == 0) {
            StartNodeAnim(*animation, 0.0f, 0.0f, -1.0f);
            continue;
        }
        // Under way: run back from where it stands.
        const float mirrored = animation->data.duration - animation->data.time;
        AdvanceNodeAnim(*animation, 0.0f);
        EvaluateNodeAnim(*animation);
        // Sets bit 0x20 and flips bits 0 and 2, so 0x01 becomes 0x24. A second reversal flips the
        // two bits back and leaves 0x20 set, giving 0x21.
        animation->data.flags = static_cast<uint16_t>((animation->data.flags | 0x20u) ^ 5u);
        StartNodeAnim(*animation, 0.0f, mirrored, mirrored);
    }
}

// Static entry point for the behavior table; the cast requires that self really is a
// SASVolumeAgent_G.
int32_t SASVolumeAgent_G::ToggleEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<SASVolumeAgent_G&>(self).BehaviorToggleDoors(code, instance);
}

void SASVolumeAgent_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kToggleBehavior);
}

int32_t SASVolumeAgent_G::BehaviorToggleDoors(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgCheck) ? 1 : 0;
    case BehaviorCode::StateAction0:
        // One check a pass, however many agents announced themselves.
        RemoveMessages(kMsgCheck);
        // Only a change between empty and occupied matters. From a kept count of 0, an inside
        // count of 2 toggles the doors; going from 2 to 1 does nothing; going from 1 to 0 toggles
        // them again.
        if ((insideCount == 0) != (keptCount == 0))
            ToggleDoors();
        // The count becomes the reference for the next check and starts again from zero, because
        // OnInside adds up the agents afresh for each pass.
        keptCount = insideCount;
        insideCount = 0;
        return 1;
    default:
        return AnswerCommonCode(kToggleBehavior, code, instance);
    }
}

void DetectVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    detected = 0;
}

void DetectVolumeAgent_G::Reset()
{
    VolumeAgent_Z::Reset();
    detected = 0;
}

// The volume moves nothing itself: the message goes to the entering agent, with the volume's
// handle attached. No kind is tested, so any ABC_Agent receives it.
void TeleportVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    if (auto* agent = dynamic_cast<ABC_Agent*>(moverAgent.Get()))
        agent->PostMsg(kMsgTeleport, GetHandle(), kEffectVolumeNoValue);
}
