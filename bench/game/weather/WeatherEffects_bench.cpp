// One frame of the weather's effects driver with every tank running, and one update of 64 weather
// events (16 of them sand storms) travelling their paths.
#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/WeatherManager_G.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using W = WeatherManager_G;

// Only the maximum wind has a value; all other parameters read as 0.
class EffectsBenchParameters : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override { return index == W::kMaxWind ? 20.0f : 0.0f; }
};

/// The node matrix pool, installed for the length of one benchmark.
struct EffectsBenchMatrices {
    // The destructor clears the global and does not restore an earlier pool, so two of these must
    // not be alive at once.
    EffectsBenchMatrices() { gData.matrixBuffer1 = &pool; }
    ~EffectsBenchMatrices() { gData.matrixBuffer1 = nullptr; }
    Mat4x4Buffer_Z pool;
};

/// A player whose vehicle node stands where the benchmark puts it.
class EffectsBenchPlayer : public LocalPlayerSource {
public:
    EffectsBenchPlayer() { Install(this); }
    ~EffectsBenchPlayer() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    Node_Z* GetVehicleNode() override { return &vehicle; }
    Node_Z vehicle;
};

// Gives each class a factory with the one signature that RegisterClass is passed. T must derive
// from BaseObject_Z and be default constructible.
template <class T>
BaseObject_Z* MakeEffectsBenchObject()
{
    return new T;
}

/// A class manager with the effects manager in its slot, a parameter table and a weather made by
/// Init, for the length of one benchmark.
struct EffectsBenchWeather {
    // Declaration order matters: the matrix pool comes first so that it is installed before the
    // player's vehicle node is built and is removed after that node has been destroyed.
    EffectsBenchMatrices matrices;
    ClassManager_Z classes;
    EffectsBenchParameters parameters;
    EffectsBenchPlayer player;
    std::unique_ptr<W> weather;

    EffectsBenchWeather()
    {
        // The order is a dependency chain. The class manager must know a class name before an
        // object can be made from it, and the effects manager's handle is in its slot before the
        // weather is made and initialised.
        classes.Init();
        gData.classManager = &classes;
        SetParameterStore(&parameters);
        classes.RegisterClass(nullptr, "SpecialEffectsManager_G", &MakeEffectsBenchObject<SpecialEffectsManager_G>);
        classes.RegisterClass(nullptr, "Node_Z", &MakeEffectsBenchObject<Node_Z>);
        classes.RegisterClass(nullptr, "UserDefine_Z", &MakeEffectsBenchObject<UserDefine_Z>);
        classes.RegisterClass(nullptr, "CollisionVol_Z", &MakeEffectsBenchObject<CollisionVol_Z>);
        classes.RegisterClass(nullptr, "Spline_Z", &MakeEffectsBenchObject<Spline_Z>);
        SetSpecialEffectsManagerHandle(classes.NewObjectAutoName("SpecialEffectsManager_G"));
        weather = std::make_unique<W>();
        weather->Init();
    }
    ~EffectsBenchWeather()
    {
        // The weather goes first, while the effects manager's slot, the parameters and the class
        // manager are still set. The members themselves are destroyed after this body.
        weather.reset();
        SetSpecialEffectsManagerHandle(Handle_Z());
        SetParameterStore(nullptr);
        gData.classManager = nullptr;
    }
};

void BM_UpdateEffectsWithEveryTankRunning(benchmark::State& state)
{
    EffectsBenchWeather bench;
    W& weather = *bench.weather;
    // These flags are global, so they are reset after the loop to keep them from affecting the
    // next benchmark.
    gFxDebugFlags.forceRain = gFxDebugFlags.forceSnow = gFxDebugFlags.forceSand = 1;
    weather.cloudAmount = 1.0f;
    weather.wind = {9.0f, 0.0f, 3.0f};
    float x = 0.0f;
    for (auto _ : state) {
        // The vehicle advances 30 units a pass: x reaches 3030, then the next pass starts again at
        // 0.
        x = x > 3000.0f ? 0.0f : x + 30.0f;
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation({x, 10.0f, 0.5f * x});
        bench.player.vehicle.SetWorldMatrix(m);
        // Set before each update, so a pass never depends on what the previous one left in the
        // flag.
        weather.fogFloorPending = 1;
        weather.UpdateEffects(1.0f / 30.0f);
        benchmark::DoNotOptimize(weather.fogAmount);
    }
    gFxDebugFlags = FxDebugFlags{};
}

void BM_UpdateWeatherEventsOf64With16Sand(benchmark::State& state)
{
    EffectsBenchWeather bench;
    W& weather = *bench.weather;
    std::vector<Handle_Z> made;
    // Makes an object by its registered name and records the handle in creation order, which the
    // teardown relies on. The casts at the calls are valid because each registered factory builds
    // exactly the named type.
    const auto make = [&](const char* className) {
        made.push_back(bench.classes.NewObjectAutoName(className));
        return made.back().Get();
    };
    std::vector<Handle_Z> volumes;
    for (int i = 0; i < 64; ++i) {
        auto* spline = static_cast<Spline_Z*>(make("Spline_Z"));
        // The first two knots are shifted by i along z and the last is shared, so the 64 paths
        // start 1 apart and converge on one end point.
        const Vec3f knots[] = {{0.0f, 0.0f, float(i)}, {500.0f, 0.0f, float(i)}, {900.0f, 40.0f, 300.0f}};
        spline->BuildFromPoints(knots, 3);
        auto* path = static_cast<Node_Z*>(make("Node_Z"));
        path->SetObject(spline);
        auto* volume = static_cast<CollisionVol_Z*>(make("CollisionVol_Z"));
        volume->GetData().boxes.push_back({Mat4x4::Identity(), Mat4x4::Identity()});
        auto* text = static_cast<UserDefine_Z*>(make("UserDefine_Z"));
        // Holds for i = 0, 4, ... 60, which makes the 16 sand storms.
        text->SetText(i % 4 == 0 ? "SAND" : "");
        auto* node = static_cast<Node_Z*>(make("Node_Z"));
        node->SetObject(volume);
        node->linkedObject = text;
        // The event is started with the handle of the node that shows the volume, not of the
        // volume itself. The same handle is kept to stop it later.
        weather.StartWeatherEvent(node->GetHandle(), PathReference::FromNode(path->GetHandle()));
        volumes.push_back(node->GetHandle());
    }
    for (auto _ : state) {
        weather.UpdateWeatherEvents(1.0f / 30.0f);
        benchmark::DoNotOptimize(weather.events[0].position);
    }
    // Events are stopped while their nodes and paths still exist; the objects are deleted only
    // afterwards.
    for (const Handle_Z volume : volumes)
        weather.StopWeatherEvent(volume);
    // The nodes go before the objects they show.
    for (auto handle = made.rbegin(); handle != made.rend(); ++handle)
        bench.classes.Delete(*handle, false);
}

} // namespace

// No unit is set, so the library reports these two in nanoseconds, its default.
BENCHMARK(BM_UpdateEffectsWithEveryTankRunning);
BENCHMARK(BM_UpdateWeatherEventsOf64With16Sand);
