#include "engine/render/DaylightState.h"
#include "engine/render/ScatteringParams.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of the day-light cycle: the daylight update at the frame's time, then the sky
// constants for the eye; the time steps a minute a frame to visit day and night.
void BM_DaylightAndSkyConstantsPerFrame(benchmark::State& state)
{
    DaylightState daylight;
    ScatteringParams sky;
    float seconds = 0.0f;
    const Vec3f eye(120.0f, 35.0f, -40.0f);
    for (auto _ : state) {
        UpdateDaylight(daylight, seconds, 0.3f);
        sky.sunPoint = daylight.sun.direction * 10000.0f;
        sky.BuildSkyConstants(eye);
        benchmark::DoNotOptimize(sky.skyConstants[0]);
        seconds += 60.0f;
        if (seconds >= 86400.0f)
            seconds = 0.0f;
    }
}
BENCHMARK(BM_DaylightAndSkyConstantsPerFrame);

} // namespace
