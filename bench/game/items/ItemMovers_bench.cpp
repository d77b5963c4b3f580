#include "engine/play/PhysicWorld_Z.h"
#include "game/items/ItemMovers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

/// A body of the mover class with one unit box as its shape.
template <class Mover>
class BoxBody : public Mover {
public:
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        if (cursor != 0)
            return false;
        ++cursor;
        out.centre = Vec3f();
        out.half = Vec3f(0.5f, 0.5f, 0.5f);
        out.rotation = Quat();
        return true;
    }
    bool NextShapeSphere(BodyShapeSphere&, int32_t&) override { return false; }
};

/// 200 props and 50 barrels, awake, in a grid 3 apart (no two touch), falling; put back up every
/// 100 updates so that they keep moving.
template <class Prop, class Barrel>
void StepBodies(benchmark::State& state)
{
    PhysicWorld_Z world;
    std::vector<std::unique_ptr<PhysicObj_G>> bodies;
    for (int i = 0; i < 250; ++i) {
        auto body = i < 200 ? std::unique_ptr<PhysicObj_G>(std::make_unique<BoxBody<Prop>>())
                            : std::unique_ptr<PhysicObj_G>(std::make_unique<BoxBody<Barrel>>());
        body->Init();
        body->noSleep = 1;
        world.RegisterBody(*body);
        bodies.push_back(std::move(body));
    }
    const auto place = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            PhysicObj_G& b = *bodies[i];
            b.state.position = Vec4f(Vec3f(3.0f * static_cast<float>(i % 16), 10.0f, 3.0f * static_cast<float>(i / 16)), 0.0f);
            b.state.velocity = Vec4f();
            b.poseTaken = 1;
        }
    };
    place();
    int frame = 0;
    for (auto _ : state) {
        world.Update(1.0f / 60.0f);
        if (++frame % 100 == 0)
            place();
    }
    for (auto& body : bodies)
        world.UnregisterBody(*body);
}

// Through the item movers' hooks (prop forces, sounds, ranges, collect checks).
void BM_ItemMoversWorldUpdate(benchmark::State& state)
{
    StepBodies<IT_DYNOBJMove_G, IT_DYNCOLLECTMove_G>(state);
}
BENCHMARK(BM_ItemMoversWorldUpdate);

// The same bodies as the game's plain rigid body.
void BM_PlainBodiesWorldUpdate(benchmark::State& state)
{
    StepBodies<PhysicObj_G, PhysicObj_G>(state);
}
BENCHMARK(BM_PlainBodiesWorldUpdate);

} // namespace
