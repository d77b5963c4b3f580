/*
 * Checks how a sphere or body is pushed out of terrain, water and tree trunks, and whether a patch
 * of ground is even enough. The code under test reads its surroundings through a source interface,
 * which a fake ground implements with fields that each test sets. Bits in the last argument choose
 * what a sphere is tested against, and the push comes back as a direction and a separate length.
 */
#include "worldgen/terrain/GroundPush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A ground of the test's making: level at 0 unless told otherwise, trunks by layer.
class FixedGround : public GroundPushSource {
public:
    bool NearestTrunk(TrunkLayer layer, const Vec3f&, float, Vec3f& axisPoint, float& trunkRadius) override
    {
        if (!hasTrunk[layer])
            return false;
        axisPoint = trunks[layer];
        trunkRadius = 0.5f;
        return true;
    }
    float Height(const Vec3f&) override { return 0.0f; }
    float WaterDepth(const Vec3f&) override { return water; }
    Vec3f RawNormal(const Vec3f&) override { return normal; }
    float CellHeight(float x, float z) override
    {
        ++samples;
        return cellHeight(x, z);
    }

    bool hasTrunk[2] = {false, false};
    Vec3f trunks[2];
    float water = 0.0f;
    // Deliberately not of unit length, as the source hands out raw normals; the push made from it
    // must still have length 1.
    Vec3f normal{0.0f, 0.6f, 0.0f};
    std::function<float(float, float)> cellHeight = [](float, float) { return 0.0f; };
    int32_t samples = 0;
};

} // namespace

TEST(GroundPush, ASphereSinkingIntoLevelGroundIsPushedUp)
{
    FixedGround ground;
    Float4 push;
    float length = 0.0f;
    EXPECT_TRUE(PushSphereOutOfGround(ground, {3.0f, 0.5f, 4.0f, 1.0f}, push, length, groundpush::kTerrain));
    // The sphere's bottom is at -0.5, so it overlaps the ground by 0.5; the push is 0.08 shorter
    // than that.
    EXPECT_NEAR(length, 0.42f, 1e-5f);
    EXPECT_FLOAT_EQ(push.y, 1.0f);
    EXPECT_FALSE(PushSphereOutOfGround(ground, {3.0f, 2.0f, 4.0f, 1.0f}, push, length, groundpush::kTerrain));
    EXPECT_FLOAT_EQ(push.w, 1.0f);
    ground.normal = {1.0f, 0.6f, 0.0f};  // steeper than the limit
    EXPECT_FALSE(PushSphereOutOfGround(ground, {3.0f, 0.5f, 4.0f, 1.0f}, push, length, groundpush::kTerrain));
    EXPECT_FALSE(PushSphereOutOfGround(ground, {3.0f, 0.5f, 4.0f, 1.0f}, push, length, 0));
}

TEST(GroundPush, WaterLiftsFromTwoTenthsBelowItsSurface)
{
    FixedGround ground;
    ground.water = 10.0f;
    Float4 push;
    float length = 0.0f;
    EXPECT_TRUE(PushSphereOutOfGround(ground, {0.0f, 5.0f, 0.0f, 1.0f}, push, length, groundpush::kWater));
    // The surface is at 10 and the lift aims for 9.8. The sphere's bottom is at 5 - 1 = 4, so the
    // push is 5.8.
    EXPECT_NEAR(length, 5.8f, 1e-5f);
    EXPECT_FLOAT_EQ(push.y, 1.0f);
    // With the terrain bit the water surface replaces the ground, straight up.
    ground.normal = {0.3f, 0.6f, 0.0f};
    EXPECT_TRUE(PushSphereOutOfGround(ground, {0.0f, 9.5f, 0.0f, 1.0f}, push, length, groundpush::kTerrain | groundpush::kWater));
    EXPECT_NEAR(length, 1.3f, 1e-5f);
    EXPECT_FLOAT_EQ(push.x, 0.0f);
}

TEST(GroundPush, TwoTrunksAddTheirPushes)
{
    FixedGround ground;
    ground.hasTrunk[0] = ground.hasTrunk[1] = true;
    ground.trunks[0] = {1.2f, 0.0f, 0.0f};
    ground.trunks[1] = {0.0f, 0.0f, 1.2f};
    Float4 push;
    float length = 0.0f;
    EXPECT_TRUE(PushSphereOutOfGround(ground, {0.0f, 0.0f, 0.0f, 1.0f}, push, length, groundpush::kVegetation));
    // Each trunk axis is 1.2 away while the radii add up to 1 + 0.5, so each overlap is 0.3. The
    // two pushes, along -x and -z, add as vectors.
    EXPECT_NEAR(length, 0.3f * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(push.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(push.z, -std::sqrt(0.5f), 1e-5f);

    BodyShape body;
    body.tail[8] = 1.0f;
    EXPECT_TRUE(CollideBodyWithVegetation(ground, body, push, length));
    EXPECT_FLOAT_EQ(push.y, 0.0f);
    EXPECT_NEAR(length, 0.3f * std::sqrt(2.0f), 1e-5f);
}

TEST(GroundPush, FitnessSamplesBySteppingAndRejectsUnevenGround)
{
    struct Case {
        float step;
        int32_t samples;
    };
    // The patch reaches 10 to each side, so it is 20 wide. Step 5 gives 4 intervals and 5 * 5
    // samples; step 7 rounds 20 / 7 up to 3 intervals and 4 * 4 samples. Step 0 takes 4.
    for (const Case& c : {Case{0.0f, 4}, Case{5.0f, 25}, Case{7.0f, 16}}) {
        FixedGround ground;
        ground.cellHeight = [](float x, float z) { return 0.3f * x - 0.1f * z; };
        // The heights span 0.3 * 20 + 0.1 * 20 = 8, yet a tolerance of 0.01 passes: evenness is
        // judged against a tilted plane, not against level ground.
        EXPECT_TRUE(GroundFitness(ground, {100.0f, 0.0f, 50.0f}, 10.0f, 10.0f, 0.01f, c.step));
        EXPECT_EQ(ground.samples, c.samples) << c.step;
    }
    FixedGround rough;
    rough.cellHeight = [](float x, float z) { return std::fmod(x + z, 10.0f) == 0.0f ? 1.0f : 0.0f; };
    // Samples alternate between 0 and 1 like a chessboard. Each call sets one of the two limits to
    // 0.5 and leaves the other at 10, so either limit can reject on its own.
    EXPECT_FALSE(GroundFitness(rough, {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f, 0.5f, 5.0f));
    EXPECT_FALSE(GroundFitness(rough, {0.0f, 0.0f, 0.0f}, 10.0f, 0.5f, 10.0f, 5.0f));
}
