/*
 * Checks how lights are recorded, gathered for one object and cut down to the few it is drawn
 * with. SetupOmniForMesh writes a light record into the context, GatherMeshLights turns the
 * records into entries in the object's space, and a selection of at most three is kept as indices
 * into those entries. Gathering must follow the adding of lights, since the entries are made from
 * the records present at that time. The fixture places its lights along x, so a selection can be
 * read back as a list of positions.
 */
#include "engine/render/DrawContext.h"
#include "engine/render/LightGathering.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kGroupA = 0x400u;
constexpr uint32_t kGroupB = 0x800u;

// A context with an unscaled object at the origin whose bounds are a 2-unit cube.
class LightGatheringTest : public ::testing::Test {
protected:
    std::unique_ptr<DrawContext> context = std::make_unique<DrawContext>();
    ObjectBounds bounds;

    void SetUp() override { bounds.halfSizes[0] = bounds.halfSizes[1] = bounds.halfSizes[2] = 1.0f; }

    // A light at x with radius 2 (reaching the cube when |x| < 3).
    void Add(float x, uint32_t flags)
    {
        LightPlacement node;
        node.world.SetTranslation({x, 0.0f, 0.0f});
        LightSource light;
        // Every light of the fixture is in kGroupA, whatever else the caller passes. A light added
        // with kGroupB is therefore in both groups.
        light.flags = flags | kGroupA;
        light.range = 1.0f;
        SetupOmniForMesh(0, {{x, 0.0f, 0.0f}, 2.0f}, *context, node, light);
    }

    std::vector<float> SelectedPositions() const
    {
        std::vector<float> xs;
        for (int32_t i = 0; i < context->selectedLightCount; ++i)
            xs.push_back(context->meshLights[context->selectedLights[i]].position.x);
        return xs;
    }
};

} // namespace

TEST_F(LightGatheringTest, ThreeLightsAreSelectedInGatheringOrderWhateverTheirFlags)
{
    Add(50.0f, 0);                       // out of reach: selection by count alone
    Add(1.0f, kLightSecondPriority);
    Add(2.0f, kLightFirstPriority);
    EXPECT_EQ(GatherMeshLights(*context, bounds, false, ~0u), 3);
    EXPECT_EQ(SelectedPositions(), (std::vector<float>{50.0f, 1.0f, 2.0f}));
}

// More than three lights bring in the bounds test and the priorities. The first-priority pass
// takes 1.5 and 2.0 and skips 50, then the second-priority pass takes 1.0 and fills the third
// place. The lights at 0.5 and 2.5 have no priority and are left out, although 0.5 was gathered
// first.
TEST_F(LightGatheringTest, FirstPriorityLightsComeFirstOfFive)
{
    Add(0.5f, 0);
    Add(1.0f, kLightSecondPriority);
    Add(1.5f, kLightFirstPriority);
    Add(50.0f, kLightFirstPriority);     // does not touch the bounds
    Add(2.0f, kLightFirstPriority);
    Add(2.5f, 0);
    EXPECT_EQ(GatherMeshLights(*context, bounds, false, ~0u), 3);
    EXPECT_EQ(SelectedPositions(), (std::vector<float>{1.5f, 2.0f, 1.0f}));
}

// The passes do not check for lights already taken, so 0.5 is listed by both priority passes. One
// place remains, and the first light without priority, at 1.0, gets it. Lights from 1.5 on find
// the selection full.
TEST_F(LightGatheringTest, ALightWithBothPrioritiesIsListedTwice)
{
    Add(0.5f, kLightFirstPriority | kLightSecondPriority);
    Add(1.0f, 0);
    Add(1.5f, 0);
    Add(2.0f, 0);
    EXPECT_EQ(GatherMeshLights(*context, bounds, false, ~0u), 3);
    EXPECT_EQ(SelectedPositions(), (std::vector<float>{0.5f, 0.5f, 1.0f}));
}

TEST_F(LightGatheringTest, ExcludedGroupsAndUnlitObjectsGatherNothing)
{
    Add(0.5f, kGroupB);
    Add(1.0f, 0);
    // Excluding one of a light's groups is enough to drop it: the first light is in kGroupB as
    // well, yet nothing is gathered.
    context->excludedGroups = kGroupA;
    EXPECT_EQ(GatherMeshLights(*context, bounds, true, ~0u), 0);
    context->excludedGroups = 0;
    // The last argument lets through lights that share a group with it. Only the first light has
    // kGroupB, hence the count of 1.
    EXPECT_EQ(GatherMeshLights(*context, bounds, true, kGroupB), 1);
    EXPECT_EQ(context->selectedLightCount, 0) << "keep-all selects nothing";
    EXPECT_EQ(context->litGroups & kGroupB, kGroupB);
    context->objectFlags = kObjectUnlit;
    EXPECT_EQ(GatherMeshLights(*context, bounds, false, ~0u), 0);
}

TEST_F(LightGatheringTest, EntriesAreInTheObjectsSpaceAndScale)
{
    Add(4.0f, 0);
    Mat4x4 world = Mat4x4::Identity();
    world.m[0][0] = world.m[1][1] = world.m[2][2] = 2.0f;
    // The object sits at x = 2 with scale 2, so the light at 4 lands at (4 - 2) / 2 = 1 in its
    // space.
    world.SetTranslation({2.0f, 0.0f, 0.0f});
    context->objectInverseWorld = Mat4x4::Invert(world);
    // Set by hand beside the matrix, because lengths go by this field: radius 2 becomes 4, and
    // range 1 becomes 2, or 4 squared. The attenuation's 12 matches 16 - 4, the squared radius
    // less the squared range.
    context->objectScale = 2.0f;
    ASSERT_EQ(GatherMeshLights(*context, bounds, true, ~0u), 1);
    const MeshLightEntry& e = context->meshLights[0];
    EXPECT_FLOAT_EQ(e.position.x, 1.0f);
    EXPECT_FLOAT_EQ(e.radius, 4.0f);
    EXPECT_FLOAT_EQ(e.rangeSq, 4.0f);
    EXPECT_FLOAT_EQ(e.attenuation, 1.0f / 12.0f);
    EXPECT_EQ(e.record, &context->pointLights[0]);
}

