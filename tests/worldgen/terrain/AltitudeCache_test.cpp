/*
 * Checks the height cache: rounding points to keys, replacing entries, following the focus, and
 * deriving normals and lattice values from cached heights. Many tests put a tilted plane under the
 * terrain, because its height and normal are known exactly at every point. The constructor
 * argument of TerrainWorld selects the small table without lattices (0) or the large one with them
 * (1). Entries are overwritten by whichever key last used their slot, so the order of calls
 * decides what a later check finds.
 */
#include "worldgen/terrain/AltitudeCache.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GridIndex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>

namespace {

constexpr float kSlopeX = 0.3f;
constexpr float kSlopeZ = -0.2f;

// For the height a x + c z the upward normal is (-a, 1, -c) scaled to length 1.
Vec3f PlaneNormal(float a, float c)
{
    Vec3f n(-a, 1.0f, -c);
    n.Normalize();
    return n;
}

// Takes a label because one test checks many normals, and the message must tell which method
// failed.
void ExpectNormal(const Vec3f& actual, const Vec3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A plane of slope (0.3, -0.2) under a full mask: every height is the plane's.
class AltitudeCachePlane : public testing::TestWithParam<int32_t> {
protected:
    TerrainWorld world{GetParam()};

    void SetUp() override
    {
        world.BindBasePlane(kSlopeX, kSlopeZ);
        // With the mask constant at 1 nothing of the plane is blended away.
        world.BindConstant(18, 1.0f);
    }
};

} // namespace

TEST(AltitudeKey, RoundsHalvesUp)
{
    // Rounding is floor(v + 0.5): -0.5 gives 0 and -0.6 gives -1, where std::round would take -0.5
    // to -1. This keeps the spacing of keys even across zero.
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({-0.5f, 0.0f, 0.0f}).x, 0);
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({-0.6f, 0.0f, 0.0f}).x, -1);
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({0.0f, 0.0f, 2.5f}).z, 3);
    // A huge coordinate is clamped to the limit, since converting a float that does not fit into
    // an integer is undefined.
    EXPECT_EQ(AltitudeCache::QuantizeAltitudePoint({0.0f, 0.0f, 1e30f}).z, kGridIndexLimit);
}

TEST(AltitudeCacheTable, CachesOnlyInsideTheWindowAroundTheFocus)
{
    TerrainWorld world(0);
    AltitudeCache& cache = world.Cache();
    EXPECT_EQ(cache.TableSize(), 4096u);
    EXPECT_FALSE(cache.HasLatticeTables());
    const float near = cache.GetHeight({1001, 0, 0, 1});
    EXPECT_TRUE(cache.Holds({1001, 0, 0, 1}));
    EXPECT_TRUE(cache.InWindow({-1000, 0, 0, 1}));
    // With the focus at 0 the window runs from -1000 to 1001, so it reaches one key further on the
    // positive side.
    EXPECT_FALSE(cache.InWindow({-1001, 0, 0, 1}));
    const float far = cache.GetHeight({1002, 0, 0, 1});
    EXPECT_FALSE(cache.Holds({1002, 0, 0, 1}));
    // Outside the window the height comes straight from the source and is not stored, so the
    // answer is right but costs a full computation each time.
    EXPECT_FLOAT_EQ(far, world.Source().ComputeTerrainAltitude({1002.0f, 0.0f, 0.0f}, 0));
    EXPECT_FLOAT_EQ(cache.GetHeight({1001, 0, 0, 1}), near);
    EXPECT_TRUE(cache.Holds({1001, 0, 0, 1}));   // the far query evicted nothing

    // The window moves with the focus, so a key that was inside before is now outside.
    world.context->MoveFocus({5000.0f, 0.0f, 0.0f});
    EXPECT_FALSE(cache.InWindow({1001, 0, 0, 1}));
    EXPECT_TRUE(cache.InWindow({5000, 0, 900, 1}));
}

TEST(AltitudeCacheTable, KeysOfOneSlotReplaceEachOther)
{
    TerrainWorld world(0);
    world.BindBasePlane(kSlopeX, kSlopeZ);
    world.BindConstant(18, 1.0f);
    AltitudeCache& cache = world.Cache();
    // Small table: slot (x + 64 z) & 4095, so (0, 0) and (0, 64) share slot 0.
    const float first = cache.GetHeight({0, 0, 0, 1});
    // Slot (0 + 64 x 64) & 4095 is 0 again, so this call throws out the entry of key (0, 0).
    const float second = cache.GetHeight({0, 0, 64, 1});
    EXPECT_FALSE(cache.Holds({0, 0, 0, 1}));
    EXPECT_TRUE(cache.Holds({0, 0, 64, 1}));
    // The evicted key is computed again and must give the same height as before.
    EXPECT_FLOAT_EQ(cache.GetHeight({0, 0, 0, 1}), first);
    EXPECT_NEAR(second - first, 64.0f * kSlopeZ, 1e-3f);
}

