#include "bench/engine/collision/RandomShapes.h"
#include "engine/collision/SphereSweeps.h"

#include <vector>

namespace {

// Sweeps of the random segments with spheres of radius up to 1, so that hits and every early
// rejection occur.
std::vector<Segment> RandomSweeps(const RandomShapes& shapes)
{
    std::vector<Segment> sweeps = shapes.segments;
    for (size_t i = 0; i < sweeps.size(); ++i)
        sweeps[i].radius = shapes.spheres[i].radius / 3.0f;
    return sweeps;
}

} // namespace

// The exact sweep against a box (8 corners, 12 edges, 6 faces), as the mesh and
// level-of-detail sweeps run it per candidate box.
static void BM_SweepSphereBox(benchmark::State& state)
{
    const RandomShapes shapes;
    const std::vector<Segment> sweeps = RandomSweeps(shapes);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < RandomShapes::kPairs; ++i) {
            RayHit hit;
            hits += SweepSphereBox(sweeps[i], shapes.boxes[i], hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    RandomShapes::CountPairs(state);
}
BENCHMARK(BM_SweepSphereBox);

// The exact sweep against a triangle's front, as the packed-triangle sweeps run it per
// candidate; the triangles are three corners of the random boxes.
static void BM_SweepSphereTriangle(benchmark::State& state)
{
    const RandomShapes shapes;
    const std::vector<Segment> sweeps = RandomSweeps(shapes);
    std::vector<Vec3f> triangles;
    for (const OrientedBox& box : shapes.otherBoxes) {
        Vec3f corners[8];
        GetOrientedBoxCorners(box, corners);
        triangles.insert(triangles.end(), {corners[0], corners[1], corners[6]});
    }
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < RandomShapes::kPairs; ++i) {
            RayHit hit;
            const Vec3f* v = &triangles[3 * static_cast<size_t>(i)];
            hits += SweepSphereTriangle(sweeps[i], v[0], v[1], v[2], hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    RandomShapes::CountPairs(state);
}
BENCHMARK(BM_SweepSphereTriangle);