TEST_F(LightGatheringTest, TheSixtyFifthRecordOverwritesTheSixtyFourth)
{
    for (int i = 0; i < DrawContext::kMaxPointLights; ++i)
        Add(static_cast<float>(i), 0);
    // The count stays at 64 and the newest light replaces the one in the last slot. Slot 62 must
    // keep its own light.
    Add(1000.0f, 0);
    EXPECT_EQ(context->pointLightCount, DrawContext::kMaxPointLights);
    EXPECT_FLOAT_EQ(context->pointLights[63].worldPosition.x, 1000.0f);
    EXPECT_FLOAT_EQ(context->pointLights[62].worldPosition.x, 62.0f);
}

TEST_F(LightGatheringTest, SpotRecordsCarryTheirConeAndDirection)
{
    // The spot's position goes through this second transform, so its y becomes 2 + 10 = 12. The
    // omni light set up below stays at its sphere's centre, though the transform is still on.
    context->useSecondTransform = 1;
    context->secondTransform.SetTranslation({0.0f, 10.0f, 0.0f});
    LightPlacement node;
    node.world.SetTranslation({1.0f, 2.0f, 3.0f});
    node.scale = 3.0f;
    LightSource light;
    light.flags = kLightSpot;
    light.range = 2.0f;
    // sin 30° is 0.5, so the inverse sine is 2, the squared sine 0.25 and the squared cosine 0.75.
    // The range is scaled by the node: 2 * 3 = 6, squared 36.
    light.coneAngle = 0.5235988f;            // 30 degrees
    const LightRecord& r = SetupOmniForMesh(7, {{5.0f, 5.0f, 5.0f}, 1.0f}, *context, node, light);
    EXPECT_FLOAT_EQ(r.shaderPosition.y, 12.0f) << "through the second transform";
    EXPECT_FLOAT_EQ(r.spotDirection.z, -1.0f);
    EXPECT_NEAR(r.spotInverseSin, 2.0f, 1e-5f);
    EXPECT_NEAR(r.spotSinSq, 0.25f, 1e-6f);
    EXPECT_NEAR(r.spotCosSq, 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(r.rangeSq, 36.0f);
    EXPECT_EQ(r.flag, 7);

    light.flags = 0;
    const LightRecord& omni = SetupOmniForMesh(0, {{5.0f, 5.0f, 5.0f}, 1.0f}, *context, node, light);
    EXPECT_FLOAT_EQ(omni.shaderPosition.y, 5.0f) << "omni lights keep the sphere centre";
    EXPECT_FLOAT_EQ(omni.spotInverseSin, 0.0f);
    EXPECT_FLOAT_EQ(omni.spotDirection.z, 0.0f);
}

TEST_F(LightGatheringTest, LightsNearASphereFavourThePositionSelectedOnes)
{
    constexpr uint32_t kNear = 0x400000u;
    Add(0.5f, kNear);
    Add(1.0f, 0);                        // not position-selected
    Add(1.5f, kNear);
    Add(20.0f, kNear);                   // too far from the sphere
    // Keep-all gathers without selecting, which leaves the choice to SelectLightsNear.
    GatherMeshLights(*context, bounds, true, ~0u);
    EXPECT_EQ(SelectLightsNear(*context, {{0.0f, 0.0f, 0.0f}, 1.0f}, bounds), 2);
    EXPECT_EQ(SelectedPositions(), (std::vector<float>{0.5f, 1.5f}));
    Add(2.0f, kNear);
    Add(2.5f, kNear | kLightSecondPriority);
    // The new records have no entries until they are gathered again. The three that are kept were
    // gathered first and are also the nearest; the second priority of the light at 2.5 does not
    // move it ahead.
    GatherMeshLights(*context, bounds, true, ~0u);
    EXPECT_EQ(SelectLightsNear(*context, {{0.0f, 0.0f, 0.0f}, 1.0f}, bounds), 3);
    EXPECT_EQ(SelectedPositions(), (std::vector<float>{0.5f, 1.5f, 2.0f}));
}

// The box's nearest point to (2.5, 0, 0) is (1, 0, 0), at distance 1.5, and an exact touch counts.
// From (2, 2, 0) it is the edge at (1, 1, 0), about 1.414 away, between the two radii tried.
TEST(SphereBox, TouchesWithinTheRadiusOfTheNearestPoint)
{
    ObjectBounds box;
    box.halfSizes[0] = box.halfSizes[1] = box.halfSizes[2] = 1.0f;
    EXPECT_TRUE(SphereTouchesBox(box, {{2.5f, 0.0f, 0.0f}, 1.5f}));
    EXPECT_FALSE(SphereTouchesBox(box, {{2.5f, 0.0f, 0.0f}, 1.4f}));
    EXPECT_FALSE(SphereTouchesBox(box, {{2.0f, 2.0f, 0.0f}, 1.4f}));
    EXPECT_TRUE(SphereTouchesBox(box, {{2.0f, 2.0f, 0.0f}, 1.42f}));
}
