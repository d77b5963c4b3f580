/*
 * Loads, links, marks and steps a warp, which is a root node tree with six face resources and its
 * own list of node animations. Load leaves stored keys in the handle fields, LinkHandles turns
 * them into real handles, and only then can PostLink pick the face materials. After that, Update
 * keeps the flat node list in step with the root's tree, while Animate and ResetAnims drive the
 * animations. Handles are resolved at each use, and those that do not resolve are skipped.
 */
#include "engine/world/Warp_Z.h"

#include "engine/world/AnimFrame_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <vector>

namespace {

Handle_Z LinkKey(Handle_Z stored)
{
    // KeyToHandle rewrites the word in place, from key to handle. Without a class manager nothing
    // can be looked up, so the result is built from 0 instead of keeping a raw key that might pass
    // for a handle.
    uint32_t word = stored.Value();
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    return Handle_Z(word);
}

} // namespace

bool Warp_Z::Load(ByteReader& cursor)
{
    // Everything is read into locals first, and members are assigned only after the last check, so
    // a failed load leaves the warp as it was.
    const uint32_t readFlags = cursor.ReadU32();
    float values[kCorners * 3];
    for (float& value : values)
        value = cursor.ReadF32();
    const float readFactor = cursor.ReadF32();
    const uint32_t readWord = cursor.ReadU32();
    const float readDistance = cursor.ReadF32();
    // Seven keys in a row: indices 0 to 5 are the faces and index kResources (6) is the root.
    uint32_t keys[kResources + 1];
    for (uint32_t& key : keys)
        key = cursor.ReadU32();
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("Warp_Z payload", cursor);
        return false;
    }
    // Dividing the bytes left avoids the overflow that count * 4 could have, and the test comes
    // before the vector is sized from count. With 10 bytes left, at most 2 keys are accepted.
    if (count > cursor.Remaining() / 4) {
        LogF(kLogChannel, 0, ">? Warp_Z payload: %u further objects do not fit the %zu bytes left at byte %zu", count,
             cursor.Remaining(), cursor.Position());
        return false;
    }
    std::vector<uint32_t> further(count);
    for (uint32_t& key : further)
        key = cursor.ReadU32();

    flags = readFlags;
    // Corner 2, for example, takes values 6, 7 and 8.
    for (int i = 0; i < kCorners; ++i)
        corners[i] = Vec3f(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    factor = readFactor;
    word = readWord;
    distance = readDistance;
    // These handles still hold stored keys and must not be resolved before LinkHandles has run.
    for (int i = 0; i < kResources; ++i)
        resources[i] = Handle_Z(keys[i]);
    root = Handle_Z(keys[kResources]);
    ResizeHandleList(nodeAnims, count);
    for (uint32_t i = 0; i < count; ++i)
        nodeAnims[i] = Handle_Z(further[i]);
    return true;
}

void Warp_Z::LinkHandles()
{
    for (Handle_Z& resource : resources)
        resource = LinkKey(resource);
    root = LinkKey(root);
    for (Handle_Z& anim : nodeAnims)
        anim = LinkKey(anim);
}

bool Warp_Z::Mark()
{
    const bool marked = ResourceObject_Z::Mark();
    // The members are marked whatever the base call returned; that result is only passed on to the
    // caller.
    for (const Handle_Z& resource : resources)
        if (BaseObject_Z* object = resource.Get())
            object->Mark();
    for (const Handle_Z& anim : nodeAnims)
        if (BaseObject_Z* object = anim.Get())
            object->Mark();
    if (BaseObject_Z* node = root.Get())
        node->Mark();
    return marked;
}

void Warp_Z::Update()
{
    auto* rootNode = dynamic_cast<Node_Z*>(root.Get());
    if (rootNode == nullptr)
        return;
    if ((rootNode->flags & Node_Z::kAnimated) != 0) {
        // Clearing the bit makes the lighting happen once, until something sets it again.
        rootNode->flags &= ~Node_Z::kAnimated;
        BaseObject_Z* sun = gData.systemDatas != nullptr ? gData.systemDatas->DefaultSunLight.Get() : nullptr;
        rootNode->SetLights(sun, nullptr, false);
    }
    // With an unchanged tree the node list from the last collection stays valid and is kept.
    if ((rootNode->flags & Node_Z::kDescendantDirty) == 0)
        return;
    rootNode->Update();
    nodes.Clear();
    rootNode->CollectHandles(nodes, true);
}

void Warp_Z::Hook()
{
}

void Warp_Z::PostLink()
{
    BaseObject_Z::PostLink();
    for (int i = 0; i < kResources; ++i) {
        BaseObject_Z* face = resources[i].Get();
        // A face that is not a material gets a null handle at the same index, so faceMaterials[i]
        // still matches resources[i].
        faceMaterials[i] = dynamic_cast<Material_Z*>(face) != nullptr ? resources[i] : Handle_Z();
    }
}

UserObject3D_Z* Warp_Z::GetUserObject(int32_t)
{
    return nullptr;
}

void Warp_Z::Draw(DrawContext&)
{
}

void Warp_Z::Animate(float dt)
{
    for (Handle_Z handle : nodeAnims)
        if (auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get()))
            AdvanceNodeAnim(*animation, dt);
    for (Handle_Z handle : nodeAnims)
        if (auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get()))
            EvaluateNodeAnim(*animation);
}

void Warp_Z::ResetAnims()
{
    for (Handle_Z handle : nodeAnims) {
        auto* animation = dynamic_cast<AnimFrame_Z*>(handle.Get());
        if (animation == nullptr)
            continue;
        // The node takes the animation's pose whatever its play state.
        const uint16_t kept = animation->data.flags & (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying);
        // Both bits are forced on for the evaluation, then only these two are put back. If just
        // kRunning was set before, kPlaying is cleared again, while changes the evaluation made to
        // other bits survive.
        animation->data.flags |= AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying;
        EvaluateNodeAnim(*animation);
        animation->data.flags =
            static_cast<uint16_t>((animation->data.flags & ~(AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying)) | kept);
    }
}
