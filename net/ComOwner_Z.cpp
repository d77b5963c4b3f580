/*
 * Keeps both ends of the ownership link in step: the object's owner pointer and the owner's list
 * of ids. Objects are looked up in the world by id on each use, so an id whose object is gone is
 * passed over, and the world must outlive the owner, whose destructor calls it.
 */
#include "net/ComOwner_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComWorld_Z.h"

ComOwner_Z::ComOwner_Z(ComWorld_Z* ownerWorld) : world(ownerWorld) {}

ComOwner_Z::~ComOwner_Z()
{
    // Each pass must free the head entry or the loop would not end: RemoveObject does it for an
    // object still owned here, and a stale id is freed directly. Unlinking first means the object
    // no longer points at this owner when it is deleted.
    while (owned.Head() != 0) {
        const uint32_t id = owned[owned.Head()];
        ComObj_Z* object = world ? world->FindById(id) : nullptr;
        if (object != nullptr && object->owner == this) {
            RemoveObject(*object);
            world->DeleteObject(id);
        } else {
            owned.Free(owned.Head());
        }
    }
}

bool ComOwner_Z::IsOwnerOf(const ComObj_Z& object) const
{
    return object.owner == this;
}

void ComOwner_Z::RemoveObject(ComObj_Z& object)
{
    if (object.owner != this)
        return;
    object.owner = nullptr;
    for (uint16_t i = owned.Head(); i != 0; i = owned.Older(i)) {
        if (owned[i] == object.id) {
            owned.Free(i);
            return;
        }
    }
}

bool ComOwner_Z::UpdateOwned()
{
    return true;
}

void ComOwner_Z::AddObject(ComObj_Z& object)
{
    if (object.owner == this)
        return;
    if (object.owner != nullptr)
        object.owner->RemoveObject(object);
    const uint16_t index = owned.Take();
    // With no slot left the object ends without an owner, as the previous one has already let go.
    if (index == 0)
        return;
    owned[index] = object.id;
    object.owner = this;
}

std::vector<uint32_t> ComOwner_Z::GetOwnedIds() const
{
    std::vector<uint32_t> ids;
    for (uint16_t i = owned.Head(); i != 0; i = owned.Older(i))
        ids.push_back(owned[i]);
    return ids;
}

ComObj_Z* ComOwner_Z::FindOwnedObject(uint8_t type) const
{
    for (uint16_t i = owned.Head(); i != 0; i = owned.Older(i)) {
        ComObj_Z* object = world ? world->FindById(owned[i]) : nullptr;
        if (object != nullptr && object->type == type)
            return object;
    }
    return nullptr;
}
