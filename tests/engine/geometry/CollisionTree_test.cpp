/*
 * Checks the tree that speeds up ray, sweep, contact and triangle queries on a mesh of packed
 * points. Small hand-made node lists pin down the stored format, the box test, empty leaves and
 * very deep trees. Built trees are then compared with a plain loop over all triangles, which must
 * give the same answers. The last test follows a leaf's triangles through the cache that gData
 * points to, which holds them per owner and leaf.
 */
#include "engine/geometry/CollisionTree.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/RayHit.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/CRandom.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/scene/GroupEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// A packed step is 1/1024 unit, so 16 bits reach just under 32 units either way. The random meshes
// stay within 10 + 3 = 13 units, which packs to 13312.
QuantizedPoint Packed(const Vec3f& p)
{
    return QuantizedPoint{static_cast<int16_t>(std::lround(p.x * 1024.0f)), static_cast<int16_t>(std::lround(p.y * 1024.0f)),
                          static_cast<int16_t>(std::lround(p.z * 1024.0f))};
}

/// A mesh's collision lists, with its tree built or given.
struct TreeMesh {
    DynArray_Z<QuantizedPoint, 8> points;
    DynArray_Z<CollisionTriangle, 8> triangles;
    CollisionNodes nodes;

    // The view holds bare pointers and counts taken at this moment, so it has to be made anew
    // after the lists change. The null at the end leaves the triangles without materials.
    CollisionTreeView View() const
    {
        return CollisionTreeView{nodes.GetArray(), nodes.GetCount(), triangles.GetArray(), triangles.GetCount(),
                                 points.GetArray(), points.GetCount(), nullptr};
    }
    // Each triangle gets three points of its own, none shared. Point numbers are 16 bits wide, so
    // a mesh can hold at most 65536 points; 300 triangles use 900.
    void AddTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c)
    {
        const uint32_t first = points.GetCount();
        for (const Vec3f& p : {a, b, c})
            points.Add(Packed(p));
        triangles.Add(CollisionTriangle{{static_cast<uint16_t>(first), static_cast<uint16_t>(first + 1),
                                         static_cast<uint16_t>(first + 2)},
                                        0});
    }
};

/// The classic generator's numbers as floats in [0, 1].
struct Randoms {
    explicit Randoms(uint32_t seed) { random.Seed(seed); }
    float NextFloat() { return static_cast<float>(random.Next()) / 32767.0f; }
    CRandom random;
};

/// Random triangles of sides up to 3 in a 20-unit cube, from a fixed seed.
TreeMesh RandomMesh(uint32_t seed, int count)
{
    Randoms random(seed);
    // Centres the range on zero: 20 gives -10 to 10, and 6 gives at most 3 either way from the
    // base corner.
    const auto coordinate = [&](float range) { return (random.NextFloat() - 0.5f) * range; };
    TreeMesh mesh;
    for (int i = 0; i < count; ++i) {
        const Vec3f base(coordinate(20), coordinate(20), coordinate(20));
        mesh.AddTriangle(base, base + Vec3f(coordinate(6), coordinate(6), coordinate(6)),
                         base + Vec3f(coordinate(6), coordinate(6), coordinate(6)));
    }
    return mesh;
}

// Reads a corner back from its packed form. The plain loops must use these rounded points, as the
// tree does; the unpacked originals could differ by half a step and change a near miss into a hit.
Vec3f Decoded(const TreeMesh& mesh, uint32_t triangle, int corner)
{
    return mesh.points[mesh.triangles[triangle].points[corner]].Scaled(kPackedPointUnit);
}

// Writes nodes as they are stored, each with a box from -1 to 1. The first word holds two child
// numbers counted from 1, the first child in the high half, and is zero for a leaf. The second
// word holds a leaf's triangle count in its high half and its first triangle in the low half.
std::vector<uint8_t> StoredNodes(const std::vector<std::pair<uint32_t, uint32_t>>& words)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU32(static_cast<uint32_t>(words.size()));
    for (const auto& [child, second] : words) {
        for (int i = 0; i < 3; ++i)
            w.WriteF32(-1.0f);
        w.WriteU32(child);
        for (int i = 0; i < 3; ++i)
            w.WriteF32(1.0f);
        w.WriteU32(second);
    }
    return bytes;
}

} // namespace

