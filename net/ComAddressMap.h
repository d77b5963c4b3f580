#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The transport's map from a peer's 16-byte socket address to its connection id: open addressing
/// over a power-of-two table, hashed by the CRC-32 of the address bytes, linear probing; a removed
/// record leaves a tombstone (id -1) that probing passes, a never-used record (id 0) ends it. The
/// table starts at 32 slots on the first insert and is rebuilt at twice the next power of two at or
/// above the record count whenever fewer than a quarter of its slots were never used. The owner
/// locks around it.
class ComAddressMap {
public:
    static constexpr size_t kAddressSize = 16;

    /// The id of the address, or 0 when it is not in the map.
    int32_t Find(const uint8_t* address) const;
    /// Adds or replaces the address's id (id above 0).
    void Insert(const uint8_t* address, int32_t id);
    /// Removes the address; false when it is not in the map.
    bool Remove(const uint8_t* address);
    void Clear();
    uint32_t Count() const { return count; }
    size_t SlotCount() const { return records.size(); }

private:
    struct Record {
        uint8_t address[kAddressSize] = {};
        int32_t id = 0;
    };
    /// The slot holding the address, or -1.
    int64_t Slot(const uint8_t* address) const;
    void Rebuild(size_t slots);

    std::vector<Record> records;
    std::vector<bool> occupied;
    uint32_t count = 0;
    size_t neverUsed = 0;
};
