/*
 * Times the full vehicle physics step in two scenes: cars driving freely on a floor, and cars
 * piling up against a wall. Each scene has a world that answers environment queries with fixed
 * shapes, a set of owners that hold the parameters and pad input, and a set of movers bound to
 * them and registered as bodies. The parameter blocks are filled before the binding and the start
 * positions are set after the reset. With RIDGE_BENCH_BULLET defined, the free drive is also run
 * with Bullet's ray-cast vehicles from the same start points and wheel mounts, for comparison.
 */
#include "engine/collision/ColTriangle.h"
#include "engine/collision/OrientedBox.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"

#include <benchmark/benchmark.h>

#include <deque>

#ifdef RIDGE_BENCH_BULLET
#include "bench/engine/play/BulletFloorWorld.h"

#include <memory>
#include <vector>
#endif

namespace {

constexpr int kCars = 8;
constexpr float kFrame = 0.02f;
constexpr float kMass = 1200.0f;
constexpr float kWheelRadius = 0.35f;
constexpr float kSuspension = 0.25f;   // what the probe reaches past the wheel
// Wheels 0 and 2 are the front pair at z = 1.3, wheels 1 and 3 the rear pair. The Bullet benchmark
// picks its steered and driven wheels by these indices, so the order matters.
constexpr float kMounts[4][3] = {{-0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, -1.3f}};
constexpr float kEngineForce = 3000.0f;

/// A world whose only environment is a floor of two triangles at y = 0.
class FloorWorld : public PhysicWorld_Z {
public:
    FloorWorld()
    {
        // The two triangles share the diagonal from (-500, -500) to (500, 500) and are wound
        // alike, so both normals point to +y by the right-hand rule.
        SetColTriangleVertices(floor[0].triangle, Vec4f(-500, 0, -500, 1), Vec4f(-500, 0, 500, 1), Vec4f(500, 0, 500, 1));
        SetColTriangleVertices(floor[1].triangle, Vec4f(-500, 0, -500, 1), Vec4f(500, 0, 500, 1), Vec4f(500, 0, -500, 1));
    }
    // Centre and radius are ignored: each query gets the whole floor.
    bool GatherGroupEnvironment(const Vec3f&, float) override
    {
        // Cleared first because WallWorld appends its box after this call; without it the boxes
        // would pile up from query to query.
        GetEnvironment().Clear();
        GetEnvironment().triangles.assign(floor, floor + 2);
        return true;
    }
    EnvironmentTriangle floor[2];
};

/// A vehicle whose body object has the four wheel spheres of the table.
class BenchVehicle : public IT_Dyn_VehicleMove_G {
public:
    bool FindWheelMount(int32_t wheel, Sphere& out) override
    {
        // Indices from 4 up are refused, which leaves the vehicle with four wheels.
        if (wheel >= 4)
            return false;
        out = Sphere{Vec3f(kMounts[wheel][0], kMounts[wheel][1], kMounts[wheel][2]), kWheelRadius};
        return true;
    }
};

/// A rear-driven car of six gears, its springs and grip per unit of mass.
void FillCarBlock(float* p)
{
    // Sparse entries as pairs of index and value. None of them lies in the ranges filled by the
    // loops below, so the order of filling does not matter.
    const std::pair<int, float> entries[] = {
        {1, kMass}, {3, 0.9f}, {4, 0.5f}, {5, 2.0f}, {7, 0.1f}, {9, 0.5f}, {44, 4}, {46, 1}, {48, kWheelRadius},
        {49, kWheelRadius}, {52, 1}, {53, 1}, {54, kSuspension}, {55, kSuspension}, {67, 0.1f}, {68, 0.01f},
        {70, 0.3f}, {71, 0.3f}, {74, 0.03846f}, {75, 0.03846f}, {88, 1e9f}, {89, 1e9f}, {90, 0.001f}, {106, 35},
        {127, 50}, {151, 50}, {274, 1}, {275, 1}, {281, 0.3f}, {322, 1}, {323, 6500}, {324, 800}, {325, 1},
        {326, 3000}, {328, 0.05f}, {348, 6}, {349, 3.5f}, {350, -3.2f}, {351, 3.5f}, {352, 2.2f}, {353, 1.5f},
        {354, 1.15f}, {355, 0.92f}, {356, 0.78f}, {366, 1}, {373, 0.5f}, {374, 0.5f}, {375, 1}, {376, 1},
        {377, 0.4f}, {378, 100000}, {379, 1}, {380, 1}, {381, 0.1f}, {382, 0.15f}, {383, 0.2f}, {388, 8000},
        {389, 15000}, {390, 0.98f}, {392, 1}, {393, 1}, {394, 1000}, {395, 1000}, {630, 1}, {662, 1.5f}};
    for (const auto& [entry, value] : entries)
        p[entry] = value;
    // Entries 78 to 81 get 0.333 and 82 to 85 get 1.
    for (int i = 78; i <= 85; ++i)
        p[i] = i <= 81 ? 0.333f : 1.0f;
    // Three groups of four: 107 to 110 get 1, 111 to 114 get 0.2 and 115 to 118 get 0.8. The next
    // loop repeats the pattern 24 entries further on.
    for (int i = 107; i <= 118; ++i)
        p[i] = i <= 110 ? 1.0f : (i <= 114 ? 0.2f : 0.8f);
    for (int i = 131; i <= 142; ++i)
        p[i] = i <= 134 ? 1.0f : (i <= 138 ? 0.2f : 0.8f);
    for (int i = 155; i <= 158; ++i)
        p[i] = 15.0f;
    for (int i = 163; i <= 202; ++i)
        p[i] = 1.0f;
    // Eleven points in entries 337 to 347, rising to the peak of 1 in entry 343 and falling to 0.1
    // at the end.
    const float curve[11] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 1.0f, 0.95f, 0.85f, 0.6f, 0.1f};
    for (int i = 0; i < 11; ++i)
        p[337 + i] = curve[i];
    for (int i = 358; i <= 364; ++i)
        p[i] = 1.0f;
}