TEST(CollisionTree, TheReaderLinksChildrenAndRefusesTreesThatReachANodeTwice)
{
    // In the two-parent case the root leads to nodes 2 and 3, and node 3 leads to 4 and again to
    // 2. Accepting a child that points back to the root would let a walk go round for ever.
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> nodes;
        bool reads;
    } cases[] = {
        {"a root over two leaves", {{2u << 16 | 3u, 0}, {0, 0}, {0, 1u << 16}}, true},
        {"a child pointing back at the root", {{2u << 16 | 1u, 0}, {0, 0}}, false},
        {"a node with two parents", {{2u << 16 | 3u, 0}, {0, 0}, {4u << 16 | 2u, 0}, {0, 0}}, false},
        {"both children the same node", {{2u << 16 | 2u, 0}, {0, 0}}, false},
        {"a child number past the list", {{2u << 16 | 4u, 0}, {0, 0}, {0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = StoredNodes(c.nodes);
        ByteReader cursor(bytes.data(), bytes.size());
        CollisionNodes nodes;
        ASSERT_EQ(CollisionTree_ReadNodes(cursor, nodes), c.reads);
        if (c.reads) {
            // Child numbers 2 and 3 become indexes 1 and 2 once linked.
            EXPECT_EQ(nodes[0].firstChild, 1);
            EXPECT_EQ(nodes[0].secondChild, 2);
            EXPECT_EQ(nodes[2].TriangleCount(), 1u);
        } else {
            EXPECT_EQ(nodes.GetCount(), 0u) << "the caller's list stays as it was";
        }
    }
}

TEST(CollisionTree, AVerticalRayPassesTheSideSlabsOnlyInsideThem)
{
    // The fields are low corner, child word, high corner, second word and the two linked children,
    // where -1 means none.
    const CollisionNode box{{0, 0, 0}, 0, {1, 1, 1}, 0, -1, -1};
    Segment down;
    // With no movement in x and z there is no crossing distance to divide out, so those slabs can
    // only be judged by where the origin lies. A point on the edge, such as (1, 3, 1), counts as
    // inside.
    down.direction = Vec3f(0, -1, 0);
    down.length = 5;
    const struct {
        Vec3f origin;
        bool passes;
    } cases[] = {
        {{0.5f, 3, 0.5f}, true}, {{1.5f, 3, 0.5f}, false}, {{0.5f, 3, -0.1f}, false}, {{1, 3, 1}, true},
        {{0.5f, 7, 0.5f}, false},  // the slab lies beyond the length
        {{0.5f, -1, 0.5f}, false}, // the slab lies behind the origin
    };
    for (const auto& c : cases) {
        down.origin = c.origin;
        EXPECT_EQ(RayHitsBoxSlabs(box, down), c.passes) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
    }
    down.origin = Vec3f(1.5f, 3, 0.5f);
    // 0.4 × 1.41422 is about 0.566, so the box reaches 1.566 and takes in x = 1.5. Growing it by
    // the bare radius would stop at 1.4 and miss.
    down.radius = 0.4f;
    EXPECT_TRUE(SweptSphereHitsBoxSlabs(box, down)) << "the box grows by 1.41422 r for a sweep";
}

TEST(CollisionTree, ALeafWithNoTrianglesTestsNothing)
{
    TreeMesh mesh;
    mesh.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    mesh.nodes.Add(CollisionNode{{-1, -1, -1}, 0, {2, 2, 2}, 0, -1, -1});   // first 0, count 0
    Segment down;
    // The segment passes through both the leaf's box and the triangle at (0.2, 0, 0.2), so only
    // the triangle count of zero can cause the first refusal.
    Segment_Init(down, {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f});
    RayHit hit;
    uint32_t kind = 0;
    EXPECT_FALSE(CollisionTree_CastSegment(mesh.View(), down, hit, kind, 7, 0));
    // Raises the count to 1 and leaves the first triangle at 0.
    mesh.nodes[0].secondWord = 1u << 16;
    EXPECT_TRUE(CollisionTree_CastSegment(mesh.View(), down, hit, kind, 7, 0));
    EXPECT_EQ(kind, 7u) << "a triangle without a material has a new material's mask";
    // A mask of 7 shares no bit with 8, so the triangle is not included. In the next call it
    // shares bit 0 with the exclude mask 1 and is dropped.
    EXPECT_FALSE(CollisionTree_CastSegment(mesh.View(), down, hit, kind, 8, 0)) << "the include mask";
    EXPECT_FALSE(CollisionTree_CastSegment(mesh.View(), down, hit, kind, 7, 1)) << "the exclude mask";
}

TEST(CollisionTree, ATreeFortyLevelsDeepIsWalkedWhole)
{
    // Each inner node has an empty leaf first and the next inner node second; the triangle is in
    // the last leaf, 40 levels down, with 40 empty leaves waiting on the walk's stack.
    TreeMesh mesh;
    mesh.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    constexpr uint32_t kDepth = 40;
    for (uint32_t level = 0; level < kDepth; ++level) {
        const uint32_t self = mesh.nodes.GetCount();
        // Child numbers count from 1, so self + 2 is the leaf added on the next line and self + 3
        // the following level. At level 0 these are indexes 1 and 2.
        mesh.nodes.Add(CollisionNode{{-1, -1, -1}, (self + 2) << 16 | (self + 3), {2, 2, 2}, 0, -1, -1});
        mesh.nodes.Add(CollisionNode{{-1, -1, -1}, 0, {2, 2, 2}, 0, -1, -1});
    }
    mesh.nodes.Add(CollisionNode{{-1, -1, -1}, 0, {2, 2, 2}, 1u << 16, -1, -1});
    // The nodes were added with -1 for both children; linking fills them in from the child words,
    // and the walk needs it done first.
    ASSERT_TRUE(CollisionTree_LinkNodes(mesh.nodes));
    Segment down;
    Segment_Init(down, {0.2f, 1, 0.2f}, {0.2f, -1, 0.2f});
    RayHit hit;
    uint32_t kind = 0;
    ASSERT_TRUE(CollisionTree_CastSegment(mesh.View(), down, hit, kind, 7, 0));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
}

TEST(CollisionTree, BuiltTreesAnswerEveryQueryAsEveryTriangleDoes)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        TreeMesh mesh = RandomMesh(seed, 300);
        ASSERT_TRUE(CollisionTree_Build(mesh.points, mesh.triangles, mesh.nodes));
        for (const CollisionNode& n : mesh.nodes) {
            // Four triangles is the most a leaf holds when the build is given no limit.
            ASSERT_LE(n.TriangleCount(), 4u);
            if (!n.IsLeaf()) {
                // The node's own index comes from its address within the list. A child with a
                // higher index than its parent rules out a way back up.
                ASSERT_GT(static_cast<uint32_t>(n.secondChild), static_cast<uint32_t>(&n - mesh.nodes.begin()))
                    << "children after their parent";
            }
        }
        // Queries draw from a generator of their own, so they don't depend on how many numbers the
        // mesh used up.
        Randoms random(seed * 77);
        const auto coordinate = [&](float range) { return (random.NextFloat() - 0.5f) * range; };
        for (int q = 0; q < 200; ++q) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " query " << q);
            Segment s;
            Segment_Init(s, Vec3f(coordinate(30), coordinate(30), coordinate(30)),
                         Vec3f(coordinate(30), coordinate(30), coordinate(30)));
            s.radius = random.NextFloat();
            RayHit tree, brute, treeSweep, bruteSweep;
            uint32_t kind = 0;
            const bool hitTree = CollisionTree_CastSegment(mesh.View(), s, tree, kind, 7, 0);
            const bool sweepTree = CollisionTree_SweepSphere(mesh.View(), s, treeSweep, kind, 7, 0);
            bool hitBrute = false, sweepBrute = false;
            for (uint32_t t = 0; t < mesh.triangles.GetCount(); ++t) {
                // The |= tests every triangle even after a hit, and the same result is passed each
                // time, so it must end up with the nearest one for the distances below to agree.
                // On a miss both distances stay at their starting value.
                hitBrute |= IntersectRayTriangle(s, Decoded(mesh, t, 0), Decoded(mesh, t, 1), Decoded(mesh, t, 2), brute);
                sweepBrute |= SweepSphereTriangle(s, Decoded(mesh, t, 0), Decoded(mesh, t, 1), Decoded(mesh, t, 2), bruteSweep);
            }
            ASSERT_EQ(hitTree, hitBrute);
            ASSERT_EQ(sweepTree, sweepBrute);
            EXPECT_FLOAT_EQ(tree.distance, brute.distance);
            EXPECT_FLOAT_EQ(treeSweep.distance, bruteSweep.distance);

            const Sphere sphere{s.origin, 1 + 2 * random.NextFloat()};
            ContactList fromTree, fromAll;
            CollisionTree_CollectContacts(mesh.View(), sphere, fromTree, 7, 0);
            for (uint32_t t = 0; t < mesh.triangles.GetCount(); ++t)
                AddSphereTriangleContact(fromAll, sphere, Decoded(mesh, t, 0), Decoded(mesh, t, 1), Decoded(mesh, t, 2),
                                         ContactKind{7, 0});
            // Only the number of contacts is compared, since the tree may find them in another
            // order than the loop.
            ASSERT_EQ(fromTree.count, fromAll.count);
        }
    }
}

