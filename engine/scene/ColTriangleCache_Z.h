#pragma once

#include "engine/physics/ColTriangle.h"

#include <cstdint>
#include <vector>

/// The collision-triangle cache: a hash of cached triangles by bucket, a pool of triangle
/// records and a pool of owner records, each pool a free list linked through its last word.
/// Its lookups and fills belong to the physics code; the engine only resets it (after the
/// device resources are rebuilt). One object in gData.colTriangleCache. Main thread.
class ColTriangleCache_Z {
public:
    static constexpr uint32_t kBucketCount = 32768;
    static constexpr int32_t kCapacity = 1024;

    /// 288 bytes: the cached triangle, then the free-list link.
    struct TriangleRecord {
        ColTriangle triangle;
        int32_t next;
    };
    /// 20 bytes: the owner's cached triangle, then the free-list link.
    struct OwnerRecord {
        int32_t triangle;
        uint32_t words[3];
        int32_t next;
    };
    static_assert(sizeof(TriangleRecord) == 288 && sizeof(OwnerRecord) == 20);

    virtual ~ColTriangleCache_Z() = default;

    /// Empties the cache: every bucket -1, every record free in index order. The storage is
    /// allocated once (or reallocated when the capacity differs) and kept between resets.
    void Reset();

    const std::vector<int16_t>& GetBuckets() const { return buckets; }
    const std::vector<TriangleRecord>& GetTriangles() const { return triangles; }
    const std::vector<OwnerRecord>& GetOwners() const { return owners; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetCounter(int index) const { return counters[index]; }
    int32_t GetListEnd(int index) const { return listEnds[index]; }
    int32_t GetLastIndex() const { return lastIndex; }

private:
    std::vector<int16_t> buckets;
    std::vector<TriangleRecord> triangles;
    std::vector<OwnerRecord> owners;
    int32_t capacity = 0;
    int32_t counters[5] = {};
    int32_t listEnds[2] = {-1, -1};
    int32_t lastIndex = 0;
};
