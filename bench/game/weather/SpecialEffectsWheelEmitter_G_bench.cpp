#include "game/weather/SpecialEffectsWheelEmitter_G.h"

#include "engine/kernel/ParameterStore.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

/// The wheel entries of the parameter script that shape how much the sub-emitters emit.
class WheelParameters : public ParameterStore {
public:
    WheelParameters() { SetParameterStore(this); }
    ~WheelParameters() override { SetParameterStore(nullptr); }
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values{{5070, 1.2f}, {5071, 1.8f}, {5072, 0.6f}, {5073, 0.25f}, {5075, 0.45f},
                                    {5081, 2.5f}, {5082, 3.0f}, {5083, 0.6f}, {5093, 0.8f}, {5094, 1.2f},
                                    {5095, 0.6f}, {5096, 1.0f}, {5111, 0.6f}, {5112, 1.4f}, {5113, 0.5f},
                                    {5114, 0.2f}, {5115, 0.6f}, {5116, 1.0f}, {5131, 0.02f}, {5132, 0.3f}};
};

// One frame of 20 vehicles, four wheel emitters each in normal mode: the vehicles feed every wheel
// and update its effects, then the manager updates the wheels and their sub-emitters. The wheels
// drive on earth, stones, grass and tarmac in turn so that every ground rule runs.
void BM_WheelEmittersFrame(benchmark::State& state)
{
    WheelParameters parameters;
    SpecialEffectsManager_G manager;
    manager.makesUniqueEmitters = 0;
    manager.Init();
    constexpr int32_t kWheels = 20 * 4;
    const int32_t grounds[] = {SP_FLATEARTH, SP_SMALLSTONES, SP_FLATGRASS, SP_TARMAC};
    std::vector<SpecialEffectsWheelEmitter_G*> wheels;
    for (int32_t i = 0; i < kWheels; ++i) {
        auto* wheel = new SpecialEffectsWheelEmitter_G;
        manager.AddEmitter(true, wheel);
        wheel->CreateSubEmitters(&manager);
        wheel->surfaceShares[grounds[i % 4]] = 1.0f;
        wheel->Start();
        wheels.push_back(wheel);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.5f;
        for (int32_t i = 0; i < kWheels; ++i) {
            SpecialEffectsWheelEmitter_G& wheel = *wheels[static_cast<size_t>(i)];
            const Vec3f at(x, 0.0f, 4.0f * static_cast<float>(i));
            wheel.SetVelocity(Vec3f(15.0f, 0.0f, 0.0f));
            wheel.wheelSpin = 15.0f + static_cast<float>(i % 7);
            wheel.skidAmount = static_cast<float>(i % 3) * 0.2f;
            wheel.SetPosition(at);
            wheel.trailPoint = at;
            wheel.trail->SetPosition(at);
            wheel.UpdateWheelEffects();
        }
        manager.Update(1.0f / 30.0f);
    }
    state.counters["wheels/s"] = benchmark::Counter(static_cast<double>(kWheels) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["handed over"] =
        benchmark::Counter(static_cast<double>(manager.handedOverCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WheelEmittersFrame)->Unit(benchmark::kMicrosecond);

} // namespace
