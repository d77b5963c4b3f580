/*
 * Loads a binary tree of boxes over a triangle list and answers segment, sphere sweep, contact and
 * triangle gathering queries on it. Loading resolves and checks the child links, and the walks
 * rely on that: they follow links without testing them again. The first three queries share
 * WalkTree and differ only in the box test and in what they do with a triangle.
 * CollisionTree_CollectTriangles has its own loop because it works on world-space triangles kept
 * per leaf in a shared cache.
 */
#include "engine/geometry/CollisionTree.h"

#include "engine/collision/ColTriangle.h"
#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/io/StoredArray.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/Material_Z.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kStoredNodeBytes = 32;
constexpr uint32_t kTreeLog = 1;
constexpr float kSweepGrowth = 1.41422f;
// A material as the class manager makes it masks 0, 1 and 2.
constexpr uint32_t kNewMaterialMask = 7;

// Reads the 32 stored bytes as three floats, a word, three floats and a word. The child links stay
// at -1 until CollisionTree_LinkNodes works them out.
CollisionNode ReadNode(ByteReader& r)
{
    CollisionNode n;
    for (float& v : n.min)
        v = r.ReadF32();
    n.childWord = r.ReadU32();
    for (float& v : n.max)
        v = r.ReadF32();
    n.secondWord = r.ReadU32();
    n.firstChild = -1;
    n.secondChild = -1;
    return n;
}

/// The walks' node stack: a few dozen entries in place, growing on the heap only for trees
/// deeper than the stored tools make (the stack of a balanced tree stays near its depth).
class NodeStack {
public:
    void Push(int32_t node)
    {
        // count covers both stores, and spill is used only while all in-place entries are taken.
        // The 33rd push goes to spill, and Pop, with count back at 32, takes it from there.
        if (count < kInPlace)
            inPlace[count] = node;
        else
            spill.push_back(node);
        ++count;
    }
    bool Pop(int32_t& node)
    {
        if (count == 0)
            return false;
        --count;
        if (count < kInPlace) {
            node = inPlace[count];
        } else {
            node = spill.back();
            spill.pop_back();
        }
        return true;
    }

private:
    static constexpr uint32_t kInPlace = 32;
    int32_t inPlace[kInPlace] = {};
    uint32_t count = 0;
    std::vector<int32_t> spill;
};

/// The material mask of successive triangles, looked up again only when the number changes.
class MaskCursor {
public:
    explicit MaskCursor(const HandleList* list) : materials(list) {}
    uint32_t MaskOf(uint32_t index)
    {
        if (index != lastIndex) {
            lastIndex = index;
            lastMask = CollisionMaterialMask(materials, index);
        }
        return lastMask;
    }

private:
    const HandleList* materials;
    // Differs from any smaller material number, so the first such triangle is looked up.
    uint32_t lastIndex = 0xFFFFFFFFu;
    uint32_t lastMask = 0;
};

// Exclusion wins over inclusion: mask 7 with include 1 and exclude 4 is refused. An include of 0
// lets nothing pass. Since mask has 32 bits, the upper halves of include and exclude have no
// effect.
bool Passes(uint32_t mask, uint64_t include, uint64_t exclude)
{
    return (mask & include) != 0 && (mask & exclude) == 0;
}

// False when a corner names a point past the list; WalkTree then skips the triangle. The corners
// come out in the tree's own space.
bool DecodeTriangle(const CollisionTreeView& tree, const CollisionTriangle& t, Vec3f (&v)[3])
{
    for (int k = 0; k < 3; ++k) {
        if (t.points[k] >= tree.pointCount)
            return false;
        v[k] = tree.points[t.points[k]].Scaled(kPackedPointUnit);
    }
    return true;
}

/// Walks the tree from the root: nodes failing test are dropped, inner nodes push their first
/// then their second child (so the second is visited first), leaves hand each triangle that
/// passes the masks to visit(index, points, mask); visit answers false to stop the walk.
template <class NodeTest, class Visit>
void WalkTree(const CollisionTreeView& tree, uint64_t include, uint64_t exclude, NodeTest&& test, Visit&& visit)
{
    if (tree.nodeCount == 0)
        return;
    MaskCursor masks(tree.materials);
    NodeStack stack;
    stack.Push(0);
    int32_t index;
    while (stack.Pop(index)) {
        const CollisionNode& node = tree.nodes[index];
        if (!test(node))
            continue;
        if (!node.IsLeaf()) {
            stack.Push(node.firstChild);
            stack.Push(node.secondChild);
            continue;
        }
        const uint32_t end = node.FirstTriangle() + node.TriangleCount();
        // Stops at the end of the triangle list even if the leaf's run claims more.
        for (uint32_t i = node.FirstTriangle(); i < end && i < tree.triangleCount; ++i) {
            const CollisionTriangle& t = tree.triangles[i];
            const uint32_t mask = masks.MaskOf(t.material);
            Vec3f v[3];
            // The masks are tested first, which saves unpacking the points of triangles that are
            // filtered out.
            if (!Passes(mask, include, exclude) || !DecodeTriangle(tree, t, v))
                continue;
            if (!visit(i, v, mask))
                return;
        }
    }
}

} // namespace

