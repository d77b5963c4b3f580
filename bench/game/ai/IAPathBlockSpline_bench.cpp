// A spline course's frame for its racers' cursors: 33 cursors on one chain joined along a spline
// network of 200 segments (two edge lines and a guide line, gates every 500), each moved to its
// racer's point and asked for the 100 points of the course ahead, as the AI drivers do.

#include "engine/geometry/SplineGraph_Z.h"
#include "engine/geometry/SplineNetwork.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "game/ai/IAPathBlockManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSplineCursors = 33;
// 67 segments a line, three lines: about 200 segments along 2000 of course.
constexpr int32_t kSegmentsPerLine = 67;
constexpr float kCourseLength = 2000.0f;

/// A gently winding line across at offset from the course's middle.
std::vector<Vec3f> WindingLine(float offset)
{
    std::vector<Vec3f> points;
    for (int32_t i = 0; i <= kSegmentsPerLine; ++i) {
        const float x = kCourseLength * float(i) / float(kSegmentsPerLine) - 50.0f;
        points.push_back({x, 0.0f, 20.0f * std::sin(x * 0.004f) + offset});
    }
    return points;
}

void BM_MoveCursorThenPathAheadOnASplineCourseFor33Cursors(benchmark::State& state)
{
    ClassManager_Z classes;
    classes.Init();
    ClassManager_Z* previous = gData.classManager;
    gData.classManager = &classes;
    classes.RegisterClass("BaseObject_Z", "SplineGraph_Z", &Construct<SplineGraph_Z>);
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("SplineGraph_Z"), NameKeyOf("Course"));
    auto* network = dynamic_cast<SplineGraph_Z*>(classes.Resolve(handle));
    SplineNetwork::BuildFromLines(*network, {WindingLine(9.0f), WindingLine(1.0f), WindingLine(-9.0f)});
    {
        IAPathBlockManager manager;
        std::vector<std::unique_ptr<PathCursor>> cursors;
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < kSplineCursors; ++i) {
            auto& cursor = *cursors.emplace_back(std::make_unique<PathCursor>());
            cursor.options.straightGaps = 1;
            cursor.splineNetwork = handle;
            for (float x : {0.0f, 500.0f, 1000.0f, 1500.0f}) {
                const float z = 20.0f * std::sin(x * 0.004f);
                const Vec2f heading{1.0f, 0.08f * std::cos(x * 0.004f)};
                cursor.gates.Add(PathGate::Make({x, z}, heading / heading.Length(), 24.0f, x == 0.0f ? 60.0f : 1.0f));
            }
            ids.push_back(manager.AddCursor(cursor));
        }
        Vec2f ahead[100];
        float widths[100][2];
        float x = 0.0f;
        for (auto _ : state) {
            for (int32_t i = 0; i < kSplineCursors; ++i) {
                const float racerX = x - static_cast<float>(i) * 3.0f;
                const Vec2f racer{racerX, 20.0f * std::sin(racerX * 0.004f) + 2.0f};
                manager.MoveCursor(ids[static_cast<size_t>(i)], racer, 1.0f);
                benchmark::DoNotOptimize(
                    manager.GetPathAhead(ids[static_cast<size_t>(i)], 200.0f, 10.0f, ahead, widths, 100, false));
            }
            x = x >= 1400.0f ? 0.0f : x + 1.0f;
        }
        state.SetItemsProcessed(state.iterations() * kSplineCursors);
        for (int32_t id : ids)
            manager.RemoveCursor(id);
    }
    classes.Delete(handle, false);
    gData.classManager = previous;
}
BENCHMARK(BM_MoveCursorThenPathAheadOnASplineCourseFor33Cursors)->Unit(benchmark::kMicrosecond);

} // namespace
