#include "game/player/InGameCreatures_G.h"

#include "engine/maths/Mat4x4.h"
#include "engine/scene/Node_Z.h"
#include "game/player/PlayerAgents.h"

namespace {

Vec3f BoneWorldPosition(const Creatures_G& owner, const Node_Z& node, int32_t bone)
{
    Vec3f offset;
    if (!owner.GetBoneOffset(bone, offset))
        offset = Vec3f();
    return Mat4x4::TransformPoint(offset, node.GetWorldMatrix());
}

} // namespace

void InGameCreatures_G::Setup()
{
    firstBone = secondBone = kNoBone;
    trailOn = 0;
    points.clear();
}

void InGameCreatures_G::Update(float dt)
{
    InGameDatas_Z::Update(dt);
    if (trailOn == 0)
        return;
    const auto* owner = dynamic_cast<const Creatures_G*>(ownerAgent.Get());
    const Node_Z* node = owner != nullptr ? owner->NodePtr() : nullptr;
    if (node == nullptr)
        return;
    if (points.size() >= 2 * kMaxPoints)
        points.erase(points.begin(), points.begin() + 2);
    points.push_back(BoneWorldPosition(*owner, *node, firstBone));
    points.push_back(BoneWorldPosition(*owner, *node, secondBone));
}

void InGameCreatures_G::SetFirstBone(int32_t bone, uint32_t parameter)
{
    firstBone = bone;
    trailParameter = parameter;
    if (secondBone != kNoBone)
        trailOn = 1;
}

void InGameCreatures_G::SetSecondBone(int32_t bone)
{
    secondBone = bone;
    if (firstBone != kNoBone)
        trailOn = 1;
}

void InGameCreatures_G::ClearFirstBone()
{
    trailOn = 0;
    firstBone = kNoBone;
}

void InGameCreatures_G::ClearSecondBone()
{
    trailOn = 0;
    secondBone = kNoBone;
}