// Turns the stored child numbers, which count from 1, into indices: a childWord of 0x00020003
// links nodes 1 and 2. Success means no node has two parents and none leads back to the root, so a
// walk from the root ends and visits a node at most once. Nodes that nothing links to are
// accepted. On false the links may be only partly set.
bool CollisionTree_LinkNodes(CollisionNodes& nodes)
{
    const uint32_t count = nodes.GetCount();
    std::vector<uint8_t> parents(count, 0);
    for (CollisionNode& node : nodes) {
        node.firstChild = node.secondChild = -1;
        if (node.IsLeaf())
            continue;
        const uint32_t first = node.childWord >> 16;
        const uint32_t second = node.childWord & 0xFFFF;
        // Zero names no node, and because numbers count from 1, count itself is still valid.
        if (first == 0 || second == 0 || first > count || second > count)
            return false;
        node.firstChild = static_cast<int32_t>(first - 1);
        node.secondChild = static_cast<int32_t>(second - 1);
        // A node that two links reach (twice the same child included), or the root reached
        // again, would be walked more than once or for ever.
        for (const uint32_t child : {first - 1, second - 1})
            if (child == 0 || ++parents[child] > 1)
                return false;
    }
    return true;
}

bool CollisionTree_ReadNodes(ByteReader& cursor, CollisionNodes& out)
{
    // Linked as a local list first, so out changes only when the whole tree is accepted.
    CollisionNodes read;
    if (!ReadStreamArray(cursor, read, kStoredNodeBytes, ReadNode)) {
        LogF(kTreeLog, 0, ">? collision tree: the node list runs past the payload");
        return false;
    }
    if (!CollisionTree_LinkNodes(read)) {
        LogF(kTreeLog, 0, ">? collision tree: a node names no node or is reached twice, tree refused");
        return false;
    }
    out = std::move(read);
    return true;
}

// Tests each axis on its own and does not check that the overlaps coincide, so true means the
// segment may touch the box. From the origin along (0.6, 0.8, 0) with length 10, a box from 4 to 5
// in x and 0 to 1 in y passes, although the segment leaves the y range at 1.25 and enters the x
// range at 6.67. The triangle tests settle such cases.
bool RayHitsBoxSlabs(const CollisionNode& box, const Segment& segment)
{
    const float origin[3] = {segment.origin.x, segment.origin.y, segment.origin.z};
    const float direction[3] = {segment.direction.x, segment.direction.y, segment.direction.z};
    for (int a = 0; a < 3; ++a) {
        if (direction[a] == 0.0f) {
            if (origin[a] < box.min[a] || origin[a] > box.max[a])
                return false;
            continue;
        }
        // A negative direction reaches the max face first, which is why the test below orders the
        // two.
        const float t1 = (box.min[a] - origin[a]) / direction[a];
        const float t2 = (box.max[a] - origin[a]) / direction[a];
        if (std::max(t1, t2) < 0.0f || std::min(t1, t2) > segment.length)
            return false;
    }
    return true;
}

bool SweptSphereHitsBoxSlabs(const CollisionNode& box, const Segment& sweep)
{
    CollisionNode grown = box;
    // A radius of 0.5 moves each face out by about 0.707. Growing by the radius alone would
    // already enclose every centre position that touches the box; the extra only lets more boxes
    // through to the triangle sweep.
    const float grow = kSweepGrowth * sweep.radius;
    for (int a = 0; a < 3; ++a) {
        grown.min[a] -= grow;
        grown.max[a] += grow;
    }
    return RayHitsBoxSlabs(grown, sweep);
}

