/*
 * Translates the operations agents call on a player link into the virtual channel operations, so a
 * derived player changes their effect by overriding the latter, and keeps the bone records in step
 * with the bound skeleton.
 */
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"

const PlayerChannel* BasePlayAnim_Z::GetChannel(int32_t) const
{
    return spareChannel;
}

bool BasePlayAnim_Z::BindNode(Handle_Z node)
{
    // The result is not used: it is false for an unchanged skeleton too, whereas this method
    // reports whether there is one at all.
    SetTarget(node);
    const Skel_Z* skel = GetSkeleton();
    if (skel == nullptr) {
        boneRecords.clear();
        return false;
    }
    // Records of indices that remain keep their contents, but growth may move them, so pointers
    // from GetBoneRecord must be fetched again after a bind.
    boneRecords.resize(skel->GetBoneBlock().GetCount());
    return true;
}

void BasePlayAnim_Z::Play(Handle_Z animation, float blend, bool loop)
{
    PlayRequest request;
    request.animation = animation;
    if (blend > 0.0f) {
        request.blendedStart = 1;
        request.blendFactor = blend;
    }
    request.stopAtEnd = loop ? 0 : 1;
    PlayOnChannel(request, 0);
}

void BasePlayAnim_Z::ResetPlayer()
{
    Reinit();
}

void BasePlayAnim_Z::SetSpeed(float speed, int32_t argument)
{
    // The agents pass a channel number or nothing meaningful; the latter means the base layer.
    constexpr int32_t kChannels = 3;
    // Argument 2 selects channel 2, while -1 or 3 falls back to channel 0.
    SetChannelSpeed(speed, argument >= 0 && argument < kChannels ? argument : 0);
}

void BasePlayAnim_Z::SetTime(float time, int32_t)
{
    SetAllChannels(time);
}

PlayerBoneRecord* BasePlayAnim_Z::GetBoneRecord(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= boneRecords.size())
        return nullptr;
    return &boneRecords[static_cast<size_t>(index)];
}
