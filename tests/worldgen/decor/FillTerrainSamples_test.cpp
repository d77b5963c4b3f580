/*
 * Fills a whole patch of ground records in one call and compares chosen points, rule by rule, with
 * the evaluator that works on a single point. The values must be equal to the last bit, not just
 * close.
 */
#include "worldgen/decor/FillTerrainSamples.h"

#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FillTerrainSamples, EveryPointHoldsEveryRulesValueWithItsBitAsThePerPointEvaluatorsGiveIt)
{
    DecorWorld world;
    GenWorldContext& context = *world.context;
    std::vector<GroundQuery> records(landscaperules::kPatchPoints);
    records[7].memo = 0xFFFFFFFFu;   // a stale memo is cleared first
    const Vec4f cornerA(112.0f, 0.0f, -28.0f, 0.0f);
    FillTerrainSamples(context, cornerA, -1.0f, records.data());
    std::vector<float> xs(landscaperules::kPatchPoints), zs(landscaperules::kPatchPoints);
    // The corner and step must match those of the fill, or an index would mean a different point
    // in xs and zs than in records.
    landscaperules::PatchPoints(cornerA, Vec4f(-1.0f, -1.0f, -1.0f, -1.0f), xs.data(), zs.data());
    // First, last and middle of the patch, and record 7 with the stale memo. There the bit check
    // would pass even if nothing were written, so it is the comparison of values that counts.
    for (int i : {0, 7, 312, 624}) {
        SCOPED_TRACE(i);
        for (int n = 1; n <= landscaperules::kRuleCount; ++n) {
            const uint32_t bit = landscaperules::Rule(n).bit;
            EXPECT_EQ(records[size_t(i)].memo & bit, bit) << n;
            // A new record for each rule keeps a value memoised by one rule from serving the next.
            GroundQuery fresh;
            const float single = EvalLandscapeRuleAt(context, n, xs[size_t(i)], zs[size_t(i)], fresh);
            EXPECT_EQ(landscaperules::Field(records[size_t(i)], n), single) << n;
        }
    }
}