// Adds up, per axis, how far the point lies outside the box; inside it the result is 0. For a box
// from 0 to 1 on each axis and the point (2, 0.5, -2) this is 1 + 0 + 4 = 5. Callers compare it
// with the squared radius, which avoids a square root.
float BoxDistanceSq(const CollisionNode& box, const Vec3f& point)
{
    const float p[3] = {point.x, point.y, point.z};
    float sum = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float over = p[a] < box.min[a] ? box.min[a] - p[a] : (p[a] > box.max[a] ? p[a] - box.max[a] : 0.0f);
        sum += over * over;
    }
    return sum;
}

uint32_t CollisionMaterialMask(const HandleList* materials, uint32_t index)
{
    // A tree without a material list, or a number past its end, behaves as if it had a new
    // material.
    if (materials == nullptr || index >= materials->GetCount())
        return kNewMaterialMask;
    // An entry that is not a Material_Z gives null here and falls back to the same default mask.
    const auto* material = dynamic_cast<const Material_Z*>((*materials)[index].Get());
    return material != nullptr ? static_cast<uint32_t>(material->param56) : kNewMaterialMask;
}

bool CollisionTree_CastSegment(const CollisionTreeView& tree, const Segment& segment, RayHit& hit, uint32_t& kind,
                               uint64_t include, uint64_t exclude)
{
    bool any = false;
    WalkTree(
        tree, include, exclude, [&](const CollisionNode& n) { return RayHitsBoxSlabs(n, segment); },
        [&](uint32_t index, const Vec3f (&v)[3], uint32_t mask) {
            if (IntersectRayTriangle(segment, v[0], v[1], v[2], hit)) {
                // Index and mask are written only when the triangle test accepts, so they belong
                // to the triangle accepted last. On a miss kind keeps the caller's value.
                hit.primitiveIndex = static_cast<int32_t>(index);
                kind = mask;
                any = true;
            }
            // The walk goes on after a hit because nodes are not visited in order of distance.
            return true;
        });
    return any;
}

// hit.distance must hold the caller's limit on entry, as SweepSphereTriangle refuses contacts
// farther along the sweep. It also refuses triangles approached from behind, so the winding of the
// corners matters here.
bool CollisionTree_SweepSphere(const CollisionTreeView& tree, const Segment& sweep, RayHit& hit, uint32_t& kind,
                               uint64_t include, uint64_t exclude)
{
    bool any = false;
    WalkTree(
        tree, include, exclude, [&](const CollisionNode& n) { return SweptSphereHitsBoxSlabs(n, sweep); },
        [&](uint32_t index, const Vec3f (&v)[3], uint32_t mask) {
            if (SweepSphereTriangle(sweep, v[0], v[1], v[2], hit)) {
                hit.primitiveIndex = static_cast<int32_t>(index);
                kind = mask;
                any = true;
            }
            return true;
        });
    return any;
}

void CollisionTree_CollectContacts(const CollisionTreeView& tree, const Sphere& sphere, ContactList& contacts,
                                   uint64_t include, uint64_t exclude)
{
    // Both the sphere and the node boxes are in the tree's space, so no transform is needed.
    const float rSq = sphere.radius * sphere.radius;
    WalkTree(
        tree, include, exclude, [&](const CollisionNode& n) { return BoxDistanceSq(n, sphere.centre) <= rSq; },
        [&](uint32_t, const Vec3f (&v)[3], uint32_t mask) {
            AddSphereTriangleContact(contacts, sphere, v[0], v[1], v[2], ContactKind{mask, 0});
            return true;
        });
}

