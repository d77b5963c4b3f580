#include "game/agents/LocalPlayerSource.h"
#include "game/weather/TornadoQueries.h"
#include "tests/support/TornadoScene.h"

#include <benchmark/benchmark.h>

namespace {

// The nearest and the other-distance queries over a registry of 32 tornadoes on a 6 × 6 grid.
void BM_TornadoQueries32(benchmark::State& state)
{
    TornadoScene scene;
    for (int i = 0; i < 32; ++i)
        scene.Add("TornadoAgent_G", Vec3f(300.0f * static_cast<float>(i % 6), 0.0f, 300.0f * static_cast<float>(i / 6)));
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1800.0f ? 0.0f : x + 13.7f;
        float radius = 0.0f;
        benchmark::DoNotOptimize(GetNearestTornadoDistance(Vec3f(x, 0.0f, 700.0f), &radius));
        benchmark::DoNotOptimize(GetNearestOtherTornadoDistance(Vec3f(x, 0.0f, 300.0f)));
        benchmark::DoNotOptimize(radius);
    }
}
BENCHMARK(BM_TornadoQueries32)->Unit(benchmark::kMicrosecond);

/// The local player's vehicle 150 from the tornado: breaking, debris timer and field all run.
class NearPlayer : public LocalPlayerSource {
public:
    NearPlayer()
    {
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation(Vec3f(150.0f, 0.0f, 0.0f));
        node.SetWorldMatrix(at);
        Install(this);
    }
    ~NearPlayer() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return &node; }
    Node_Z* GetVehicleNode() override { return &node; }
    bool ReadVehicle(LocalVehicleReading& reading) override
    {
        reading = LocalVehicleReading{};
        reading.origin = node.GetWorldMatrix().Translation();
        return true;
    }
    Node_Z node;
};

// One step of a full tornado on a ping-pong route near the player: effect update, debris timer
// (thrown pieces find no item manager) and force field.
void BM_FullTornadoStepNearPlayer(benchmark::State& state)
{
    TornadoScene scene;
    NearPlayer player;
    TornadoManipulator_G& mover = TornadoScene::MoverOf(scene.Add("MotherTornadoAgent_G", Vec3f()));
    mover.SetRoute(Vec3f(), Vec3f(100.0f, 0.0f, 0.0f), Vec3f(), true);
    for (auto _ : state) {
        mover.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(mover.currentPosition);
    }
}
BENCHMARK(BM_FullTornadoStepNearPlayer)->Unit(benchmark::kMicrosecond);

} // namespace
