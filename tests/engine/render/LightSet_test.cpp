/*
 * Checks which lights reach a sphere, both for a whole set of lights and for a single omni or spot
 * light. LightSet keeps up to 64 lights in the order they were appended; SelectTouching fills a
 * list of pointers to those it finds and, on request, a contact for each. The LightReachesSphere
 * tests fill in the record's fields by hand and try spheres on both sides of each limit. The last
 * test covers the reset of a draw context.
 */
#include "engine/render/DrawContext.h"
#include "engine/render/InitRenderRecord.h"
#include "engine/render/LightReachesSphere.h"
#include "engine/render/LightSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

LightRecord LightAt(float x, float radius)
{
    LightRecord light;
    light.sphere = {{x, 0.0f, 0.0f}, radius};
    return light;
}

class LightSetTest : public ::testing::Test {
protected:
    std::unique_ptr<LightSet> set = std::make_unique<LightSet>();
};

} // namespace

// The radii must add up to more than the distance. The light at 3 has 2 + 1 = 3 and is left out,
// while the one at 2.5 is taken.
TEST_F(LightSetTest, SelectsOverlappingLightsInOrderButNeverOneThatOnlyTouches)
{
    set->AppendLight(LightAt(5.0f, 2.0f));   // apart
    set->AppendLight(LightAt(3.0f, 2.0f));   // exactly touching
    set->AppendLight(LightAt(2.5f, 2.0f));   // overlapping
    set->AppendLight(LightAt(-1.0f, 0.5f));  // overlapping
    set->SelectTouching({{0.0f, 0.0f, 0.0f}, 1.0f}, false);
    ASSERT_EQ(set->TouchingCount(), 2);
    // The list points into the set's own lights, so the addresses are compared rather than the
    // values.
    EXPECT_EQ(set->Touching(0), &set->Light(2));
    EXPECT_EQ(set->Touching(1), &set->Light(3));
    EXPECT_EQ(set->ContactCount(), 0);
}

TEST_F(LightSetTest, ContactsFollowTheTouchingLightsAndStartAfreshEachSelection)
{
    for (int i = 0; i < LightSet::kCapacity; ++i)
        set->AppendLight(LightAt(0.01f * static_cast<float>(i), 1.0f));
    set->SelectTouching({{0.0f, 0.0f, 0.0f}, 1.0f}, true);
    EXPECT_EQ(set->TouchingCount(), 64);
    ASSERT_EQ(set->ContactCount(), 64);
    EXPECT_EQ(set->ContactCopyCount(), 64);
    EXPECT_EQ(set->Contact(63).light, &set->Light(63));
    EXPECT_EQ(set->ContactPointer(10), &set->Contact(10));

    // A second selection starts its contacts from the first record again.
    set->SelectTouching({{0.3f, 0.0f, 0.0f}, 0.05f}, true);
    EXPECT_EQ(set->ContactCount(), set->TouchingCount());
    EXPECT_EQ(set->Contact(0).light, set->Touching(0));
}

TEST_F(LightSetTest, AFullListTakesNoMoreLights)
{
    for (int i = 0; i < LightSet::kCapacity; ++i)
        EXPECT_EQ(set->AppendLight(LightAt(static_cast<float>(i), 1.0f)), i);
    // The refused append returns the last index, just as the accepted one before it did. The count
    // and the x of light 63 show that nothing was stored.
    EXPECT_EQ(set->AppendLight(LightAt(-50.0f, 1.0f)), 63);
    EXPECT_EQ(set->LightCount(), 64);
    EXPECT_FLOAT_EQ(set->Light(63).sphere.centre.x, 63.0f);
}

// The range is 2 and the sphere's radius 1, so the limit is a distance of 3. Here an exact touch
// counts, unlike in LightSet's selection.
TEST(LightReachesSphere, AnOmniLightReachesAsFarAsItsRange)
{
    LightRecord light;
    light.worldPosition = {10.0f, 0.0f, 0.0f, 1.0f};
    light.rangeSq = 4.0f;
    EXPECT_TRUE(LightReachesSphere(light, {{7.5f, 0.0f, 0.0f}, 1.0f}));
    EXPECT_TRUE(LightReachesSphere(light, {{7.0f, 0.0f, 0.0f}, 1.0f}));   // exactly at range + radius
    EXPECT_FALSE(LightReachesSphere(light, {{6.9f, 0.0f, 0.0f}, 1.0f}));
}

TEST(LightReachesSphere, ASpotLightReachesOnlyInsideItsCone)
{
    LightRecord light;
    light.worldPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    light.worldDirection = {0.0f, 0.0f, -1.0f, 1.0f};
    // So long a range leaves the cone as the only limit for these spheres, which are at most about
    // 28 away.
    light.rangeSq = 100.0f * 100.0f;
    light.source.flags = kLightSpot;
    const float angle = 0.5f;   // half-angle in radians
    // The test uses these stored values rather than the angle, so they must all come from the same
    // half-angle. At depth 20 the cone is about 10.9 wide from its axis: x = 10 is inside, and x =
    // 20 is some 8 outside its surface, too far for radius 1.
    light.spotInverseSin = 1.0f / std::sin(angle);
    light.spotSinSq = std::sin(angle) * std::sin(angle);
    light.spotCosSq = std::cos(angle) * std::cos(angle);
    EXPECT_TRUE(LightReachesSphere(light, {{0.0f, 0.0f, -20.0f}, 1.0f}));          // on the axis
    EXPECT_TRUE(LightReachesSphere(light, {{10.0f, 0.0f, -20.0f}, 0.5f}));         // inside (tan 0.5 ~ 0.55)
    EXPECT_FALSE(LightReachesSphere(light, {{20.0f, 0.0f, -20.0f}, 1.0f}));        // beside the cone
    EXPECT_FALSE(LightReachesSphere(light, {{0.0f, 0.0f, 20.0f}, 1.0f}));          // behind the light
    // The centre is behind the light, but the sphere contains the apex, so it is reached all the
    // same.
    EXPECT_TRUE(LightReachesSphere(light, {{0.0f, 0.0f, 0.5f}, 1.0f}));            // around the apex
}

TEST(InitRenderRecord, PutsFactorsBackToOneAndCountsToZero)
{
    auto record = std::make_unique<DrawContext>();
    // Each field starts at a value the reset must change, so a field it passed over would show up.
    record->pointLightCount = 12;
    record->meshLightCount = 3;
    record->lightWeight = 0.25f;
    record->drawAlpha = 0.0f;
    record->objectScale = 4.0f;
    // Any non-null pointer will do here, as the test only looks for its return to null.
    record->currentNode = reinterpret_cast<Node_Z*>(record.get());
    InitRenderRecord(*record);
    EXPECT_EQ(record->pointLightCount, 0);
    EXPECT_EQ(record->meshLightCount, 0);
    EXPECT_FLOAT_EQ(record->lightWeight, 1.0f);
    EXPECT_FLOAT_EQ(record->drawAlpha, 1.0f);
    EXPECT_FLOAT_EQ(record->objectScale, 1.0f);
    EXPECT_EQ(record->currentNode, nullptr);
}
