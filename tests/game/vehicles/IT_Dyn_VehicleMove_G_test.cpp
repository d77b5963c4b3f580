/*
 * Drives an IT_Dyn_VehicleMove_G by hand through binding, reset and step calls and checks what it
 * writes to its owner, its rider and its wheel probes. The fixture holds fake services, an owner
 * with the parameter array and a mover with fixed wheel mounts; the services are installed through
 * a static call, the owner is handed over at binding. Parameter entries that binding or reset
 * reads have to be written before MakeVehicle, while state and contact depths are set after it.
 * Step runs no collision pass, so wheel loads are written straight into the probes. The last test
 * takes its parameters from sample scripts and slides a wheel on the friction they give.
 */
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include "game/agents/BaseAgent_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/vehicles/VehicleSteering.h"
#include "game/vehicles/WheelSurface.h"
#include "engine/collision/ContactMaterial.h"
#include "engine/kernel/ParameterStore.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The one handle the fake services give out and accept; a mover bound to another handle counts as
// not live.
constexpr Handle_Z kPlayerMove{0x201};

/// A player's agent that keeps the pose its vehicle hands over.
class RiderAgent : public BaseAgent_G {
public:
    // Drops the rotation and keeps the last position with a count, so a test can tell one
    // hand-over per step from none or several.
    void FollowVehicle(const Quat&, const Vec3f& position) override
    {
        followed = position;
        ++follows;
    }
    Vec3f followed;
    int follows = 0;
};

// Services whose answers are plain public fields. A test changes live, frozen, pad, netCar or
// weather between steps as input, and reads gauge, rider and bodyPosition back as output.
class FakeVehicleServices : public VehicleServices {
public:
    Handle_Z GetPlayerMove(int32_t) override { return kPlayerMove; }
    bool IsPlayerMoveLive(Handle_Z move) override { return live && move == kPlayerMove; }
    // Leaves `out` untouched when it returns false, so zeroed controls after a failed copy are the
    // mover's own work and not the fake's.
    bool CopyPlayerControls(Handle_Z move, ControlRecord& out) override
    {
        if (!IsPlayerMoveLive(move) || frozen)
            return false;
        out = pad;
        return true;
    }
    BaseAgent_G* GetPlayerAgent(Handle_Z) override { return &rider; }
    int32_t GetMissionStatus() override { return 0; }
    BoostGauge* GetLocalBoostGauge() override { return &gauge; }
    void SetPlayerBodyPosition(int32_t, const Vec3f& position) override { bodyPosition = position; }
    WeatherManager_G* GetWeather() override { return &weather; }
    // Fills both times even when it returns false. The current time is fixed at 0, so
    // netReplicated alone sets the difference between the two.
    bool GetNetworkTimes(const IT_Dyn_VehicleMove_G&, float& replicated, float& current) override
    {
        replicated = netReplicated;
        current = 0.0f;
        return netCar;
    }

    bool live = true;
    // Differs from live = false: the mover still exists and its handle is still valid, but its
    // controls can't be copied.
    bool frozen = false;
    bool netCar = false;
    float netReplicated = 0.0f;
    ControlRecord pad;
    BoostGauge gauge;
    RiderAgent rider;
    Vec3f bodyPosition;
    WeatherManager_G weather;
};

/// A mover whose body object has the first `mounts` wheel spheres of a car: radius 0.35, the
/// left wheels at x = −0.8, the front ones at z = 1.3.
class MountedMover : public IT_Dyn_VehicleMove_G {
public:
    // Wheels 0, 1 and 4 are on the left, 0 and 2 in front, and 4 and 5 halfway along the body.
    // Wheel 1, for example, gets (-0.8, -0.2, -1.3) and wheel 5 gets (0.8, -0.2, 0). A wheel past
    // the mounts returns false and leaves `out` alone.
    bool FindWheelMount(int32_t wheel, Sphere& out) override
    {
        if (wheel >= mounts)
            return false;
        const bool left = wheel == 0 || wheel == 1 || wheel == 4;
        const bool front = wheel == 0 || wheel == 2;
        out = Sphere{Vec3f(left ? -0.8f : 0.8f, -0.2f, front ? 1.3f : (wheel >= 4 ? 0.0f : -1.3f)), 0.35f};
        return true;
    }
    // Lower than the rounded entry 44 it makes the body run out of wheel spheres before the
    // parameter's count is reached.
    int32_t mounts = 6;
};

// The framework builds a new fixture for each test, so parameters written by one test don't reach
// the next. Within a test the same mover is often set up again, and entries written earlier stay
// in the owner's array.
class VehicleMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VehicleServices::Install(&services);
        owner.params[1] = 1000.0f;
        // The wheel count, as a float that is rounded at set-up. Tests that don't write it get
        // four wheels.
        owner.params[44] = 4.0f;
        owner.params[46] = 1.0f;
        owner.params[593] = 5.0f;
        owner.params[594] = 1.0f;
        owner.params[596] = 0.5f;
        owner.params[632] = 1.0f;
        owner.params[334] = 5.0f;
        owner.params[335] = 1.0f;
        owner.params[336] = 1.0f;
        owner.params[662] = 1.0f;
    }
    // Takes the pointer back before the fixture is destroyed, since the installed services are a
    // member of it.
    void TearDown() override { VehicleServices::Install(nullptr); }

    /// Init, then bound and reset as the owner's set-up does.
    void MakeVehicle(bool player)
    {
        mover.Init();
        // The player handle is set ahead of the reset, because the reset already acts on it: a
        // player's vehicle comes out with netCorrection at 1.
        if (player)
            mover.SetPlayerMove(kPlayerMove);
        mover.Bind(Handle_Z(), &owner, owner.params);
        mover.ResetVehicle();
    }
    // One physics step as the mover sees it, with its three calls in their fixed order. Collisions
    // are not run between them, so largestAxialDepth and the ratio sums hold whatever the test put
    // there, and a test that needs to change a value in mid-step has to make the three calls
    // itself.
    void Step(float dt)
    {
        mover.BeginStep(mover.state, dt);
        mover.ApplyExternalForces();
        mover.ApplyForces(mover.state, dt);
    }

    FakeVehicleServices services;
    MVehicle_G owner;
    MountedMover mover;
};

} // namespace

