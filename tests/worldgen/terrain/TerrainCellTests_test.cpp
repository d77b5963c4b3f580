/*
 * Tests building terrain cells as triangles from a height function, and the ray and sphere tests
 * that use them. Both tests fetch cells through a triangle cache and build those that are absent.
 * Building a cell takes nine height samples, so the fixture's sample count shows whether a cell
 * was built or reused. A ray changes the caller's record only for a hit nearer than the one it
 * holds, while a sphere appends its contacts to a list.
 */
#include "worldgen/terrain/TerrainCellTests.h"

#include <gtest/gtest.h>

namespace {

// Terrain tests over a height function of the test's choosing, counting its samples.
class TerrainCellTest : public ::testing::Test {
protected:
    TerrainCellTest() { cache.Reset(); }

    TerrainHeightFn Heights()
    {
        // The lambda reads height at each call, so a test may replace the function beforehand; it
        // also captures the fixture, which must outlive it.
        return [this](float x, float z) {
            ++samples;
            return height(x, z);
        };
    }
    Segment Ray(Vec3f origin, Vec3f direction, float length)
    {
        // A unit direction makes the ray's length and hit distance plain world units.
        direction.Normalize();
        return {origin, length, direction, 0.0f};
    }

    ColTriangleCache_Z cache;
    std::function<float(float, float)> height = [](float, float) { return 0.0f; };
    int32_t samples = 0;
};

} // namespace

TEST_F(TerrainCellTest, AFlatCellIsTwoTrianglesFacingUp)
{
    // The cell starts at x = 8, z = 4 and is 4 wide. Its points P0 to P8 form a 3 by 3 grid 2
    // units apart, numbered along x first, so P2 is (12, 4), P6 is (8, 8) and P8 is (12, 8).
    ColTriangleCache_Z::Entry* entry = BuildTerrainCell(cache, Heights(), 8, 4, 4, 0);
    ASSERT_NE(entry, nullptr);
    const ColTriangleCache_Z::Block& first = cache.BlockAt(entry->firstBlock);
    ASSERT_NE(first.next, -1);
    const ColTriangleCache_Z::Block& second = cache.BlockAt(first.next);
    // Triangles are chained by block index, and -1 ends the chain.
    EXPECT_EQ(second.next, -1);
    EXPECT_EQ(samples, 9);
    // (P0, P6, P8), then (P0, P8, P2).
    EXPECT_FLOAT_EQ(first.triangle.v[1].x, 8.0f);
    EXPECT_FLOAT_EQ(first.triangle.v[1].z, 8.0f);
    EXPECT_FLOAT_EQ(first.triangle.v[2].x, 12.0f);
    EXPECT_FLOAT_EQ(first.triangle.v[2].z, 8.0f);
    EXPECT_FLOAT_EQ(second.triangle.v[2].x, 12.0f);
    EXPECT_FLOAT_EQ(second.triangle.v[2].z, 4.0f);
    EXPECT_FLOAT_EQ(first.triangle.planeNormal.y, 1.0f);
    EXPECT_FLOAT_EQ(second.triangle.planeNormal.y, 1.0f);
}

TEST_F(TerrainCellTest, OneBentEdgeSplitsIntoFiveTriangles)
{
    // Only the middle of the first edge (P1) leaves the plane.
    height = [](float x, float z) { return x == 2.0f && z == 0.0f ? 1.0f : 0.0f; };
    ColTriangleCache_Z::Entry* entry = BuildTerrainCell(cache, Heights(), 0, 0, 4, 0);
    ASSERT_NE(entry, nullptr);
    int32_t n = 0;
    for (int32_t b = entry->firstBlock; b != -1; b = cache.BlockAt(b).next) {
        // Each triangle must still face upwards, whichever way the cell was split.
        EXPECT_GT(cache.BlockAt(b).triangle.planeNormal.y, 0.0f);
        ++n;
    }
    EXPECT_EQ(n, 5);
}

TEST_F(TerrainCellTest, FlagsChooseTheFirstCoarserLevelPresent)
{
    struct Case {
        uint32_t flags;
        uint32_t level;
        int32_t step;
    };
    for (const Case& c : {Case{0, 0, 4}, Case{0x200000u | 0x800000u, 1, 8}, Case{0x400000u | 0x800000u, 2, 16},
                          Case{0x800000u, 3, 32}}) {
        // Neither starting value matches any case, so an output left unwritten fails the test.
        uint32_t level = 9;
        int32_t step = 0;
        TerrainCellLevel(c.flags, level, step);
        // Where two flags are set the finer level wins: 0x200000 with 0x800000 gives level 1. The
        // step doubles with each level, from 4 up to 32.
        EXPECT_EQ(level, c.level) << c.flags;
        EXPECT_EQ(step, c.step) << c.flags;
    }
}

