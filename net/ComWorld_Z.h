#pragma once

#include "engine/kernel/HashTable_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ComObj_Z;
class ComObject_Z;

/// The replicated objects of one network session: an object table in rows numbered from 1, looked
/// up by object id, and one further table per type id. Client and server worlds and
/// the game's worlds derive from it and choose the object class in NewObject. Owns its objects.
/// One thread.
class ComWorld_Z {
public:
    /// One object table: rows from 1 (row 0 is never used) with the id lookup.
    struct ObjectTable {
        std::vector<ComObj_Z*> rows{nullptr};
        HashTable_Z byId;

        /// Takes a new row at the end; the row number.
        uint32_t Add(ComObj_Z& object);
        /// The object of the row that id maps to, or null for an unknown id or row 0.
        ComObj_Z* FindById(uint32_t id) const;
        size_t Count() const { return rows.size() - 1; }
    };

    ComWorld_Z();
    virtual ~ComWorld_Z();
    ComWorld_Z(const ComWorld_Z&) = delete;
    ComWorld_Z& operator=(const ComWorld_Z&) = delete;

    /// The world's factory: a plain ComObj_Z whatever the type; null gives no object.
    virtual std::unique_ptr<ComObj_Z> NewObject(uint8_t typeId);
    /// Forwards to the owner; an empty text when the world has no owner.
    virtual std::string GetConnectionNameById(const uint32_t& objectId);
    virtual std::string GetConnectionName(const ComObj_Z* object);

    /// Makes an object of the type with the caller's id and flags, registers it, ties it to this
    /// world, runs its OnCreated and counts it; null (nothing changed) when the factory gives none.
    ComObj_Z* CreateObject(uint8_t typeId, uint32_t objectId, uint8_t creationFlags);
    /// Adds the object to the object table and to its type's table, growing the type tables.
    void RegisterObject(ComObj_Z& object);

    ComObject_Z* owner = nullptr;
    const ObjectTable& Objects() const { return objects; }
    /// The table of a type, or null when no object of that type was ever registered.
    const ObjectTable* TypeTable(uint8_t typeId) const;
    int32_t ObjectCount() const { return objectCount; }

private:
    ObjectTable objects;
    std::vector<std::unique_ptr<ObjectTable>> typeTables;
    std::vector<std::unique_ptr<ComObj_Z>> owned;
    int32_t objectCount = 0;
};