/// Steering of the sample buggy's kind, a banking body, air drag and a rough ground's shake.
void FillSteeringEntries(float* p)
{
    // Laid over a block from FillCarBlock; no entry here, nor in the loop below, overwrites one of
    // that block.
    const std::pair<int, float> entries[] = {
        {294, 1}, {295, 1}, {296, 20}, {297, 15}, {298, 15}, {299, 15}, {300, 15}, {301, 0.6f}, {302, 0.6f},
        {303, 0.6f}, {304, 0.6f}, {305, 4}, {306, 6}, {307, 8}, {308, 4}, {309, 6}, {310, 8}, {311, 1},
        {314, 4}, {315, 4}, {316, 6}, {317, 6}, {318, 8}, {319, 8}, {320, 1}, {265, 1}, {266, 1}, {267, 1},
        {268, 1}, {270, 2}, {271, 2}, {272, 2}, {273, 2}, {245, 1}, {14, 2}, {15, 1}, {16, 2}, {17, 1}, {18, 2},
        {19, 1}, {20, 0.3f}, {21, 0.05f}, {22, 0.2f}, {23, 0.1f}, {31, 40}, {92, 4}, {93, 4}, {94, 1}, {95, 1},
        {96, 1}, {97, 1}, {99, 1}, {100, 1}, {101, 1}, {103, 1}, {663, 1}, {664, 1}, {665, 0.5f}};
    for (const auto& [entry, value] : entries)
        p[entry] = value;
    for (int i = 203; i <= 244; ++i)
        p[i] = 0.5f;
}

// The cars stand in a row 4 apart, from x = -14 to 14. At height 0.75 a mount is at 0.55 and the
// bottom of its wheel at 0.2; with the 0.25 of suspension the probe reaches -0.05, so the floor is
// within reach from the first step.
Vec3f StartOf(int i) { return Vec3f(static_cast<float>(i) * 4.0f - 14.0f, 0.75f, -100.0f); }