namespace {

// Produces a triangle even when a corner is missing, with a default point in its place. The cached
// blocks of a leaf are matched to its triangles by position, so leaving one out would shift those
// after it.
void FillWorldTriangle(const CollisionTreeView& tree, const CollisionTriangle& t, const Mat4x4& world, ColTriangle& out)
{
    Vec4f w[3];
    for (int k = 0; k < 3; ++k) {
        const Vec3f local = t.points[k] < tree.pointCount ? tree.points[t.points[k]].Scaled(kPackedPointUnit) : Vec3f();
        w[k] = Vec4f(Mat4x4::TransformPoint(local, world), 1.0f);
    }
    SetColTriangleVertices(out, w[0], w[1], w[2]);
    // A triangle naming a missing point never touches anything.
    for (const uint16_t p : t.points)
        if (p >= tree.pointCount)
            out.disabled = 1;
}

/// The leaf's cached world triangles (refilled when the stamp changed), or null without a cache
/// or when the cache cannot hold the leaf.
const ColTriangleCache_Z::Block* LeafTriangles(const CollisionTreeView& tree, const CollisionTreePlacement& placement,
                                               int32_t leaf, uint32_t first, uint32_t count, uint32_t stamp,
                                               ColTriangleCache_Z*& cache)
{
    // Handed back to the caller too, which needs it to follow the chain of blocks.
    cache = gData.colTriangleCache;
    if (cache == nullptr || !cache->Allocated() || count == 0)
        return nullptr;
    ColTriangleCache_Z::Entry* entry = cache->FindOwned(placement.owner, leaf);
    if (entry == nullptr)
        entry = cache->InsertOwned(static_cast<int32_t>(count), placement.owner, leaf);
    if (entry == nullptr)
        return nullptr;
    // The stamp is a hash of the world matrix, so an owner that has not moved since the last fill
    // reuses its triangles, and one that has moved gets them transformed again.
    if (entry->stamp != stamp) {
        entry->stamp = stamp;
        int32_t block = entry->firstBlock;
        // Ends at the last triangle or the last block of the chain, whichever comes first.
        for (uint32_t i = 0; i < count && block != -1; ++i) {
            FillWorldTriangle(tree, tree.triangles[first + i], placement.world, cache->BlockAt(block).triangle);
            block = cache->BlockAt(block).next;
        }
    }
    return &cache->BlockAt(entry->firstBlock);
}

} // namespace

// Takes the same sphere in two spaces: local is tested against the node boxes, world against the
// transformed triangles. Results are appended to out, whose earlier entries stay, and limit counts
// only what this call adds.
int32_t CollisionTree_CollectTriangles(const CollisionTreeView& tree, const CollisionTreePlacement& placement,
                                       const Sphere& local, const Sphere& world, int32_t limit, uint64_t include,
                                       uint64_t exclude, std::vector<EnvironmentTriangle>& out)
{
    const float rSq = local.radius * local.radius;
    // The root is tested here and children before they are pushed, so a popped node has already
    // passed the box test.
    if (tree.nodeCount == 0 || limit <= 0 || BoxDistanceSq(tree.nodes[0], local.centre) > rSq)
        return 0;
    const uint32_t stamp = Mat4x4::Hash(placement.world);
    MaskCursor masks(tree.materials);
    NodeStack stack;
    stack.Push(0);
    int32_t added = 0;
    int32_t index;
    while (stack.Pop(index)) {
        const CollisionNode& node = tree.nodes[index];
        if (!node.IsLeaf()) {
            for (const int32_t child : {node.firstChild, node.secondChild})
                if (BoxDistanceSq(tree.nodes[child], local.centre) <= rSq)
                    stack.Push(child);
            continue;
        }
        const uint32_t first = node.FirstTriangle();
        // The comparison comes first because the subtraction is unsigned and would wrap. With 10
        // triangles, a leaf of 5 starting at 8 gives 2, and one starting at 12 gives 0.
        const uint32_t count = first < tree.triangleCount ? std::min(node.TriangleCount(), tree.triangleCount - first) : 0;
        ColTriangleCache_Z* cache = nullptr;
        const ColTriangleCache_Z::Block* cached = LeafTriangles(tree, placement, index, first, count, stamp, cache);
        // Blocks are chained by number, so the pointer is turned back into its position from block
        // 0.
        int32_t block = cached != nullptr ? static_cast<int32_t>(cached - &cache->BlockAt(0)) : -1;
        for (uint32_t i = 0; i < count; ++i) {
            ColTriangle own;
            const ColTriangle* triangle = &own;
            if (block != -1) {
                triangle = &cache->BlockAt(block).triangle;
                // Moves on before the triangle is filtered, so a skipped triangle still uses up
                // its block. If the chain ends early, the remaining triangles are built in own.
                block = cache->BlockAt(block).next;
            } else {
                FillWorldTriangle(tree, tree.triangles[first + i], placement.world, own);
            }
            const uint32_t mask = masks.MaskOf(tree.triangles[first + i].material);
            PhysContact unused;
            // The contact itself is not used; only whether the sphere touches the triangle
            // matters.
            if (!Passes(mask, include, exclude) || !CollideSphereTriangle(world, *triangle, unused, true))
                continue;
            EnvironmentTriangle& e = out.emplace_back();
            CopyColTriangle(e.triangle, *triangle);
            e.surfaceCode = mask;
            e.ownerKey = placement.ownerKey;
            if (++added >= limit)
                return added;
        }
    }
    return added;
}
