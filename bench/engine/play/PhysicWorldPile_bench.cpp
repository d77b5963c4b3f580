/*
 * Times world updates of two contact-heavy scenes, a settling pile of 100 boxes and eight compound
 * cars driven into each other. When RIDGE_BENCH_BULLET is defined, the same scenes also run in
 * Bullet. The position and velocity helpers are shared, so both engines start from the same
 * layout. On the engine side the bodies describe their shapes through the cursor callbacks,
 * FloorWorld supplies the ground, and each body is set up, registered, stepped with the world and
 * unregistered before it is destroyed.
 */
#include "engine/play/PhysicWorld_Z.h"
#include "engine/physics/PhysicObj_Z.h"

#include <benchmark/benchmark.h>

#include <deque>

#ifdef RIDGE_BENCH_BULLET
#include "bench/engine/play/BulletFloorWorld.h"

#include <memory>
#include <vector>
#endif

namespace {

// Must be even, because the cars are split into two equal rows.
constexpr int kCars = 8;
constexpr float kCarSpeed = 10.0f;
constexpr float kCarFrame = 0.02f;
// A car: a 2 × 0.5 × 4 chassis and four wheels of radius 0.4 under its corners.
constexpr float kWheelRadius = 0.4f;
constexpr float kWheelOffsets[4][3] = {{0.9f, -0.4f, 1.5f}, {-0.9f, -0.4f, 1.5f}, {0.9f, -0.4f, -1.5f}, {-0.9f, -0.4f, -1.5f}};
constexpr float kChassisHalf[3] = {1.0f, 0.25f, 2.0f};
constexpr float kCarMass = 1200.0f;

constexpr int kPileSide = 5;
constexpr int kPileLayers = 4;
constexpr float kPileFrame = 0.02f;

/// A unit box under its own gravity.
class PileBox : public PhysicObj_Z {
public:
    // The cursor holds the number of boxes already handed out. The first call with cursor 0 fills
    // in the box and moves the cursor to 1, and the next returns false to end the list.
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        if (cursor > 0)
            return false;
        out = BodyShapeBox{Vec3f(), Vec3f(0.5f, 0.5f, 0.5f), Quat()};
        ++cursor;
        return true;
    }
    // Scaling by mass makes the acceleration equal to gravity whatever the body weighs.
    void ApplyExternalForces() override { AddForce(gravity * mass); }
};

/// A car as one compound body: the chassis box and the four wheel spheres.
class CompoundCar : public PhysicObj_Z {
public:
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        if (cursor > 0)
            return false;
        out = BodyShapeBox{Vec3f(), Vec3f(kChassisHalf[0], kChassisHalf[1], kChassisHalf[2]), Quat()};
        ++cursor;
        return true;
    }
    bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor) override
    {
        if (cursor >= 4)
            return false;
        // The cursor doubles as the wheel index and is advanced after use, so values 0 to 3 each
        // give one wheel and 4 ends the list.
        const float* w = kWheelOffsets[cursor++];
        out = BodyShapeSphere{Vec3f(w[0], w[1], w[2]), kWheelRadius};
        return true;
    }
    void ApplyExternalForces() override { AddForce(gravity * mass); }
};

/// Two rows of four cars facing each other across x = 0, driven at each other.
Vec3f CarPosition(int i)
{
    const float side = i < kCars / 2 ? -1.0f : 1.0f;
    // The wheels reach 0.8 below the car's centre, so a height of 0.81 starts them 0.01 above the
    // floor. Car 5 is in the right-hand row at x = 4, z = 2.6.
    return Vec3f(side * 4.0f, 0.81f, static_cast<float>(i % (kCars / 2)) * 2.6f);
}

Vec3f CarVelocity(int i)
{
    // The rows close at 20 units per second. The wheels stick out to 1.3 from each centre, so the
    // gap of 5.4 takes about 0.27 seconds, or some 14 frames, to close if nothing slows the cars.
    return Vec3f(i < kCars / 2 ? kCarSpeed : -kCarSpeed, 0.0f, 0.0f);
}

/// A world whose only environment is a floor of two triangles at y = 0.
class FloorWorld : public PhysicWorld_Z {
public:
    FloorWorld()
    {
        // The two triangles share the diagonal from (-50, -50) to (50, 50) and together cover a
        // square 100 wide. Their vertices run in the same sense, so both normals from the edge
        // cross product point up.
        SetColTriangleVertices(floor[0].triangle, Vec4f(-50, 0, -50, 1), Vec4f(-50, 0, 50, 1), Vec4f(50, 0, 50, 1));
        SetColTriangleVertices(floor[1].triangle, Vec4f(-50, 0, -50, 1), Vec4f(50, 0, 50, 1), Vec4f(50, 0, -50, 1));
    }
    // The group's position and radius are ignored, since the same two triangles serve every group.
    // The old contents are cleared first so that nothing is left over from an earlier group.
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
    // Box 37 is in layer 1, cell 12, which gives column 2 and row 2, and so x = 2.2, y = 1.7, z =
    // 2.1. Unit boxes start 0.05 apart sideways and 0.1 apart vertically, with the lowest layer
    // 0.1 above the floor.
    return Vec3f(static_cast<float>(cell % kPileSide) * 1.05f + shift, 0.6f + static_cast<float>(layer) * 1.1f,
                 static_cast<float>(cell / kPileSide) * 1.05f);
}

