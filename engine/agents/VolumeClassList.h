#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class VolumeAgent_Z;

/// A class-wide list of the live volumes of one kind (change-level, checkpoint, impact, map and
/// offline-mission volumes). A volume enters it when it is added to a world and leaves it when it
/// is destroyed; the list grows by 8 entries at a time and frees its storage when its last member
/// leaves. Holds plain pointers: a member must leave before it is deleted. Main thread.
class VolumeClassList {
public:
    static constexpr uint32_t kGrowStep = 8;

    ~VolumeClassList() { FreeStorage(); }

    /// Empties the list and frees its storage.
    void Reset() { FreeStorage(); }
    void FreeStorage()
    {
        agents.Clear();
        agents.ShrinkToFit();
    }
    /// Empties the list and keeps its storage.
    void Clear() { agents.Clear(); }
    /// Removes the entry at index; later entries move down.
    void RemoveAt(uint32_t index) { agents.RemoveAt(index); }
    uint32_t Count() const { return agents.GetCount(); }
    /// Entries the storage holds, used and spare.
    uint32_t Capacity() const { return agents.GetCount() + agents.GetSpare(); }
    void Append(VolumeAgent_Z* agent) { agents.Add(agent); }
    /// Appends the agent unless it is listed; true when appended.
    bool AddUnique(VolumeAgent_Z* agent);
    /// Removes the agent when listed (true), freeing the storage when the list becomes empty.
    bool Remove(VolumeAgent_Z* agent);
    int32_t IndexOf(const VolumeAgent_Z* agent) const;
    VolumeAgent_Z* At(uint32_t index) const { return agents[index]; }
    VolumeAgent_Z** Address(uint32_t index) { return &agents[index]; }
    /// Makes room for count more entries without changing the count.
    void Reserve(uint32_t count);

    VolumeAgent_Z** begin() { return agents.begin(); }
    VolumeAgent_Z** end() { return agents.end(); }
    VolumeAgent_Z* const* begin() const { return agents.begin(); }
    VolumeAgent_Z* const* end() const { return agents.end(); }

private:
    DynArray_Z<VolumeAgent_Z*, kGrowStep> agents;
};
