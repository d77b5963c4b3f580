/*
 * Looks up, adds and removes volume pointers by linear search, comparing addresses and never
 * reading the volumes.
 */
#include "engine/agents/VolumeClassList.h"

int32_t VolumeClassList::IndexOf(const VolumeAgent_Z* agent) const
{
    for (uint32_t i = 0; i < agents.GetCount(); ++i)
        if (agents[i] == agent)
            return static_cast<int32_t>(i);
    return -1;
}

bool VolumeClassList::AddUnique(VolumeAgent_Z* agent)
{
    if (IndexOf(agent) >= 0)
        return false;
    // Append itself makes no duplicate check; Remove would take out just the first of two equal
    // entries.
    Append(agent);
    return true;
}

bool VolumeClassList::Remove(VolumeAgent_Z* agent)
{
    const int32_t index = IndexOf(agent);
    if (index < 0)
        return false;
    agents.RemoveAt(static_cast<uint32_t>(index));
    if (agents.GetCount() == 0)
        FreeStorage();
    return true;
}

void VolumeClassList::Reserve(uint32_t count)
{
    const uint32_t used = agents.GetCount();
    // With 3 entries and a count of 5, the count goes to 8 and back to 3, leaving the room as
    // spare.
    agents.SetCount(used + count, true);
    agents.SetCount(used, true);
}
