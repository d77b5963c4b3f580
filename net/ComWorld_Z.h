#pragma once

#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/LinkedPool.h"

#include <cstdint>
#include <memory>
#include <string>

class ComObj_Z;
class ComObject_Z;

/// The replicated objects of one network session: an object table (newest first) found by object
/// id, and a list per type id. Client and server worlds and the game's worlds derive from it and
/// choose the object class in NewObject and where new object ids come from. Owns its objects;
/// its endpoint owns it. Main thread.
class ComWorld_Z {
public:
    using Row = uint16_t;
    static constexpr uint32_t kMaxObjects = 65531;

    ComWorld_Z();
    virtual ~ComWorld_Z();
    ComWorld_Z(const ComWorld_Z&) = delete;
    ComWorld_Z& operator=(const ComWorld_Z&) = delete;

    /// The world's factory: a plain ComObj_Z whatever the type; null gives no object.
    virtual std::unique_ptr<ComObj_Z> NewObject(uint8_t type);
    /// An id for an object made here; 0 when none is free (always, in the base).
    virtual uint32_t NextObjectId();
    /// Keeps an id that the server handed out; nothing in the base.
    virtual void AddFreeObjectId(uint32_t id);
    /// The most objects the world holds at once.
    virtual uint32_t GetMaxObjects() const { return kMaxObjects; }
    /// Forwards to the endpoint; an empty text when the world has none.
    virtual std::string GetConnectionNameById(const uint32_t& objectId);
    virtual std::string GetConnectionName(const ComObj_Z* object);

    /// Makes an object of the type with the caller's id and flags, adds it, ties it to this world,
    /// runs its OnCreated and counts it; null (nothing changed) when the factory gives none, the id
    /// is taken or the world is full.
    ComObj_Z* CreateObject(uint8_t type, uint32_t id, uint8_t flags);
    ComObj_Z* FindById(uint32_t id) const;
    /// Removes the object from its owner and the world, runs its OnDeleted and destroys it; the
    /// next row of the table (0 at the end, and when the id is not held).
    Row DeleteObject(uint32_t id);
    /// The first object of the type's list (newest first), or null.
    ComObj_Z* GetRowObjectId(uint8_t type) const;
    uint32_t TypeCount(uint8_t type) const;
    /// The type lists: one per type up to the highest type the world ever held (0 when none).
    int32_t TypeListCount() const;
    /// The type's list walk, newest first: its first object (null when none) and the one after.
    ComObj_Z* FirstOfType(uint8_t type) const;
    ComObj_Z* NextOfType(const ComObj_Z& object) const;

    /// Each object's Update, then deletes those whose delete request is set.
    void UpdateObjects(float seconds);
    void ClearChangedFlags();
    void AgeFields(float seconds);

    /// The table walk: rows newest first.
    Row First() const { return objects.Head(); }
    Row Next(Row row) const { return objects.Older(row); }
    ComObj_Z* At(Row row) const { return objects[row].get(); }
    int32_t ObjectCount() const { return objectCount; }

    ComObject_Z* endpoint = nullptr;

private:
    using ObjectPool = LinkedPool<std::unique_ptr<ComObj_Z>, Row, kMaxObjects>;
    struct TypeList {
        LinkedPool<ComObj_Z*, Row, kMaxObjects> rows;
        HashTable_Z byId;
    };

    ObjectPool objects;
    HashTable_Z byId;
    std::unique_ptr<TypeList> types[256];
    int32_t objectCount = 0;
};