// Bind gets the owner's own array and writes the clamped values back into it, which is why the
// check reads owner.params and not the mover.
TEST_F(VehicleMoveTest, BindingClampsTheBodyShakeEntries)
{
    struct Case {
        int entry;
        float written;
        float read;
    };
    // The cases show a lower bound of 0.01 for entry 663, a range of 0.75 to 5 for 664, an upper
    // bound of 2 for 665 and a lower bound of 0.25 for 666. The last case lies inside its range
    // and has to come through unchanged.
    const Case cases[] = {{663, 0.0f, 0.01f}, {664, 10.0f, 5.0f}, {664, 0.5f, 0.75f}, {665, 3.0f, 2.0f},
                          {666, 0.1f, 0.25f}, {663, 2.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        owner.params[c.entry] = c.written;
        mover.Bind(Handle_Z(), &owner, owner.params);
        EXPECT_FLOAT_EQ(owner.params[c.entry], c.read);
    }
}

TEST_F(VehicleMoveTest, WheelCountRoundsEntry44)
{
    struct Case {
        float entry;
        uint32_t wheels;
    };
    // Halves round up (3.5 gives 4, 3.49 gives 3), and the result is held between 0 and 6, so 9
    // wheels become 6 and a negative entry becomes none.
    const Case cases[] = {{3.5f, 4}, {3.49f, 3}, {2.0f, 2}, {9.0f, 6}, {-1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        owner.params[44] = c.entry;
        MakeVehicle(false);
        EXPECT_EQ(mover.GetWheelCount(), c.wheels);
        // One rate more than there are wheels: slot 0 belongs to the engine and wheel w uses slot
        // w + 1.
        EXPECT_EQ(mover.state.extraCount, 1 + static_cast<int32_t>(c.wheels));
        EXPECT_FLOAT_EQ(mover.state.extraRates[0], 1000.0f);
    }
}

TEST_F(VehicleMoveTest, WithoutABlockTheResetStopsAfterThePhysicsBaseValues)
{
    // A player handle alone is not enough. With no block bound, the vehicle has no local player,
    // no wheels and no mass after Init.
    mover.SetPlayerMove(kPlayerMove);
    mover.Init();
    EXPECT_FLOAT_EQ(mover.record.rotorSpeedLimit, 83.34f);
    EXPECT_FLOAT_EQ(mover.record.probeCountdown, -1.0f);
    EXPECT_EQ(mover.GetWheelCount(), 0u);
    EXPECT_EQ(mover.record.netCorrection, 0);
    EXPECT_FALSE(mover.HasLocalPlayer());
    EXPECT_FLOAT_EQ(mover.explicitMass, 0.0f);

    // The same mover with a block bound: the reset now runs to its end, and entry 1 arrives as the
    // explicit mass.
    MakeVehicle(true);
    EXPECT_TRUE(mover.HasLocalPlayer());
    EXPECT_EQ(mover.record.netCorrection, 1);
    EXPECT_FLOAT_EQ(mover.explicitMass, 1000.0f);
    // With no wheels every wheel is on the ground and none is.
    owner.params[44] = 0.0f;
    MakeVehicle(false);
    EXPECT_TRUE(mover.AreAllWheelsOnGround());
    EXPECT_FALSE(mover.IsAnyWheelOnGround());
}

TEST_F(VehicleMoveTest, OtherVehiclesProbeOnTheirFirstStepThenFourTimesASecond)
{
    MakeVehicle(false);
    int probes = 0;
    // Far enough back that the first probe, at step 0, passes the gap check below.
    int last = -100;
    for (int i = 0; i < 40; ++i) {
        Step(0.05f);
        if (mover.record.probedThisStep == 0)
            continue;
        // Five steps of 0.05 s are 0.25 s, the shortest gap allowed between two probes.
        EXPECT_GE(i - last, 5) << "probes closer than 0.25 s at step " << i;
        last = i;
        ++probes;
        if (probes == 1) {
            EXPECT_EQ(i, 0);
        }
    }
    // Probes at steps 0, 5, 10 up to 35 would make eight. Summed floats may delay a probe by a
    // step, and a gap of six each time (0, 6, 12 up to 36) still gives seven.
    EXPECT_GE(probes, 7);
    EXPECT_FLOAT_EQ(mover.record.groundHeight, IT_Dyn_VehicleMove_G::kNoGround);

    MakeVehicle(true);
    probes = 0;
    for (int i = 0; i < 10; ++i) {
        Step(0.05f);
        probes += mover.record.probedThisStep;
    }
    // The flag is 0 or 1, so a sum of 10 over ten steps means that a player's vehicle probes on
    // every step.
    EXPECT_EQ(probes, 10);
}

TEST_F(VehicleMoveTest, AGoneOrFrozenPlayerMoverClearsTheControls)
{
    services.pad.slots[ControlRecord::kAccelerator].value = 1.0f;
    services.pad.directionA.x = 0.5f;
    MakeVehicle(true);
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 1.0f);
    // The steering changes sign on its way from the pad to the owner: 0.5 on the stick is -0.5
    // here.
    EXPECT_FLOAT_EQ(owner.steering, -0.5f);

    // The pad still holds full throttle, so a zero afterwards means that the mover cleared its
    // copy and did not keep the last good one.
    services.frozen = true;
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.controls.slots[ControlRecord::kAccelerator].value, 0.0f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 0.0f);

    services.frozen = false;
    // The second way for the copy to fail: the handle itself is no longer live.
    services.live = false;
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.controls.directionA.x, 0.0f);
}

