#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include "game/agents/BaseAgent_G.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherClasses.h"

#include <gtest/gtest.h>

namespace {

constexpr Handle_Z kPlayerMove{0x201};

/// A player's agent that keeps the pose its vehicle hands over.
class RiderAgent : public BaseAgent_G {
public:
    void FollowVehicle(const Quat&, const Vec3f& position) override
    {
        followed = position;
        ++follows;
    }
    Vec3f followed;
    int follows = 0;
};

class FakeVehicleServices : public VehicleServices {
public:
    Handle_Z GetPlayerMove(int32_t) override { return kPlayerMove; }
    bool IsPlayerMoveLive(Handle_Z move) override { return live && move == kPlayerMove; }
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
    bool GetNetworkTimes(const IT_Dyn_VehicleMove_G&, float& replicated, float& current) override
    {
        replicated = netReplicated;
        current = 0.0f;
        return netCar;
    }

    bool live = true;
    bool frozen = false;
    bool netCar = false;
    float netReplicated = 0.0f;
    ControlRecord pad;
    BoostGauge gauge;
    RiderAgent rider;
    Vec3f bodyPosition;
    WeatherManager_G weather;
};

class VehicleMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VehicleServices::Install(&services);
        owner.params[1] = 1000.0f;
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
    void TearDown() override { VehicleServices::Install(nullptr); }

    /// Init, then bound and reset as the owner's set-up does.
    void MakeVehicle(bool player)
    {
        mover.Init();
        if (player)
            mover.SetPlayerMove(kPlayerMove);
        mover.Bind(Handle_Z(), &owner, owner.params);
        mover.ResetVehicle();
    }
    void Step(float dt)
    {
        mover.BeginStep(mover.state, dt);
        mover.ApplyExternalForces();
        mover.ApplyForces(mover.state, dt);
    }

    FakeVehicleServices services;
    MVehicle_G owner;
    IT_Dyn_VehicleMove_G mover;
};

} // namespace

TEST_F(VehicleMoveTest, BindingClampsTheBodyShakeEntries)
{
    struct Case {
        int entry;
        float written;
        float read;
    };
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
    const Case cases[] = {{3.5f, 4}, {3.49f, 3}, {2.0f, 2}, {9.0f, 6}, {-1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        owner.params[44] = c.entry;
        MakeVehicle(false);
        EXPECT_EQ(mover.GetWheelCount(), c.wheels);
        EXPECT_EQ(mover.state.extraCount, 1 + static_cast<int32_t>(c.wheels));
        EXPECT_FLOAT_EQ(mover.state.extraRates[0], 1000.0f);
    }
}

TEST_F(VehicleMoveTest, WithoutABlockTheResetStopsAfterThePhysicsBaseValues)
{
    mover.SetPlayerMove(kPlayerMove);
    mover.Init();
    EXPECT_FLOAT_EQ(mover.record.rotorSpeedLimit, 83.34f);
    EXPECT_FLOAT_EQ(mover.record.probeCountdown, -1.0f);
    EXPECT_EQ(mover.GetWheelCount(), 0u);
    EXPECT_EQ(mover.record.netCorrection, 0);
    EXPECT_FALSE(mover.HasLocalPlayer());
    EXPECT_FLOAT_EQ(mover.explicitMass, 0.0f);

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
    int last = -100;
    for (int i = 0; i < 40; ++i) {
        Step(0.05f);
        if (mover.record.probedThisStep == 0)
            continue;
        EXPECT_GE(i - last, 5) << "probes closer than 0.25 s at step " << i;
        last = i;
        ++probes;
        if (probes == 1)
            EXPECT_EQ(i, 0);
    }
    EXPECT_GE(probes, 7);
    EXPECT_FLOAT_EQ(mover.record.groundHeight, IT_Dyn_VehicleMove_G::kNoGround);

    MakeVehicle(true);
    probes = 0;
    for (int i = 0; i < 10; ++i) {
        Step(0.05f);
        probes += mover.record.probedThisStep;
    }
    EXPECT_EQ(probes, 10);
}

TEST_F(VehicleMoveTest, AGoneOrFrozenPlayerMoverClearsTheControls)
{
    services.pad.slots[ControlRecord::kAccelerator].value = 1.0f;
    services.pad.directionA.x = 0.5f;
    MakeVehicle(true);
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 1.0f);
    EXPECT_FLOAT_EQ(owner.steering, -0.5f);

    services.frozen = true;
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.controls.slots[ControlRecord::kAccelerator].value, 0.0f);
    EXPECT_FLOAT_EQ(mover.Pedals().throttle, 0.0f);

    services.frozen = false;
    services.live = false;
    Step(0.02f);
    EXPECT_FLOAT_EQ(mover.controls.directionA.x, 0.0f);
}

TEST_F(VehicleMoveTest, StepHandsThePoseToTheOwnerAndTheRider)
{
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
        owner.wheelSurface[w].dirtWeight = 1.0f;
        mover.record.wheelLoad[w] = 100.0f;
    }
    mover.state.velocity = Vec4f(0.0f, 0.0f, 10.0f, 0.0f);
    Step(0.1f);
    const ZoneValueSet& dirt = owner.damage[MVehicle_G::kDirtSet];
    for (float z : dirt.zones)
        EXPECT_FLOAT_EQ(z, 0.5f);
    EXPECT_FLOAT_EQ(dirt.total, 0.5f);

    owner.wheelWaterDepth[0] = 0.3f;
    for (int i = 0; i < 40; ++i)
        Step(0.1f);
    for (float z : dirt.zones)
        EXPECT_FLOAT_EQ(z, 0.05f);

    // Rain of 0.25 or more washes too, slower ground does not dirty.
    owner.wheelWaterDepth[0] = 0.0f;
    mover.state.velocity = Vec4f();
    AddDamageValues(owner.damage[MVehicle_G::kDirtSet], 0.5f);
    services.weather.rainAmount = 0.5f;
    owner.params[597] = 1.0f;
    Step(0.2f);
    EXPECT_FLOAT_EQ(dirt.zones[0], 0.45f);
}

TEST_F(VehicleMoveTest, BoostGaugeLocksAtOneAndRefusesBoostUntilCooledToZero)
{
    services.pad.slots[ControlRecord::kAccelerator].value = 1.0f;
    services.pad.slots[ControlRecord::kBoost].down = 1;
    MakeVehicle(true);
    int steps = 0;
    while (services.gauge.locked == 0 && steps < 100) {
        Step(0.05f);
        ++steps;
        EXPECT_EQ(mover.record.boostActive, 1);
    }
    ASSERT_EQ(services.gauge.locked, 1);
    EXPECT_FLOAT_EQ(services.gauge.level, 1.0f);
    EXPECT_GT(services.gauge.boostTime, 0.0f);
    int cooling = 0;
    while (services.gauge.locked != 0 && cooling < 100) {
        Step(0.05f);
        ++cooling;
        EXPECT_FLOAT_EQ(mover.Pedals().boost, 0.0f);
        EXPECT_FLOAT_EQ(mover.Pedals().throttle, 0.0f);
        EXPECT_EQ(mover.record.boostActive, 0);
    }
    EXPECT_FLOAT_EQ(services.gauge.level, 0.0f);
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
    EXPECT_FLOAT_EQ(mover.velocityTimeFactor, 1.0f);
}
