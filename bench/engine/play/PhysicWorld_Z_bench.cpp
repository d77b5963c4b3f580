#include "engine/play/PhysicWorld_Z.h"
#include "engine/physics/PhysicObj_Z.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

// A body that falls freely under its gravity.
class FallingBody : public PhysicObj_Z {
public:
    void ApplyExternalForces() override { AddForce(gravity * mass); }
};

// One world update of 500 awake bodies in free flight, each far from the others (500 groups).
void BM_PhysicWorldFreeFlight(benchmark::State& state)
{
    PhysicWorld_Z world;
    std::deque<FallingBody> bodies;
    for (int i = 0; i < 500; ++i) {
        FallingBody& body = bodies.emplace_back();
        body.Init();
        body.noSleep = 1;
        body.state.position = Vec4f(static_cast<float>(i % 25) * 10.0f, 1000.0f, static_cast<float>(i / 25) * 10.0f, 0.0f);
        world.RegisterBody(body);
    }
    world.Update(0.02f);
    for (auto _ : state)
        world.Update(0.02f);
    for (FallingBody& body : bodies)
        world.UnregisterBody(body);
}
BENCHMARK(BM_PhysicWorldFreeFlight);

// One world update of 5,000 bodies asleep in 500 groups of ten: what sleeping costs.
void BM_PhysicWorldAsleep(benchmark::State& state)
{
    PhysicWorld_Z world;
    world.SetFocusPoint(Vec3f(-10000.0f, 0.0f, -10000.0f));
    std::deque<FallingBody> bodies;
    for (int g = 0; g < 500; ++g)
        for (int i = 0; i < 10; ++i) {
            FallingBody& body = bodies.emplace_back();
            body.Init();
            body.state.position = Vec4f(static_cast<float>(g % 25) * 20.0f + static_cast<float>(i) * 0.1f, 0.0f,
                                        static_cast<float>(g / 25) * 20.0f, 0.0f);
            world.RegisterBody(body);
        }
    for (int i = 0; i < 3; ++i)
        world.Update(0.02f);
    for (auto _ : state)
        world.Update(0.02f);
    for (FallingBody& body : bodies)
        world.UnregisterBody(body);
}
BENCHMARK(BM_PhysicWorldAsleep);

} // namespace
