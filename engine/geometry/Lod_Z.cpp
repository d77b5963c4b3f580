#include "engine/geometry/Lod_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StoredArray.h"

#include <utility>

namespace {

Handle_Z LinkLodKey(Handle_Z stored)
{
    uint32_t word = stored.Value();
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    return Handle_Z(word);
}

void MarkLodHandle(Handle_Z handle)
{
    if (BaseObject_Z* object = handle.Get())
        object->Mark();
}

} // namespace

Lod_Z::Lod_Z()
{
    type = static_cast<uint16_t>(ObjectType::Lod);
    flags |= kFlagLod;
    Minimize();
}

bool Lod_Z::Load(ByteReader& cursor)
{
    DynArray_Z<CollisionSphere, 8> readSpheres;
    DynArray_Z<CollisionBox, 8> readBoxes;
    HandleList readLevels;
    if (!ReadStreamArray(cursor, readSpheres, sizeof(CollisionSphere), ReadCollisionSphere) ||
        !ReadStreamArray(cursor, readBoxes, sizeof(CollisionBox), ReadCollisionBox)) {
        LogReadFailure("level-of-detail volumes", cursor);
        return false;
    }
    const float readNearFade = cursor.ReadF32();
    const float readCull = cursor.ReadF32();
    const float readLevelDistance = cursor.ReadF32();
    if (cursor.Failed() || !ReadStoredWords(cursor, readLevels)) {
        LogReadFailure("level-of-detail levels", cursor);
        return false;
    }
    const uint32_t extraKey = cursor.ReadU32();
    const uint32_t animationTable = cursor.ReadU32();
    if (cursor.Failed() || animationTable != 0) {
        LogReadFailure("level-of-detail animation table", cursor);
        return false;
    }
    const uint32_t soundTable = cursor.ReadU32();
    if (cursor.Failed() || soundTable != 0) {
        LogReadFailure("level-of-detail sound table", cursor);
        return false;
    }
    const uint32_t attachedKey = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("level-of-detail attached object", cursor);
        return false;
    }
    spheres = std::move(readSpheres);
    boxes = std::move(readBoxes);
    nearFade = readNearFade;
    cullFactor = readCull;
    levelDistance = readLevelDistance;
    levels = std::move(readLevels);
    extra = Handle_Z(extraKey);
    attached = Handle_Z(attachedKey);
    return true;
}

void Lod_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    LinkHandleList(levels);
    extra = LinkLodKey(extra);
    attached = LinkLodKey(attached);
}

void Lod_Z::Minimize()
{
    spheres.SetCount(0, true);
    boxes.SetCount(0, true);
    levels.SetCount(0, true);
    nearFade = 0.0f;
    cullFactor = 0.0f;
    levelDistance = 1.0f;
    extra = Handle_Z();
    attached = Handle_Z();
}

bool Lod_Z::Mark()
{
    if (!NodeObject_Z::Mark())
        return false;
    MarkHandleList(levels);
    MarkLodHandle(extra);
    MarkLodHandle(attached);
    return true;
}

bool Lod_Z::FindNamedSphere(uint32_t key, Sphere& out) const
{
    for (const CollisionSphere& named : spheres)
        if (named.id == key) {
            out = named.sphere;
            return true;
        }
    return false;
}

bool Lod_Z::NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const
{
    return NextCollisionSphereOf(spheres, cursor, include, exclude, out);
}

bool Lod_Z::NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const
{
    return NextCollisionBoxOf(boxes, cursor, include, exclude, out);
}
