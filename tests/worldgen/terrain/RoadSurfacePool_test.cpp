/*
 * Covers the pool that hands out road surface records by id, and the height profile such a record
 * carries. Ids run from 1 upwards and a freed id has no record. The profile tests use a segment
 * outside the pool: heights are a whole base plus 16-bit hundredths, and clones share one array of
 * them.
 */
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/terrain/RoadSurfaceBuilder.h"
#include "worldgen/terrain/RoadSurfacePool.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kRouteSimpleType = 11;

void SetUpPlainRoadTypes()
{
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
}

} // namespace

TEST(RoadSurfacePool, IdsComeOutInOrderUntilThePoolIsFull)
{
    RoadSurfacePool pool;
    EXPECT_EQ(pool.NewSurface(), 1);
    EXPECT_EQ(pool.NewSurface(), 2);
    pool.FreeSurface(1);
    EXPECT_FALSE(pool.IsLive(1));
    EXPECT_EQ(pool.Get(1), nullptr);
    // Each successful call raises the live count, so the loop ends; the assertion leaves the test
    // if the pool runs out early.
    while (pool.LiveCount() < RoadSurfacePool::kCapacity)
        ASSERT_NE(pool.NewSurface(), RoadSurfacePool::kExhausted);
    EXPECT_EQ(pool.NewSurface(), RoadSurfacePool::kExhausted);
    EXPECT_EQ(pool.PeakCount(), RoadSurfacePool::kCapacity);
    pool.FreeAll();
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.NewSurface(), 1);
}

TEST(RoadSurfacePool, ANewRecordIsReset)
{
    RoadSurfacePool pool;
    const uint16_t id = pool.NewSurface();
    cA_RoadSegment& record = *pool.Get(id);
    record.roadIndex = 7;
    // The fields are set away from their reset values, so leftovers would show in the next record.
    record.flags = 0;
    record.profile = std::make_shared<std::vector<int16_t>>(3);
    pool.FreeSurface(id);
    const cA_RoadSegment& again = *pool.Get(pool.NewSurface());
    EXPECT_EQ(again.roadIndex, -1);
    EXPECT_EQ(again.flags, 1);
    EXPECT_EQ(again.arcPosition, 0);
    EXPECT_FALSE(again.profile);
}

TEST(cA_RoadSegment, ProfileHeightContinuesWithTheEndSlopesPastBothEnds)
{
    SetUpPlainRoadTypes();
    cA_RoadSegment s;
    s.Set({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f);
    s.type = kRouteSimpleType;
    // Density 0.5 over 10 units: 5 steps, 7 values, one unit higher each.
    s.profileBase = 40;
    s.profile = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{0, 100, 200, 300, 400, 500, 600});
    EXPECT_FLOAT_EQ(s.ProfileHeight(0.0f), 40.0f);
    // Ratio 0.5 is 5 units, or step 2.5 at density 0.5; the values 200 and 300 average to 250
    // hundredths, giving 40 + 2.5.
    EXPECT_FLOAT_EQ(s.ProfileHeight(0.5f), 42.5f);
    EXPECT_FLOAT_EQ(s.ProfileHeight(1.0f), 45.0f);
    // Ratio -0.2 is step -1, so the first slope of one unit per step is carried backwards to 39.
    EXPECT_FLOAT_EQ(s.ProfileHeight(-0.2f), 39.0f);
    EXPECT_FLOAT_EQ(s.ProfileHeight(1.2f), 46.0f);
    // A copy shares the array.
    const std::unique_ptr<cA_BaseSurface> copy = s.Clone();
    EXPECT_EQ(static_cast<const cA_RoadSegment&>(*copy).profile.get(), s.profile.get());
    EXPECT_EQ(s.profile.use_count(), 2);
}

TEST(cA_RoadSegment, StoredProfileValuesAreHundredthsLimitedToSixteenBits)
{
    EXPECT_EQ(StoredProfileValue(12.344f, 12), 34);
    // 34.6 hundredths become 35, so the conversion rounds to nearest and does not cut off.
    EXPECT_EQ(StoredProfileValue(12.346f, 12), 35);
    EXPECT_EQ(StoredProfileValue(12.0f + 327.67f, 12), 32767);
    // 400 units would be 40000 hundredths, past the 16-bit limit; the value must stop at 32767 and
    // not wrap to a negative height.
    EXPECT_EQ(StoredProfileValue(12.0f + 400.0f, 12), 32767);
    EXPECT_EQ(StoredProfileValue(12.0f - 400.0f, 12), -32768);
}
