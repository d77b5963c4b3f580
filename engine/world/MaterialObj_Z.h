#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

/// A material library: groups of materials, each group a key and its materials sorted by their
/// name keys as unsigned numbers for a binary search. Loaded from a big file and added to the
/// system data by "LoadMaterialLib"; owned by the class manager; main thread.
class MaterialObj_Z : public ResourceObject_Z {
public:
    /// One group; materials is a C-heap block of count handles (name keys until linked).
    struct Group {
        uint32_t key;
        uint32_t count;
        Handle_Z* materials;
    };

    ~MaterialObj_Z() override;

    /// Reads the groups; false, logged and unchanged when a count runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// Every material key becomes a handle (null when no object has the name).
    void LinkHandles() override;
    /// Marks itself and, when newly marked, every material of every group.
    bool Mark() override;

    /// Binary search of one group by the materials' name keys; the null handle when absent.
    Handle_Z FindInGroup(const Group& group, NameKey_Z key) const;
    /// The groups in order.
    Handle_Z Find(NameKey_Z key) const;
    /// Only the groups with that key.
    Handle_Z FindInGroups(uint32_t groupKey, NameKey_Z key) const;

    const DynArray_Z<Group>& GetGroups() const { return groups; }

private:
    static void FreeGroups(DynArray_Z<Group>& list);

    DynArray_Z<Group> groups;
};
