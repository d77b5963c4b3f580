/*
 * Runs the animations attached to a collision volume when an agent enters it, and answers the
 * disable message. Both paths reach the volume through the agent's node, and do nothing when the
 * node or its object is not of the expected class. OnEnter leads to Activate, while message 61
 * leads through StateTest0 and StateAction0 to Deactivate. The box measurement stands apart and
 * leaves its result in boxVolume.
 */
#include "engine/agents/VolumeAgent_Z.h"

#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"

namespace {

// A material animation already running forward keeps its time; any other starts again at 0.
bool VolumeMaterialAnimNeedsRestart(uint8_t flags)
{
    // Flags 0x00 and 0x80 restart through the first test and 0x82 through the second; 0x40 and
    // 0x86 pass neither and keep their time.
    const bool stopped = (flags & 0x40u) == 0 && !((flags & 0x80u) != 0 && (flags & 0x02u) != 0);
    return stopped || (flags & 0x86u) == 0x82u;
}

} // namespace

CollisionVol_Z* VolumeAgent_Z::GetCollisionVolume() const
{
    auto* node = dynamic_cast<Node_Z*>(GetNode().Get());
    return node != nullptr ? dynamic_cast<CollisionVol_Z*>(node->object) : nullptr;
}

float VolumeAgent_Z::GetBoxVolume()
{
    // Cleared before the lookups so that a missing node or volume gives 0 and not the previous
    // result.
    boxVolume = 0.0f;
    const auto* node = dynamic_cast<Node_Z*>(GetNode().Get());
    const CollisionVol_Z* volume = node != nullptr ? dynamic_cast<CollisionVol_Z*>(node->object) : nullptr;
    if (volume == nullptr)
        return boxVolume;
    const CollisionVolData& data = volume->GetData();
    // Each pass overwrites the result. Half extents of 1, 2 and 3 have the product 6, and 8 times
    // 6 is 48, the volume of a 2 by 4 by 6 box.
    for (size_t i = 0; i < data.boxes.size(); ++i) {
        OrientedBox box;
        // The product of the half extents: eight of them make the box.
        boxVolume = 8.0f * VolumeBoxWorld(data, static_cast<int32_t>(i), node->GetWorldMatrix(), box);
    }
    return boxVolume;
}

void VolumeAgent_Z::Activate()
{
    CollisionVol_Z* volume = GetCollisionVolume();
    if (volume == nullptr)
        return;
    for (const Handle_Z handle : volume->nodeAnims)
        if (auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get()))
            StartNodeAnim(*animation, volume->GetData().startDelay, 0.0f, -1.0f);
    for (const Handle_Z handle : volume->materialAnims) {
        auto* animation = dynamic_cast<MaterialAnim_Z*>(handle.Get());
        if (animation == nullptr || !VolumeMaterialAnimNeedsRestart(animation->flags))
            continue;
        animation->time = 0.0f;
        // The two top bits are replaced by 0x40 and the others kept: 0x82 becomes 0x42. With those
        // flags the restart test fails, so a second Activate does not rewind the animation.
        animation->flags = static_cast<uint8_t>((animation->flags & 0x3Fu) | 0x40u);
        AdvanceMaterialAnim(*animation, 0.0f);
    }
}

void VolumeAgent_Z::Deactivate()
{
    CollisionVol_Z* volume = GetCollisionVolume();
    if (volume == nullptr)
        return;
    // Material animations are not touched here; their time and flags stay as Activate or their own
    // progress left them.
    for (const Handle_Z handle : volume->nodeAnims)
        if (auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get()))
            EvaluateNodeAnim(*animation);
}

void VolumeAgent_Z::OnEnter(Handle_Z)
{
    Activate();
}

void VolumeAgent_Z::OnReenter(Handle_Z) {}
void VolumeAgent_Z::OnLeave(Handle_Z) {}
void VolumeAgent_Z::OnInside(Handle_Z) {}

int32_t VolumeAgent_Z::DisableEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<VolumeAgent_Z&>(self).BehaviorDisableOnMsg(code, instance);
}

void VolumeAgent_Z::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kDisableBehavior);
}

int32_t VolumeAgent_Z::BehaviorDisableOnMsg(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgDisable) ? 1 : 0;
    case BehaviorCode::StateAction0:
        Deactivate();
        return 1;
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 1);
        return 1;
    // Codes without a case of their own, the start and run codes among them, get the common
    // answer.
    default:
        return AnswerCommonCode(kDisableBehavior, code, instance);
    }
}