TEST_F(VehicleMoveTest, StepHandsThePoseToTheOwnerAndTheRider)
{
    // Entry 11 puts the centre of mass 0.5 ahead of the vehicle's origin. The mover's state is
    // kept at the centre of mass, so with no rotation the owner's body position is z = 3.0, while
    // the vehicle and its rider are placed at 3.0 - 0.5 = 2.5.
    owner.params[11] = 0.5f;
    MakeVehicle(true);
    mover.state.position = Vec4f(1.0f, 2.0f, 3.0f, 0.0f);
    mover.state.velocity = Vec4f(0.0f, 0.0f, 4.0f, 0.0f);
    Step(0.02f);
    EXPECT_EQ(owner.placed, 1);
    EXPECT_EQ(owner.displayUpdates, 1);
    EXPECT_FLOAT_EQ(owner.bodyPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(owner.position.z, 2.5f);
    EXPECT_FLOAT_EQ(owner.velocity.z, 4.0f);
    EXPECT_FLOAT_EQ(mover.record.forwardSpeed, 4.0f);
    EXPECT_EQ(services.rider.follows, 1);
    EXPECT_FLOAT_EQ(services.rider.followed.z, 2.5f);
    EXPECT_FLOAT_EQ(services.bodyPosition.x, 1.0f);
}

TEST_F(VehicleMoveTest, DirtRisesOnDirtyGroundAndWaterWashesItToTheFloor)
{
    MakeVehicle(false);
    for (int w = 0; w < 4; ++w) {
        owner.wheelSurface[w][WheelSurface::kDirtWeight] = 1.0f;
        // Any depth above zero counts as a loaded wheel; without one the dirty surface under it
        // would not be touched.
        mover.probes[static_cast<size_t>(w)].largestAxialDepth = 0.1f;
    }
    mover.state.velocity = Vec4f(0.0f, 0.0f, 10.0f, 0.0f);
    Step(0.1f);
    // A reference into the owner, so the later checks see the values as they stand after further
    // steps.
    const ZoneValueSet& dirt = owner.damage[MVehicle_G::kDirtSet];
    for (float z : dirt.zones)
        EXPECT_FLOAT_EQ(z, 0.5f);
    EXPECT_FLOAT_EQ(dirt.total, 0.5f);

    // Wheel 0 alone stands in water, and speed and dirt weights stay as they were. Washing
    // therefore has to win over dirtying, and it stops at 0.05, not at zero.
    owner.wheelWaterDepth[0] = 0.3f;
    for (int i = 0; i < 40; ++i)
        Step(0.1f);
    for (float z : dirt.zones)
        EXPECT_FLOAT_EQ(z, 0.05f);

    // Rain of 0.25 or more washes too, slower ground does not dirty.
    owner.wheelWaterDepth[0] = 0.0f;
    // Standing still keeps the ground from adding dirt, which leaves the rain as the only
    // influence.
    mover.state.velocity = Vec4f();
    AddDamageValues(owner.damage[MVehicle_G::kDirtSet], 0.5f);
    services.weather.rainAmount = 0.5f;
    owner.params[597] = 1.0f;
    Step(0.2f);
    // The floor of 0.05 plus the added 0.5 makes 0.55, and the 0.2 s step washes off 0.1.
    EXPECT_FLOAT_EQ(dirt.zones[0], 0.45f);
}

TEST_F(VehicleMoveTest, BoostGaugeLocksAtOneAndRefusesBoostUntilCooledToZero)
{
    services.pad.slots[ControlRecord::kAccelerator].value = 1.0f;
    services.pad.slots[ControlRecord::kBoost].down = 1;
    MakeVehicle(true);
    int steps = 0;
    // The limit of 100 steps turns a gauge that never locks into a failed check instead of an
    // endless loop.
    while (services.gauge.locked == 0 && steps < 100) {
        Step(0.05f);
        ++steps;
        // Holds on the locking step too: the boost that fills the gauge still runs, and the
        // refusal starts with the next step.
        EXPECT_EQ(mover.record.boostActive, 1);
    }
    // Fatal on purpose, because without the lock the cooling loop below would be skipped and prove
    // nothing.
    ASSERT_EQ(services.gauge.locked, 1);
    EXPECT_FLOAT_EQ(services.gauge.level, 1.0f);
    EXPECT_GT(services.gauge.boostTime, 0.0f);
    int cooling = 0;
    while (services.gauge.locked != 0 && cooling < 100) {
        Step(0.05f);
        ++cooling;
        EXPECT_FLOAT_EQ(mover.Pedals().boost, 0.0f);
        // Both buttons are still held on the pad; the lock takes the throttle away along with the
        // boost.
        EXPECT_FLOAT_EQ(mover.Pedals().throttle, 0.0f);
        EXPECT_EQ(mover.record.boostActive, 0);
    }
    EXPECT_FLOAT_EQ(services.gauge.level, 0.0f);
    // The step that cools the gauge to zero still refuses the boost, as the loop above checks, so
    // it takes one more step to bring it back.
    Step(0.05f);
    EXPECT_FLOAT_EQ(mover.Pedals().boost, 1.0f);
    EXPECT_EQ(mover.record.boostActive, 1);
}

TEST_F(VehicleMoveTest, TimeFactorComesFromTheNetworkCarOfTheLocalPlayer)
{
    MakeVehicle(true);
    services.netCar = true;
    services.netReplicated = 175.0f;
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.velocityTimeFactor, 1.025f);
    services.netCar = false;
    Step(0.02f);
    // Without a network car the factor returns to exactly 1 and does not keep the value of the
    // step before.
    EXPECT_FLOAT_EQ(mover.velocityTimeFactor, 1.0f);
}

