/*
 * Asks the free functions about the local player while a fake source, whose fields the tests set
 * directly, supplies the facts. The functions reach whichever source is installed, so the fixture
 * installs its fake before a test and takes it out afterwards. The cases go from no source or no
 * player, through a player in a vehicle, to a player whose vehicle is gone. The last two tests
 * cover the lock of the boost gauge and the byte layout of the vehicle state record.
 */
#include "game/agents/LocalPlayer.h"

#include "game/agents/ControlRecord.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/agents/ZoneValueSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A local player made of plain values: with or without a player, with or without a vehicle.
class FakeLocalPlayer : public LocalPlayerSource {
public:
    bool HasPlayer() override { return player; }
    Node_Z* GetModelNode() override { return nullptr; }
    const ControlRecord* GetControlState() override { return player ? &controls : nullptr; }
    BoostGauge* GetBoostGauge() override { return player ? &gauge : nullptr; }
    // Answers 1 even without a player, so the 0 expected in the first test cannot come from here:
    // the missing player has to decide it.
    uint8_t GetGameplaySuspended() override { return 1; }
    IT_Dyn_VehicleMove_G* GetVehicleMove() override { return nullptr; }
    bool ReadVehicle(LocalVehicleReading& out) override
    {
        if (!vehicle)
            return false;
        out = reading;
        return true;
    }
    bool ReadVehicleState(LocalVehicleStateRecord& out) override
    {
        // The gear is written even when the answer is false. A caller has to go by the return
        // value before it copies anything out, or the word in the first test would not stay 42.
        out.gear = reading.gear;
        return vehicle;
    }
    float GetVehicleFloat(int32_t index) override { return vehicle ? static_cast<float>(index) : 0.0f; }
    bool GetWheelCompression(int32_t wheel, float& out) override
    {
        // Wheels other than 0 give a tiny amount that is not zero, so a result of exactly 0 proves
        // that the cutoff was applied.
        out = wheel == 0 ? 0.5f : 1e-7f;
        return vehicle;
    }
    Handle_Z GetVehicleHandle() override { return Handle_Z(); }
    bool ReadVehicleAgent(LocalVehicleAgentReading& out) override
    {
        // These fields are filled with or without a vehicle. Only the return value tells the
        // caller whether they count.
        out.modelIndex = 3;
        // A negative depth, so that the reading of 0 expected later shows the lower limit at work.
        out.waterDepth = -1.0f;
        // The byte that LiveryField::PilotChestVariant selects; the others keep their defaults.
        out.liveryBytes[2] = 4;
        out.vehicleClass = vehicleClass;
        out.pilotEjected = ejected ? 1 : 0;
        return vehicle;
    }
    bool EjectPilot() override
    {
        // Follows the vehicle, so a call without one fails and leaves the pilot not ejected.
        ejected = vehicle;
        return vehicle;
    }
    void ResetPilot() override { ejected = false; }
    bool StartPoseCapture(const char* name, int32_t rate) override
    {
        captureName = name;
        captureRate = rate;
        return true;
    }
    bool GetMapDestination(Vec3f& out) override
    {
        // The height of 9 is there to be dropped: the caller must hand out 0 for y. The point is
        // written even when there is no destination.
        out = Vec3f(4.0f, 9.0f, 5.0f);
        return destination;
    }
    Manipulator_Z* GetCameraManipulator() override { return nullptr; }
    Camera_Z* GetCameraObject() override { return nullptr; }
    Node_Z* GetCameraNode() override { return nullptr; }
    bool IsMenuShown() override { return menu; }
    ZoneValueSet* GetWearSets() override { return vehicle ? wear : nullptr; }

    bool player = false;
    bool vehicle = false;
    bool menu = false;
    bool ejected = false;
    bool destination = false;
    int32_t vehicleClass = 6;
    std::string captureName;
    int32_t captureRate = 0;
    ControlRecord controls;
    BoostGauge gauge;
    LocalVehicleReading reading;
    // GetWearSets hands out the first of three sets in a row. The zone damage is read from the one
    // at index 1.
    ZoneValueSet wear[3];
};

class LocalPlayerTest : public ::testing::Test {
protected:
    LocalPlayerTest() { LocalPlayerSource::Install(&source); }
    // The source is a member of the fixture, so the installed pointer must be cleared before the
    // member is destroyed.
    ~LocalPlayerTest() override { LocalPlayerSource::Install(nullptr); }
    FakeLocalPlayer source;
};

