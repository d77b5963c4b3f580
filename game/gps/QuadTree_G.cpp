/*
 * Keeps a quad tree of map cells as bytes in one flat array and marks cells along the path from
 * the root down to a point. Create has to run first, since it sizes the array and sets the cell
 * steps. RevealCircle walks points over a circle and MarkVisited sets the visited bit of the cell
 * under each, while InsertFull leaves that bit alone and works on the states. Both split nodes on
 * the way down and settle the parents on the way back up.
 */
#include "game/gps/QuadTree_G.h"

#include <algorithm>

int32_t QuadTree_G::NodeCount(int32_t depth)
{
    int32_t count = 0;
    // Adds 4^k for levels 0 to depth: depth 2 gives 1 + 4 + 16 = 21, which is also the index of
    // the first node of level 3.
    for (int32_t k = 0, level = 1; k <= depth; ++k, level *= 4)
        count += level;
    return count;
}

void QuadTree_G::Create(float x0, float z0, float x1, float z1, float r)
{
    minX = x0;
    minZ = z0;
    maxX = x1;
    maxZ = z1;
    radius = r;
    cellWidth = (x1 - x0) / static_cast<float>(1 << kDepth);
    cellDepth = (z1 - z0) / static_cast<float>(1 << kDepth);
    nodes.assign(static_cast<size_t>(NodeCount(kDepth)), 0);
    nodes[0] = kLeaf;
    for (int32_t i = 0; i <= kDepth; ++i)
        levelStart[i] = i == 0 ? 0 : NodeCount(i - 1);
    fullCount = 0;
}

bool QuadTree_G::HasChildren(int32_t n) const
{
    // n must lie above the deepest level: the children of a deepest node would index past the
    // array.
    for (int32_t c = 4 * n + 1; c <= 4 * n + 4; ++c) {
        if (GetState(c) != kNone)
            return true;
    }
    return false;
}

bool QuadTree_G::AllChildrenVisited(int32_t n) const
{
    for (int32_t c = 4 * n + 1; c <= 4 * n + 4; ++c) {
        if (!IsVisited(c))
            return false;
    }
    return true;
}

bool QuadTree_G::AllChildrenFull(int32_t n) const
{
    for (int32_t c = 4 * n + 1; c <= 4 * n + 4; ++c) {
        if (GetState(c) != kFullLeaf)
            return false;
    }
    return true;
}

int32_t QuadTree_G::Quadrant(float x, float z, const Rect& rect)
{
    // A point on the middle line goes to the high half: between 0 and 8, x = 4 sets bit 0.
    // ChildRect cuts at the same middle, so index and rectangle agree.
    return (x >= (rect.x0 + rect.x1) * 0.5f ? 1 : 0) | (z >= (rect.z0 + rect.z1) * 0.5f ? 2 : 0);
}

QuadTree_G::Rect QuadTree_G::ChildRect(const Rect& rect, int32_t q)
{
    const float mx = (rect.x0 + rect.x1) * 0.5f;
    const float mz = (rect.z0 + rect.z1) * 0.5f;
    return {(q & 1) != 0 ? mx : rect.x0, (q & 2) != 0 ? mz : rect.z0, (q & 1) != 0 ? rect.x1 : mx,
            (q & 2) != 0 ? rect.z1 : mz};
}

int32_t QuadTree_G::LevelOf(int32_t n) const
{
    int32_t level = 0;
    // For n = 7 the starts 1 and 5 are passed and 21 is not, so the level is 2.
    while (level < kDepth && levelStart[level + 1] <= n)
        ++level;
    return level;
}

void QuadTree_G::SetState(int32_t n, uint8_t state)
{
    uint8_t& node = nodes[static_cast<size_t>(n)];
    node = static_cast<uint8_t>((node & ~kStateMask) | (state & kStateMask));
}

void QuadTree_G::SetVisited(int32_t n, bool visited)
{
    uint8_t& node = nodes[static_cast<size_t>(n)];
    node = static_cast<uint8_t>(visited ? node | kVisited : node & ~kVisited);
}

void QuadTree_G::ClearChildren(int32_t n)
{
    for (int32_t c = 4 * n + 1; c <= 4 * n + 4; ++c)
        SetState(c, kNone);
}

void QuadTree_G::Split(int32_t n)
{
    if (HasChildren(n))
        return;
    for (int32_t c = 4 * n + 1; c <= 4 * n + 4; ++c)
        SetState(c, kLeaf);
    SetState(n, kSplit);
}

void QuadTree_G::RevealCircle(float cx, float cz, float r)
{
    // A circle wholly off the map clamps to border points, which then fail the distance test.
    const float x0 = std::clamp(cx - r, minX, maxX);
    const float x1 = std::clamp(cx + r, minX, maxX);
    const float z0 = std::clamp(cz - r, minZ, maxZ);
    const float z1 = std::clamp(cz + r, minZ, maxZ);
    const Rect square = Square();
    for (float z = z0; z <= z1; z += cellDepth) {
        for (float x = x0; x <= x1; x += cellWidth) {
            if ((x - cx) * (x - cx) + (z - cz) * (z - cz) <= r * r)
                MarkVisited(x, z, 0, square, 0);
        }
    }
}

void QuadTree_G::MarkVisited(float x, float z, int32_t n, const Rect& rect, int32_t d)
{
    if (IsVisited(n))
        return;
    if (d == kDepth) {
        SetVisited(n, true);
        return;
    }
    Split(n);
    const int32_t q = Quadrant(x, z, rect);
    MarkVisited(x, z, 4 * n + 1 + q, ChildRect(rect, q), d + 1);
    // Tested while the recursion unwinds, so one last cell can complete its parent and further
    // ancestors in turn.
    if (AllChildrenVisited(n))
        SetVisited(n, true);
}

void QuadTree_G::InsertFull(float x, float z, int32_t n, const Rect& rect, int32_t d)
{
    if (GetState(n) == kFullLeaf)
        return;
    if (d == kDepth) {
        SetState(n, kFullLeaf);
        // Counts deepest cells, not nodes: a later collapse of four of them into their parent
        // leaves the count as it is.
        ++fullCount;
        return;
    }
    Split(n);
    const int32_t q = Quadrant(x, z, rect);
    InsertFull(x, z, 4 * n + 1 + q, ChildRect(rect, q), d + 1);
    if (AllChildrenFull(n)) {
        ClearChildren(n);
        SetState(n, kFullLeaf);
    }
}

QuadTree_G::Counts QuadTree_G::Count() const
{
    Counts counts;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const uint8_t state = nodes[i] & kStateMask;
        counts.split += state == kSplit ? 1 : 0;
        counts.leaves += state == kLeaf || state == kFullLeaf ? 1 : 0;
        counts.visited += (nodes[i] & kVisited) != 0 ? 1 : 0;
    }
    return counts;
}
