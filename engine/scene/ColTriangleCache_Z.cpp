/*
 * Puts the cache back into its empty state, allocating the record pools on the first reset because
 * the capacity starts at 0.
 */
#include "engine/scene/ColTriangleCache_Z.h"

void ColTriangleCache_Z::Reset()
{
    if (capacity != kCapacity) {
        triangles.assign(kCapacity, TriangleRecord{});
        owners.assign(kCapacity, OwnerRecord{});
    }
    buckets.assign(kBucketCount, -1);  // same size after the first reset: no reallocation
    for (int32_t i = 0; i < kCapacity; ++i) {
        // Both pools are chained 0, 1, 2 and so on; -1 after record 1023 ends the chain.
        const int32_t next = i + 1 < kCapacity ? i + 1 : -1;
        triangles[i].next = next;
        owners[i].triangle = -1;
        owners[i].next = next;
    }
    capacity = kCapacity;
    for (int32_t& counter : counters)
        counter = 0;
    listEnds[0] = listEnds[1] = -1;
    lastIndex = kCapacity - 1;
}