TEST_F(LocalPlayerTest, WithoutAPlayerEveryMemberGivesItsNoPlayerAnswerAndLeavesItsOutputs)
{
    const Vec3f untouched(7.0f, 8.0f, 9.0f);
    Vec3f v = untouched;
    float f = 42.0f;
    int32_t word = 42;
    uint8_t byte = 42;
    Quat q(0.0f, 1.0f, 0.0f, 0.0f);
    ControlRecord record;
    record.flag = 5;
    Handle_Z handle;
    // Covers both ways of having no player: a source that says so, then no source at all. The same
    // output variables go through both passes.
    for (const bool installed : {true, false}) {
        LocalPlayerSource::Install(installed ? &source : nullptr);
        EXPECT_FLOAT_EQ(GetDistanceToLocalPlayer({1.0f, 2.0f, 3.0f}), 10000.0f);
        EXPECT_FALSE(GetLocalPlayerPosition(v));
        EXPECT_FALSE(GetLocalPlayerNodeRotation(q));
        EXPECT_FALSE(GetLocalPlayerNodeForward(v));
        EXPECT_FALSE(GetLocalPlayerControlState(record));
        EXPECT_EQ(IsLocalPlayerGameplaySuspended(), 0);
        EXPECT_FALSE(GetLocalPlayerVelocity(v));
        EXPECT_FALSE(GetLocalPlayerSpeed(f));
        EXPECT_FALSE(GetLocalPlayerDisplaySpeed(f));
        EXPECT_FALSE(GetLocalPlayerVehicleStateWord(word));
        EXPECT_FALSE(GetLocalPlayerWheelCompression(0, f));
        EXPECT_FALSE(GetLocalPlayerVehicleHandle(handle));
        EXPECT_FALSE(GetLocalPlayerVehicleIndex(byte));
        EXPECT_FALSE(GetLocalPlayerCameraPosition(v));
        EXPECT_FALSE(GetLocalPlayerCameraSide(v));
        EXPECT_EQ(GetLocalPlayerCamera(), nullptr);
        EXPECT_EQ(GetLocalPlayerVehicleMove(), nullptr);
        EXPECT_EQ(GetLocalPlayerWreckState(), 0);
        EXPECT_FALSE(IsLocalPlayerWrecked());
        EXPECT_FLOAT_EQ(GetLocalPlayerVehicleFloat(618), 0.0f);
        EXPECT_FLOAT_EQ(GetLocalPlayerSpeedRatio(), 0.0f);
        EXPECT_FALSE(IsLocalPlayerBoostGaugeLocked());
        EXPECT_EQ(GetLocalPlayerWearSets(), nullptr);
        EXPECT_FLOAT_EQ(GetLocalPlayerZoneDamage(2), 0.0f);
        EXPECT_FALSE(IsLocalPlayerVehicleWornOut());
        EXPECT_FALSE(GetLocalPlayerLiveryByte(LiveryField::PilotChestVariant, byte));
        EXPECT_FALSE(IsLocalPlayerVehicleClass6());
        EXPECT_FALSE(EjectLocalPlayerPilot());
        EXPECT_FALSE(IsLocalPlayerPilotEjected());
        StartLocalPlayerPoseCapture("pose.txt", 10);
        // A destination exists from here on, so the refusal can only be due to the missing player.
        source.destination = true;
        EXPECT_FALSE(GetLocalPlayerMapDestination(v));
        char name[17] = "untouched";
        EXPECT_FALSE(GetLocalPlayerNetworkName(name));
        EXPECT_STREQ(name, "untouched");
        HeatLocalPlayerBoostGauge(1.0f);
    }
    // One check after both passes is enough, since a write in either would have replaced the
    // starting value.
    EXPECT_EQ(v.x, untouched.x);
    EXPECT_EQ(f, 42.0f);
    EXPECT_EQ(word, 42);
    EXPECT_EQ(byte, 42);
    EXPECT_EQ(record.flag, 5);
    EXPECT_EQ(source.gauge.level, 0.0f);
    EXPECT_TRUE(source.captureName.empty());

    // The menu view comes from the game player, with or without a local player.
    LocalPlayerSource::Install(&source);
    EXPECT_EQ(GetMenuCameraView(), 0);
    // The player field is still false here, so the changed answer depends on the menu alone.
    source.menu = true;
    EXPECT_EQ(GetMenuCameraView(), 13);
}

