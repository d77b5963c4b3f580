#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

/// A game-object library: named entries, each a list of objects (nodes or placeable objects) that
/// game code spawns by name. Loaded from a big file and listed by the system data through
/// "LoadObjectLib", or carried by a world. Owned by the class manager; main thread.
class GameObj_Z : public ResourceObject_Z {
public:
    static constexpr uint32_t kNameBytes = 256;

    /// One entry: its key, its name and its objects (a C-heap block of count handles, name keys
    /// until linked).
    struct Entry {
        uint32_t key;
        char name[kNameBytes];
        uint32_t count;
        Handle_Z* objects;
    };

    ~GameObj_Z() override;

    /// Reads the entries; false, logged and unchanged when a count or a name runs past the
    /// payload or a name does not fit its 255 characters.
    bool Load(ByteReader& cursor) override;
    /// Object keys become handles (null when no object has the name).
    void LinkHandles() override;
    /// Marks itself and, when newly marked, every object of every entry.
    bool Mark() override;

    /// The first object, entry by entry, with that name key and object type (0: any type); the
    /// type of a node is the type of the object it carries.
    Handle_Z Find(NameKey_Z key, uint16_t type) const;
    /// The variant-th object (from 0), entry by entry, with that name key.
    Handle_Z FindVariant(NameKey_Z key, uint32_t variant) const;

    const DynArray_Z<Entry>& GetEntries() const { return entries; }

private:
    DynArray_Z<Entry> entries;
};
