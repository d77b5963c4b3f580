#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawState.h"

/// Orders one list's records for execution: ascending by layer, order, pass kind, sub-order and
/// distance key (kind 2 keeps recording order; elsewhere the farthest record first), ties in
/// recording order. A stable least-significant-byte radix sort over the 48-bit keys, one pass per
/// key byte; its arrays are kept from frame to frame, so a list no longer than the longest so far
/// sorts without allocating, and every record of a list takes part, however many there are.
class DrawRecordSorter {
public:
    static constexpr uint8_t kUnsortedKind = 2;

    /// The 16-bit distance key: 0 for kind 2, else 65535 / (distance + 1) truncated.
    static uint16_t DistanceKey(uint8_t passKind, float distance);
    /// The record's whole key: layer, order, kind, sub-order bytes, then the distance key.
    static uint64_t SortKey(const DrawRecord& record);

    /// The indices 0 .. count - 1 of the records in execution order; valid until the next call.
    std::span<const uint32_t> Sort(const DrawRecord* records, uint32_t count);

    /// The longest list sorted so far: the arrays' length.
    size_t Capacity() const { return keys.size(); }

private:
    std::vector<uint64_t> keys;
    std::vector<uint32_t> order;
    std::vector<uint32_t> spare;
};
