#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// A 32 × 32 hash of cells over the horizontal plane (x and z) that finds the contact groups
/// near a box: a cell is 31.25 units wide, so the grid covers a 1000 × 1000 square from the origin
/// and repeats beyond it. Each cell lists the groups entered over it. Main thread.
class GroupGrid {
public:
    static constexpr int32_t kSide = 32;
    static constexpr int32_t kMask = 31;
    static constexpr float kCellSize = 31.25f;
    static constexpr int32_t kMaxResults = 32;

    GroupGrid();

    /// Enters the group into every cell that the box's x and z range covers.
    void Insert(const Vec3f& boxMin, const Vec3f& boxMax, int32_t group);
    /// Takes the group's entries out of every cell of the box.
    void Remove(const Vec3f& boxMin, const Vec3f& boxMax, int32_t group);
    /// The groups entered in the cells of the box (both ends included, wrapping), at most 32;
    /// a group may come more than once.
    int32_t Query(const Vec3f& boxMin, const Vec3f& boxMax, int32_t* out) const;
    /// Empties every cell and the entry store.
    void Clear();

private:
    struct Entry {
        int32_t group;
        int32_t next;
    };

    template <class Visit>
    static void ForEachCell(const Vec3f& boxMin, const Vec3f& boxMax, Visit&& visit);

    std::vector<Entry> entries;
    std::vector<int32_t> cells;
    int32_t freeHead = -1;
};
