/*
 * Gives each new name key the next slot in an array and records the pair in a hash index, so
 * lookups work in both directions.
 */
#include "engine/scene/AnimNameTable.h"

AnimNameTable::AnimNameTable()
{
    // Rebuild doubles the size it is given, so half the bucket count is asked for.
    index.Rebuild(kInitialBuckets / 2);
}

int32_t AnimNameTable::IndexOf(NameKey_Z key)
{
    const int32_t found = Find(key);
    if (found >= 0)
        return found;
    // Add's return value is used as the slot, so array and index must grow together here, or Find
    // would miss the key.
    const uint32_t slot = keys.Add(key);
    index.InsertPair(key, slot);
    return static_cast<int32_t>(slot);
}

int32_t AnimNameTable::Find(NameKey_Z key) const
{
    const HashTable_Z::Entry* entry = index.Find(key);
    return entry ? static_cast<int32_t>(entry->value) : -1;
}

NameKey_Z AnimNameTable::KeyAt(int32_t slot) const
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= keys.GetCount())
        return 0;
    return keys[static_cast<uint32_t>(slot)];
}

void AnimNameTable::Compact()
{
    index.Rebuild(index.GetCount());
    keys.ShrinkToFit();
}
