#include "engine/render/FrustumTests.h"
#include "engine/render/ViewVolume.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kShapes = 100000;

// A camera at the origin looking down +z, about 75 by 53 degrees, near 0.5, culling far 800.
ViewVolume Camera()
{
    ViewVolume v;
    BuildFrustum(v, Mat4x4::Identity(), 0.75f, 0.5f, 0.01f, 0.01f, 0.5f, 1000.0f, 800.0f);
    return v;
}

// Spheres spread over a cube of 2 km around the eye, so that about a tenth lies in view.
std::vector<Sphere> Spheres()
{
    std::vector<Sphere> spheres(kShapes);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (Sphere& s : spheres)
        s = {{next() * 2000.0f - 1000.0f, next() * 2000.0f - 1000.0f, next() * 2000.0f - 1000.0f}, next() * 20.0f};
    return spheres;
}

// One sphere test over the whole field: the world-space test against the main frustum, or the
// view-space one against the camera's volume.
template <bool (*SphereTest)(const ViewVolume&, const Sphere&, uint32_t&)>
void BM_SpheresAgainstTheFrustum(benchmark::State& state)
{
    const ViewVolume v = Camera();
    const std::vector<Sphere> spheres = Spheres();
    for (auto _ : state) {
        int inside = 0;
        for (const Sphere& s : spheres) {
            uint32_t flags = 0;
            inside += SphereTest(v, s, flags) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SpheresAgainstTheFrustum<&SphereClipWorldFrustum>)->Name("BM_WorldSpheresAgainstTheMainFrustum");
BENCHMARK(BM_SpheresAgainstTheFrustum<&IsSphereInFrustum>)->Name("BM_ViewSpheresAgainstTheCamera");

void BM_ViewBoxesAgainstTheCamera(benchmark::State& state)
{
    const ViewVolume v = Camera();
    const std::vector<Sphere> spheres = Spheres();
    std::vector<ViewBox> boxes(spheres.size());
    for (size_t i = 0; i < spheres.size(); ++i) {
        ViewBox& b = boxes[i];
        b.centre = spheres[i].centre;
        b.axes[0] = {0.8f, 0.0f, 0.6f};
        b.axes[1] = {0.0f, 1.0f, 0.0f};
        b.axes[2] = {-0.6f, 0.0f, 0.8f};
        b.halfSizes[0] = b.halfSizes[1] = b.halfSizes[2] = spheres[i].radius;
    }
    for (auto _ : state) {
        int inside = 0;
        for (const ViewBox& b : boxes) {
            uint32_t flags = 0;
            inside += BoxInFrustum(b, v, flags) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_ViewBoxesAgainstTheCamera);

} // namespace