TEST_F(VehicleMoveTest, WheelContactsAreBuiltFromTheMountsAndTheBlock)
{
    owner.params[11] = 0.5f;
    owner.params[54] = 0.25f;
    owner.params[55] = 0.15f;
    owner.params[56] = 0.1f;
    owner.params[70] = 0.5f;
    owner.params[71] = 0.1f;
    owner.params[74] = 0.04f;
    owner.params[88] = 1e6f;
    owner.params[107] = 1.2f;
    owner.params[155] = 10.0f;
    owner.params[630] = 1.0f;
    owner.wheelRest[0] = Vec3f(-0.7f, 0.0f, 1.3f);
    MakeVehicle(false);
    ASSERT_EQ(mover.probes.size(), 4u);
    const ContactProbe& front = mover.probes[0];
    // Mount + the parameter offset (entry 56 for wheel 0) − the centre of mass; radius + entry 54.
    EXPECT_FLOAT_EQ(front.localSphere.x, -0.7f);
    // Traced for wheel 0: x is -0.8 + 0.1 = -0.7, z is 1.3 - 0.5 = 0.8, and the radius is 0.35 +
    // 0.25 = 0.6.
    EXPECT_FLOAT_EQ(front.localSphere.z, 0.8f);
    EXPECT_FLOAT_EQ(front.localSphere.w, 0.6f);
    // The side offset is mirrored for a right wheel, 0.8 - 0.1, so a positive entry 56 moves both
    // front wheels inward.
    EXPECT_FLOAT_EQ(mover.probes[2].localSphere.x, 0.7f);
    EXPECT_FLOAT_EQ(front.material.softDepthLimit, 0.4f);   // at most the travel reference − 0.2
    // Wheel 1 is a rear wheel and takes entry 71, whose 0.1 lies below the cap that cut the
    // front's 0.5 to 0.4.
    EXPECT_FLOAT_EQ(mover.probes[1].material.softDepthLimit, 0.1f);
    EXPECT_FLOAT_EQ(front.material.spring, 0.04f);
    EXPECT_FLOAT_EQ(front.material.maxForce, 1e6f);
    EXPECT_FLOAT_EQ(front.material.frictionA.c[0], 1.2f);
    EXPECT_FLOAT_EQ(front.material.frictionA.c[2], 0.6f);
    EXPECT_FLOAT_EQ(front.material.frictionB.c[3], 10.0f);
    EXPECT_EQ(front.ground, 1);
    // Each flag is 0 or 1, so a sum of 4 means that all four are set; the next line checks in the
    // same way that two are clear.
    EXPECT_EQ(front.useAxis + front.ownSliding + front.active + front.twoAxis, 4);
    EXPECT_EQ(front.environmentSpheres + front.simple, 0);
    EXPECT_NEAR(owner.wheelSideOffset[0], -0.1f, 1e-6f);
    EXPECT_EQ(mover.collisionFiltering, 1);

    // Two mounts for four wheels: the count stops at the records.
    mover.mounts = 2;
    MakeVehicle(false);
    // Entry 44 still asks for four, but the search fails at wheel 2, so the count and the extra
    // rates (1 + 2) shrink together.
    EXPECT_EQ(mover.GetWheelCount(), 2u);
    EXPECT_EQ(mover.state.extraCount, 3);
    // A wheel past the count answers 0 and is not looked up in the probes.
    EXPECT_FLOAT_EQ(mover.GetWheelSlipRatio(3), 0.0f);
}

TEST_F(VehicleMoveTest, FlatGroundWithoutNoiseGetsTheIdentityTiltAndThePlainOffset)
{
    struct Case {
        float speed;
        float amplitude;
        float bumpHeight;
        float offset;   // bump value 0.05 × τ 0.5 + the offset
    };
    // Worked out, the expected offsets are 0.025 - 0.05 = -0.025, then 0.025 - 0.1 = -0.075 twice,
    // and in the last case the product 0.5 × 1.0 is cut to 0.25, which leaves -0.225. The cut
    // applies to the surface part alone, before the bump value is added.
    const Case cases[] = {
        {1.0f, 0.0f, 0.2f, 0.025f - 0.5f * 0.2f * 0.5f},   // half the speed blend
        {4.0f, 0.0f, 0.2f, 0.025f - 0.2f * 0.5f},           // the blend is full from 2 m/s
        {20.0f, 1.0f, 0.2f, 0.025f - 0.5f * 0.2f},          // amplitude a = 0.5: −a × bump height
        {20.0f, 1.0f, 1.0f, 0.025f - 0.25f},                // never below −0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        MakeVehicle(false);
        owner.params[666] = 1.0f;
        owner.wheelSurface[0][WheelSurface::kBumpAmplitude] = c.amplitude;
        owner.wheelSurface[0][WheelSurface::kBumpHeight] = c.bumpHeight;
        // This is the τ of the table above; the bump value 0.05 × 0.5 gives the 0.025 common to
        // the four cases.
        mover.record.groundContactTime[0] = 0.5f;
        mover.state.velocity = Vec4f(0.0f, 0.0f, c.speed, 0.0f);
        // The bump value that the begin step's body shake gives.
        mover.BeginStep(mover.state, 0.01f);
        // Has to come after BeginStep, which writes a bump value of its own, and before the forces
        // that use it; this is why Step can't be used here.
        mover.record.bumpValue[0] = 0.05f;
        mover.ApplyExternalForces();
        mover.ApplyForces(mover.state, 0.01f);
        const ContactMaterial& m = mover.probes[0].material;
        EXPECT_NEAR(m.probeDepthOffset, c.offset, 1e-6f);
        // A quaternion with w = 1 is the identity, so the contact normal is not tilted.
        EXPECT_FLOAT_EQ(m.normalTilt.w, 1.0f);
    }
}

