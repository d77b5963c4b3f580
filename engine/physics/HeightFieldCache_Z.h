#pragma once

#include "engine/maths/Vec4f.h"

#include <cstdint>
#include <vector>

/// What a height field tells the patch-geometry cache: where each of its cells keeps the slot of
/// the cache entry built for it (0xFFFF for none).
class HeightFieldCacheOwner {
public:
    virtual ~HeightFieldCacheOwner() = default;
    virtual uint16_t& CellSlot(uint32_t patch, uint32_t cell) = 0;
};

/// The patch-geometry cache that every height field shares: 100 entries of 273 four-float units,
/// each the collision geometry of one cell of subdivision 3 (the 9 x 9 vertices, then for each of
/// the 8 x 8 quads its centre with its radius and its two triangles' normals), in a doubly linked
/// recency list whose least recently used entry gives way to the next cell built. Its owner is
/// gData.heightFieldCache: the first height field makes it, the engine's shutdown frees it.
/// Main thread.
class HeightFieldCache_Z {
public:
    static constexpr uint16_t kEntryCount = 100;
    static constexpr int32_t kEntryUnits = 273;
    static constexpr uint16_t kNone = 0xFFFF;

    HeightFieldCache_Z();
    virtual ~HeightFieldCache_Z() = default;

    /// The entry of the owner's cell, touched as the most recently used. When the cell has none,
    /// the least recently used entry is taken (the cell that held it gets slot 0xFFFF), stored in
    /// the cell's slot, and built is set so that the caller fills it.
    Vec4f* Fetch(HeightFieldCacheOwner& owner, uint32_t patch, uint32_t cell, bool& built);
    /// Forgets every entry of an owner that goes away.
    void DropOwner(const HeightFieldCacheOwner* owner);
    /// Every entry is dropped; each cell builds its geometry again on its next query.
    void InvalidateAll();
    /// The slot that the next Fetch of an uncached cell takes.
    uint16_t LeastRecentlyUsed() const { return links[kTail].previous; }
    const Vec4f* EntryAt(uint16_t slot) const { return &storage[static_cast<size_t>(slot) * kEntryUnits]; }

    /// The shared cache: gData.heightFieldCache, made by the first height field that asks.
    static HeightFieldCache_Z& Shared();

private:
    static constexpr uint16_t kHead = kEntryCount;       ///< the most recently used end
    static constexpr uint16_t kTail = kEntryCount + 1;   ///< the least recently used end
    struct Entry {
        HeightFieldCacheOwner* owner = nullptr;
        uint32_t patch = 0;
        uint32_t cell = 0;
    };
    struct Link {
        uint16_t previous;
        uint16_t next;
    };
    void Unlink(uint16_t slot);
    void InsertAfterHead(uint16_t slot);
    void Free(uint16_t slot);

    std::vector<Vec4f> storage;
    Entry entries[kEntryCount];
    Link links[kEntryCount + 2];
};
