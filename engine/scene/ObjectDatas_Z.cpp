/*
 * Gives the data records their default behaviour: loading and copying the flags word, passing
 * stream requests on to the object, and neutral answers or empty bodies for the hooks that derived
 * records override.
 */
#include "engine/scene/ObjectDatas_Z.h"

#include "engine/kernel/ByteReader.h"

bool ObjectDatas_Z::Load(ByteReader& cursor)
{
    const uint32_t word = cursor.ReadU32();
    if (cursor.Failed()) {
        LogReadFailure("object data flags", cursor);
        return false;
    }
    // The stored word replaces the whole field, including the kFlagFromFile set by default, so
    // that bit survives only if the word has it.
    flags = word;
    return true;
}

void ObjectDatas_Z::AttachToNode(Node_Z*, Object_Z*, int32_t)
{
}

void ObjectDatas_Z::SetOwner(Object_Z*, uint32_t)
{
}

void ObjectDatas_Z::Clone(Handle_Z& out, Handle_Z)
{
    // Nothing is copied when out holds no ObjectDatas_Z or holds this very record.
    auto* copy = dynamic_cast<ObjectDatas_Z*>(out.Get());
    if (!copy || copy == this)
        return;
    // Flags 0x21 arrive in the copy as 0x20. The groundPoint is not carried over.
    copy->flags = flags & ~kFlagFromFile;
    copy->SetNameKey(GetNameKey());
}

bool ObjectDatas_Z::RequestStreamOf(BaseObject_Z& object, float priority)
{
    return object.RequestStream(priority) != nullptr;
}

uint32_t ObjectDatas_Z::GetStreamStateOf(BaseObject_Z& object)
{
    return object.GetStreamState();
}

int32_t ObjectDatas_Z::QueryA(Object_Z*, int32_t, int32_t, float, float)
{
    return -1;
}

void ObjectDatas_Z::HookA(DrawContext&)
{
}

int32_t ObjectDatas_Z::QueryB(int32_t, float, float)
{
    return 0;
}

bool ObjectDatas_Z::HideAndLockPart(NameKey_Z)
{
    return false;
}

void ObjectDatas_Z::ApplyGroundEffect(const MoveHit&, float) {}

void ObjectDatas_Z::BindSkin(Node_Z&)
{
}

int32_t ObjectDatas_Z::GetBoneCount()
{
    return 0;
}

bool ObjectDatas_Z::GetBoneTransform(int32_t, Vec3f&, Quat&)
{
    return false;
}
