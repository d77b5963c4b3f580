#include "engine/kernel/KeyTrack.h"

#include <benchmark/benchmark.h>

#include <vector>

// One frame of 10k cursor samples of a 30-key fixed-point vector track: every sampler moves its
// cursor by at most one key, as players do frame after frame.
static void BM_SampleVec3FixedCursors(benchmark::State& state)
{
    KeyTrack<FixedVectorKey> track;
    for (int k = 0; k < 30; ++k) {
        FixedVectorKey key{static_cast<float>(k) * 0.1f, {}, {}, {}, 0};
        for (int c = 0; c < 3; ++c) {
            key.value[c] = KeyTrack_ToFixed(static_cast<float>((k * 7 + c) % 11) * 0.25f);
            key.inTangent[c] = KeyTrack_ToFixed(0.5f);
            key.outTangent[c] = KeyTrack_ToFixed(-0.25f);
        }
        track.keys.Add(key);
    }
    constexpr int kSamplers = 10000;
    std::vector<uint32_t> cursors(kSamplers, 1);
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.033f;
        if (time >= 2.9f) {
            time = 0.0f;
            cursors.assign(kSamplers, 1);
        }
        Vec3f sum;
        for (int i = 0; i < kSamplers; ++i) {
            Vec3f out;
            cursors[static_cast<size_t>(i)] = KeyTrack_SampleVec3Fixed(cursors[static_cast<size_t>(i)], track, time, out);
            sum += out;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamplers);
}
BENCHMARK(BM_SampleVec3FixedCursors);
