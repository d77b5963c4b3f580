/*
 * Ages memory blocks and frees those left idle beyond their lifetime. Entries stay in one vector
 * and are chained by index into a free list and a used list, with a negative index ending each. An
 * entry's state names the list it is in, and the list helpers rely on it.
 */
#include "engine/kernel/VolatileMgr_Z.h"

#include <algorithm>
#include <cstdlib>

VolatileMgr_Z::VolatileMgr_Z()
{
    entries.reserve(kInitialEntries);
    for (int i = 0; i < kInitialEntries; ++i) {
        entries.push_back(Entry{});
        PushFront(i, 0);
    }
}

VolatileMgr_Z::~VolatileMgr_Z()
{
    for (Entry& entry : entries)
        std::free(entry.data);
}

void VolatileMgr_Z::Update(float dt)
{
    dt = std::min(dt, kLongestStep);
    int index = usedHead;
    while (index >= 0) {
        // Read before FreeEntry relinks the entry, or the walk would carry on into the free list.
        const int next = entries[index].next;
        Entry& entry = entries[index];
        entry.idleTime += dt;
        if (entry.idleTime > entry.lifetime)
            FreeEntry(index);
        index = next;
    }
}

int VolatileMgr_Z::CountList(int32_t head) const
{
    int count = 0;
    for (int32_t index = head; index >= 0; index = entries[index].next)
        ++count;
    return count;
}

void VolatileMgr_Z::FreeEntry(int index)
{
    Entry& entry = entries[index];
    std::free(entry.data);
    entry.data = nullptr;
    // Wraps from 0xFFFF to 1, skipping 0.
    entry.generation = entry.generation == 0xFFFFu ? 1 : static_cast<uint16_t>(entry.generation + 1);
    entry.tag = 0;
    entry.size = 0;
    // Must precede PushFront: Unlink picks the head to repair from the old state.
    Unlink(index);
    PushFront(index, 0);
}

void VolatileMgr_Z::Unlink(int index)
{
    Entry& entry = entries[index];
    int32_t& head = entry.state == 0 ? freeHead : usedHead;
    if (entry.previous >= 0)
        entries[entry.previous].next = entry.next;
    else
        head = entry.next;
    if (entry.next >= 0)
        entries[entry.next].previous = entry.previous;
    entry.previous = -1;
    entry.next = -1;
}

void VolatileMgr_Z::PushFront(int index, int16_t state)
{
    Entry& entry = entries[index];
    int32_t& head = state == 0 ? freeHead : usedHead;
    entry.state = state;
    entry.previous = -1;
    // Links are cut to 16 bits, so indices must stay within 32767.
    entry.next = static_cast<int16_t>(head);
    if (head >= 0)
        entries[head].previous = static_cast<int16_t>(index);
    head = index;
}