// Heights asked together are those asked one by one, and the table ends the same: a key whose
// entry an earlier key of the row evicts is computed again, a key asked twice and keys outside the
// window included.
TEST(AltitudeCacheTable, HeightsAskedTogetherLeaveTheTableAsOneByOne)
{
    TerrainWorld together(0);
    TerrainWorld oneByOne(0);
    const AltitudeKey keys[] = {{0, 0, 64, 1}, {0, 0, 0, 1}, {5, 0, 5, 1}, {5, 0, 5, 1}, {1002, 0, 0, 1},
                                {3, 0, 0, 1},  {7, 0, 1, 1}, {1, 0, 128, 1}, {9, 0, 9, 1}, {2, 0, 2, 1}};
    constexpr int kKeys = int(std::size(keys));
    // Both tables start with the same two entries: one that the first key of the row evicts, and
    // one that the row later finds in place.
    for (TerrainWorld* world : {&together, &oneByOne}) {
        world->Cache().GetHeight({0, 0, 0, 1});
        world->Cache().GetHeight({9, 0, 9, 1});
    }
    float heights[kKeys];
    together.Cache().GetHeights(keys, kKeys, heights);
    for (int i = 0; i < kKeys; ++i) {
        const float alone = oneByOne.Cache().GetHeight(keys[i]);
        // The bits are compared because the two paths must agree exactly; a float comparison would
        // accept small differences, or 0 for -0.
        EXPECT_EQ(std::bit_cast<uint32_t>(heights[i]), std::bit_cast<uint32_t>(alone)) << "key " << i;
    }
    for (const AltitudeKey& key : keys)
        EXPECT_EQ(together.Cache().Holds(key), oneByOne.Cache().Holds(key)) << key.x << ", " << key.z;
    // Keys (0, 64) and (0, 0) share slot 0 and come in that order, so (0, 0) has to be computed
    // anew and is the one left in the table.
    EXPECT_TRUE(together.Cache().Holds({0, 0, 0, 1}));
    EXPECT_FALSE(together.Cache().Holds({0, 0, 64, 1}));
}

TEST(AltitudeCacheTable, CacheSwitchChoosesTheLargeTableAndTheLattices)
{
    TerrainWorld world(1);
    EXPECT_EQ(world.Cache().TableSize(), 65536u);
    // A shift of 8 gives rows of 256 slots, and 256 x 256 = 65,536. The small table has 64 x 64 =
    // 4096.
    EXPECT_EQ(world.Cache().Shift(), 8);
    EXPECT_TRUE(world.Cache().HasLatticeTables());
}

TEST_P(AltitudeCachePlane, EveryNormalIsThePlanesNormal)
{
    AltitudeCache& cache = world.Cache();
    const Vec3f expected = PlaneNormal(kSlopeX, kSlopeZ);
    const Vec3f p(3.25f, 0.0f, -7.5f);
    Vec3f n;
    cache.TerrainNormalFine(p, n);
    ExpectNormal(n, expected, "fine");
    cache.TerrainNormalDiagonal(n, p);
    ExpectNormal(n, expected, "diagonal");
    cache.TerrainNormalRadius(n, p, 2.0f, AGW_Altitude::kModeBare);
    ExpectNormal(n, expected, "radius, bare");
    cache.TerrainNormalRadius(n, p, 0.5f, 0);
    ExpectNormal(n, expected, "radius");
    // Whole coordinates, so that rounding to keys moves no sample. At fractional ones the result
    // can leave the plane's normal, as the next test shows.
    cache.ComputeCachedTerrainNormal({4.0f, 0.0f, 6.0f}, n, 1.0f);
    ExpectNormal(n, expected, "cached, lattice neighbours");
    cache.ComputeCachedTerrainNormal({4.0f, 0.0f, 6.0f}, n, 3.0f);
    ExpectNormal(n, expected, "cached, radius");
    // This point is given its height on the plane, unlike the others, whose y is 0.
    cache.TerrainNormalTriangles({3.3f, kSlopeX * 3.3f + kSlopeZ * 2.2f, 2.2f}, n);
    ExpectNormal(n, expected, "triangles");
    cache.CoarseLatticeNormal(n, {10.0f, 0.0f, 15.0f});
    ExpectNormal(n, expected, "coarse lattice");
    cache.FineLatticeNormal(n, {-12.3f, 0.0f, 7.9f});
    ExpectNormal(n, expected, "fine lattice");
    EXPECT_NEAR(cache.CoarseLatticeHeight({17.0f, 0.0f, -23.0f}), kSlopeX * 17.0f - kSlopeZ * 23.0f, 1e-3f);
    EXPECT_NEAR(cache.BilinearCachedHeight({1.25f, 0.0f, 2.75f}), kSlopeX * 1.25f + kSlopeZ * 2.75f, 1e-4f);
}