TEST_F(VehicleMoveTest, AntiRollNeedsFourWheelsAndNeverPassesATenthOfGravity)
{
    // Stiff enough that the force runs into its upper limit, which is what the check measures.
    owner.params[86] = 100.0f;
    for (const float wheels : {3.0f, 4.0f}) {
        owner.params[44] = wheels;
        MakeVehicle(false);
        mover.FirstSetup();
        // With gravity gone and the sums cleared, what is left in forceSum.y comes from the
        // anti-roll force.
        mover.gravity = Vec3f();
        mover.probes[0].largestAxialDepth = 0.5f;
        mover.forceSum = Vec3f();
        mover.ApplyExternalForces();
        // 0.981 is a tenth of 9.81. Three wheels give no force at all, although wheel 0 is just as
        // deeply loaded.
        EXPECT_NEAR(mover.forceSum.y, wheels < 4.0f ? 0.0f : 0.981f * mover.mass, 1e-3f) << wheels;
    }
}

TEST_F(VehicleMoveTest, TheGroundFlagIsClearedEachStepAndReachesTheOwner)
{
    MakeVehicle(false);
    PhysContact ground;
    // A contact names its wheel by pointing at the probe inside the mover's own list, so wheel 1
    // is recognised by address.
    ground.probe = &mover.probes[1];
    ground.generatedGround = 1;
    // The same contact without the generated-ground mark: it is accepted by OnCollide but must not
    // raise the owner's flag.
    PhysContact triangle;
    triangle.probe = &mover.probes[2];
    EXPECT_TRUE(mover.OnCollide(nullptr, ground));
    EXPECT_TRUE(mover.OnCollide(nullptr, triangle));
    // No BeginStep before this call, since that would clear the flag that OnCollide has just set.
    // ApplyForces is what passes it on to the owner.
    mover.ApplyForces(mover.state, 0.01f);
    EXPECT_EQ(owner.wheelContactFlags[1], 1u);
    EXPECT_EQ(owner.wheelContactFlags[2], 0u);
    mover.BeginStep(mover.state, 0.01f);
    mover.ApplyForces(mover.state, 0.01f);
    EXPECT_EQ(owner.wheelContactFlags[1], 0u);
}

TEST_F(VehicleMoveTest, SlipRatioIsDemandOverGripWithTheNoLoadAndNoGripCases)
{
    MakeVehicle(false);
    ContactProbe& p = mover.probes[0];
    // No load means no grip, and the wheel reports a very large ratio, so that it counts as
    // sliding.
    EXPECT_FLOAT_EQ(mover.GetWheelSlipRatio(0), 1e5f);
    p.largestAxialDepth = 0.1f;
    // Loaded, but with both sums at zero: the answer is 0 and there is no division by the empty
    // grip sum.
    EXPECT_FLOAT_EQ(mover.GetWheelSlipRatio(0), 0.0f);
    p.ratioNumeratorSum = 3.0f;
    p.ratioDenominatorSum = 2.0f;
    EXPECT_FLOAT_EQ(mover.GetWheelSlipRatio(0), 1.5f);
    // Four wheels are numbered 0 to 3, so 4 is out of range and gives 0, unlike the unloaded wheel
    // above.
    EXPECT_FLOAT_EQ(mover.GetWheelSlipRatio(4), 0.0f);
    EXPECT_TRUE(mover.IsAnyWheelOnGround());
    EXPECT_FALSE(mover.AreAllWheelsOnGround());
}

TEST_F(VehicleMoveTest, GrippingWheelsRollWithTheGroundAndTheEngineStaysWithinItsSpeeds)
{
    owner.params[48] = owner.params[49] = 0.35f;
    owner.params[52] = owner.params[53] = 1.0f;
    owner.params[322] = 1.0f;
    owner.params[323] = 6000.0f;
    owner.params[324] = 800.0f;
    MakeVehicle(false);
    mover.state.velocity = Vec4f(0.0f, 0.0f, 5.0f, 0.0f);
    for (ContactProbe& p : mover.probes) {
        p.largestAxialDepth = 0.1f;
        // A ratio of 0.5 / 1.0 is below 1, so the demand stays within the grip and the wheel
        // rolls.
        p.ratioNumeratorSum = 0.5f;
        p.ratioDenominatorSum = 1.0f;
    }
    mover.BeginStep(mover.state, 0.01f);
    mover.ComputeRotorTorques();
    // The rotor speed equals the ground speed of 5. It is a speed at the tread and not an angular
    // one, which would be 5 / 0.35, about 14.3.
    for (int32_t w = 0; w < 4; ++w)
        EXPECT_FLOAT_EQ(mover.GetWheelRotorSpeed(w), 5.0f) << w;
    // A driven wheel that slides keeps its speed and turns by its torques.
    mover.probes[1].ratioNumeratorSum = 3.0f;
    mover.state.extraRates[2] = 9.0f;
    mover.ComputeRotorTorques();
    EXPECT_FLOAT_EQ(mover.GetWheelRotorSpeed(1), 9.0f);

    struct Case {
        float idle;
        float set;
        float kept;
    };
    // The engine is held between idle and the limit of entry 323, but never below 500: an idle of
    // 300 still gives 500.
    for (const Case& c : {Case{800.0f, 100.0f, 800.0f}, Case{300.0f, 100.0f, 500.0f}, Case{800.0f, 9000.0f, 6000.0f}}) {
        // Written without binding again; the clamp reads the owner's array as it stands at the
        // time of the call.
        owner.params[324] = c.idle;
        mover.state.extraRates[0] = c.set;
        mover.state.extraRates[2] = 100.0f;
        mover.ClampRotorSpeeds();
        EXPECT_FLOAT_EQ(mover.GetEngineRpm(), c.kept) << c.set;
        // 100 is cut to the rotorSpeedLimit of 83.34 that Init sets.
        EXPECT_FLOAT_EQ(mover.GetWheelRotorSpeed(1), 83.34f);
    }
}