// One world update of a 100-box pile settling on a triangle floor.
void BM_PhysicWorldBoxPile(benchmark::State& state)
{
    FloorWorld world;
    // A deque does not move its elements when it grows at the end, so references given to
    // RegisterBody stay valid. A vector could relocate them.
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
    // The boxes are declared after the world and so are destroyed before it, which is why they
    // must be unregistered here.
    for (PileBox& box : boxes)
        world.UnregisterBody(box);
}
// The cost changes as the pile settles, so the iteration count is fixed. 200 updates of 0.02 cover
// 4 simulated seconds in each run, as in the Bullet version.
BENCHMARK(BM_PhysicWorldBoxPile)->Unit(benchmark::kMillisecond)->Iterations(200);

// One world update of eight compound cars driven into each other on a triangle floor.
void BM_PhysicWorldCompoundCars(benchmark::State& state)
{
    FloorWorld world;
    std::deque<CompoundCar> cars;
    for (int i = 0; i < kCars; ++i) {
        CompoundCar& car = cars.emplace_back();
        car.Init();
        car.noSleep = 1;
        // Mass, position and velocity are all filled in before FirstSetup and registration.
        car.explicitMass = kCarMass;
        car.state.position = Vec4f(CarPosition(i), 0.0f);
        car.state.velocity = Vec4f(CarVelocity(i), 0.0f);
        car.FirstSetup();
        world.RegisterBody(car);
    }
    for (auto _ : state)
        world.Update(kCarFrame);
    for (CompoundCar& car : cars)
        world.UnregisterBody(car);
}
BENCHMARK(BM_PhysicWorldCompoundCars)->Unit(benchmark::kMillisecond)->Iterations(200);

#ifdef RIDGE_BENCH_BULLET
// The same pile in Bullet's discrete dynamics world, stepped with the same frame.
void BM_BulletBoxPile(benchmark::State& state)
{
    BulletFloorWorld scene;
    btDiscreteDynamicsWorld& world = scene.world;
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(2000.0f, inertia);
    // Each Bullet body keeps a raw pointer to its motion state. This vector is declared before the
    // bodies, so the states outlive them.
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kPileSide * kPileSide * kPileLayers; ++i) {
        const Vec3f p = PilePosition(i);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(2000.0f, motions.back().get(), &boxShape, inertia)));
        // Keeps Bullet from putting resting boxes to sleep, the counterpart of noSleep above.
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    // Bullet divides each 0.02 frame into two fixed steps of 0.01, well under the limit of 10.
    for (auto _ : state)
        world.stepSimulation(kPileFrame, 10, 0.01f);
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}
BENCHMARK(BM_BulletBoxPile)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same eight cars as Bullet compound shapes.
void BM_BulletCompoundCars(benchmark::State& state)
{
    BulletFloorWorld scene;
    btDiscreteDynamicsWorld& world = scene.world;
    btBoxShape chassis(btVector3(kChassisHalf[0], kChassisHalf[1], kChassisHalf[2]));
    btSphereShape wheel(kWheelRadius);
    // One compound shape serves all eight cars. It refers to the chassis and wheel shapes by
    // pointer, so those are declared first and outlive it.
    btCompoundShape carShape;
    carShape.addChildShape(btTransform::getIdentity(), &chassis);
    for (const float* w : kWheelOffsets)
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(w[0], w[1], w[2])), &wheel);
    btVector3 inertia;
    carShape.calculateLocalInertia(kCarMass, inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kCars; ++i) {
        const Vec3f p = CarPosition(i);
        const Vec3f v = CarVelocity(i);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(kCarMass, motions.back().get(), &carShape, inertia)));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        bodies.back()->setLinearVelocity(btVector3(v.x, v.y, v.z));
        world.addRigidBody(bodies.back().get());
    }
    for (auto _ : state)
        world.stepSimulation(kCarFrame, 10, 0.01f);
    // The bodies leave the world before their vector is destroyed, since the world does not own
    // them.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}
BENCHMARK(BM_BulletCompoundCars)->Unit(benchmark::kMillisecond)->Iterations(200);
#endif

} // namespace
