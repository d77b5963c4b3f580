/*
 * Times the clipping of one set of random rings to a 1280 by 720 screen, once with ClipPolygon2D
 * and, where RIDGE_HAVE_CLIPPER is defined, once with the Clipper library. Both prepare their
 * input before the timed loop, add up the vertices that remain so the work is not optimised away,
 * and report rings per second, which makes the two rates comparable.
 */
#include "bench/game/gui/RandomPolygons.h"
#include "game/gui/ClipPolygon2D.h"

#include <benchmark/benchmark.h>

#if defined(RIDGE_HAVE_CLIPPER)
#include <polyclipping/clipper.hpp>
#endif

namespace {

constexpr float kLeft = 0.0f;
constexpr float kRight = 1280.0f;
constexpr float kTop = 0.0f;
constexpr float kBottom = 720.0f;

// The 1,000 rings clipped to the screen in place, each from a fresh copy.
void BM_ClipPolygon2D(benchmark::State& state)
{
    const std::vector<std::vector<Vec2f>> polygons = MakeRandomPolygons();
    DynArray_Z<Vertex2D, 32> ring;
    for (auto _ : state) {
        int64_t kept = 0;
        for (const std::vector<Vec2f>& points : polygons) {
            // The last clip may have changed both the count and the vertices, so both are written
            // again for each ring; this copy is part of the measured time.
            ring.SetCount(static_cast<uint32_t>(points.size()), true);
            for (uint32_t i = 0; i < ring.GetCount(); ++i)
                ring[i] = Vertex2D{points[i].x, points[i].y, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f};
            // A false result adds nothing to the count.
            if (ClipPolygon2D(ring, kLeft, kRight, kTop, kBottom))
                kept += ring.GetCount();
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(polygons.size()));
}
BENCHMARK(BM_ClipPolygon2D);

#if defined(RIDGE_HAVE_CLIPPER)
// The same rings intersected with the screen by the Clipper library, in integer coordinates of a
// hundredth of a unit (its general clipper, which also resolves self-crossings and holes).
void BM_ClipperIntersection(benchmark::State& state)
{
    const std::vector<std::vector<Vec2f>> polygons = MakeRandomPolygons();
    // Rounds to the nearest step: 3.456 becomes 346, where a plain cast would give 345.
    const auto fixed = [](float v) { return static_cast<ClipperLib::cInt>(std::lround(v * 100.0f)); };
    std::vector<ClipperLib::Path> paths;
    for (const std::vector<Vec2f>& points : polygons) {
        ClipperLib::Path path;
        for (const Vec2f& p : points)
            path.emplace_back(fixed(p.x), fixed(p.y));
        paths.push_back(path);
    }
    const ClipperLib::Path screen = {{fixed(kLeft), fixed(kTop)}, {fixed(kRight), fixed(kTop)},
                                     {fixed(kRight), fixed(kBottom)}, {fixed(kLeft), fixed(kBottom)}};
    for (auto _ : state) {
        int64_t kept = 0;
        for (const ClipperLib::Path& path : paths) {
            // A Clipper gathers the paths added to it, so a reused one would still hold the
            // earlier rings.
            ClipperLib::Clipper clipper;
            clipper.AddPath(path, ClipperLib::ptSubject, true);
            clipper.AddPath(screen, ClipperLib::ptClip, true);
            ClipperLib::Paths solution;
            // With no fill rule given, the library's even-odd default applies. The solution may
            // hold several pieces or none.
            clipper.Execute(ClipperLib::ctIntersection, solution);
            for (const ClipperLib::Path& piece : solution)
                kept += static_cast<int64_t>(piece.size());
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_ClipperIntersection);
#endif

} // namespace