TEST_F(TerrainCellTest, AVerticalRayVisitsOneCellAndWritesANearerHit)
{
    RayHitRecord record;
    const bool hit = TerrainRayTest(cache, Heights(), Ray({10.3f, 5.0f, -3.7f}, {0.0f, -1.0f, 0.0f}, 10.0f), record,
                                    nullptr, nullptr, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(samples, 9);
    EXPECT_EQ(record.hasHit, 1);
    EXPECT_EQ(record.kindFlags, 0x80000u);
    EXPECT_FLOAT_EQ(record.distance, 5.0f);
    EXPECT_FLOAT_EQ(record.point.y, 0.0f);
    EXPECT_FLOAT_EQ(record.normal.y, 1.0f);
    // Cell corners are floored to multiples of 4: 10.3 gives 8 and -3.7 gives -4, not 0.
    EXPECT_NE(cache.Find(8, -4, 0), nullptr);
}

TEST_F(TerrainCellTest, RaysThatMissOrLoseLeaveTheRecordAlone)
{
    // Three ways to lose: starting under the ground and heading down, ending after 4 units when
    // the ground is 5 away, and hitting at 5 when the record already holds a hit at 3.
    const Segment below = Ray({1.0f, -1.0f, 1.0f}, {0.2f, -1.0f, 0.1f}, 10.0f);
    const Segment shortRay = Ray({1.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 4.0f);
    const Segment down = Ray({1.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    RayHitRecord record;
    record.hasHit = 1;
    record.distance = 3.0f;
    record.kindFlags = 7;
    for (const Segment& ray : {below, shortRay, down})
        EXPECT_FALSE(TerrainRayTest(cache, Heights(), ray, record, nullptr, nullptr, 0));
    // x = 3e9 is beyond the 32-bit integer range, so no cell can be addressed there; the ray must
    // report a miss.
    EXPECT_FALSE(TerrainRayTest(cache, Heights(), Ray({3e9f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f), record,
                                nullptr, nullptr, 0));
    EXPECT_EQ(record.kindFlags, 7u);
    EXPECT_FLOAT_EQ(record.distance, 3.0f);
    // With the stored hit moved out to 6, the same ray's hit at 5 is nearer and replaces it.
    record.distance = 6.0f;
    EXPECT_TRUE(TerrainRayTest(cache, Heights(), down, record, nullptr, nullptr, 0));
    EXPECT_FLOAT_EQ(record.distance, 5.0f);
    EXPECT_EQ(record.kindFlags, 0x80000u);
}

TEST_F(TerrainCellTest, ACellEvictedFromItsSlotIsBuiltAgain)
{
    const Segment down = Ray({1.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    RayHitRecord record;
    TerrainRayTest(cache, Heights(), down, record, nullptr, nullptr, 0);
    TerrainRayTest(cache, Heights(), down, record, nullptr, nullptr, 0);
    // The second ray found the cell in the cache, so the count stays at one build.
    EXPECT_EQ(samples, 9);
    cache.Insert(2, 8192, 0, 0);  // the same slot as cell (0, 0)
    EXPECT_EQ(cache.Find(0, 0, 0), nullptr);
    TerrainRayTest(cache, Heights(), down, record, nullptr, nullptr, 0);
    // Nine more samples show that the evicted cell was built a second time.
    EXPECT_EQ(samples, 18);
}

TEST_F(TerrainCellTest, ASphereOverTwoCellsListsEachTouchedTriangleOnceWithItsTag)
{
    SphereContactList list;
    list.AddSlot();
    // An entry already in the list must survive; the function returns only the number it added, 2,
    // while the list holds 3.
    list[0].tag = 99;
    // The centre is on the border x = 4 between two cells, and at height 0.5 the unit sphere cuts
    // the ground in a circle of radius about 0.87. Each cell's diagonal is about 1.41 from the
    // centre, so only the triangle beside the border is touched in each.
    const uint32_t n = TerrainSphereTest(cache, Heights(), {{4.0f, 0.5f, 2.0f}, 1.0f}, list, 7, 0);
    EXPECT_EQ(n, 2u);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list[0].tag, 99u);
    EXPECT_EQ(list[1].tag, 7u);
    EXPECT_EQ(list[2].tag, 7u);
    EXPECT_NE(list[1].triangle.v[0].x, list[2].triangle.v[0].x);  // one from each cell
    // At height 3 with radius 1 the sphere ends 2 units above the ground and adds nothing.
    EXPECT_EQ(TerrainSphereTest(cache, Heights(), {{4.0f, 3.0f, 2.0f}, 1.0f}, list, 7, 0), 0u);
}
