/*
 * Turns a mesh's triangles into a box tree in three passes. Each triangle's bounds and centre are
 * first computed into a working array, which the recursive builder then partitions in place around
 * medians, appending nodes as it goes. Finally the reordered triangles and the nodes are copied
 * out and the children are linked. Leaf ranges are positions in the working array, so triangles
 * and nodes only make sense when written out together.
 */
#include "engine/geometry/CollisionTree.h"

#include <algorithm>
#include <vector>

namespace {

// Child numbers are stored 1-based in 16 bits: the last node allowed, index 65534, is stored as
// 65535, and 0 stays free to mean no child.
constexpr uint32_t kMaxNodes = 0xFFFF;

struct BuildTriangle {
    CollisionTriangle triangle;
    float low[3];
    float high[3];
    float centre[3];
};

/// Builds nodes depth first so that each node's children come after it; the first child is the
/// lower half of the split.
class TreeBuilder {
public:
    // A leaf size of 0 is raised to 1: a single triangle would otherwise split into an empty half
    // and itself again, without end.
    TreeBuilder(std::vector<BuildTriangle>& all, uint32_t leaf) : items(all), leafSize(std::max(leaf, 1u)) {}

    // Handles the triangles in [begin, end) and answers the index of their node through nodeIndex.
    // A false from any depth passes straight up and ends the build.
    bool Build(uint32_t begin, uint32_t end, uint32_t& nodeIndex)
    {
        if (nodes.size() >= kMaxNodes)
            return false;
        nodeIndex = static_cast<uint32_t>(nodes.size());
        // The slot is taken before the children are built, which puts them after their parent. It
        // is filled by index later, since the recursion may reallocate the vector.
        nodes.emplace_back();
        CollisionNode box = Bounds(begin, end);
        if (end - begin <= leafSize) {
            // A leaf of 3 triangles starting at 8 stores 0x00030008.
            box.secondWord = begin | (end - begin) << 16;
            nodes[nodeIndex] = box;
            return true;
        }
        const int axis = LongestAxis(box);
        const uint32_t middle = begin + (end - begin) / 2;
        // Only a partition around the median is needed, not a full sort. The split is by position,
        // so both halves are non-empty even when all the centres coincide, and the recursion ends.
        std::nth_element(items.begin() + begin, items.begin() + middle, items.begin() + end,
                         [axis](const BuildTriangle& a, const BuildTriangle& b) { return a.centre[axis] < b.centre[axis]; });
        uint32_t first = 0;
        uint32_t second = 0;
        if (!Build(begin, middle, first) || !Build(middle, end, second))
            return false;
        // With 10 triangles and a leaf size of 4, the root's children are nodes 1 and 4, giving
        // 0x00020005.
        box.childWord = (first + 1) << 16 | (second + 1);
        nodes[nodeIndex] = box;
        return true;
    }

    std::vector<CollisionNode> nodes;

private:
    CollisionNode Bounds(uint32_t begin, uint32_t end) const
    {
        CollisionNode n{};
        for (int a = 0; a < 3; ++a) {
            n.min[a] = 1e30f;
            n.max[a] = -1e30f;
        }
        for (uint32_t i = begin; i < end; ++i)
            for (int a = 0; a < 3; ++a) {
                n.min[a] = std::min(n.min[a], items[i].low[a]);
                n.max[a] = std::max(n.max[a], items[i].high[a]);
            }
        n.firstChild = n.secondChild = -1;
        return n;
    }

    static int LongestAxis(const CollisionNode& box)
    {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (box.max[a] - box.min[a] > box.max[axis] - box.min[axis])
                axis = a;
        return axis;
    }

    std::vector<BuildTriangle>& items;
    uint32_t leafSize;
};

} // namespace

bool CollisionTree_Build(const DynArray_Z<QuantizedPoint, 8>& points, DynArray_Z<CollisionTriangle, 8>& triangles,
                         CollisionNodes& out, uint32_t leafSize)
{
    const uint32_t count = triangles.GetCount();
    // A leaf packs its first triangle and its count into 16 bits each, so the whole list must stay
    // within that range.
    if (count > 0xFFFF)
        return false;
    std::vector<BuildTriangle> items(count);
    for (uint32_t i = 0; i < count; ++i) {
        BuildTriangle& item = items[i];
        item.triangle = triangles[i];
        for (int a = 0; a < 3; ++a) {
            item.low[a] = 1e30f;
            item.high[a] = -1e30f;
        }
        for (const uint16_t p : item.triangle.points) {
            // Leaving here is harmless to the caller's data, as only the working copies have been
            // written so far.
            if (p >= points.GetCount())
                return false;
            const Vec3f v = points[p].Scaled(kPackedPointUnit);
            const float c[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a) {
                item.low[a] = std::min(item.low[a], c[a]);
                item.high[a] = std::max(item.high[a], c[a]);
            }
        }
        for (int a = 0; a < 3; ++a)
            item.centre[a] = (item.low[a] + item.high[a]) * 0.5f;
    }
    TreeBuilder builder(items, leafSize);
    uint32_t root = 0;
    if (count > 0 && !builder.Build(0, count, root))
        return false;
    // Leaves refer to the order the builder left in items, so the triangles must take that order
    // too.
    for (uint32_t i = 0; i < count; ++i)
        triangles[i] = items[i].triangle;
    out.SetCount(static_cast<uint32_t>(builder.nodes.size()), false);
    for (uint32_t i = 0; i < out.GetCount(); ++i)
        out[i] = builder.nodes[i];
    // Inner nodes still carry -1 in both child indexes from Bounds; linking fills them from the
    // child words.
    return CollisionTree_LinkNodes(out);
}
