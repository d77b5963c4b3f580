/*
 * Times the project's own collision tree on a rolling ground mesh: segment casts, sphere contacts
 * and the build itself. One ground, with its cast segments and resting spheres, is built on first
 * use and then shared read-only by the benchmarks, so they all work from the same data. With
 * RIDGE_BENCH_BULLET set, the same triangles are also loaded into a Bullet mesh shape, and the
 * same casts and spheres are run through it for comparison. Rates are counted per query, while the
 * build reports the time of one whole build.
 */
#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
#include "engine/collision/RayHit.h"
#include "engine/geometry/CollisionTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#if RIDGE_BENCH_BULLET
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#endif

namespace {

constexpr int kCellsX = 100;
constexpr int kCellsZ = 50;   // 2 × 100 × 50 = 10,000 triangles
constexpr int kQueries = 1024;

/// A rolling ground of 10,000 triangles over 60 × 30 units (within the packed points' reach),
/// its tree built by ours, and the query shapes over it.
struct GroundMesh {
    // Corners are stored as 16-bit integers at 1024 steps per unit; triangles refer to them by
    // index, and the nodes are built over both.
    DynArray_Z<QuantizedPoint, 8> points;
    DynArray_Z<CollisionTriangle, 8> triangles;
    CollisionNodes nodes;
    std::vector<Segment> casts;
    std::vector<Sphere> spheres;

    GroundMesh()
    {
        for (int z = 0; z <= kCellsZ; ++z)
            for (int x = 0; x <= kCellsX; ++x) {
                // x runs from -30 to 30 and z from -15 to 15. The largest packed value is 30 ×
                // 1024 = 30720, just inside int16_t's 32767, so a wider ground would need a
                // smaller scale.
                const float px = static_cast<float>(x) * 0.6f - 30.0f;
                const float pz = static_cast<float>(z) * 0.6f - 15.0f;
                const float py = 2.0f * std::sin(px * 0.3f) * std::cos(pz * 0.25f);
                points.Add(QuantizedPoint{static_cast<int16_t>(px * 1024.0f), static_cast<int16_t>(py * 1024.0f),
                                          static_cast<int16_t>(pz * 1024.0f)});
            }
        // Rows hold kCellsX + 1 = 101 points, one more than the cells. The last index is 50 × 101
        // + 100 = 5150, well within uint16_t.
        const auto at = [](int x, int z) { return static_cast<uint16_t>(z * (kCellsX + 1) + x); };
        for (int z = 0; z < kCellsZ; ++z)
            for (int x = 0; x < kCellsX; ++x) {
                // Both halves of a cell share the diagonal from (x, z) to (x + 1, z + 1) and are
                // wound so that the cross product of their edges points up, towards the casts and
                // spheres.
                triangles.Add(CollisionTriangle{{at(x, z), at(x, z + 1), at(x + 1, z + 1)}, 0});
                triangles.Add(CollisionTriangle{{at(x, z), at(x + 1, z + 1), at(x + 1, z)}, 0});
            }
        CollisionTree_Build(points, triangles, nodes);
        uint32_t state = 7;
        // A small generator with a fixed seed gives the same queries on every run. It takes 15
        // bits of the state, so results lie in [0, 1) and never reach 1.
        const auto next = [&state]() {
            state = state * 214013u + 2531011u;
            return static_cast<float>((state >> 16) & 0x7FFF) / 32768.0f;
        };
        for (int i = 0; i < kQueries; ++i) {
            // Starts keep one unit inside the ground's edge and the far end shifts by at most half
            // a unit, so x stays within ±29.5 and z within ±14.5. As heights stay within ±2, a
            // cast from y = 5 to y = -5 always crosses the surface.
            const float x = next() * 58.0f - 29.0f;
            const float z = next() * 28.0f - 14.0f;
            Segment s;
            Segment_Init(s, Vec3f(x, 5.0f, z), Vec3f(x + next() - 0.5f, -5.0f, z + next() - 0.5f));
            casts.push_back(s);
            // The centre sits 0.3 above the height formula with radius 0.5, so the sphere reaches
            // about 0.2 below the surface and has something to touch.
            spheres.push_back(Sphere{Vec3f(x, 2.0f * std::sin(x * 0.3f) * std::cos(z * 0.25f) + 0.3f, z), 0.5f});
        }
    }
    // The view only borrows the arrays' pointers and counts, so it is cheap to make per query but
    // must not outlive the mesh or a change to its arrays.
    CollisionTreeView View() const
    {
        return CollisionTreeView{nodes.GetArray(), nodes.GetCount(), triangles.GetArray(), triangles.GetCount(),
                                 points.GetArray(), points.GetCount(), nullptr};
    }
    Vec3f Point(uint32_t triangle, int corner) const
    {
        // Unpacks the stored corner instead of evaluating the height formula again, so the caller
        // gets the rounded position that the tree works on.
        return points[triangles[triangle].points[corner]].Scaled(kPackedPointUnit);
    }
};

const GroundMesh& Ground()
{
    // Constructed on the first call and kept until exit. The benchmarks call this before their
    // timed loop, so the construction is not measured.
    static const GroundMesh mesh;
    return mesh;
}

} // namespace

