// Patches tessellated at levels 3 and 8: the forward differences that the draw uses, beside the same
// vertices evaluated straight from the Bernstein polynomials. Items are patches.

#include "platform/resources/SurfacePc_Z.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One curved patch over a 3 x 3 square, every corner attribute set.
void MakeBenchPatch(Surface_Z& s)
{
    // The twelve points run round the patch's border: 0, 3, 6 and 9 are the corners, with two
    // inner control points between neighbours.
    const Vec3f points[] = {
        {0, 0, 0}, {1, 0.5f, 0}, {2, -0.5f, 0}, {3, 0, 0}, {3, 1, 1}, {3, -1, 2},
        {3, 0, 3}, {2, 0.75f, 3}, {1, 0.25f, 3}, {0, 0, 3}, {0, 0.5f, 2}, {0, 1, 1},
    };
    for (const Vec3f& p : points)
        s.points.Add(p);
    // Each edge names its two end points, then the inner ones in the same direction. The third
    // runs 9 to 6, against the ring, so its inner points are 8, then 7.
    s.corners.Add(SurfaceEdge{0, 3, 1, 2});
    s.corners.Add(SurfaceEdge{3, 6, 4, 5});
    s.corners.Add(SurfaceEdge{9, 6, 8, 7});
    s.corners.Add(SurfaceEdge{9, 0, 10, 11});
    for (int k = 0; k < 4; ++k) {
        s.normals.Add(Vec3f(0.0f, 1.0f, 0.0f));
        s.colours.Add(Vec3f(0.25f * k, 1.0f, 0.5f));
        // The corners get (0,0), (1,0), (0,1) and (1,1).
        s.texCoords.Add(Vec2f(static_cast<float>(k & 1), static_cast<float>(k >> 1)));
    }
    SurfaceFace face;
    face.flags = 1 << 3;
    for (uint16_t k = 0; k < 4; ++k) {
        face.edges[k] = k;
        face.normals[k] = face.colours[k] = face.texCoords[k] = face.texCoords2[k] = k;
    }
    s.faces.Add(face);
}

// The evaluator is a template argument, so both run through the same loop on the same patch.
template <void (*Tessellate)(const SurfaceFace&, const Surface_Z&, int, uint8_t*)>
void BM_TessellatePatch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SurfacePc_Z surface;
    MakeBenchPatch(surface);
    // Level n makes a grid of (n + 1) x (n + 1) vertices: 16 at level 3, 81 at level 8.
    std::vector<uint8_t> vertices(static_cast<size_t>((n + 1) * (n + 1)) * SurfacePc_Z::kVertexBytes);
    for (auto _ : state) {
        Tessellate(surface.faces[0], surface, n, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
        // Together with the escaped pointer this makes the compiler keep the vertex writes, which
        // nothing reads.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// An item is a whole patch at either level, so level 8 does about five times the vertices for each
// item.
BENCHMARK(BM_TessellatePatch<&SurfacePc_Z::TessellatePatch>)->Name("TessellatePatch/ForwardDifferences")->Arg(3)->Arg(8);
BENCHMARK(BM_TessellatePatch<&SurfacePc_Z::EvaluatePatchDirect>)->Name("TessellatePatch/Bernstein")->Arg(3)->Arg(8);
