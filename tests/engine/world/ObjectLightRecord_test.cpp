/*
 * Checks the light record of an object, which follows the light data its owner points to.
 * InitObjectPlacement takes the first light over at once and blends to a later one across repeated
 * calls, each adding its time step. AimLightRecord turns the record towards a node when the light
 * has a position, and SetLightPose writes the values directly. A frozen record is left alone by
 * both InitObjectPlacement and SetDrawParam.
 */
#include "engine/world/GenWorld_Z.h"
#include "engine/world/ObjectLightRecord.h"
#include "engine/world/World_Z.h"
#include "tests/engine/world/LightFixture.h"

class LightRecordTest : public LightTest {
protected:
    LightData_Z& MakeLight(const char* name, float red, const Vec3f& direction)
    {
        LightData_Z& light = Make<LightData_Z>("LightData_Z", name);
        light.colour[0] = red;
        light.direction = direction;
        // Tied to red so that the blend of the parameters can be checked from the same weight: a
        // quarter of the way gives 0.25 and 2.5.
        light.parameters[1] = red * 10.0f;
        return light;
    }
};

TEST_F(LightRecordTest, LightChangeBlendsOverATwoTenthSecond)
{
    LightData_Z& first = MakeLight("FIRST", 0.0f, Vec3f(0.0f, -1.0f, 0.0f));
    LightData_Z& second = MakeLight("SECOND", 1.0f, Vec3f(1.0f, 0.0f, 0.0f));
    LightRecordOwner owner{first.GetHandle(), 0};
    ObjectLightRecord record;
    // The record holds no light yet, so it adopts the first one without a blend.
    InitObjectPlacement(owner, record, Vec3f(), 0.05f);
    EXPECT_EQ(record.lightData, first.GetHandle());
    EXPECT_EQ(record.colour[0], 0.0f);

    owner.target = second.GetHandle();
    InitObjectPlacement(owner, record, Vec3f(), 0.05f);
    // While the blend runs, the record still names the old light; the handle changes only when the
    // blend is complete.
    EXPECT_EQ(record.lightData, first.GetHandle());
    // 0.05 of 0.2 seconds gives a weight of 0.25.
    EXPECT_NEAR(record.colour[0], 0.25f, 1e-5f);
    EXPECT_NEAR(record.parameters[1], 2.5f, 1e-4f);
    // The blended direction is kept at unit length; a plain mix of the two would be shorter.
    EXPECT_NEAR(record.direction.Length(), 1.0f, 1e-5f);
    InitObjectPlacement(owner, record, Vec3f(), 0.05f);
    EXPECT_NEAR(record.colour[0], 0.5f, 1e-5f);
    // Half way the direction lies half way between straight down and along x.
    EXPECT_NEAR(record.direction.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(record.direction.y, -std::sqrt(0.5f), 1e-4f);
    InitObjectPlacement(owner, record, Vec3f(), 0.05f);
    // The fourth step reaches 0.2 seconds: the record takes the new light's exact values and the
    // blend time returns to 0.
    InitObjectPlacement(owner, record, Vec3f(), 0.05f);
    EXPECT_EQ(record.lightData, second.GetHandle());
    EXPECT_EQ(record.blendTime, 0.0f);
    EXPECT_EQ(record.colour[0], 1.0f);
    EXPECT_EQ(record.direction.x, 1.0f);
}

TEST_F(LightRecordTest, FrozenRecordNeverChanges)
{
    LightData_Z& light = MakeLight("LIGHT", 1.0f, Vec3f(0.0f, -1.0f, 0.0f));
    LightRecordOwner owner{light.GetHandle(), 0};
    ObjectLightRecord record;
    record.flags = ObjectLightRecord::kFlagFrozen;
    // A step of 1 second would be enough for a whole blend, yet the record stays without a light.
    InitObjectPlacement(owner, record, Vec3f(), 1.0f);
    EXPECT_EQ(record.lightData, Handle_Z());
    Omni_Z& object = Make<Omni_Z>("Omni_Z", "OBJECT");
    SetDrawParam(object, &record, light.GetHandle());
    EXPECT_EQ(record.lightData, Handle_Z());
    // The object itself is still flagged, although its record was not touched.
    EXPECT_NE(object.flags & 0x400u, 0u);
}

TEST_F(LightRecordTest, OwnerWithoutTargetFollowsTheDefaultSun)
{
    LightRecordOwner owner;
    ObjectLightRecord record;
    InitObjectPlacement(owner, record, Vec3f(), 0.1f);
    // The default is written back into the owner as well, not just used for the record.
    EXPECT_EQ(owner.target, systemDatas->DefaultSunLight);
    EXPECT_EQ(record.lightData, systemDatas->DefaultSunLight);
}

TEST_F(LightRecordTest, PositionedLightAimsAtTheNode)
{
    LightData_Z& lamp = MakeLight("LAMP", 1.0f, Vec3f());
    // This flag makes the light's position count, so its direction depends on where the node is.
    lamp.lightFlags = 0x8000000;
    lamp.position = Vec3f(0.0f, 10.0f, 0.0f);
    ObjectLightRecord record;
    record.lightData = lamp.GetHandle();
    AimLightRecord(record, Vec3f(10.0f, 10.0f, 0.0f));
    // The direction runs from the lamp to the node: (10, 10, 0) - (0, 10, 0) = (10, 0, 0), which
    // is (1, 0, 0) at unit length.
    EXPECT_FLOAT_EQ(record.direction.x, 1.0f);
    // A node exactly at the lamp gives no direction to normalise, so the record points straight
    // down.
    AimLightRecord(record, lamp.position);
    EXPECT_EQ(record.direction.y, -1.0f);
    EXPECT_FALSE(SetLightPose(nullptr, Vec3f(), lamp.colour, Vec3f()));
    EXPECT_TRUE(SetLightPose(&record, Vec3f(1.0f, 2.0f, 3.0f), lamp.colour, Vec3f(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(record.position.z, 3.0f);
}

TEST_F(LightRecordTest, HeightIsZeroUnlessTheWorldIsGenerated)
{
    // Registered here because no other test in this group creates a world.
    classes->RegisterClass("ResourceObject_Z", "World_Z", &Construct<World_Z>);
    World_Z& world = Make<World_Z>("World_Z", "PLAIN");
    // The point's own height of 100 must not leak into the answer; a plain world and a null one
    // both give 0.
    EXPECT_EQ(GenWorld_Z::GetHeightAt(Vec3f(5.0f, 100.0f, 5.0f), &world), 0.0f);
    EXPECT_EQ(GenWorld_Z::GetHeightAtDetail(Vec3f(5.0f, 100.0f, 5.0f), &world), 0.0f);
    EXPECT_EQ(GenWorld_Z::GetHeightAt(Vec3f(), nullptr), 0.0f);
}
