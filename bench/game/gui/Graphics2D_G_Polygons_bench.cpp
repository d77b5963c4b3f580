/*
 * Times FillPolygon2D over a set of random rings without drawing to a real screen. Orientations,
 * colours and texture coordinates are worked out beforehand, so a pass covers loading each ring
 * into the draw list and filling it.
 */
#include "bench/game/gui/RandomPolygons.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PolygonClip.h"
#include "game/gui/Graphics2D_G.h"

#include <benchmark/benchmark.h>

namespace {

// The 1,000 rings filled by ear clipping on the null renderer, each ear clipped to the screen,
// with the orientation of each ring's winding.
void BM_FillPolygon2D(benchmark::State& state)
{
    const std::vector<std::vector<Vec2f>> polygons = MakeRandomPolygons();
    std::vector<bool> orientations;
    // One flag per ring, in the same order; a zero area counts as true.
    for (const std::vector<Vec2f>& ring : polygons)
        orientations.push_back(PolygonArea2D(ring.data(), static_cast<int32_t>(ring.size())) >= 0.0f);
    NullRenderer_Z renderer;
    renderer.Init(1280, 720);
    // Passes begin a new frame each, so the log is limited to one.
    renderer.GetLog().SetKeptFrames(1);
    DrawList2D context;
    context.renderer = &renderer;
    // All rings share these arrays, so no ring may have more than 24 points.
    const std::vector<Float4> colours(24, Float4{1.0f, 1.0f, 1.0f, 1.0f});
    const std::vector<Vec2f> uv(24, Vec2f(0.0f, 0.0f));
    const ClipRect2D screen{0, 0, 1280, 720};
    for (auto _ : state) {
        renderer.BeginRender();
        for (size_t i = 0; i < polygons.size(); ++i) {
            const std::vector<Vec2f>& ring = polygons[i];
            SetVertices2D(context, static_cast<int32_t>(ring.size()), ring.data(), colours.data(), uv.data());
            FillPolygon2D(context, Handle_Z(), 0.0f, screen, orientations[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(polygons.size()));
}
BENCHMARK(BM_FillPolygon2D);

} // namespace