TEST_F(LocalPlayerTest, TheSpeedRatioReachesOneAtTheTopSpeedOfEntry618)
{
    source.player = true;
    source.vehicle = true;
    source.reading.topSpeed = 100.0f;
    struct Case {
        float speed;
        float ratio;
    };
    // With a top speed of 100, a speed of 24.1546 gives 1 and half of it gives 0.5, so the ratio
    // grows in proportion. At 60 it would be about 2.48 and is held at 1.
    for (const Case& c : {Case{24.1546f, 1.0f}, Case{12.0773f, 0.5f}, Case{60.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        source.reading.velocity = Vec3f(0.0f, 0.0f, c.speed);
        EXPECT_NEAR(GetLocalPlayerSpeedRatio(), c.ratio, 1e-4f) << c.speed;
    }
    float shown = 0.0f;
    // The last case left the velocity at zero. Standing still is a valid answer, so the function
    // returns true with 0.
    EXPECT_TRUE(GetLocalPlayerDisplaySpeed(shown));
    EXPECT_FLOAT_EQ(shown, 0.0f);
    // Starts at a value the fake never gives, which makes a missing write visible.
    float compression = 9.0f;
    EXPECT_TRUE(GetLocalPlayerWheelCompression(0, compression));
    EXPECT_FLOAT_EQ(compression, 0.5f);
    EXPECT_TRUE(GetLocalPlayerWheelCompression(3, compression));
    EXPECT_FLOAT_EQ(compression, 0.0f) << "a compression of 1e-6 or less reads 0";
    source.wear[1].zones[2] = 0.4f;
    // Zone 2 alone, at 0.4, would not wear the vehicle out; this zone lifts the largest amount to
    // 1.
    source.wear[1].zones[7] = 1.0f;
    EXPECT_FLOAT_EQ(GetLocalPlayerZoneDamage(2), 0.4f);
    EXPECT_FLOAT_EQ(GetLocalPlayerZoneDamage(10), 0.0f);
    EXPECT_TRUE(IsLocalPlayerVehicleWornOut()) << "the zone damage set's largest amount reached 1";
    float depth = -5.0f;
    EXPECT_TRUE(GetLocalPlayerWaterDepth(depth));
    EXPECT_FLOAT_EQ(depth, 0.0f);

    uint8_t chest = 0;
    EXPECT_TRUE(GetLocalPlayerLiveryByte(LiveryField::PilotChestVariant, chest));
    EXPECT_EQ(chest, 4);
    EXPECT_TRUE(IsLocalPlayerVehicleClass6());
    EXPECT_TRUE(EjectLocalPlayerPilot());
    EXPECT_TRUE(IsLocalPlayerPilotEjected());
    ResetLocalPlayerPilot();
    EXPECT_FALSE(IsLocalPlayerPilotEjected());
    StartLocalPlayerPoseCapture("pose.txt", 10);
    EXPECT_EQ(source.captureName, "pose.txt");
    Vec3f destination;
    // A player and a vehicle are present here, yet without a destination the answer is still
    // false.
    EXPECT_FALSE(GetLocalPlayerMapDestination(destination));
    source.destination = true;
    EXPECT_TRUE(GetLocalPlayerMapDestination(destination));
    EXPECT_EQ(destination.y, 0.0f) << "the destination lies on the map's plane";
    EXPECT_EQ(destination.z, 5.0f);

    // Without a vehicle agent the byte members still answer, with 0, and the class is unknown.
    source.vehicle = false;
    uint8_t index = 9;
    EXPECT_TRUE(GetLocalPlayerVehicleIndex(index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(GetLocalPlayerLiveryByte(LiveryField::PilotChestVariant, chest));
    EXPECT_EQ(chest, 0);
    EXPECT_FALSE(IsLocalPlayerVehicleClass6());
    EXPECT_FALSE(EjectLocalPlayerPilot());
}

TEST_F(LocalPlayerTest, AHotGaugeLocksUntilItCoolsToExactlyZero)
{
    source.player = true;
    HeatLocalPlayerBoostGauge(0.6f);
    // The sum of 1.2 is held at 1, and reaching that limit locks the gauge.
    HeatLocalPlayerBoostGauge(0.6f);
    EXPECT_TRUE(IsLocalPlayerBoostGaugeLocked());
    EXPECT_FLOAT_EQ(source.gauge.level, 1.0f);
    // Cleared by hand, so that the check after the next heating can show that a locked gauge keeps
    // this field too.
    source.gauge.inUse = 0;
    // Takes the level from 1 to 0.5. The lock must hold on the way down, which the refused heating
    // after it proves.
    CoolLocalPlayerBoostGauge(0.5f);
    HeatLocalPlayerBoostGauge(0.25f);
    EXPECT_FLOAT_EQ(source.gauge.level, 0.5f) << "heating a locked gauge does nothing";
    EXPECT_EQ(source.gauge.inUse, 0);
    // The remaining 0.5 goes exactly, and only at 0 does the gauge unlock.
    CoolLocalPlayerBoostGauge(0.5f);
    EXPECT_FLOAT_EQ(source.gauge.level, 0.0f);
    EXPECT_FALSE(IsLocalPlayerBoostGaugeLocked());
}

TEST(LocalVehicleStateRecordTest, TheRecordIsWrittenLittleEndianInFieldOrder)
{
    LocalVehicleStateRecord record;
    // 1.0f has the bit pattern 0x3F800000, so its bytes in the record are 00 00 80 3F.
    record.words[0] = 1.0f;
    record.gear = -1;
    record.wheelCount = 4;
    uint8_t bytes[LocalVehicleStateRecord::kBytes];
    record.Write(bytes);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[3], 0x3F);
    EXPECT_EQ(bytes[2], 0x80);
    // The gear begins at byte 96, and -1 as a 32-bit integer is FF in all four bytes. The wheel
    // count begins at byte 104 with its low byte first.
    EXPECT_EQ(bytes[96], 0xFF);
    EXPECT_EQ(bytes[99], 0xFF);
    EXPECT_EQ(bytes[104], 4);
    EXPECT_EQ(bytes[107], 0);
}

} // namespace
