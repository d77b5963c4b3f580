/*
 * Links a node to just the cells that its oriented box overlaps, and reports which nodes and types
 * hold the entries. Exact linking drops the old entries, turns the box's X–Z extent into a cell
 * rectangle, tests each cell of it and puts each new entry at the head of the node's chain. The
 * counts walk the entry pool itself, where a cell of -1 means free, and so need no cell lists.
 * Resolving by stored key goes through the class manager.
 */
#include "engine/scene/SeadHandle_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Separating-axis test of an axis-aligned box (centre, half sizes) against an oriented box.
bool BoxesOverlap(const Vec3f& centre, const Vec3f& half, const SeadBox& box)
{
    const Vec3f worldAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float halfA[3] = {half.x, half.y, half.z};
    const float halfB[3] = {box.halfSizes.x, box.halfSizes.y, box.halfSizes.z};
    const Vec3f offset = box.centre - centre;
    auto separated = [&](const Vec3f& axis) {
        // Parallel axes give a cross product near zero, which names no direction and so cannot
        // separate the boxes.
        if (axis.LengthSq() < 1e-12f)
            return false;
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += halfA[i] * std::fabs(Vec3f::Dot(worldAxes[i], axis)) + halfB[i] * std::fabs(Vec3f::Dot(box.axes[i], axis));
        // Strictly greater, so boxes that only touch count as overlapping: with half sizes 5 and 2
        // along the axis, an offset of 7 is not separated.
        return std::fabs(Vec3f::Dot(offset, axis)) > reach;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(worldAxes[i]) || separated(box.axes[i]))
            return false;
    for (const Vec3f& a : worldAxes)
        for (const Vec3f& b : box.axes)
            if (separated(Vec3f::Cross(a, b)))
                return false;
    return true;
}

// Sorted by count, largest first, cut at the first that holds less than 0.1 % of the total.
template <class Key>
std::vector<std::pair<Key, int32_t>> Leaders(const std::unordered_map<Key, int32_t>& counts, int32_t total)
{
    std::vector<std::pair<Key, int32_t>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Equal counts are ordered by key, so the report does not depend on the hash map's order.
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // Whole-number form of the limit: of 5000 entries, a holder of 5 stays because 5000 < 5000 is
    // false, and a holder of 4 is cut.
    auto cut = std::find_if(sorted.begin(), sorted.end(),
                            [total](const auto& entry) { return entry.second * 1000 < total; });
    sorted.erase(cut, sorted.end());
    return sorted;
}

} // namespace

void SeadHandle_Z::LinkNodeExact(int32_t& chainHead, Node_Z& node, const SeadBox& box, SeadRect& nodeRect)
{
    // The old entries go first, so both early returns below leave the node with none.
    UnlinkNode(nodeRect, chainHead);
    float reachX = 0.0f;
    float reachZ = 0.0f;
    const float halves[3] = {box.halfSizes.x, box.halfSizes.y, box.halfSizes.z};
    // Half extent of the turned box along x and z: half sizes 2 and 1 on axes at 45° in the plane
    // reach 0.707 · 2 + 0.707 · 1, about 2.12.
    for (int i = 0; i < 3; ++i) {
        reachX += halves[i] * std::fabs(box.axes[i].x);
        reachZ += halves[i] * std::fabs(box.axes[i].z);
    }
    SeadRect rect;
    if (!CellRange(box.centre.x - reachX, box.centre.z - reachZ, box.centre.x + reachX, box.centre.z + reachZ, rect))
        return;
    // Each cell costs a box test even where the box misses it; a box over more cells than the
    // pool could ever hold entries for is a damaged one, and is left unlinked.
    if (CellArea(rect) > kMaxEntries) {
        LogF(kLogChannel, 0, ">? Sead2D_Z: box over %lld cells, node not registered",
             static_cast<long long>(CellArea(rect)));
        return;
    }
    // Starts inside out, so the first linked cell sets all four sides: column 3, row 5 gives 3, 5,
    // 3, 5.
    SeadRect used{0x7fff, 0x7fff, static_cast<int16_t>(-0x8000), static_cast<int16_t>(-0x8000)};
    const Vec3f half(cellWidth * 0.5f, 100000.0f, cellDepth * 0.5f);
    // The counters are 32-bit because a 16-bit one could not step past an end of 32767.
    for (int32_t row = rect.z0; row <= rect.z1; ++row) {
        for (int32_t col = rect.x0; col <= rect.x1; ++col) {
            // Uses the true column and row, not the wrapped ones: with minX 0 and width 10, column
            // -1 has its centre at x = -5.
            const Vec3f cellCentre(minX + (static_cast<float>(col) + 0.5f) * cellWidth, 0.0f,
                                   minZ + (static_cast<float>(row) + 0.5f) * cellDepth);
            if (!BoxesOverlap(cellCentre, half, box))
                continue;
            const int32_t index = AllocEntry();
            // With no entry to be had, the cells linked so far stay registered and the rest are
            // given up.
            if (index == -1) {
                nodeRect = used;
                return;
            }
            PushInCell(index, col, row, node, chainHead);
            chainHead = index;
            used.x0 = std::min<int16_t>(used.x0, static_cast<int16_t>(col));
            used.z0 = std::min<int16_t>(used.z0, static_cast<int16_t>(row));
            used.x1 = std::max<int16_t>(used.x1, static_cast<int16_t>(col));
            used.z1 = std::max<int16_t>(used.z1, static_cast<int16_t>(row));
        }
    }
    nodeRect = used;
}

int32_t SeadHandle_Z::CountLinkedEntries() const
{
    int32_t linked = 0;
    for (const Entry& e : entries)
        if (e.cell != -1)
            ++linked;
    return linked;
}

void SeadHandle_Z::PrintUsage(const char* title) const
{
    std::unordered_map<uint32_t, int32_t> perNode;
    std::unordered_map<int32_t, int32_t> perType;
    int32_t total = 0;
    for (const Entry& e : entries) {
        if (e.cell == -1)
            continue;
        ++total;
        const Node_Z* node = e.node;
        // An entry without a node is counted under its stored key, and under type -1.
        ++perNode[node != nullptr ? node->GetNameKey() : e.nodeKey];
        ++perType[node != nullptr && node->object != nullptr ? node->object->type : -1];
    }
    LogF(kLogChannel, 0, "(*) Sead2D_Z %s: %d x %d cells, %d entries used, %d free", title, cols, rows, total, freeCount);
    for (const auto& [key, count] : Leaders(perNode, total))
        LogF(kLogChannel, 0, "(*)   node %d: %d entries", static_cast<int32_t>(key), count);
    for (const auto& [type, count] : Leaders(perType, total))
        LogF(kLogChannel, 0, "(*)   type %d: %d entries", type, count);
}

void SeadHandle_Z::Resolve()
{
    const ClassManager_Z* classes = gData.classManager;
    // A null manager, an unknown key and an object that is not a Node_Z all end as null, and
    // ResolveWith then frees the entry.
    ResolveWith([classes](uint32_t key) -> Node_Z* {
        return classes != nullptr ? dynamic_cast<Node_Z*>(classes->KeyToObject(key)) : nullptr;
    });
}
