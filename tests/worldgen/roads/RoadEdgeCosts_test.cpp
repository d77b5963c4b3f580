/*
 * Pins down the price of one road step by cost family: which slopes and turns are refused with -1,
 * and how slope, turn and weight scale the rest. The first tests call the cost functions on one
 * 30-unit step and compare with numbers worked by hand. The later ones hold two shortcuts, the
 * fixed corner distance and the level cost, against the full computation.
 */
#include "worldgen/roads/RoadEdgeCosts.h"

#include "worldgen/roads/RoadEdgeCostFamilies.h"
#include "worldgen/roads/RoadStepCosts.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

// A 30-unit step along x climbing by slope, entering a sample of weight 2.
float StepCost(RoadCostFunction cost, float slope, float turn)
{
    // A sample is x, height, z and weight. The rise is 30 x slope, so 0.31 climbs 9.3 units, and
    // turn is the cosine of the change of heading, 1 for straight on.
    return cost({0.0f, 0.0f, 0.0f, 1.0f}, {30.0f, 30.0f * slope, 0.0f, 2.0f}, turn);
}

} // namespace

TEST(RoadEdgeCosts, RouteRefusesStepsSteeperThanItsLimit)
{
    EXPECT_EQ(StepCost(&EdgeCostRoute, 0.31f, 1.0f), -1.0f);
    EXPECT_GT(StepCost(&EdgeCostRoute, 0.29f, 1.0f), 0.0f);
    EXPECT_EQ(StepCost(&EdgeCostRoute, -0.31f, 1.0f), -1.0f);   // a descent as steep as well
    // 10 x weight x distance x M at slope 0.15, M = 1 + (0.9 - 0.5) x 2/3 for a turn of cosine 0.5.
    EXPECT_NEAR(StepCost(&EdgeCostRoute, 0.15f, 1.0f), 10.0f * 2.0f * 30.0f, 0.01f);
    // 600 x 1.2667 = 760, against 600 for going straight.
    EXPECT_NEAR(StepCost(&EdgeCostRoute, 0.15f, 0.5f), 10.0f * 2.0f * 30.0f * (1.0f + 0.4f * 0.6666667f), 0.01f);
    // Slope 0.3 is still priced: 40 x 2 x 30 = 2400, four times the price at 0.15.
    EXPECT_NEAR(StepCost(&EdgeCostRoute, 0.3f, 1.0f), 40.0f * 2.0f * 30.0f, 0.05f);
}

TEST(RoadEdgeCosts, EachFamilyHasItsSlopeLimit)
{
    // Each pair of slopes brackets the family's limit within 0.02, one priced and one refused.
    struct Case { RoadCostFunction cost; float below; float above; };
    const Case cases[] = {
        {&EdgeCostForest, 0.31f, 0.33f}, {&EdgeCostPath, 0.32f, 0.34f}, {&EdgeCostTrail, 0.34f, 0.36f},
        {&EdgeCostHighway, 0.29f, 0.31f},
    };
    for (const Case& c : cases) {
        EXPECT_GT(StepCost(c.cost, c.below, 1.0f), 0.0f);
        EXPECT_EQ(StepCost(c.cost, c.above, 1.0f), -1.0f);
    }
    // A rise of 90 over 30 units is still priced, where the other families refuse about a tenth of
    // that slope.
    EXPECT_GT(StepCost(&EdgeCostHidden, 3.0f, 1.0f), 0.0f);
}

TEST(RoadEdgeCosts, SharpTurnsCostTheLargeMultiplierOutsideHighways)
{
    struct Case { RoadCostFunction cost; float multiplier; };
    const Case cases[] = {
        {&EdgeCostRoute, 1000.0f}, {&EdgeCostForest, 400.0f}, {&EdgeCostPath, 200.0f},
        {&EdgeCostTrail, 100.0f},  {&EdgeCostHidden, 100.0f},
    };
    for (const Case& c : cases) {
        const float straight = StepCost(c.cost, 0.1f, 1.0f);
        // Dividing by the straight price cancels slope and weight and leaves the turn multiplier.
        // A right angle and a 135 degree turn get the same one, while a cosine of 0.95, about 18
        // degrees, costs exactly as much as going straight.
        EXPECT_NEAR(StepCost(c.cost, 0.1f, 0.0f) / straight, c.multiplier, c.multiplier * 1e-5f);
        EXPECT_NEAR(StepCost(c.cost, 0.1f, -0.70710677f) / straight, c.multiplier, c.multiplier * 1e-5f);
        EXPECT_EQ(StepCost(c.cost, 0.1f, 0.95f), straight);
    }
}

TEST(RoadEdgeCosts, HighwayTakesOnlyStraightStepsAndEighthTurns)
{
    EXPECT_EQ(StepCost(&EdgeCostHighway, 0.0f, 0.0f), -1.0f);
    EXPECT_EQ(StepCost(&EdgeCostHighway, 0.0f, -0.70710677f), -1.0f);
    const float straight = StepCost(&EdgeCostHighway, 0.0f, 1.0f);
    EXPECT_NEAR(straight, 2.0f * 30.0f, 1e-4f);
    EXPECT_NEAR(StepCost(&EdgeCostHighway, 0.0f, 0.70710677f) / straight, 35700.0f, 100.0f);
    // 13.3333 x 0.05 = 0.6667, so a slope of 0.2 costs 1.6667 times the level price, 100 rather
    // than 60.
    EXPECT_NEAR(StepCost(&EdgeCostHighway, 0.2f, 1.0f) / straight, 1.0f + 13.333333f * 0.05f, 1e-4f);
}