TEST_P(AltitudeCachePlane, RadiusUpTo1Point1TakesTheKeysLatticeNeighbours)
{
    // At x = 0.5 (key 1) the neighbours are keys 0 and 2; at radius 1.2 the samples are keys -1 and 2.
    AltitudeCache& cache = world.Cache();
    Vec3f n;
    cache.ComputeCachedTerrainNormal({0.5f, 0.0f, 0.0f}, n, 1.1f);
    // Keys 0 and 2 are two steps apart, yet the y part is twice the radius, 2.2, so the result is
    // a little flatter than the plane.
    Vec3f lattice(-2.0f * kSlopeX, 2.2f, -2.0f * kSlopeZ);
    lattice.Normalize();
    ExpectNormal(n, lattice, "radius 1.1");
    cache.ComputeCachedTerrainNormal({0.5f, 0.0f, 0.0f}, n, 1.2f);
    // Along x the samples at -0.7 and 1.7 round to keys -1 and 2, three steps. Along z they round
    // to -1 and 1, two steps, so the two slopes get different weights.
    Vec3f wide(-3.0f * kSlopeX, 2.4f, -2.0f * kSlopeZ);
    wide.Normalize();
    ExpectNormal(n, wide, "radius 1.2");
    float xPlus = 0.0f, zMinus = 0.0f, zPlus = 0.0f, xMinus = 0.0f;
    // The outputs come in the order x plus, z minus, z plus, x minus, which is easy to mix up.
    cache.NeighbourHeights({0.5f, 0.0f, 0.0f}, 1.1f, xPlus, zMinus, zPlus, xMinus);
    EXPECT_NEAR(xPlus, 2.0f * kSlopeX, 1e-5f);
    EXPECT_NEAR(xMinus, 0.0f, 1e-5f);
    EXPECT_NEAR(zPlus, kSlopeX + kSlopeZ, 1e-5f);   // keys (1, 1) and (1, -1)
    EXPECT_NEAR(zMinus, kSlopeX - kSlopeZ, 1e-5f);
}

// Runs each plane test with both tables, as the normals must not depend on whether lattices exist.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutLattices, AltitudeCachePlane, testing::Values(0, 1));

TEST(AltitudeCacheLattices, CellsOf128ColumnsApartShareAnEntry)
{
    TerrainWorld world(1);
    world.BindBasePlane(kSlopeX, kSlopeZ);
    AltitudeCache& cache = world.Cache();
    EXPECT_EQ(AltitudeCache::LatticeIndex(5, 3), AltitudeCache::LatticeIndex(133, 3));
    // Coarse height cells are 30 units wide, so x = 151 lies in column 5. The extra unit keeps the
    // point off the cell's border.
    cache.CoarseLatticeHeight({5.0f * 30.0f + 1.0f, 0.0f, 3.0f * 30.0f + 1.0f});
    EXPECT_EQ(cache.CoarseHeightAt(AltitudeCache::LatticeIndex(5, 3)).a, 5);
    cache.CoarseLatticeHeight({133.0f * 30.0f + 1.0f, 0.0f, 3.0f * 30.0f + 1.0f});
    // The field a holds the column the entry was made for. Column 133 is 5 + 128, so it takes over
    // the entry and the stored number changes.
    EXPECT_EQ(cache.CoarseHeightAt(AltitudeCache::LatticeIndex(5, 3)).a, 133);
    Vec3f n;
    // Fine normal cells are 5 units wide, so x = 26 is again column 5.
    cache.FineLatticeNormal(n, {5.0f * 5.0f + 1.0f, 0.0f, 3.0f * 5.0f + 1.0f});
    EXPECT_EQ(cache.FineNormalAt(AltitudeCache::LatticeIndex(5, 3)).a, 5);
    cache.FineLatticeNormal(n, {133.0f * 5.0f + 1.0f, 0.0f, 3.0f * 5.0f + 1.0f});
    EXPECT_EQ(cache.FineNormalAt(AltitudeCache::LatticeIndex(5, 3)).a, 133);
}

TEST(AltitudeCacheLattices, CoarseNormalCellsWrapIn16Bits)
{
    // Kept as the world has it: cell numbers 65,536 apart (beyond +-1,310,720 units) share a key,
    // so a far point reads the normal of a near cell.
    TerrainWorld world(1);
    world.BindBasePlane(kSlopeX, kSlopeZ);
    AltitudeCache& cache = world.Cache();
    Vec3f near;
    // Coarse normal cells are 40 units wide, so x = 220 lies in column 5.
    cache.CoarseLatticeNormal(near, {220.0f, 0.0f, 20.0f});
    const uint32_t index = AltitudeCache::LatticeIndex(5, 0);
    EXPECT_EQ(cache.CoarseNormalAt(index).a, 5);
    Vec3f far;
    // Column 65,541 is 65,536 + 5, which leaves 5 in 16 bits. The entry therefore looks like a
    // match and is returned without a new computation.
    cache.CoarseLatticeNormal(far, {40.0f * 65541.0f + 20.0f, 0.0f, 20.0f});
    EXPECT_EQ(cache.CoarseNormalAt(index).a, 5);
    ExpectNormal(far, near, "wrapped cell");
}