// Segment casts down onto the 10,000-triangle ground through our tree.
static void BM_TreeSegmentCasts(benchmark::State& state)
{
    const GroundMesh& g = Ground();
    int64_t hits = 0;
    for (auto _ : state)
        for (const Segment& s : g.casts) {
            RayHit hit;
            uint32_t kind = 0;
            // The hits are summed and handed to DoNotOptimize after the loop, so the casts'
            // results count as used.
            hits += CollisionTree_CastSegment(g.View(), s, hit, kind, 7, 0) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
    // The counter multiplies by the iterations and divides by the elapsed time: 1024 casts per
    // pass at 1 ms a pass shows as 1,024,000 casts/s.
    state.counters["casts/s"] = benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeSegmentCasts)->Unit(benchmark::kMicrosecond);

// Sphere contacts resting on the ground through our tree.
static void BM_TreeSphereContacts(benchmark::State& state)
{
    const GroundMesh& g = Ground();
    ContactList contacts;
    for (auto _ : state)
        for (const Sphere& s : g.spheres) {
            // One list serves all queries, so its count goes back to 0 before each sphere.
            contacts.count = 0;
            CollisionTree_CollectContacts(g.View(), s, contacts, 7, 0);
            benchmark::DoNotOptimize(contacts.count);
        }
    state.counters["queries/s"] = benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeSphereContacts)->Unit(benchmark::kMicrosecond);

// Our builder over the 10,000 triangles.
static void BM_TreeBuild(benchmark::State& state)
{
    const GroundMesh& g = Ground();
    for (auto _ : state) {
        // The shared ground is const, so each round builds from its own copy of the triangles into
        // empty nodes. The copying falls inside the timed loop and is part of the reported time.
        DynArray_Z<CollisionTriangle, 8> triangles;
        for (const CollisionTriangle& t : g.triangles)
            triangles.Add(t);
        CollisionNodes nodes;
        benchmark::DoNotOptimize(CollisionTree_Build(g.points, triangles, nodes));
    }
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond);

#if RIDGE_BENCH_BULLET
namespace {

struct BulletGround {
    btTriangleMesh mesh;
    // The shape keeps a pointer to the mesh. Declared after it, the shape is destroyed first;
    // swapping the two members would break that.
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    BulletGround()
    {
        const GroundMesh& g = Ground();
        for (uint32_t t = 0; t < g.triangles.GetCount(); ++t) {
            const auto v = [&](int corner) {
                const Vec3f p = g.Point(t, corner);
                return btVector3(p.x, p.y, p.z);
            };
            // Corners come unpacked from the ground's own points, so both trees hold the same
            // rounded triangles.
            mesh.addTriangle(v(0), v(1), v(2));
        }
        // The second argument turns on Bullet's quantized box compression for its tree.
        shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
    }
};

BulletGround& Bullet()
{
    static BulletGround ground;
    return ground;
}

struct NearestRay : btTriangleRaycastCallback {
    NearestRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override
    {
        nearest = fraction < nearest ? fraction : nearest;
        // Bullet takes the returned fraction as its new limit, so triangles farther along the ray
        // are no longer reported.
        return fraction;
    }
    // Hit fractions lie between 0 and 1, so a value still at 2 means that nothing was hit.
    btScalar nearest = 2.0f;
};

struct SphereTriangles : btTriangleCallback {
    explicit SphereTriangles(const Sphere& s) : sphere(s) {}
    void processTriangle(btVector3* t, int, int) override
    {
        const auto v = [&](int i) { return Vec3f(t[i].x(), t[i].y(), t[i].z()); };
        AddSphereTriangleContact(contacts, sphere, v(0), v(1), v(2), ContactKind{7, 0});
    }
    Sphere sphere;
    ContactList contacts;
};

} // namespace

// The same casts through Bullet's btBvhTriangleMeshShape.
static void BM_BulletSegmentCasts(benchmark::State& state)
{
    const GroundMesh& g = Ground();
    BulletGround& b = Bullet();
    for (auto _ : state)
        for (const Segment& s : g.casts) {
            // Bullet wants both end points, while a segment stores origin, direction and length.
            // This conversion is timed along with the cast.
            const Vec3f end = s.origin + s.direction * s.length;
            const btVector3 from(s.origin.x, s.origin.y, s.origin.z);
            const btVector3 to(end.x, end.y, end.z);
            NearestRay ray(from, to);
            b.shape->performRaycast(&ray, from, to);
            benchmark::DoNotOptimize(ray.nearest);
        }
    state.counters["casts/s"] = benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BulletSegmentCasts)->Unit(benchmark::kMicrosecond);

// The same sphere contacts, Bullet's tree handing the triangles of the sphere's box to our
// triangle contact.
static void BM_BulletSphereContacts(benchmark::State& state)
{
    const GroundMesh& g = Ground();
    BulletGround& b = Bullet();
    for (auto _ : state)
        for (const Sphere& s : g.spheres) {
            // A new callback per sphere gives each query its own contact list.
            SphereTriangles callback(s);
            const btVector3 r(s.radius, s.radius, s.radius);
            const btVector3 c(s.centre.x, s.centre.y, s.centre.z);
            // Bullet selects by the box around the sphere, so some triangles handed over may not
            // touch the sphere; the contact routine decides that.
            b.shape->processAllTriangles(&callback, c - r, c + r);
            benchmark::DoNotOptimize(callback.contacts.count);
        }
    state.counters["queries/s"] = benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BulletSphereContacts)->Unit(benchmark::kMicrosecond);
#endif
