/*
 * Measures the cost of driving a stretch of road under the routing profiles, and the angle and
 * side of a turn. Each cost test lays a straight road 100 long, so an expected cost is 100 divided
 * by a road type factor, times a climb factor where the ground rises. Ground height comes from a
 * global terrain context, which the fixture points at its own slope.
 */
#include "game/gps/GPSRouteCost.h"

#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Ground that climbs along +x at a fixed grade.
class SlopeField final : public GpsHeightField {
public:
    // Height depends on x alone, so a road along +x climbs at exactly the grade, and the default
    // of 0 is level ground.
    float BaseHeight(float x, float) override { return grade * x; }
    float grade = 0.0f;
};

class GpsCost : public ::testing::Test {
protected:
    void SetUp() override { SetGpsTerrainContext(&field); }
    // The context is a global pointer to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { SetGpsTerrainContext(nullptr); }

    /// A straight road along +x from the origin, 100 long, in points 10 apart.
    int32_t AddRoad(uint8_t type, int32_t points = 11)
    {
        // The spacing is 100 / (points - 1): 11 points lie 10 apart, 2500 about 0.04, and the
        // length stays 100 either way.
        std::vector<Vec2f> p;
        for (int32_t i = 0; i < points; ++i)
            p.emplace_back(10.0f * static_cast<float>(i) * 10.0f / static_cast<float>(points - 1), 0.0f);
        int32_t n = points;
        return store.AddRoad(p.data(), n, type);
    }
    // Costs the whole road from its first point; direction 1 runs along +x and 0 runs back.
    float Cost(int32_t road, int32_t profile, int32_t variant, int32_t direction = 1)
    {
        const RoadRecord& r = store.Road(road);
        return GPSRouteCost(store, road, 0, r.Count(), r.Type(), direction, gpscost::UserKey(profile, variant));
    }

    StockRoads store;
    SlopeField field;
};

} // namespace

TEST_F(GpsCost, RoadTypesWeighTheLengthByTheProfilesFactors)
{
    struct Case { uint8_t type; int32_t profile; int32_t variant; float cost; };
    // 1000000 is the cost of a forbidden road. The variant alone can decide that: type 3 under
    // profile 6 costs 100 / 15 in variant 0 and is forbidden in variant 1.
    const Case cases[] = {
        {3, 6, 0, 100.0f / 15.0f}, {3, 6, 1, 1000000.0f}, {14, 6, 0, 1000000.0f}, {0, 2, 0, 20.0f},
        {2, 2, 1, 10.0f},          {11, 6, 1, 100.0f / 1.5f}, {8, 3, 0, 100.0f / 1.4f}, {6, 3, 0, 100.0f / 1.3f},
        {20, 1, 0, 100.0f},        {4, 4, 0, 100.0f / 1.3f},  {5, 1, 0, 100.0f / 0.6f}, {18, 5, 1, 100.0f / 1.4f},
    };
    for (const Case& c : cases) {
        // The type is cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " profile " << c.profile << " variant " << c.variant);
        EXPECT_NEAR(Cost(AddRoad(c.type), c.profile, c.variant), c.cost, 1e-3f);
    }
}

TEST_F(GpsCost, AClosedRoadIsForbiddenUnderEveryProfile)
{
    const int32_t road = AddRoad(11);
    store.Road(road).SetFlags(roadflags::kClosed);
    for (int32_t profile = 1; profile <= 6; ++profile)
        EXPECT_EQ(Cost(road, profile, 0), 1000000.0f);
}

TEST_F(GpsCost, ClimbsCostMoreOnlyUpwardAndByGrade)
{
    // Profile 1 (uphill factor 2.0): below 0.05 level, from 0.05 half way, from 0.15 the factor;
    // profile 4 never minds the slope; going down changes nothing.
    struct Case { float grade; int32_t profile; int32_t direction; float factor; };
    // Half way to profile 1's factor of 2.0 is 1 + (2.0 - 1) / 2 = 1.5, expected at grade 0.10.
    const Case cases[] = {
        {0.04f, 1, 1, 1.0f}, {0.10f, 1, 1, 1.5f}, {0.16f, 1, 1, 2.0f}, {0.30f, 1, 1, 2.0f},
        {0.10f, 1, 0, 1.0f}, {0.30f, 1, 0, 1.0f}, {0.30f, 4, 1, 1.0f}, {0.10f, 6, 1, 1.25f},
    };
    const int32_t road = AddRoad(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " profile " << c.profile << " direction " << c.direction);
        // The level cost is measured afresh with the same profile and direction, so the road type
        // factor cancels out and the climb factor remains.
        field.grade = 0.0f;
        const float level = Cost(road, c.profile, 0, c.direction);
        field.grade = c.grade;
        EXPECT_NEAR(Cost(road, c.profile, 0, c.direction), level * c.factor, 1e-3f);
    }
}

TEST_F(GpsCost, OnePointCostsNothingAndLongStretchesAreSummedInPieces)
{
    const int32_t road = AddRoad(11, 2500);
    // A single point spans no segment, so there is no length to weigh.
    EXPECT_EQ(GPSRouteCost(store, road, 5, 1, 11, 1, gpscost::UserKey(6, 0)), 0.0f);
    // 2500 points do not fit the 1000-point buffer: both directions still cost the whole length.
    EXPECT_NEAR(Cost(road, 6, 0, 1), 100.0f / 1.5f, 1e-2f);
    // One segment costs about 0.04 / 1.5 = 0.027, more than the tolerance, so a segment lost
    // between two pieces would show.
    EXPECT_NEAR(Cost(road, 6, 0, 0), 100.0f / 1.5f, 1e-2f);
    field.grade = 0.2f;
    EXPECT_NEAR(Cost(road, 1, 0, 1), 2.0f * 100.0f / 1.5f, 1e-2f);
    EXPECT_NEAR(Cost(road, 1, 0, 0), 100.0f / 1.5f, 1e-2f);
}

TEST(GpsTurn, MeasuresTheCosineAndTheSideOfATurn)
{
    float cosine = 0.0f;
    // 9 is none of the possible results, so the checks below prove that the side is written.
    int32_t side = 9;
    ASSERT_TRUE(GetTurn(1.0f, 0.0f, 0.0f, 2.0f, cosine, side));
    EXPECT_NEAR(cosine, 0.0f, 1e-6f);
    EXPECT_EQ(side, 0);
    ASSERT_TRUE(GetTurn(1.0f, 0.0f, 0.0f, -1.0f, cosine, side));
    EXPECT_EQ(side, 1);
    // Straight on has side -1. The cosine is 1 although the second vector is 3 long, so lengths
    // are divided out; a vector of zero length has no direction and is refused.
    ASSERT_TRUE(GetTurn(1.0f, 0.0f, 3.0f, 0.0f, cosine, side));
    EXPECT_EQ(side, -1);
    EXPECT_FLOAT_EQ(cosine, 1.0f);
    EXPECT_FALSE(GetTurn(0.0f, 0.0f, 1.0f, 0.0f, cosine, side));
}
