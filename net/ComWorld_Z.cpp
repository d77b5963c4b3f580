#include "net/ComWorld_Z.h"

#include "net/ComObj_Z.h"
#include "net/ComObject_Z.h"

uint32_t ComWorld_Z::ObjectTable::Add(ComObj_Z& object)
{
    const auto row = static_cast<uint32_t>(rows.size());
    rows.push_back(&object);
    byId.InsertPair(object.objectId, row);
    return row;
}

ComObj_Z* ComWorld_Z::ObjectTable::FindById(uint32_t id) const
{
    const HashTable_Z::Entry* entry = byId.Find(id);
    if (entry == nullptr || entry->value == 0 || entry->value >= rows.size())
        return nullptr;
    return rows[entry->value];
}

ComWorld_Z::ComWorld_Z() = default;

ComWorld_Z::~ComWorld_Z() = default;

std::unique_ptr<ComObj_Z> ComWorld_Z::NewObject(uint8_t)
{
    return std::make_unique<ComObj_Z>();
}

std::string ComWorld_Z::GetConnectionNameById(const uint32_t& objectId)
{
    return GetConnectionName(objects.FindById(objectId));
}

std::string ComWorld_Z::GetConnectionName(const ComObj_Z* object)
{
    return owner ? owner->GetConnectionName(object) : std::string();
}

void ComWorld_Z::RegisterObject(ComObj_Z& object)
{
    objects.Add(object);
    if (typeTables.size() <= object.typeId)
        typeTables.resize(object.typeId + 1u);
    if (!typeTables[object.typeId])
        typeTables[object.typeId] = std::make_unique<ObjectTable>();
    typeTables[object.typeId]->Add(object);
}

const ComWorld_Z::ObjectTable* ComWorld_Z::TypeTable(uint8_t typeId) const
{
    return typeId < typeTables.size() ? typeTables[typeId].get() : nullptr;
}

ComObj_Z* ComWorld_Z::CreateObject(uint8_t typeId, uint32_t objectId, uint8_t creationFlags)
{
    std::unique_ptr<ComObj_Z> made = NewObject(typeId);
    if (!made)
        return nullptr;
    ComObj_Z& object = *made;
    owned.push_back(std::move(made));
    object.typeId = typeId;
    object.objectId = objectId;
    object.creationFlags = creationFlags;
    RegisterObject(object);
    object.world = this;
    object.OnCreated();
    ++objectCount;
    return &object;
}
