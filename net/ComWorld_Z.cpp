/*
 * Keeps each object in a table that owns it and, by raw pointer, in the list of its type, with an
 * id lookup for both; CreateObject and DeleteObject must change all four together. Row 0 means no
 * row and ends the walks. OnCreated and OnDeleted both run while the object can still be found by
 * its id.
 */
#include "net/ComWorld_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComObject_Z.h"
#include "net/ComOwner_Z.h"

ComWorld_Z::ComWorld_Z() = default;

ComWorld_Z::~ComWorld_Z() = default;

std::unique_ptr<ComObj_Z> ComWorld_Z::NewObject(uint8_t)
{
    return std::make_unique<ComObj_Z>();
}

uint32_t ComWorld_Z::NextObjectId()
{
    return 0;
}

void ComWorld_Z::AddFreeObjectId(uint32_t) {}

std::string ComWorld_Z::GetConnectionNameById(const uint32_t& objectId)
{
    return GetConnectionName(FindById(objectId));
}

std::string ComWorld_Z::GetConnectionName(const ComObj_Z* object)
{
    return endpoint ? endpoint->GetConnectionName(object) : std::string();
}

ComObj_Z* ComWorld_Z::CreateObject(uint8_t type, uint32_t id, uint8_t flags)
{
    // Checked before the factory runs and before a row is taken, so a refusal leaves nothing to
    // undo.
    if (FindById(id) != nullptr || static_cast<uint32_t>(objectCount) >= GetMaxObjects())
        return nullptr;
    std::unique_ptr<ComObj_Z> made = NewObject(type);
    if (!made)
        return nullptr;
    const Row row = objects.Take();
    if (row == 0)
        return nullptr;
    // Taken before the move empties made; the object itself stays where it is, so the type list
    // can keep its address.
    ComObj_Z& object = *made;
    objects[row] = std::move(made);
    object.type = type;
    object.id = id;
    object.flags = flags;
    byId.InsertPair(id, row);
    std::unique_ptr<TypeList>& list = types[type];
    if (!list)
        list = std::make_unique<TypeList>();
    const Row typeRow = list->rows.Take();
    list->rows[typeRow] = &object;
    list->byId.InsertPair(id, typeRow);
    // The world is set before OnCreated so that the hook can reach it; objectCount does not
    // include the object yet at that point.
    object.world = this;
    object.OnCreated();
    ++objectCount;
    return &object;
}

ComObj_Z* ComWorld_Z::FindById(uint32_t id) const
{
    const HashTable_Z::Entry* entry = byId.Find(id);
    return entry != nullptr ? objects[static_cast<Row>(entry->value)].get() : nullptr;
}

ComWorld_Z::Row ComWorld_Z::DeleteObject(uint32_t id)
{
    const HashTable_Z::Entry* entry = byId.Find(id);
    if (entry == nullptr)
        return 0;
    const auto row = static_cast<Row>(entry->value);
    // Read while the row is still in use, so that a caller can go on with its walk after the
    // delete.
    const Row next = objects.Older(row);
    ComObj_Z& object = *objects[row];
    --objectCount;
    if (object.owner != nullptr)
        object.owner->RemoveObject(object);
    object.OnDeleted();
    TypeList& list = *types[object.type];
    // The type list holds a plain pointer, so its row goes before the table lets go of the object.
    if (const HashTable_Z::Entry* typed = list.byId.Find(id)) {
        list.rows.Free(static_cast<Row>(typed->value));
        list.byId.Remove(id);
    }
    byId.Remove(id);
    objects.Free(row);
    return next;
}

ComObj_Z* ComWorld_Z::GetRowObjectId(uint8_t type) const
{
    const TypeList* list = types[type].get();
    return list != nullptr && list->rows.Head() != 0 ? list->rows[list->rows.Head()] : nullptr;
}

uint32_t ComWorld_Z::TypeCount(uint8_t type) const
{
    return types[type] ? types[type]->rows.Count() : 0;
}

int32_t ComWorld_Z::TypeListCount() const
{
    // A list stays once made, even when empty: with lists for types 2 and 7 the result is 8.
    for (int32_t type = 255; type >= 0; --type)
        if (types[type])
            return type + 1;
    return 0;
}

ComObj_Z* ComWorld_Z::FirstOfType(uint8_t type) const
{
    return GetRowObjectId(type);
}

ComObj_Z* ComWorld_Z::NextOfType(const ComObj_Z& object) const
{
    // The walk finds its place again through the object's id, so an object that is not held gives
    // null.
    const TypeList* list = types[object.type].get();
    const HashTable_Z::Entry* entry = list != nullptr ? list->byId.Find(object.id) : nullptr;
    if (entry == nullptr)
        return nullptr;
    const Row next = list->rows.Older(static_cast<Row>(entry->value));
    return next != 0 ? list->rows[next] : nullptr;
}

void ComWorld_Z::UpdateObjects(float seconds)
{
    for (Row row = First(); row != 0; row = Next(row))
        At(row)->Update(seconds);
    // Deletion waits for a second pass, so an object that sets its request during Update is still
    // there for the objects updated after it.
    for (Row row = First(); row != 0;)
        row = At(row)->deleteRequest ? DeleteObject(At(row)->id) : Next(row);
}

void ComWorld_Z::ClearChangedFlags()
{
    for (Row row = First(); row != 0; row = Next(row))
        At(row)->ClearChangedFlags();
}

void ComWorld_Z::AgeFields(float seconds)
{
    for (Row row = First(); row != 0; row = Next(row))
        At(row)->AgeFields(seconds);
}
