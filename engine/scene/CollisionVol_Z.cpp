/*
 * Loads a collision volume, links the objects it names and tests a sphere against its boxes. Load
 * stores name keys in data; LinkHandles has to follow, since it fills the handle lists that Mark
 * walks. TestVolume needs only data and the node's matrix.
 */
#include "engine/scene/CollisionVol_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"

namespace {

Handle_Z VolumeLinkKey(uint32_t key)
{
    // The class manager turns the key into a handle value in place; without one the handle is made
    // from 0.
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(key);
    else
        key = 0;
    return Handle_Z(key);
}

} // namespace

CollisionVol_Z::CollisionVol_Z()
{
    type = static_cast<uint16_t>(ObjectType::CollisionVol);
}

bool CollisionVol_Z::Load(ByteReader& cursor)
{
    return ReadCollisionVolPayload(cursor, data);
}

void CollisionVol_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    for (int32_t i = 0; i < CollisionVolData::kParameterCount; ++i)
        references[i] = VolumeLinkKey(data.referenceKeys[i]);
    // Emptied first, so that linking again replaces the entries instead of doubling them.
    nodeAnims.clear();
    for (const uint32_t key : data.nodeAnimKeys)
        nodeAnims.push_back(VolumeLinkKey(key));
    materialAnims.clear();
    for (const uint32_t key : data.materialAnimKeys)
        materialAnims.push_back(VolumeLinkKey(key));
}

bool CollisionVol_Z::Mark()
{
    if (!Object_Z::Mark())
        return false;
    for (const auto* list : {&nodeAnims, &materialAnims})
        for (const Handle_Z handle : *list)
            if (BaseObject_Z* object = handle.Get())
                object->Mark();
    return true;
}

bool CollisionVol_Z::TestVolume(Node_Z& node, const Sphere& sphere, MoveHit& hit, uint32_t category1) const
{
    if ((category1 & kVolumeCategory) == 0)
        return false;
    // Cleared only after the category check: a call for other categories leaves hit as it was,
    // while a miss leaves it marked invalid.
    hit.valid = 0;
    RayHit contact;
    const int32_t box = FirstTouchedVolumeBox(data, node.GetWorldMatrix(), sphere, contact);
    if (box < 0)
        return false;
    hit.ray = contact;
    hit.valid = 1;
    hit.surfaceLow = 0;
    hit.surfaceHigh = 4;
    // The touched box is reported here by its index in the volume's data.
    hit.faceIndex = box;
    hit.extraWord = 0;
    hit.node = &node;
    hit.object = const_cast<CollisionVol_Z*>(this);
    return true;
}