TEST_F(VehicleMoveTest, DriveLineEntriesThatWouldIndexOrDivideOutOfRangeAreHeldAtBinding)
{
    owner.params[348] = 9.0f;
    owner.params[323] = 0.0f;
    owner.params[324] = 900.0f;
    owner.params[49] = 0.0f;
    MakeVehicle(false);
    EXPECT_FLOAT_EQ(owner.params[348], 7.0f);
    // An engine limit of 0 below an idle of 900 would leave an empty range, so binding raises it
    // to idle + 1.
    EXPECT_FLOAT_EQ(owner.params[323], 901.0f);
    // Entry 49 is a divisor in the drive line, and binding replaces a zero with something
    // positive.
    EXPECT_GT(owner.params[49], 0.0f);
}

TEST_F(VehicleMoveTest, AWokenVehicleFallsBeforeItMaySleepAndAPlayersNeverSleeps)
{
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "no player");
        MakeVehicle(player);
        // A body set down at rest, asleep: without the wake-up it would hang in the air.
        mover.StorePreviousPosition();
        mover.asleep = mover.frozen = 1;
        // Far beyond a short quiet time, so the refusal from CanSleep below shows that Wake
        // restarted the timer.
        mover.sleepTimer = 1000.0f;
        mover.Wake();
        EXPECT_EQ(mover.asleep, 0);
        EXPECT_EQ(mover.frozen, 0);
        EXPECT_NE(mover.regroupRequest, 0) << "regrouped where it stands";
        EXPECT_FALSE(mover.CanSleep(0.05f)) << "its quiet time starts again";
        // A player's vehicle is barred from sleeping by this flag, independent of any timer.
        EXPECT_EQ(mover.noSleep, player ? 1 : 0);
        EXPECT_EQ(mover.record.hasLocalPlayer, player ? 1 : 0) << "the wake-up's reset sees the rider";
    }
}

TEST_F(VehicleMoveTest, AHeldVehicleIsWokenAndResetAndNotDrivenUntilItsPlayerLetsItGo)
{
    services.pad.slots[ControlRecord::kAccelerator].value = 1.0f;
    MakeVehicle(true);
    mover.asleep = mover.frozen = 1;
    // A leftover gear that the reset inside Hold has to clear.
    mover.record.gear = 3;
    mover.Hold();
    EXPECT_EQ(mover.held, 1);
    EXPECT_EQ(mover.asleep, 0) << "awake where the player put it";
    EXPECT_EQ(mover.record.gear, 0) << "and reset";
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 0.0f) << "the pad does not reach a held vehicle";
    // Letting go changes no pedal by itself; the pad reaches the vehicle again with the next step.
    mover.ReleaseHold();
    EXPECT_EQ(mover.held, 0);
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 1.0f);
    EXPECT_FALSE(mover.CheckPlacement()) << "no wheel on the ground: not a place to stay";
}

TEST_F(VehicleMoveTest, SteeringForcesTurnTheBodyAndAreMirroredInReverse)
{
    // Equal entries at front and rear let the two pushes cancel as a force and add up as a turning
    // moment.
    for (int entry = 265; entry <= 268; ++entry)
        owner.params[entry] = 1.0f;
    MakeVehicle(false);
    mover.FirstSetup();
    float torque[2] = {};
    for (int reverse = 0; reverse < 2; ++reverse) {
        // Negative gears are reverse. The effort keeps its sign in both rounds, so the change of
        // sign in the torque comes from the gear.
        mover.record.gear = reverse != 0 ? -1 : 1;
        mover.record.steerEffort = 0.5f;
        mover.forceSum = mover.torqueSum = Vec3f();
        mover.ApplySteeringForces();
        // The tolerance is there because two large forces of opposite sign leave a rounding
        // remainder.
        EXPECT_NEAR(mover.forceSum.Length(), 0.0f, 1e-2f) << "front and rear push in opposite directions";
        torque[reverse] = mover.torqueSum.y;
    }
    EXPECT_GT(std::fabs(torque[0]), 100.0f);
    EXPECT_FLOAT_EQ(torque[1], -torque[0]);
    mover.record.steerEffort = 0.00005f;
    mover.torqueSum = Vec3f();
    mover.ApplySteeringForces();
    EXPECT_EQ(mover.torqueSum.y, 0.0f) << "no force below the effort threshold";
}

TEST_F(VehicleMoveTest, AirControlWaitsForItsAirtimeThenTurnsAndRightsTheBody)
{
    // The airtime to wait. It lies between two multiples of the 0.1 s step, so rounding in the
    // clock can't move the start: 0.5 after five steps is too short, 0.6 after six is enough.
    owner.params[32] = 0.55f;
    owner.params[35] = 1.0f;
    owner.params[40] = 1.0f;
    // Without a player the steering comes from the owner's padRecord, not from the pad of the
    // services.
    owner.padRecord.directionA.x = 1.0f;
    MakeVehicle(false);
    // Tipped by 0.5 rad about the x axis, so a righting turn has to show as a negative x
    // component.
    mover.state.orientation = Quat::FromAxisAngle(Vec3f(1.0f, 0.0f, 0.0f), 0.5f);
    for (int step = 0; step < 5; ++step) {
        Step(0.1f);
        EXPECT_EQ(mover.state.angularVelocity.Xyz().Length(), 0.0f) << "airborne " << mover.record.airControlClock;
    }
    Step(0.1f);
    EXPECT_GT(mover.record.airControlClock, 0.55f);
    const Vec3f forward = Quat::RotateVector(mover.state.orientation, Vec3f(0.0f, 0.0f, 1.0f));
    EXPECT_GT(Vec3f::Dot(mover.state.angularVelocity.Xyz(), forward), 0.5f) << "the steering rolls it";
    EXPECT_LT(mover.state.angularVelocity.x, 0.0f) << "and it pitches back toward the ground normal";
    mover.probes[0].largestAxialDepth = 0.1f;
    Step(0.1f);
    EXPECT_EQ(mover.record.airControlClock, 0.0f) << "a touching wheel restarts the clock";
}

