/*
 * Keeps a linked list of group entries for each grid cell, its nodes held in one shared vector and
 * chained by index. Insert, Remove and Query walk cells through ForEachCell, and nodes freed by
 * Remove go onto the free list that Insert takes from. Remove looks only in the cells of the box
 * it is given, so a group has to be removed with the box it was inserted with.
 */
#include "engine/collision/GroupGrid.h"

#include "engine/maths/ScalarMath.h"

namespace {

constexpr int32_t kGridEntryGrowth = 256;

int32_t GroupGridCell(float x) { return RoundToInt(x / GroupGrid::kCellSize); }

/// The unwrapped cell range of one axis, at most one full turn of the grid.
void GroupGridSpan(float low, float high, int32_t& first, int32_t& last)
{
    first = GroupGridCell(low);
    last = GroupGridCell(high);
    if (last < first)
        last = first;
    // A longer span would visit wrapped cells twice: first 5 and last 50 become 5 to 36, 32 steps.
    if (last - first >= GroupGrid::kSide)
        last = first + GroupGrid::kSide - 1;
}

} // namespace

GroupGrid::GroupGrid() : cells(kSide * kSide, -1) {}

template <class Visit>
void GroupGrid::ForEachCell(const Vec3f& boxMin, const Vec3f& boxMax, Visit&& visit)
{
    int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    GroupGridSpan(boxMin.x, boxMax.x, x0, x1);
    GroupGridSpan(boxMin.z, boxMax.z, z0, z1);
    // The mask wraps negative cells too: x = -1 gives column 31 and z = 33 row 1, so cell 32 + 31
    // = 63.
    for (int32_t z = z0; z <= z1; ++z)
        for (int32_t x = x0; x <= x1; ++x)
            if (!visit(((z & kMask) << 5) | (x & kMask)))
                return;
}

void GroupGrid::Insert(const Vec3f& boxMin, const Vec3f& boxMax, int32_t group)
{
    ForEachCell(boxMin, boxMax, [this, group](int32_t cell) {
        if (freeHead < 0) {
            const int32_t start = static_cast<int32_t>(entries.size());
            entries.resize(entries.size() + kGridEntryGrowth, Entry{-1, -1});
            // Runs backwards so that the lowest new index ends as the free head and is used first.
            for (int32_t i = static_cast<int32_t>(entries.size()) - 1; i >= start; --i) {
                entries[static_cast<size_t>(i)].next = freeHead;
                freeHead = i;
            }
        }
        const int32_t index = freeHead;
        Entry& entry = entries[static_cast<size_t>(index)];
        freeHead = entry.next;
        entry.group = group;
        entry.next = cells[static_cast<size_t>(cell)];
        cells[static_cast<size_t>(cell)] = index;
        return true;
    });
}

void GroupGrid::Remove(const Vec3f& boxMin, const Vec3f& boxMax, int32_t group)
{
    ForEachCell(boxMin, boxMax, [this, group](int32_t cell) {
        // link addresses the index that leads to the current entry, the cell's head or a next
        // field, so the first entry needs no special case.
        int32_t* link = &cells[static_cast<size_t>(cell)];
        while (*link >= 0) {
            Entry& entry = entries[static_cast<size_t>(*link)];
            if (entry.group == group) {
                const int32_t freed = *link;
                *link = entry.next;
                entry.next = freeHead;
                freeHead = freed;
                // One entry per cell goes; a group inserted twice needs two removals.
                break;
            }
            link = &entry.next;
        }
        return true;
    });
}

// out needs room for kMaxResults indices.
int32_t GroupGrid::Query(const Vec3f& boxMin, const Vec3f& boxMax, int32_t* out) const
{
    int32_t count = 0;
    ForEachCell(boxMin, boxMax, [this, out, &count](int32_t cell) {
        for (int32_t e = cells[static_cast<size_t>(cell)]; e >= 0 && count < kMaxResults;
             e = entries[static_cast<size_t>(e)].next)
            out[count++] = entries[static_cast<size_t>(e)].group;
        return count < kMaxResults;
    });
    return count;
}

void GroupGrid::Clear()
{
    entries.clear();
    // The old indices would point into the emptied vector.
    freeHead = -1;
    cells.assign(kSide * kSide, -1);
}