// One world update of eight four-wheeled vehicles accelerating on a triangle floor; with the
// argument 1 they steer half left with lean, body forces and the shake on.
void BM_VehicleWorldEightCars(benchmark::State& state)
{
    const bool steering = state.range(0) != 0;
    FloorWorld world;
    // Deques, because emplace_back leaves existing elements where they are. Each car keeps the
    // address of its owner, and the world refers to the cars.
    std::deque<MVehicle_G> owners;
    std::deque<BenchVehicle> cars;
    for (int i = 0; i < kCars; ++i) {
        MVehicle_G& owner = owners.emplace_back();
        FillCarBlock(owner.params);
        owner.padRecord.slots[ControlRecord::kAccelerator].value = 1.0f;
        if (steering) {
            FillSteeringEntries(owner.params);
            owner.padRecord.directionA.x = 0.5f;
            for (WheelSurface& ground : owner.wheelSurface) {
                ground[WheelSurface::kBumpAmplitude] = 0.1f;
                ground[WheelSurface::kRoughness] = 0.1f;
            }
        }
        BenchVehicle& car = cars.emplace_back();
        // The reset comes before the position is written, so it cannot undo the placement. The
        // sleep reference is moved to the same point, and noSleep is set for the whole run.
        car.Init();
        car.Bind(Handle_Z(), &owner, owner.params);
        car.ResetVehicle();
        car.state.position = Vec4f(StartOf(i), 0.0f);
        car.sleepReference = StartOf(i);
        car.noSleep = 1;
        world.RegisterBody(car);
    }
    for (auto _ : state)
        world.Update(kFrame);
    // Both counters are taken from the first car only.
    state.counters["speed"] = cars[0].record.speed;
    state.counters["yawrate"] = cars[0].state.angularVelocity.y;
    // The cars are destroyed before the world, so the world has to let go of them first.
    for (BenchVehicle& car : cars)
        world.UnregisterBody(car);
}
// The fixed count makes the run 200 times 0.02, or 4 simulated seconds, so the counters are read
// at the same simulated time however fast the machine is.
BENCHMARK(BM_VehicleWorldEightCars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

/// The floor and a wall across +z at z = 0 (1 thick, 40 wide, 3 high).
class WallWorld : public FloorWorld {
public:
    WallWorld()
    {
        // Centre and half sizes: the box spans x from -20 to 20, y from 0 to 3 and z from 0 to 1.
        MakeOrientedBoxFrame(wall.frame, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0, 1.5f, 0.5f),
                             Vec3f(20, 1.5f, 0.5f));
    }
    bool GatherGroupEnvironment(const Vec3f& centre, float radius) override
    {
        // The base call has to come first, as it empties the environment before adding the floor.
        FloorWorld::GatherGroupEnvironment(centre, radius);
        GetEnvironment().boxes.push_back(wall);
        return true;
    }
    EnvironmentBox wall;
};

/// Damage of the second kind and collision damage that a crash at 10 m/s starts to give.
void FillDamageEntries(float* p)
{
    const std::pair<int, float> entries[] = {{2, kMass}, {581, 40}, {582, 1}, {583, 0.5f}, {584, 100},
                                             {585, 5}, {586, 0.01f}, {587, 5}, {588, 0.01f}, {589, 5},
                                             {590, 0.01f}, {591, 500}, {592, 0.0001f}, {598, 30}};
    for (const auto& [entry, value] : entries)
        p[entry] = value;
}