TEST_F(VehicleMoveTest, TheTiltLimitHoldsTheBodyAtItsAngleFromTheGround)
{
    owner.params[14] = 1.0f;
    owner.params[31] = 30.0f;
    MakeVehicle(false);
    mover.probes[0].largestAxialDepth = 0.1f;
    // 0.9 rad is about 51.6 degrees, well past the limit of 30 that entry 31 sets in degrees.
    mover.state.orientation = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 0.9f);
    mover.state.angularVelocity = Vec4f(0.0f, 0.0f, 2.0f, 0.0f);
    mover.UpdateAttitude(mover.state, 0.02f);
    const Vec3f up = Quat::RotateVector(mover.state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    // For a unit up vector, the arc cosine of its y component is the tilt away from the vertical.
    EXPECT_NEAR(std::acos(up.y), 30.0f * kTiltDegree, 1e-4f);
    EXPECT_LE(mover.state.angularVelocity.z, 0.0f) << "no spin that tilts it further";

    owner.params[31] = 180.0f;
    mover.state.orientation = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 0.9f);
    mover.UpdateAttitude(mover.state, 0.02f);
    EXPECT_NEAR(Quat::GetAngle(mover.state.orientation), 0.9f, 1e-4f) << "180 degrees: no limit";
}

TEST_F(VehicleMoveTest, TheLeanShiftsTheCentreOfMassOnlyBeyondOneCentimetre)
{
    owner.padRecord.directionA.x = 1.0f;
    // One gain on each side of the 0.01 threshold: 0.005 must change nothing, 0.02 must shift by
    // the full 0.02.
    for (const float gain : {0.005f, 0.02f}) {
        owner.params[38] = gain;
        MakeVehicle(false);
        const Vec3f wheel = mover.probes[0].localSphere.Xyz();
        mover.state.position = Vec4f();
        Step(0.02f);
        const bool moved = gain > 0.01f;
        EXPECT_NEAR(mover.comOffset.x, moved ? -gain : 0.0f, 1e-5f) << gain;
        EXPECT_NEAR(mover.state.position.x, moved ? -gain : 0.0f, 1e-5f) << "the body moves with it";
        // The wheels move the opposite way in body space, so they stay where they are in the
        // world: -0.02 from the body and +0.02 from the sphere cancel out.
        EXPECT_NEAR(mover.probes[0].localSphere.x - wheel.x, moved ? gain : 0.0f, 1e-5f) << "the wheels re-read";
    }
}

TEST_F(VehicleMoveTest, AnotherVehiclesWaterDragIsOneForceAtTheCentreTimesItsWheels)
{
    // Declared before the world that points at it, so it is destroyed after it.
    GenWorld_Z ground;
    PhysicWorld_Z world;
    world.SetGeneratedWorld(&ground);
    owner.params[576] = 1.0f;
    owner.params[578] = 2.0f;
    owner.params[579] = 0.1f;
    owner.params[580] = 0.5f;
    for (int w = 0; w < 4; ++w)
        owner.wheelWaterDepth[w] = w == 0 ? 1.0f : 0.2f;
    for (const bool player : {false, true}) {
        MakeVehicle(player);
        mover.FirstSetup();
        mover.world = &world;
        mover.state.velocity = Vec4f(0.0f, 0.0f, 4.0f, 0.0f);
        mover.forceSum = mover.torqueSum = Vec3f();
        mover.ApplyWheelDrag();
        // Other vehicles: wheel 0's deep factor, 0.4, times the four wheels, at the centre.
        const float deep = 0.2f * 2.0f * mover.mass * 2.0f;
        // Per unit of mass, deep is 0.8 and shallow 0.4. Another vehicle therefore gets 4 × 0.8 =
        // 3.2, and the player's gets 0.8 + 3 × 0.4 = 2.0.
        const float shallow = 0.2f * 1.0f * mover.mass * 2.0f;
        EXPECT_NEAR(-mover.forceSum.z, player ? deep + 3.0f * shallow : 4.0f * deep, 1e-2f) << player;
        EXPECT_EQ(mover.torqueSum.Length() == 0.0f, !player) << "only the player's wheels push off centre";
        // The world is local to this test and the mover outlives it, so the pointer must not stay
        // behind.
        mover.world = nullptr;
    }
}

TEST_F(VehicleMoveTest, SteeringTheBuggyTurnsItsFrontWheelsAndTheShownHeadings)
{
    const std::pair<int, float> entries[] = {{294, 1}, {295, 1}, {296, 20}, {301, 0.6f}, {302, 0.6f}, {303, 0.6f},
                                             {297, 15}, {298, 15}, {299, 15}, {305, 4}, {306, 6}, {307, 8},
                                             {320, 1}, {300, 15}, {304, 0.6f}};
    for (const auto& [entry, value] : entries)
        owner.params[entry] = value;
    owner.padRecord.directionA.x = 1.0f;
    MakeVehicle(false);
    // Three seconds of steps, to let the steering channel and the wheel angle settle before they
    // are compared.
    for (int step = 0; step < 180; ++step)
        Step(1.0f / 60.0f);
    EXPECT_NEAR(mover.record.steerChannels[1], 1.0f, 1e-3f);
    EXPECT_NEAR(mover.record.frontSteerAngle, 0.6f, 1e-3f) << "the sliding limit of unloaded wheels at rest";
    // The heading turns toward negative x, the side of the left wheels, so the left one is on the
    // inside and has the more negative value.
    EXPECT_LT(mover.record.leftFront.x, mover.record.rightFront.x) << "the inner wheel turns more";
    EXPECT_LT(owner.wheelHeading[0].x, -0.1f) << "the display follows";
    // Wheel 1 is a rear wheel and stays straight.
    EXPECT_FLOAT_EQ(owner.wheelHeading[1].x, 0.0f);
}

