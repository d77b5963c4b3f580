/*
 * Times two collision queries against one surface: segment casts through Collide and sphere
 * contacts through CollideBox, each with a cell grid and without. SurfaceBenchScene derives from
 * SurfaceBenchSlots, so the gData slots are filled before the surface and node are constructed and
 * cleared after both are destroyed. Each benchmark builds its own scene, then cycles through the
 * prepared queries, one per iteration.
 */
#include "engine/collision/ContactList.h"
#include "engine/geometry/CellGridBuilder.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/SurfaceFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

/// The node matrix pools and the collision surface cache in their slots, given back last.
struct SurfaceBenchSlots {
    SurfaceBenchSlots()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.colSurfaceCache = &cache;
    }
    ~SurfaceBenchSlots()
    {
        gData.colSurfaceCache = nullptr;
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ColSurfaceCache_Z cache;
};

/// A rolling ground of 1,000 patches (40 × 25 of 2 units, bulging up and down in turn), with its
/// cell grid or without, and 256 short downward casts and resting spheres spread over it.
class SurfaceBenchScene : SurfaceBenchSlots {
public:
    explicit SurfaceBenchScene(bool withGrid)
    {
        // The patches cover x from 0 to 80 and z from 0 to 50, the same ranges the random queries
        // use below. Patch x = 3, z = 2 starts at (6, 0, 4) and bulges by -0.4, because 5 is odd.
        SurfaceBuilder build(surface);
        for (int z = 0; z < 25; ++z)
            for (int x = 0; x < 40; ++x)
                build.AddPatch(2.0f * static_cast<float>(x), 0.0f, 2.0f * static_cast<float>(z), 2.0f,
                               (x + z) % 2 == 0 ? 0.4f : -0.4f);
        // The grid is built from the finished surface, so all patches must be in first. The
        // surface then takes ownership of it.
        if (withGrid) {
            auto grid = std::make_unique<SurfaceCellGrid>();
            CellGrid_Build(surface, *grid);
            surface.SetCellGrid(std::move(grid));
        }
        node.SetWorldMatrix(Mat4x4::Identity());
        // A fixed seed gives the runs with and without a grid the same queries, which makes their
        // times comparable.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(0.0f, 80.0f);
        std::uniform_real_distribution<float> z(0.0f, 50.0f);
        for (int i = 0; i < 256; ++i) {
            Segment s;
            s.origin = Vec3f(x(random), 3.0f, z(random));
            s.direction = Vec3f(0.1f, -1.0f, 0.05f);
            s.direction.SetLength(1.0f);
            // Once the direction has unit length, a cast from y = 3 drops about 5.96 over its
            // length of 6 and ends near y = -2.96, well below the deepest bulge.
            s.length = 6.0f;
            casts.push_back(s);
            spheres.push_back(Sphere{Vec3f(x(random), 0.3f, z(random)), 0.5f});
        }
    }
    Surface_Z surface;
    Node_Z node;
    std::vector<Segment> casts;
    std::vector<Sphere> spheres;
};

void BM_SurfaceSegmentCasts(benchmark::State& state)
{
    SurfaceBenchScene scene(state.range(0) != 0);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, so query 256 is number 0 again. It works because the count is
        // a power of two; a change to 256 must change the mask too.
        const Segment& s = scene.casts[i++ & 255];
        MoveHit hit;
        // Hit and report are new for every cast, so the nearest hit of one cast cannot limit the
        // next.
        hit.Reset(s.length);
        SeadHitReport report;
        report.nearest = &hit;
        const ObjectTestArgs args{&scene.node, nullptr, &s, &report, {7, 0, 0, 0}};
        benchmark::DoNotOptimize(scene.surface.Collide(args));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "cell grid" : "every patch");
}
BENCHMARK(BM_SurfaceSegmentCasts)->Arg(1)->Arg(0);

void BM_SurfaceSphereContacts(benchmark::State& state)
{
    SurfaceBenchScene scene(state.range(0) != 0);
    size_t i = 0;
    ContactList list;
    for (auto _ : state) {
        // The list is shared by all iterations, so it is emptied each time; otherwise contacts
        // would pile up from one sphere to the next.
        list.count = 0;
        SeadHitReport report;
        report.contacts = &list;
        const ObjectTestArgs args{&scene.node, nullptr, &scene.spheres[i++ & 255], &report, {7, 0, 0, 0}};
        benchmark::DoNotOptimize(scene.surface.CollideBox(args));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "cell grid" : "every patch");
}
BENCHMARK(BM_SurfaceSphereContacts)->Arg(1)->Arg(0);

} // namespace
