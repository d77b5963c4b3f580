/*
 * Checks the shape of work bumps, their effect on height, where they may grow, and the values that
 * cells take from them. The rise is first tested as a plain function, then through bumps stored in
 * a world's context. Growing a bump needs the flats form as well, since the kind and depth of the
 * flat decide whether one appears. Query records and cells remember what they have worked out, so
 * a repeated measurement needs a fresh one.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/AGW_WorkBumps.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

namespace {

cA_FlatSurface BumpFlat(uint8_t kind)
{
    cA_FlatSurface flat;
    flat.SetShape({0.0f, 0.0f, 0.0f}, {0.02f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.02f}, 10.0f);
    flat.kind = kind;
    return flat;
}

} // namespace

TEST(WorkBumps, RiseFollowsTheEasedProfileWithTheTerrainFactorMovingTheEdge)
{
    const float w = 5.0f;
    EXPECT_NEAR(AGW_WorkBumps::BumpRise(1.0f, w, 0.5f), w / 2.0f, 1e-5f);
    // On the centre line the rise is 0.46 x 5 = 2.3, less than the 2.5 one unit away, because
    // BumpEase(1.4) is only 0.92.
    EXPECT_NEAR(AGW_WorkBumps::BumpRise(0.0f, w, 0.5f), w * 0.5f * BumpEase(1.4f), 1e-5f);
    EXPECT_NEAR(AGW_WorkBumps::BumpRise(0.0f, w, 0.5f), 0.46f * w, 1e-5f);
    // The edge lies at w + 2 with factor 1, at w with factor 0.
    EXPECT_GT(AGW_WorkBumps::BumpRise(6.9f, w, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AGW_WorkBumps::BumpRise(7.0f, w, 1.0f), 0.0f);
    EXPECT_GT(AGW_WorkBumps::BumpRise(4.9f, w, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AGW_WorkBumps::BumpRise(5.0f, w, 0.0f), 0.0f);
}

TEST(WorkBumps, OverlappingBumpsAddTheirRises)
{
    TerrainWorld world;
    AGW_WorkBumps& bumps = world.context->Bumps();
    cA_WorkBumpSegment bump;
    bump.Set({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f);
    bumps.AddCopy(bump);
    Vec3f one(5.0f, 2.0f, 1.0f);
    GroundQuery record;
    EXPECT_EQ(bumps.ApplyBumps(one, record), 1);
    EXPECT_NE(record.memo & 0x80u, 0u);
    bumps.AddCopy(bump);
    Vec3f two(5.0f, 2.0f, 1.0f);
    // The first record already has its bump bit set, so the second point gets a new one and is
    // worked out in full.
    GroundQuery fresh;
    bumps.ApplyBumps(two, fresh);
    // Both points start at height 2, so it is the rise above 2 that doubles, not the height.
    EXPECT_NEAR(two.y - 2.0f, 2.0f * (one.y - 2.0f), 1e-4f);
    EXPECT_TRUE(bumps.IsOnBump({5.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(bumps.IsOnBump({5.0f, 0.0f, 40.0f}));
}

TEST(WorkBumps, OnlyDeepInsideKindThreeFlatsGrowBumps)
{
    TerrainWorld world;
    AGW_TerraFlat& flats = world.context->Flats();
    AGW_WorkBumps& bumps = world.context->Bumps();
    const uint16_t flat = flats.AddCopy(BumpFlat(3));
    // 36 along x is 14 inside: no bump; the centre is 50 inside.
    EXPECT_EQ(bumps.GrowBump({36.0f, 0.0f, 0.0f}, flats), 0);
    const uint16_t id = bumps.GrowBump({0.0f, 0.0f, 0.0f}, flats);
    // Id 0 means that no bump grew, so it must be ruled out before the record is fetched.
    ASSERT_NE(id, 0);
    const cA_WorkBumpSegment& bump = bumps.Bump(id);
    EXPECT_FLOAT_EQ(bump.halfWidth, 5.0f);  // a mean half-size of 50 only gives 5-unit bumps
    EXPECT_TRUE(bump.kind == 1 || bump.kind == 3);
    EXPECT_EQ(bumps.NearestBumpAnchor({0.5f, 0.0f, 0.5f}), &bump);
    for (uint8_t kind : {uint8_t(1), uint8_t(2)}) {
        flats.Flat(flat).kind = kind;
        EXPECT_EQ(bumps.GrowBump({0.0f, 0.0f, 0.0f}, flats), 0) << int(kind);
    }
}

TEST(WorkBumps, CellsTakeTheKindOfTheirBumpAndTheirSlopeOnce)
{
    TerrainWorld world;
    AGW_WorkBumps& bumps = world.context->Bumps();
    cA_WorkBumpSegment bump;
    bump.Set({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f);
    bump.anchor = {10.0f, 0.0f, 0.0f};
    bump.kind = 3;
    bumps.AddCopy(bump);
    GenCell on;
    on.position = {5.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(on.BumpTerm(bumps), 3);
    EXPECT_NE(on.memo & GenCell::kWorkBumps, 0u);
    GenCell off;
    off.position = {5.0f, 0.0f, 40.0f, 1.0f};
    EXPECT_EQ(off.BumpTerm(bumps), 0);

    GenCell slope;
    slope.normal = {0.0f, 0.5f, 0.8660254f, 0.0f};
    // The bit marks the normal as known, so the cell uses the one given here. Its y of 0.5 gives
    // acos(0.5), which is 60 degrees or 1.0471976.
    slope.memo = GenCell::kNormal;
    EXPECT_NEAR(slope.SlopeAngleTerm(world.context->Altitude()), 1.0471976f, 1e-5f);
    // An upright normal would give an angle of 0; the unchanged answer shows that the first one
    // was kept.
    slope.normal.y = 1.0f;
    EXPECT_NEAR(slope.SlopeAngleTerm(world.context->Altitude()), 1.0471976f, 1e-5f);
}
