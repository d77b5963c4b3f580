#pragma once

#include "engine/kernel/LinkedPool.h"

#include <cstdint>
#include <vector>

class ComObj_Z;
class ComObject_Z;
class ComWorld_Z;

/// Owns a set of a world's objects by id (newest first): a connection's manager owns the objects
/// of its peer, a server's owner those that the server makes for itself. Deleting the owner
/// deletes its objects from the world. Main thread.
class ComOwner_Z {
public:
    explicit ComOwner_Z(ComWorld_Z* world);
    virtual ~ComOwner_Z();
    ComOwner_Z(const ComOwner_Z&) = delete;
    ComOwner_Z& operator=(const ComOwner_Z&) = delete;

    virtual ComObject_Z* GetEndpoint() const { return endpoint; }
    virtual void SetEndpoint(ComObject_Z* newEndpoint) { endpoint = newEndpoint; }
    virtual bool IsOwnerOf(const ComObj_Z& object) const;
    /// When this owns the object: clears its owner and forgets its id.
    virtual void RemoveObject(ComObj_Z& object);
    /// The owner's per-update work on its objects; true in the base.
    virtual bool UpdateOwned();

    /// Takes the object (its id at the head of the list).
    void AddObject(ComObj_Z& object);
    /// The owned ids, newest first.
    std::vector<uint32_t> GetOwnedIds() const;
    /// The first owned object of the type that the world holds (newest first), or null.
    ComObj_Z* FindOwnedObject(uint8_t type) const;
    ComWorld_Z* GetWorld() const { return world; }

protected:
    ComWorld_Z* world;
    ComObject_Z* endpoint = nullptr;
    LinkedPool<uint32_t, uint16_t, 65531> owned;
};
