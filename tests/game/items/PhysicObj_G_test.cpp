/*
 * Puts one body near a vortex field and checks the force it receives, the life of a field and the
 * waking of a sleeping body. Body sets up the mass and position, registers the body and collects
 * the fields in reach, so a field whose force is tested must be added before that call.
 */
#include "game/items/PhysicObj_G.h"

#include "engine/play/PhysicWorld_Z.h"

#include <gtest/gtest.h>

namespace {

class FieldTest : public ::testing::Test {
protected:
    PhysicObj_G& Body(float mass, const Vec3f& at)
    {
        body.Init();
        // The mass is given before FirstSetup, so that the setup already sees it.
        body.explicitMass = mass;
        body.FirstSetup();
        body.state.position = Vec4f(at, 0.0f);
        body.sleepReference = at;
        world.RegisterBody(body);
        // Fills the candidate list that the ApplyField calls work from. It is a snapshot, and a
        // field added later is not in it.
        world.CollectFieldsNear(at, body.radius, body.candidates.fields);
        return body;
    }
    // The body is destroyed before the world, so it is taken out first and the world never holds a
    // dead body.
    ~FieldTest() override { world.UnregisterBody(body); }

    PhysicWorld_Z world;
    PhysicObj_G body;
};

} // namespace

// The limit is 150 × 1000 = 150000. The return value is the strength before the limit, while
// forceSum holds what was really applied. The body is 40 up but only 2 from the axis, within the
// radius of 10.
TEST_F(FieldTest, AVehicleInAStrongFieldFeelsAtMost150TimesItsMass)
{
    ASSERT_TRUE(world.AddVortex(Vec3f(), 300000.0f, 10.0f));
    PhysicObj_G& b = Body(1000.0f, Vec3f(0.0f, 40.0f, 2.0f));
    uint32_t flags = 0;
    EXPECT_GT(b.ApplyFieldClamped(flags, 150.0f * b.mass), 150000.0f);
    EXPECT_NEAR(b.forceSum.Length(), 150000.0f, 1.0f);
    EXPECT_EQ(flags, 0x209u);
}

// The scaled call applies its scale as the force, here 100 × 10 = 1000, whatever the strength of
// the field.
TEST_F(FieldTest, DebrisFeelsExactlyItsScaleAlongTheField)
{
    ASSERT_TRUE(world.AddVortex(Vec3f(), 30000.0f, 10.0f));
    PhysicObj_G& b = Body(10.0f, Vec3f(3.0f, 0.0f, 0.0f));
    uint32_t flags = 0;
    b.ApplyFieldScaled(flags, 100.0f * b.mass);
    EXPECT_NEAR(b.forceSum.Length(), 1000.0f, 0.01f);
}

TEST_F(FieldTest, AFieldNotPlacedAgainIsGoneAfterTheNextUpdateAndARadiusOfZeroIsRefused)
{
    EXPECT_FALSE(world.AddVortex(Vec3f(), 30000.0f, 0.0f));
    EXPECT_TRUE(world.GetFields().empty());
    ASSERT_TRUE(world.AddVortex(Vec3f(), 30000.0f, 10.0f));
    // Reach is measured across the ground: 5 sideways is within the radius of 10, and the height
    // of 100 does not count.
    EXPECT_TRUE(world.AnyFieldNear(Vec3f(5.0f, 100.0f, 0.0f), 0.5f));
    world.Update(0.02f);
    EXPECT_TRUE(world.GetFields().empty());
    PhysicObj_G& b = Body(10.0f, Vec3f(3.0f, 0.0f, 0.0f));
    uint32_t flags = 0;
    EXPECT_EQ(b.ApplyFieldClamped(flags, 1500.0f), 0.0f);
}

// The field wakes the body as soon as it is added, with no world update in between.
TEST_F(FieldTest, AFieldInReachWakesASleepingBody)
{
    PhysicObj_G& b = Body(10.0f, Vec3f(3.0f, 0.0f, 0.0f));
    // Without gravity the unsupported body stays still and can fall asleep. The 200 steps of 0.02
    // s allow 4 s, twice the quiet time needed.
    b.gravity = Vec3f();
    // Touching nothing, it sleeps once it has been quiet for two seconds.
    for (int i = 0; i < 200 && b.asleep == 0; ++i)
        world.Update(0.02f);
    ASSERT_EQ(b.asleep, 1);
    ASSERT_TRUE(world.AddVortex(Vec3f(), 30000.0f, 10.0f));
    EXPECT_EQ(b.asleep, 0);
}