TEST(CollisionTree, TheTriangleCollectionStopsAtItsLimitAndRefillsALeafOnlyWhenTheMatrixChanges)
{
    TreeMesh mesh;
    for (int i = 0; i < 6; ++i)
        mesh.AddTriangle({static_cast<float>(i), 0, 0}, {static_cast<float>(i), 0, 1}, {i + 1.0f, 0, 0});
    // A limit of 8 keeps all six triangles in a single leaf, so the cache entry to look for is the
    // one for node 0.
    ASSERT_TRUE(CollisionTree_Build(mesh.points, mesh.triangles, mesh.nodes, 8));
    ASSERT_EQ(mesh.nodes.GetCount(), 1u) << "one leaf";
    ColTriangleCache_Z cache;
    cache.Reset();
    ColTriangleCache_Z* previous = gData.colTriangleCache;
    gData.colTriangleCache = &cache;
    int owner = 0;
    // The owner serves only as an address that identifies the cache entry; 9 is the key handed on
    // to each collected triangle.
    CollisionTreePlacement placement{&owner, Mat4x4::Identity(), 9};
    const Sphere all{{3, 0.5f, 0.5f}, 5};
    std::vector<EnvironmentTriangle> out;
    // The first sphere is in the mesh's space and the second in the world. They are equal while
    // the matrix is the identity.
    EXPECT_EQ(CollisionTree_CollectTriangles(mesh.View(), placement, all, all, 4, 7, 0, out), 4);
    EXPECT_EQ(CollisionTree_CollectTriangles(mesh.View(), placement, all, all, INT_MAX, 7, 0, out), 6);
    EXPECT_EQ(out.back().ownerKey, 9u);
    EXPECT_EQ(out.back().surfaceCode, 7u);

    ColTriangleCache_Z::Entry* entry = cache.FindOwned(&owner, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stamp, Mat4x4::Hash(placement.world));
    // A mark in the cached triangle survives a collection at the same matrix...
    cache.BlockAt(entry->firstBlock).triangle.v[0].w = 42.0f;
    out.clear();
    CollisionTree_CollectTriangles(mesh.View(), placement, all, all, INT_MAX, 7, 0, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].triangle.v[0].w, 42.0f);
    // ... and goes when the node moves.
    placement.world.SetTranslation(Vec3f(0, 0.25f, 0));
    out.clear();
    // The world sphere moves up by the same 0.25 as the mesh, while the one in mesh space stays
    // put.
    const Sphere moved{{3, 0.75f, 0.5f}, 5};
    CollisionTree_CollectTriangles(mesh.View(), placement, all, moved, INT_MAX, 7, 0, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].triangle.v[0].w, 1.0f);
    EXPECT_NEAR(out[0].triangle.v[0].y, 0.25f, 1e-5f);
    // Entries are found by the owner's address, so they are dropped before that variable goes out
    // of scope.
    cache.DropOwner(&owner);
    EXPECT_EQ(cache.FindOwned(&owner, 0), nullptr);
    gData.colTriangleCache = previous;
}
