#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/PhysicObj_Z.h"

#include <benchmark/benchmark.h>

#include <deque>

#ifdef RIDGE_BENCH_BULLET
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>
#endif

namespace {

constexpr int kPileSide = 5;
constexpr int kPileLayers = 4;
constexpr float kPileFrame = 0.02f;

/// A unit box under its own gravity.
class PileBox : public PhysicObj_Z {
public:
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        if (cursor > 0)
            return false;
        out = BodyShapeBox{Vec3f(), Vec3f(0.5f, 0.5f, 0.5f), Quat()};
        ++cursor;
        return true;
    }
    void ApplyExternalForces() override { AddForce(gravity * mass); }
};

/// A world whose only environment is a floor of two triangles at y = 0.
class FloorWorld : public PhysicWorld_Z {
public:
    FloorWorld()
    {
        SetColTriangleVertices(floor[0].triangle, Vec4f(-50, 0, -50, 1), Vec4f(-50, 0, 50, 1), Vec4f(50, 0, 50, 1));
        SetColTriangleVertices(floor[1].triangle, Vec4f(-50, 0, -50, 1), Vec4f(50, 0, 50, 1), Vec4f(50, 0, -50, 1));
    }
    bool GatherGroupEnvironment(const Vec3f&, float) override
    {
        GetEnvironment().Clear();
        GetEnvironment().triangles.assign(floor, floor + 2);
        return true;
    }
    EnvironmentTriangle floor[2];
};

Vec3f PilePosition(int i)
{
    const int layer = i / (kPileSide * kPileSide);
    const int cell = i % (kPileSide * kPileSide);
    // Each layer is shifted a little so the boxes settle rather than stand as exact columns.
    const float shift = 0.1f * static_cast<float>(layer % 2);
    return Vec3f(static_cast<float>(cell % kPileSide) * 1.05f + shift, 0.6f + static_cast<float>(layer) * 1.1f,
                 static_cast<float>(cell / kPileSide) * 1.05f);
}

// One world update of a 100-box pile settling on a triangle floor.
void BM_PhysicWorldBoxPile(benchmark::State& state)
{
    FloorWorld world;
    std::deque<PileBox> boxes;
    for (int i = 0; i < kPileSide * kPileSide * kPileLayers; ++i) {
        PileBox& box = boxes.emplace_back();
        box.Init();
        box.noSleep = 1;
        box.state.position = Vec4f(PilePosition(i), 0.0f);
        box.FirstSetup();
        world.RegisterBody(box);
    }
    for (auto _ : state)
        world.Update(kPileFrame);
    for (PileBox& box : boxes)
        world.UnregisterBody(box);
}
BENCHMARK(BM_PhysicWorldBoxPile)->Unit(benchmark::kMillisecond)->Iterations(200);

#ifdef RIDGE_BENCH_BULLET
// The same pile in Bullet's discrete dynamics world, stepped with the same frame.
void BM_BulletBoxPile(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btStaticPlaneShape floorShape(btVector3(0, 1, 0), 0);
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    world.addRigidBody(&floor);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(2000.0f, inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kPileSide * kPileSide * kPileLayers; ++i) {
        const Vec3f p = PilePosition(i);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(2000.0f, motions.back().get(), &boxShape, inertia)));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    for (auto _ : state)
        world.stepSimulation(kPileFrame, 10, 0.01f);
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    world.removeRigidBody(&floor);
}
BENCHMARK(BM_BulletBoxPile)->Unit(benchmark::kMillisecond)->Iterations(200);
#endif

} // namespace
