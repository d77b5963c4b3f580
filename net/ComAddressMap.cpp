/*
 * Implements the address table with linear probing. Lookup, replacement and removal share Slot,
 * while Insert does its own probing for a free place. The neverUsed count decides when to rebuild,
 * because lookups of absent addresses end at never-used records.
 */
#include "net/ComAddressMap.h"

#include "net/CheckSumCRC32_Z.h"

#include <cstring>

int64_t ComAddressMap::Slot(const uint8_t* address) const
{
    if (records.empty())
        return -1;
    const size_t mask = records.size() - 1;
    size_t slot = CheckSumCRC32_Z::Compute(0, address, kAddressSize) & mask;
    // The probe limit ends the search even if no never-used record is left.
    for (size_t probes = 0; probes < records.size(); ++probes, slot = (slot + 1) & mask) {
        const Record& record = records[slot];
        if (record.id == 0)
            return -1;
        if (record.id > 0 && std::memcmp(record.address, address, kAddressSize) == 0)
            return static_cast<int64_t>(slot);
    }
    return -1;
}

int32_t ComAddressMap::Find(const uint8_t* address) const
{
    const int64_t slot = Slot(address);
    return slot < 0 ? 0 : records[static_cast<size_t>(slot)].id;
}

void ComAddressMap::Rebuild(size_t slots)
{
    std::vector<Record> old;
    old.swap(records);
    records.assign(slots, Record{});
    occupied.assign(slots, false);
    neverUsed = slots;
    count = 0;
    for (const Record& record : old)
        if (record.id > 0)
            Insert(record.address, record.id);
}

void ComAddressMap::Insert(const uint8_t* address, int32_t id)
{
    if (id <= 0)
        return;
    if (records.empty())
        Rebuild(32);
    // Looked up first: the address may lie beyond a tombstone, and filling that tombstone would
    // store it twice.
    const int64_t existing = Slot(address);
    if (existing >= 0) {
        records[static_cast<size_t>(existing)].id = id;
        return;
    }
    const size_t mask = records.size() - 1;
    size_t slot = CheckSumCRC32_Z::Compute(0, address, kAddressSize) & mask;
    while (records[slot].id > 0)
        slot = (slot + 1) & mask;
    // A reused tombstone was already subtracted when its slot was first filled.
    if (records[slot].id == 0)
        --neverUsed;
    std::memcpy(records[slot].address, address, kAddressSize);
    records[slot].id = id;
    occupied[slot] = true;
    ++count;
    // With 32 slots, the 25th fresh one leaves 7 and triggers this: 25 live records give 64 slots,
    // 10 give 32 again without tombstones. The new table is at most half full, so the inserts
    // inside Rebuild cannot trigger another.
    if (neverUsed < records.size() / 4) {
        size_t power = 1;
        while (power < count)
            power <<= 1;
        Rebuild(power * 2);
    }
}

bool ComAddressMap::Remove(const uint8_t* address)
{
    const int64_t slot = Slot(address);
    if (slot < 0)
        return false;
    // Setting 0 instead would cut off records stored further along the same probe run.
    records[static_cast<size_t>(slot)].id = -1;
    occupied[static_cast<size_t>(slot)] = false;
    --count;
    return true;
}

void ComAddressMap::Clear()
{
    records.clear();
    occupied.clear();
    count = 0;
    neverUsed = 0;
}