// One world update of eight solid cars driven at full throttle in two staggered rows into a wall
// and each other: the collision hooks, the contact rounding, the damage spread and the wreck
// checks with the rest of the vehicle step. The pile is built by the first updates (untimed).
void BM_VehiclePileUp(benchmark::State& state)
{
    WallWorld world;
    std::deque<MVehicle_G> owners;
    std::deque<BenchVehicle> cars;
    for (int i = 0; i < kCars; ++i) {
        MVehicle_G& owner = owners.emplace_back();
        FillCarBlock(owner.params);
        FillDamageEntries(owner.params);
        owner.solid = 1;
        owner.padRecord.slots[ControlRecord::kAccelerator].value = 1.0f;
        BenchVehicle& car = cars.emplace_back();
        car.Init();
        car.Bind(Handle_Z(), &owner, owner.params);
        car.ResetVehicle();
        // Four columns 2.2 apart and two rows 6 apart. Car 5 is in column 1 of the second row, at
        // x = -1.1 and z = -18, straight behind car 1.
        const Vec3f start(static_cast<float>(i % 4) * 2.2f - 3.3f, 0.75f, -12.0f - static_cast<float>(i / 4) * 6.0f);
        car.state.position = Vec4f(start, 0.0f);
        car.sleepReference = start;
        car.noSleep = 1;
        world.RegisterBody(car);
    }
    // 150 steps of 0.02 give 3 simulated seconds to reach the wall.
    for (int i = 0; i < 150; ++i)
        world.Update(kFrame);
    for (auto _ : state)
        world.Update(kFrame);
    // Adds up the worst value of each of the two damage sets for each car, not the total over the
    // zones.
    float damage = 0.0f;
    for (const MVehicle_G& owner : owners)
        damage += GetMaxDamageValue(owner.damage[MVehicle_G::kDamageSet]) + GetMaxDamageValue(owner.damage[MVehicle_G::kDentSet]);
    state.counters["damage"] = damage;
    state.counters["z"] = cars[0].state.position.z;
    for (BenchVehicle& car : cars)
        world.UnregisterBody(car);
}
BENCHMARK(BM_VehiclePileUp)->Unit(benchmark::kMillisecond)->Iterations(200);

#ifdef RIDGE_BENCH_BULLET
// The same eight cars as Bullet ray-cast vehicles pushed by a constant engine force; with the
// argument 1 their front wheels steer 0.3 rad.
void BM_BulletRaycastVehicles(benchmark::State& state)
{
    const float steer = state.range(0) != 0 ? 0.3f : 0.0f;
    BulletFloorWorld scene;
    btDiscreteDynamicsWorld& world = scene.world;
    // Bullet takes half extents, so the chassis is 1.8 wide, 1 high and 4 long.
    btBoxShape chassis(btVector3(0.9f, 0.5f, 2.0f));
    btVector3 inertia;
    chassis.calculateLocalInertia(kMass, inertia);
    btDefaultVehicleRaycaster caster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet does not own what it is given, so these vectors do. They die in reverse order:
    // vehicles before the bodies they use, bodies before their motion states.
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (int i = 0; i < kCars; ++i) {
        const Vec3f p = StartOf(i);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(kMass, motions.back().get(), &chassis, inertia)));
        // Keeps the body from falling asleep, as noSleep does for the other cars.
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, bodies.back().get(), &caster));
        btRaycastVehicle& v = *vehicles.back();
        // Axis indices for right, up and forward: x, y and z.
        v.setCoordinateSystem(0, 1, 2);
        for (const float* m : kMounts)
            v.addWheel(btVector3(m[0], m[1], m[2]), btVector3(0, -1, 0), btVector3(-1, 0, 0), kSuspension, kWheelRadius,
                       tuning, m[2] > 0.0f);
        for (int w = 0; w < 4; ++w) {
            // Force and steering are set once, as Bullet keeps them for each wheel until they are
            // changed.
            v.applyEngineForce(w == 1 || w == 3 ? kEngineForce : 0.0f, w);
            v.setSteeringValue(w == 0 || w == 2 ? steer : 0.0f, w);
        }
        world.addVehicle(&v);
    }
    // Each frame of 0.02 is split into two fixed substeps of 0.01; the limit of 10 is not reached.
    for (auto _ : state)
        world.stepSimulation(kFrame, 10, 0.01f);
    // Vehicles and bodies leave the world before their owners free them, since the world outlives
    // both.
    for (auto& v : vehicles)
        world.removeVehicle(v.get());
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}
BENCHMARK(BM_BulletRaycastVehicles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
#endif

} // namespace