namespace {

/// The numbered lines of one of the sample data root's parameter scripts ("PutParameter I V", or
/// for the vehicles' blocks "VehiclePP I V", which sets entry I - 1), up to the first line that
/// starts another vehicle when `firstVehicleOnly` holds.
std::map<int, float> ReadSampleScript(const char* name, const char* command, bool firstVehicleOnly)
{
    // Filled by assignment, so a later line with the same index replaces an earlier one.
    std::map<int, float> entries;
    std::ifstream file(std::string(RIDGE_SAMPLE_DATA) + "/PARAM/" + name);
    // Not fatal: a file that can't be opened gives an empty map, and the caller has to notice.
    EXPECT_TRUE(file) << name;
    bool named = false;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string word, index, value;
        if (!(words >> word >> index >> value) || word != command)
            continue;
        // A line with index 0 starts a vehicle and carries no entry. The first one is passed over,
        // the second ends the reading if one vehicle is wanted.
        if (index == "0") {
            if (named && firstVehicleOnly)
                break;
            named = true;
            continue;
        }
        char* end = nullptr;
        const float number = std::strtof(value.c_str(), &end);
        // A value with no number at its start is dropped, while text after a number is ignored.
        // The index has to be numeric, because std::stoi throws otherwise.
        if (end != value.c_str())
            entries[std::stoi(index)] = number;
    }
    return entries;
}

/// The sample parameter set as the game's table holds it after "ReadParameters 1".
class SampleParameterSet : public ParameterStore {
public:
    // Reads the file to its end, without stopping at a second line of index 0.
    SampleParameterSet() : entries(ReadSampleScript("PP001.TSC", "PutParameter", false)) {}
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = entries.find(index);
        // An index the script doesn't mention reads as 0, and the lookup adds nothing to the map.
        return found == entries.end() ? 0.0f : found->second;
    }
    std::map<int, float> entries;
};

} // namespace

// The same sideways push (10 a second, the buggy resting on its four wheels) on the sample
// parameters: the grip that the ground kind gives the wheel decides how far the wheel slides
// before it holds. Tarmac holds soonest, then earth, mud (wet earth), sand, soft snow and ice.
TEST_F(VehicleMoveTest, OnTheSampleParametersTheSamePushSlidesFartherTheLessTheGroundGrips)
{
    for (const auto& [entry, value] : ReadSampleScript("VehiclesParam.tsc", "VehiclePP", true))
        owner.params[entry - 1] = value;
    // SetUp doesn't write entry 107, so a positive value also shows that the script was found and
    // read.
    ASSERT_GT(owner.params[107], 0.0f) << "the sample buggy grips on ground of both kinds";
    const SampleParameterSet table;
    struct Case {
        const char* ground;
        int kind;
        float wetness;
    };
    // The order is part of the test: each ground must let the wheel slide farther than the one
    // above it.
    const Case cases[] = {{"dry tarmac", 0, 0.0f}, {"wet tarmac", 0, 1.0f}, {"dry earth", 3, 0.0f},
                          {"mud", 3, 1.0f},        {"dry sand", 9, 0.0f},   {"soft snow", 17, 0.0f},
                          {"ice", 13, 0.0f}};
    float shorter = 0.0f;
    float onTarmac = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        float shares[kSurfaceKinds] = {};
        // The whole share goes to one kind, so the blend is that ground alone and not a mixture.
        shares[c.kind] = 1.0f;
        for (int32_t w = 0; w < 4; ++w) {
            for (int32_t k = 0; k < kSurfaceKinds; ++k)
                owner.wheelSurfaceShares[w][k] = shares[k];
            BlendWheelSurface(owner.wheelSurface[w], shares, &table, c.wetness);
        }
        MakeVehicle(false);
        // The friction read below is taken from the probe after a full step on this surface.
        Step(1.0f / 60.0f);
        const FrictionBlock& across = mover.probes[1].material.frictionB;
        ASSERT_GT(across.c[0], 0.0f) << "every ground grips";
        // The contact forces are per unit of the body's mass: each of the four wheels carries a
        // quarter of gravity and its friction slows the whole body four times over.
        const float load = 0.25f * 9.81f;
        float speed = 10.0f;
        float slide = 0.0f;
        for (int step = 0; step < 6000 && speed > 0.01f; ++step) {
            const float force = RunFrictionLaw(across, speed, load, true).force;
            // A force equal to the load would take 4 × 2.4525 / 60, about 0.16, off the speed per
            // step, and stop the push of 10 in some 61 steps. Stopping at 0 keeps friction from
            // pushing the body backwards.
            speed = std::max(speed - 4.0f * force / 60.0f, 0.0f);
            slide += speed / 60.0f;
        }
        // Fails if 6000 steps, or 100 seconds, were not enough to stop the wheel.
        EXPECT_LE(speed, 0.01f) << "the wheel holds in the end";
        EXPECT_GT(slide, shorter) << "slides farther than the ground before it";
        shorter = slide;
        if (c.kind == 0 && c.wetness == 0.0f)
            onTarmac = slide;
    }
    // After the loop `shorter` holds the slide of the last case, which is ice.
    EXPECT_GT(shorter, 3.0f * onTarmac) << "ice lets the wheel slide several times as far as tarmac";
}
