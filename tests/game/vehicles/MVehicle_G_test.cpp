/*
 * Checks the vehicle's wheel, body sway, display and setup logic by number, without a scene or a
 * skeleton. The first tests call free functions or a bare vehicle and compare against hand-worked
 * values. The display tests install stub services that supply the catalogue, the weather and a
 * race start pose, and remove them again afterwards. The setup tests add a console whose load
 * commands only record their lines, so a model change can be followed from the catalogue to the
 * issued commands and the unpacked parameters.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "game/weather/WeatherClasses.h"
#include "tests/game/vehicles/QuietVehicleServices.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kTwoPi = 6.2831855f;

/// Services that hand out a catalogue and a weather, and nothing else.
class CatalogueServices : public QuietVehicleServices {
public:
    WeatherManager_G* GetWeather() override { return &weather; }
    const VehiclesDataMgr_G* GetCatalogue() override { return &catalogue; }
    // The pose is written even when the result is false, so a caller must go by the return value
    // and not by the outputs.
    bool GetRaceStartPose(Vec3f& position, Quat& rotation) override
    {
        position = startPosition;
        rotation = Quat();
        return raceStarting;
    }

    VehiclesDataMgr_G catalogue;
    WeatherManager_G weather;
    bool raceStarting = false;
    Vec3f startPosition;
};

TEST(VehicleWheels, SpinAnglesWrapIntoOneTurn)
{
    struct Case {
        float angle;
        float wrapped;
    };
    // One case lies inside the turn, one below it and one past it: -0.5 becomes about 5.783 and
    // 7.0 becomes about 0.717. Zero stays zero instead of becoming a full turn.
    const Case cases[] = {{3.5f, 3.5f}, {-0.5f, kTwoPi - 0.5f}, {7.0f, 7.0f - kTwoPi}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(WrapWheelSpinAngle(c.angle), c.wrapped, 1e-5f);
    }
}

TEST(VehicleWheels, AKinematicFrontWheelSteersTowardHalfTheYawRate)
{
    MVehicle_G vehicle;
    // A distance of 20 is near enough for the wheels to be worked out; the last case uses 101,
    // where they stop.
    vehicle.viewDistance = 20.0f;
    vehicle.params[48] = 0.4f;
    vehicle.params[49] = 0.5f;
    vehicle.angularVelocity = Vec3f(0.0f, 1.0f, 0.0f);
    vehicle.velocity = Vec3f(0.0f, 0.0f, 2.0f);
    vehicle.UpdateWheelPosition(0, 1.0f / 30.30303f);
    // Half the yaw rate of 1 is the target, 0.5. One step from 0 covers a sixth of the way: 0.5 *
    // (1 - 1 / 1.2), about 0.083.
    EXPECT_NEAR(vehicle.steerAngle, 0.5f * (1.0f - 1.0f / 1.2f), 1e-5f);
    // Rolling speed over radius: 2 / 0.4 = 5 for the front wheel, and below 2 / 0.5 = 4 for the
    // rear one, which reads entry 49 and does not steer.
    EXPECT_NEAR(vehicle.wheelSpinRate[0], 2.0f / 0.4f, 1e-5f) << "the front pair reads the first radius";
    const Vec3f heading = vehicle.wheelHeading[0];
    EXPECT_NEAR(heading.Length(), 1.0f, 1e-5f);
    EXPECT_GT(heading.x, 0.0f);
    vehicle.UpdateWheelPosition(1, 1.0f / 30.30303f);
    EXPECT_NEAR(vehicle.wheelSpinRate[1], 2.0f / 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(vehicle.wheelHeading[1].x, 0.0f);

    vehicle.moverStepped = 1;
    // The value 9 could not come from the kinematic path, which would give 5 again, so it shows
    // that the mover's data were left alone.
    vehicle.wheelSpinRate[0] = 9.0f;
    vehicle.UpdateWheelPosition(0, 0.1f);
    EXPECT_FLOAT_EQ(vehicle.wheelSpinRate[0], 9.0f) << "the mover's wheel data stand";
    vehicle.moverStepped = 0;
    vehicle.viewDistance = 101.0f;
    vehicle.UpdateWheelPosition(0, 0.1f);
    EXPECT_FLOAT_EQ(vehicle.wheelSpinRate[0], 0.0f) << "far wheels stop";
}

TEST(VehicleWheels, NoCamberWhenTheLeverIsZero)
{
    const Vec3f heading(0.0f, 0.0f, 1.0f);
    const Quat plain = WheelPartRotation(2, 0.0f, 0.0f, 0.0f, heading, 1.0f);
    // With the second argument at 0, the 0.7 and 0.2 must have no effect; a dot product of 1 means
    // that both quaternions are the same rotation.
    const Quat withBase = WheelPartRotation(2, 0.0f, 0.7f, 0.2f, heading, 1.0f);
    EXPECT_FLOAT_EQ(Quat::Dot(plain, withBase), 1.0f);
    const Quat left = WheelPartRotation(0, 1.0f, 0.5f, 0.0f, heading, 0.0f);
    const Quat right = WheelPartRotation(2, 1.0f, 0.5f, 0.0f, heading, 0.0f);
    EXPECT_NEAR(left.z, -right.z, 1e-6f) << "the right side leans the other way";
    // A quaternion holds the sine of half its angle. The lean is atan2(0.5, 1), about 0.464
    // radians, so z is about 0.230.
    EXPECT_NEAR(left.z, std::sin(0.5f * std::atan2(0.5f, 1.0f)), 1e-6f);
}

/// A parameter table whose surface rows give each kind k the value 10 + k for dry terms and
/// 100 + k for wet ones.
class SurfaceTable : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        // Finds the term whose row of kinds contains the index. Terms 8 to 15 are the wet ones, so
        // kind 3 reads 13 in a dry row and 103 in a wet row. Terms with a negative base have no
        // row, and an index outside every row reads 0.
        for (int32_t t = 0; t < WheelSurface::kTerms; ++t) {
            const int32_t base = kSurfacePropertyBase[t];
            if (base >= 0 && index >= base && index < base + kSurfaceKinds)
                return static_cast<float>((t >= 8 && t < 16 ? 100 : 10) + index - base);
        }
        return 0.0f;
    }
};

TEST(VehicleWheels, SurfacesBlendBySharesAndWetness)
{
    SurfaceTable table;
    WheelSurface surface;
    float shares[kSurfaceKinds] = {};
    BlendWheelSurface(surface, shares, &table, 0.0f);
    // Without any share there is nothing to divide by, and the sums must stay 0 instead of turning
    // into NaN. Term 21 is 1 because it is the complement of term 20, which is 0 here.
    for (int32_t t = 0; t < WheelSurface::kTerms; ++t)
        EXPECT_FLOAT_EQ(surface[t], t == 21 ? 1.0f : 0.0f) << "all-zero shares keep zero sums, term " << t;

    shares[0] = 1.0f;
    shares[3] = 3.0f;
    shares[5] = -1.0f;
    BlendWheelSurface(surface, shares, &table, 0.0f);
    // Kind 0 with share 1 and kind 3 with share 3 give (10 + 39) / 4 = 12.25. The -1 of kind 5
    // enters neither the sum nor the total.
    EXPECT_FLOAT_EQ(surface[0], (10.0f + 3.0f * 13.0f) / 4.0f) << "shares below 0 take no part";
    EXPECT_FLOAT_EQ(surface[5], 0.0f);
    EXPECT_FLOAT_EQ(surface[13], 0.0f);
    EXPECT_FLOAT_EQ(surface[16], surface[0]) << "dry mix";
    EXPECT_FLOAT_EQ(surface[21], 1.0f - surface[20]);

    // Rain 0.3 and water 0.01 deep clamp to wetness 1: the mix is the wet values.
    BlendWheelSurface(surface, shares, &table, WheelWetness(0.3f, 0.01f));
    // Index 5 is left out because term 21 is 1 minus term 20 and not a mix of terms 5 and 13.
    for (int32_t j : {0, 1, 2, 3, 4, 6, 7})
        EXPECT_FLOAT_EQ(surface[16 + j], surface[8 + j]) << j;
    EXPECT_FLOAT_EQ(WheelWetness(0.2f, 0.001f), 0.3f);
}

TEST(VehicleBodySway, ThePilotRisesWithSpeedAndSinksOnlyWhenMoving)
{
    struct Case {
        float speed;
        float lift;
        float lowest;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{20.0f, 0.05f, -0.1f}}) {
        SCOPED_TRACE(c.speed);
        MVehicle_G vehicle;
        // Equal current and previous velocities mean no acceleration, so the spring starts at
        // rest.
        vehicle.velocity = vehicle.prevVelocity = Vec3f(0.0f, 0.0f, c.speed);
        Vec3f lift;
        vehicle.GetPilotLift(lift);
        EXPECT_FLOAT_EQ(lift.y, c.lift);
        // Hard landings: every few frames a fall of 8 units/s stops at once, which pushes the
        // spring down.
        float lowest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            if (i % 10 == 0)
                vehicle.prevVelocity = vehicle.velocity - Vec3f(0.0f, 8.0f, 0.0f);
            vehicle.StepBodySway(1.0f / 30.0f);
            lowest = std::min(lowest, vehicle.swayShown.y);
        }
        // The minimum starts at 0, so at standstill this demands that the pilot never drops below
        // the seat, while at speed 20 it allows up to 0.1.
        EXPECT_GE(lowest, c.lowest - 1e-6f);
        if (c.speed > 0.0f) {
            EXPECT_LT(lowest, -0.01f) << "it does sink when moving";
        }
    }
}

TEST(VehicleBodySway, AHardBrakeThrowsThePilotForwardWithinTheShownBox)
{
    MVehicle_G vehicle;
    // The vehicle is turned by 0.5 radians so that a box applied along world axes would not pass;
    // the shown offset is rotated back into the vehicle's frame before it is compared.
    vehicle.orientation = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 0.5f);
    const Vec3f forward = Quat::RotateVector(vehicle.orientation, Vec3f(0.0f, 0.0f, 1.0f));
    vehicle.velocity = vehicle.prevVelocity = forward * 30.0f;
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        // The speed drops by 2 each step and reaches 0 at step 15, half a second of braking at 60
        // units/s². The remaining steps stand still.
        vehicle.velocity = forward * std::max(30.0f - 2.0f * static_cast<float>(i), 0.0f);
        vehicle.StepBodySway(1.0f / 30.0f);
        furthest = std::max(furthest, Vec3f::Dot(vehicle.swayOffset, forward));
        const Vec3f shown = Quat::InvRotateVector(vehicle.orientation, vehicle.swayShown);
        ASSERT_LE(std::fabs(shown.x), 0.05f + 1e-6f) << i;
        ASSERT_LE(std::fabs(shown.z), 0.05f + 1e-6f) << i;
    }
    EXPECT_GT(furthest, 0.05f) << "the spring itself is not clamped";
    for (int i = 0; i < 150; ++i)
        vehicle.StepBodySway(1.0f / 30.0f);
    EXPECT_LT(vehicle.swayOffset.Length(), 0.01f) << "standing, it settles back";

    vehicle.params[631] = 0.0f;
    EXPECT_EQ(vehicle.GetPilotSwayOffset().Length(), 0.0f) << "entry 631 = 0 keeps the pilot on the seat";
    // Overwrites the shown offset directly so that the scaling can be checked alone: 0.02 * 2 =
    // 0.04.
    vehicle.swayShown = Vec3f(0.02f, 0.0f, 0.0f);
    vehicle.params[631] = 2.0f;
    EXPECT_FLOAT_EQ(vehicle.GetPilotSwayOffset().x, 0.04f);

    const Vec3f before = vehicle.swayOffset;
    // The velocity jumps, so the test would notice a step that reacts to the change, or divides by
    // the time, when the time is 0.
    vehicle.velocity = Vec3f(5.0f, 0.0f, 0.0f);
    vehicle.StepBodySway(0.0f);
    EXPECT_EQ(vehicle.swayOffset.x, before.x) << "a step of no time changes nothing";
}

TEST(VehicleWheels, TheWheelParameterOffsetMirrorsTheRightSide)
{
    MVehicle_G vehicle;
    // Each entry holds its own index, so every result tells which entries were read. Wheels 2 and
    // above use a negated x, and wheels 3, 4 and 5 share the rear entries 59 to 61.
    for (int32_t e = 56; e <= 61; ++e)
        vehicle.params[e] = static_cast<float>(e);
    struct Case {
        int32_t wheel;
        Vec3f offset;
    };
    const Case cases[] = {{0, {56, 57, 58}},  {1, {59, 60, 61}},  {2, {-56, 57, 58}},
                          {3, {-59, 60, 61}}, {4, {-59, 60, 61}}, {5, {-59, 60, 61}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel);
        Vec3f out;
        vehicle.GetWheelParamOffset(c.wheel, out);
        EXPECT_EQ(out.x, c.offset.x);
        EXPECT_EQ(out.y, c.offset.y);
        EXPECT_EQ(out.z, c.offset.z);
    }
    Vec3f untouched(7.0f, 7.0f, 7.0f);
    vehicle.GetWheelParamOffset(6, untouched);
    EXPECT_EQ(untouched.x, 7.0f) << "another number leaves it untouched";
}

class VehicleDisplayTest : public ::testing::Test {
protected:
    // The installed pointer refers to a member of this fixture, so the destructor takes it out
    // before that member is destroyed.
    VehicleDisplayTest() { VehicleServices::Install(&services); }
    ~VehicleDisplayTest() override { VehicleServices::Install(nullptr); }
    CatalogueServices services;
    MVehicle_G vehicle;
};

TEST_F(VehicleDisplayTest, TheFirstUpdateRunsTheSlowPartWithItsTimeClamped)
{
    // The 0.5 s step is cut to 0.1 for the slow part. After that 0.3 s is short of the 0.5 s
    // interval, and the second 0.3 s brings the total to 0.6 and runs it again.
    vehicle.UpdateDisplay(0.5f);
    EXPECT_EQ(vehicle.slowUpdates, 1);
    EXPECT_FLOAT_EQ(vehicle.lastSlowTime, 0.1f);
    EXPECT_FLOAT_EQ(vehicle.viewDistance, MVehicle_G::kFarAway) << "no local camera: far away";
    vehicle.UpdateDisplay(0.3f);
    EXPECT_EQ(vehicle.slowUpdates, 1) << "far vehicles run it every 0.5 s";
    vehicle.UpdateDisplay(0.3f);
    EXPECT_EQ(vehicle.slowUpdates, 2);
}

TEST_F(VehicleDisplayTest, ThePlayersVehicleStandsWhereARaceBeingStartedPutsIt)
{
    services.startPosition = {100.0f, 5.0f, -40.0f};
    services.raceStarting = true;
    vehicle.velocity = Vec3f(0.0f, 0.0f, 20.0f);
    // The race is already starting here, but the vehicle is not yet marked as the player's, so the
    // start pose must be ignored.
    vehicle.UpdateDisplay(0.05f);
    EXPECT_EQ(vehicle.position.x, 0.0f) << "only the player's vehicle";
    vehicle.isPlayerVehicle = 1;
    vehicle.UpdateDisplay(0.05f);
    EXPECT_EQ(vehicle.position.x, 100.0f);
    EXPECT_EQ(vehicle.position.z, -40.0f);
    EXPECT_EQ(vehicle.velocity.z, 0.0f) << "standing";
    services.raceStarting = false;
    // The offered position goes back to the origin, so a vehicle that still followed it would jump
    // from 100 to 0 and fail the check.
    services.startPosition = {};
    vehicle.UpdateDisplay(0.05f);
    EXPECT_EQ(vehicle.position.x, 100.0f) << "left alone once the race runs";
}

TEST_F(VehicleDisplayTest, TheShownEngineSpeedFallsBackFromTheVelocity)
{
    EXPECT_NEAR(DisplayEngineSpeed(20.0f), 5749.92f, 0.01f);
    // Speeds 20 and 13.2 give the same engine speed, 8712 * 0.66 = 5749.92, so the shown value
    // does not simply grow with the velocity.
    EXPECT_NEAR(DisplayEngineSpeed(20.0f * 0.66f), 8712.0f * 0.66f, 0.01f);
    EXPECT_FLOAT_EQ(DisplayEngineSpeed(5.0f), 5000.0f);
    vehicle.velocity = Vec3f(0.0f, 0.0f, 20.0f);
    vehicle.UpdateDisplay(0.05f);
    EXPECT_NEAR(vehicle.engineSpeed, 5749.92f, 0.01f);
    vehicle.slowTimer = MVehicle_G::kFarAway;
    // The velocity is still 20, for which the fallback would show 5749.92; reading 3000 proves
    // that the set speed has priority.
    vehicle.SetEngineSpeed(3000.0f);
    vehicle.UpdateDisplay(0.05f);
    EXPECT_FLOAT_EQ(vehicle.engineSpeed, 3000.0f) << "the mover's speed stands";
}

TEST_F(VehicleDisplayTest, TheEnginePhaseStaysBelowOneTurn)
{
    for (float speed : {1.0f, 4.0f, 6.0f}) {
        for (float dt : {0.01f, 0.05f, 0.1f}) {
            vehicle.velocity = Vec3f(speed, 0.0f, 0.0f);
            // One vehicle runs through every combination, so its phase carries over and each new
            // speed and time step starts from wherever the last one ended.
            for (int i = 0; i < 30; ++i) {
                vehicle.slowTimer = MVehicle_G::kFarAway;
                vehicle.UpdateDisplay(dt);
                ASSERT_GE(vehicle.enginePhase, 0.0f);
                ASSERT_LT(vehicle.enginePhase, kTwoPi) << speed << " " << dt;
            }
        }
    }
}

/// A console whose library commands record the lines they get.
std::vector<std::string> gLibraryLines;
// Commands are registered as plain function pointers, so the lines go to a global list that the
// fixture empties before each test. The words are read from the console in gData, which must
// therefore be the test's own.
bool RecordLibraryLine()
{
    gLibraryLines.push_back(std::string(gData.console->Word(0)) + " " + gData.console->Word(1));
    return true;
}

class VehicleSetupTest : public VehicleDisplayTest {
protected:
    VehicleSetupTest()
    {
        console->RegisterCommand("LoadObjectLib", &*console, &RecordLibraryLine);
        console->RegisterCommand("LoadMaterialLib", &*console, &RecordLibraryLine);
        gLibraryLines.clear();
        auto& catalogue = services.catalogue;
        // The order of these calls fixes the model indices used by the tests: 0 is the buggy, 1
        // the truck and 2 the name containing a semicolon.
        catalogue.AddVehicle("MESH_ID_BUGGY_OFF_2", "BUGGY", "OFF", 2, "veh_buggy.dpc", 0, 0, "BUGGY");
        catalogue.AddVehicle("MESH_ID_TRUCK_ALL_1", "TRUCK", "ALL", 1, "VEH_TRUCK", 0, 0, "TRUCK");
        catalogue.AddVehicle("MESH_ID_BAD", "TRUCK", "ALL", 1, "X;eXit", 0, 0, "TRUCK");
        catalogue.SetParamLine(0, "MESH_ID_TRUCK_ALL_1", 0.0f);
        catalogue.SetParamLine(45, "6", 6.0f);
        catalogue.SetParamLine(10, "1.5", 1.5f);
        catalogue.EndParamLines();
    }
    TestConsole console;
    ScopedSlot<Console_Z> consoleSlot{gData.console, &*console};
};

TEST_F(VehicleSetupTest, SetUpLoadsTheModelsLibrariesOnceAndUnpacksItsBlock)
{
    vehicle.Setup(1);
    const std::vector<std::string> expected = {"LoadObjectLib GAMEOBJ\\VEH_TRUCK",
                                               "LoadObjectLib GAMEOBJ\\IT_PILOT_SKIN",
                                               "LoadMaterialLib CHARACTERS\\LIVERY_LIBS\\VEH_TRUCK"};
    EXPECT_EQ(gLibraryLines, expected);
    EXPECT_EQ(vehicle.modelIndex, 1);
    EXPECT_FLOAT_EQ(vehicle.params[44], 6.0f);
    EXPECT_FLOAT_EQ(vehicle.params[9], 1.5f);
    EXPECT_EQ(vehicle.wheelCount, 6);
    EXPECT_FLOAT_EQ(vehicle.appliedDamage[1].zones[3], 1.0f) << "the next damage update refreshes the skeleton";

    // The changed entry acts as a marker: had the second call unpacked the block again, it would
    // be back at 1.5.
    vehicle.params[9] = 7.0f;
    vehicle.Setup(1);
    EXPECT_EQ(gLibraryLines.size(), 3u) << "the same model changes nothing";
    EXPECT_FLOAT_EQ(vehicle.params[9], 7.0f);

    // A real change of model issues all three load commands again, the pilot's included, which
    // takes the count from 3 to 6.
    vehicle.Setup(0);
    ASSERT_EQ(gLibraryLines.size(), 6u);
    EXPECT_EQ(gLibraryLines[3], "LoadObjectLib GAMEOBJ\\VEH_BUGGY") << "upper-cased, without extension";
    EXPECT_FLOAT_EQ(vehicle.params[9], 0.0f) << "a model without a block gets zeros";
}

TEST_F(VehicleSetupTest, ANameThatWouldChangeTheConsoleLineIsRefused)
{
    // The semicolon in the name would split the console line, so no command may be issued at all
    // and the refusal is looked up in the console's history.
    vehicle.Setup(2);
    EXPECT_TRUE(gLibraryLines.empty());
    EXPECT_NE(std::string(console->History()).find(">? vehicle: model 2"), std::string::npos);
    MVehicle_G other;
    // The catalogue holds three models, so index 9 has no entry and must load nothing.
    other.Setup(9);
    EXPECT_TRUE(gLibraryLines.empty()) << "an index past the catalogue";
}

} // namespace