TEST(RoadEdgeCosts, AStepOfLengthZeroCostsNothing)
{
    // The samples differ by 8 in height alone. Distance is measured across the ground, so it is
    // zero here, and the answer is 0 rather than a refusal.
    EXPECT_EQ(EdgeCostRoute({5.0f, 1.0f, 5.0f, 1.0f}, {5.0f, 9.0f, 5.0f, 1.0f}, 1.0f), 0.0f);
}

TEST(RoadEdgeCosts, GridStepsBetweenCellCornersHaveTheirMeasuredDistance)
{
    // Corners far out on the grid too: their coordinates are still whole floats.
    const float corners[][2] = {{0.0f, 0.0f}, {-30.0f, 90.0f}, {983010.0f, -983040.0f}, {-983040.0f, 983010.0f}};
    for (const auto& corner : corners) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dz == 0)
                    continue;
                const RoadSample from{corner[0], 0.0f, corner[1], 1.0f};
                const RoadSample to{corner[0] + 30.0f * static_cast<float>(dx), 0.0f,
                                    corner[1] + 30.0f * static_cast<float>(dz), 1.0f};
                // Both have to be the same float, 30 along an axis and about 42.43 on a diagonal,
                // so no tolerance is given.
                EXPECT_EQ(roadedgecost::CornerStepDistance(dx != 0 && dz != 0), roadedgecost::StepDistance(from, to))
                    << corner[0] << ", " << corner[1] << " step " << dx << ", " << dz;
            }
        }
    }
}

namespace {

// The search passes over a step whose cost on level ground would not pay: what it skips must be
// what the cost itself would refuse or price at least as high, or the roads it finds would change.
template <class Cost>
void ExpectLevelCostIsTheLeast(const Cost& cost, const char* name)
{
    SCOPED_TRACE(name);
    const float turns[] = {-0.70710677f, 0.0f, 0.005f, 0.5f, 0.69f, 0.70710677f, 0.89999f, 0.9f, 0.99999f, 1.0f};
    const float distances[] = {0.0f, 0.5f, 30.0f, 42.426407f, 137.3f};
    const float weights[] = {-0.5f, 0.0f, 0.37f, 1.0f, 1.7320508f, 250.0f};
    // Several rises sit close to where the slope price changes: 4.5 over 30 units is a slope of
    // 0.15, 9.1 over 30 is 0.303, and 12.73 over 42.43 is just past 0.3.
    const float rises[] = {0.0f, 1e-3f, 0.7f, 4.5f, 4.5000005f, 9.1f, 12.73f, 40.0f, -3.3f, -12.8f};
    for (const float turn : turns) {
        for (const float distance : distances) {
            for (const float weight : weights) {
                const RoadSample from{0.0f, 100.0f, 0.0f, 1.0f};
                // The level cost is given height 0 and the full cost 100 at both ends, so a level
                // cost that depended on height would fail the next check.
                const float level = cost.LevelCost({distance, 0.0f, 0.0f, weight}, turn, distance);
                const float flat = cost(from, {distance, 100.0f, 0.0f, weight}, turn, distance);
                // Comparing bits tells 0 from -0, which a float comparison would let through.
                EXPECT_EQ(std::bit_cast<uint32_t>(level), std::bit_cast<uint32_t>(flat))
                    << "turn " << turn << " distance " << distance << " weight " << weight;
                for (const float rise : rises) {
                    const float c = cost(from, {distance, 100.0f + rise, 0.0f, weight}, turn, distance);
                    // A refusal is accepted for any step that climbs or falls. With no rise, the
                    // level cost has to refuse as well.
                    if (c >= 0.0f)
                        EXPECT_LE(level, c) << "turn " << turn << " distance " << distance << " weight " << weight
                                            << " rise " << rise;
                    else
                        EXPECT_TRUE(level < 0.0f || rise != 0.0f) << "turn " << turn << " refused on level ground";
                }
            }
        }
    }
}

} // namespace

TEST(RoadEdgeCosts, NoSlopeMakesAStepCheaperThanLevelGround)
{
    ExpectLevelCostIsTheLeast(roadstepcost::FamilyCost<roadedgecost::kRoute>{}, "route");
    ExpectLevelCostIsTheLeast(roadstepcost::FamilyCost<roadedgecost::kForest>{}, "forest");
    ExpectLevelCostIsTheLeast(roadstepcost::FamilyCost<roadedgecost::kPath>{}, "path");
    ExpectLevelCostIsTheLeast(roadstepcost::FamilyCost<roadedgecost::kTrail>{}, "trail");
    ExpectLevelCostIsTheLeast(roadstepcost::FamilyCost<roadedgecost::kHidden>{}, "hidden");
    ExpectLevelCostIsTheLeast(roadstepcost::HighwayCost{}, "highway");
}
