#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// One name table of the animation manager: name keys by slot, in order of first use, and an
/// index from key to slot. Slots never change during a run, so animations, skeletons and mesh
/// channels can address a name by its slot. Main thread.
class AnimNameTable {
public:
    static constexpr uint32_t kInitialBuckets = 128;

    AnimNameTable();

    /// The slot of the key, appended (and indexed) when new.
    int32_t IndexOf(NameKey_Z key);
    /// The slot of the key, or -1 when absent.
    int32_t Find(NameKey_Z key) const;
    uint32_t GetCount() const { return keys.GetCount(); }
    /// The key of a slot; 0 outside the table.
    NameKey_Z KeyAt(int32_t slot) const;
    /// Rebuilds the index at the size of its content and releases the spare slots.
    void Compact();

private:
    HashTable_Z index;
    DynArray_Z<NameKey_Z, 32> keys;
};
