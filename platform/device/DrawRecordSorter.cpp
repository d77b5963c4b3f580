/*
 * Packs each record's ordering fields into one integer and sorts indices by it, leaving the
 * records where they are. The keys also stay in recording order and are looked up through two
 * index arrays that swap roles after each pass. The result is a view into the sorter's own
 * storage.
 */
#include "platform/device/DrawRecordSorter.h"

#include "engine/render/DrawState.h"

#include <cmath>

uint16_t DrawRecordSorter::DistanceKey(uint8_t passKind, float distance)
{
    if (passKind == kUnsortedKind)
        return 0;
    // Distance 0 gives 65535, 1 gives 32767 and anything above 65534 gives 0, so far records get
    // the low keys.
    const float quotient = std::trunc(65535.0f / (distance + 1.0f));
    // Distances below 0 (or not numbers) would convert out of range: they sort as the nearest.
    if (!(quotient >= 0.0f && quotient < 4294967296.0f))
        return 0xFFFF;
    return static_cast<uint16_t>(static_cast<uint32_t>(quotient) & 0xFFFFu);
}

uint64_t DrawRecordSorter::SortKey(const DrawRecord& record)
{
    return uint64_t{record.subKind} << 40 | uint64_t{record.passValue} << 32 | uint64_t{record.drawKind} << 24 |
           uint64_t{record.spare} << 16 | DistanceKey(record.drawKind, record.depthKey);
}

std::span<const uint32_t> DrawRecordSorter::Sort(const DrawRecord* records, uint32_t count)
{
    if (keys.size() < count) {
        keys.resize(count);
        order.resize(count);
        spare.resize(count);
    }
    for (uint32_t i = 0; i < count; ++i) {
        keys[i] = SortKey(records[i]);
        order[i] = i;
    }
    uint32_t* from = order.data();
    uint32_t* to = spare.data();
    for (int byte = 0; byte < 6; ++byte) {
        const int shift = 8 * byte;
        // Counting byte b one place up makes the running sum leave in start[b] the number of
        // smaller bytes, which is b's first output slot: bytes 2, 0, 2 give start[2] = 1.
        uint32_t start[257] = {};
        for (uint32_t i = 0; i < count; ++i)
            ++start[((keys[from[i]] >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        // Going forward keeps equal bytes in their previous order; without that, later passes
        // would undo earlier ones.
        for (uint32_t i = 0; i < count; ++i)
            to[start[(keys[from[i]] >> shift) & 0xFF]++] = from[i];
        uint32_t* swap = from;
        from = to;
        to = swap;
    }
    // Six passes: the result is back in `order`.
    return {from, count};
}
