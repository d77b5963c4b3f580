#include "bench/game/vehicles/PilotBenchFigure.h"

#include <benchmark/benchmark.h>

namespace {

/// Markers out of every limb's reach: each solve runs all fifteen passes.
class FarPilotMarkers : public PilotMarkerSource {
public:
    bool FindMarker(NameKey_Z, Vec3f& position, Quat& rotation) override
    {
        position = Vec3f(0.0f, 4.0f, 3.0f);
        rotation = Quat();
        return true;
    }
};

// The worst frame of a rider's IK: four limbs, each reaching for an unreachable marker.
void BM_PilotLimbIkFourLimbs(benchmark::State& state)
{
    PilotBenchFigure figure;
    if (!figure.loaded) {
        state.SkipWithError("the pilot skeleton did not load");
        return;
    }
    FarPilotMarkers markers;
    PilotFigureFrame frame;
    frame.skeleton = &figure.skeleton;
    PilotLimbState limbs[kPilotLimbCount];
    const PilotLimb order[] = {PilotLimb::RightFoot, PilotLimb::LeftFoot, PilotLimb::RightHand, PilotLimb::LeftHand};
    for (auto _ : state) {
        for (PilotLimb limb : order)
            SolvePilotLimb(limb, limbs[static_cast<int32_t>(limb)], frame, markers, 1.0f / 60.0f);
        // Back to the rest pose, so that every frame starts as far from the markers.
        figure.skeleton.RestorePoseFromType();
        benchmark::DoNotOptimize(limbs[0].storedPosition);
    }
}
BENCHMARK(BM_PilotLimbIkFourLimbs);

} // namespace
