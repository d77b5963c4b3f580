/*
 * Checks the rock height and its share, asked directly through Height, through the cached Term, or
 * in blocks through Terms. With the cache on, Term near the focus blends the values of four
 * lattice points; farther out, or without the cache, it is the plain Height. Lattice points map
 * onto a limited set of entries, so distant points can replace each other. The overload without a
 * share and the block form must give the same bits as the ordinary call, because they are meant to
 * be interchangeable.
 */
#include "worldgen/terrain/DecorRocks.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/BaseGroundNormal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

TEST(DecorRocks, NearTheFocusTheTermBlendsFourLatticeValues)
{
    TerrainWorld world(1);
    world.BindConstant(10, 0.4f);
    world.BindConstant(11, 0.1f);
    DecorRocks& rocks = world.context->Rocks();
    ASSERT_TRUE(rocks.HasLatticeCache());
    // The lattice has one point per 2 units, so this lies in the cell from (1, 2) to (2, 3), 0.65
    // along x and 0.85 along z.
    const Vec3f p(3.3f, 0.0f, 5.7f);   // lattice (1.65, 2.85)
    float s00 = 0.0f, s10 = 0.0f, s01 = 0.0f, s11 = 0.0f;
    const float w00 = rocks.LatticeValue(1, 2, s00);
    const float w10 = rocks.LatticeValue(2, 2, s10);
    const float w01 = rocks.LatticeValue(1, 3, s01);
    const float w11 = rocks.LatticeValue(2, 3, s11);
    const float fx = 0.65f;
    const float fz = 0.85f;
    // Starts at a value the blend cannot produce here, so a share left unwritten fails the check.
    float share = -1.0f;
    const float term = rocks.Term(p, Vec3f(0.0f, 0.2f, 0.0f), share);   // the normal is not read here
    // Blends along x at both z rows first, then along z between the two results; the share uses
    // the same weights.
    EXPECT_NEAR(term, (w11 * fx + w01 * (1 - fx)) * fz + (w10 * fx + w00 * (1 - fx)) * (1 - fz), 1e-4f);
    EXPECT_NEAR(share, (s11 * fx + s01 * (1 - fx)) * fz + (s10 * fx + s00 * (1 - fx)) * (1 - fz), 1e-4f);
    float direct = 0.0f;
    // Lattice point (1, 2) stands for world point (2, 4), and its value is the height on level
    // ground. That is why the slope passed to Term near the focus has no effect.
    EXPECT_FLOAT_EQ(w00, rocks.Height({2.0f, 0.0f, 4.0f}, Vec3f(0.0f, 1.0f, 0.0f), direct));
    EXPECT_FLOAT_EQ(s00, direct);
}

TEST(DecorRocks, FarFromTheFocusOrWithoutCacheTheTermIsTheFullHeight)
{
    for (const int32_t cacheSwitch : {0, 1}) {
        TerrainWorld world(cacheSwitch);
        world.BindConstant(10, 0.4f);
        DecorRocks& rocks = world.context->Rocks();
        EXPECT_EQ(rocks.HasLatticeCache(), cacheSwitch == 1);
        const Vec3f normal(0.3f, 0.9f, 0.3f);
        for (const Vec3f p : {Vec3f(1000.0f, 0.0f, 0.0f), Vec3f(3.3f, 0.0f, 5.7f)}) {
            // Near the focus with the cache on, the term is a blend and need not equal the height,
            // so this pair is skipped.
            if (cacheSwitch == 1 && p.x < 128.0f)
                continue;
            float termShare = 0.0f;
            float heightShare = 0.0f;
            EXPECT_FLOAT_EQ(rocks.Term(p, normal, termShare), rocks.Height(p, normal, heightShare));
            EXPECT_FLOAT_EQ(termShare, heightShare);
        }
    }
}

// A height that keeps no share gets the term's very bits, near the focus and far from it.
TEST(DecorRocks, TheTermWithoutItsShareIsTheSameTerm)
{
    for (const int32_t cacheSwitch : {0, 1}) {
        TerrainWorld world(cacheSwitch);
        world.BindConstant(10, 0.4f);
        DecorRocks& rocks = world.context->Rocks();
        for (const Vec3f p : {Vec3f(3.3f, 0.0f, 5.7f), Vec3f(-90.25f, 0.0f, 40.5f), Vec3f(1000.0f, 0.0f, -7.0f),
                              Vec3f(-52000.0f, 0.0f, 31000.0f)}) {
            for (const float up : {1.0f, 0.95f, 0.6f}) {
                // The z part is chosen so that the normal has length 1 for each up value.
                const Vec3f normal(0.0f, up, std::sqrt(1.0f - up * up));
                float share = 0.0f;
                const float withShare = rocks.Term(p, normal, share);
                // Comparing bits is stricter than comparing floats, where 0.0 and -0.0 count as
                // equal.
                EXPECT_EQ(std::bit_cast<uint32_t>(rocks.Term(p, normal)), std::bit_cast<uint32_t>(withShare))
                    << cacheSwitch << " " << p.x << " " << up;
            }
        }
    }
}

TEST(DecorRocks, LatticePoints128ApartShareAnEntry)
{
    TerrainWorld world(1);
    DecorRocks& rocks = world.context->Rocks();
    float share = 0.0f;
    rocks.LatticeValue(5, 7, share);
    EXPECT_EQ(rocks.EntryFor(5, 7).keyX, 5);
    // 133 is 5 + 128, so it lands in the entry of 5 and replaces it. The entry keeps the full
    // coordinates, which is how the two points are told apart.
    rocks.LatticeValue(133, 7, share);
    EXPECT_EQ(rocks.EntryFor(5, 7).keyX, 133);
    EXPECT_EQ(rocks.EntryFor(5, 7).keyZ, 7);
}

TEST(DecorRocks, NoRockFieldOnLevelGroundGivesNoRockAndTheFieldsShare)
{
    TerrainWorld world(0);
    world.BindConstant(10, -0.6f);   // M10 + R3 stays at most 0.5
    world.BindConstant(11, 0.75f);
    float share = 0.0f;
    EXPECT_EQ(world.context->Rocks().Height({12.0f, 0.0f, 34.0f}, Vec3f(0.0f, 1.0f, 0.0f), share), 0.0f);
    // The share is written even though there is no rock height.
    EXPECT_NEAR(share, 0.15f, 1e-5f);
}

TEST(DecorRocks, SlopesAddUpToThreeThroughTheFineNoise)
{
    TerrainWorld world(0);
    world.BindConstant(10, 0.0f);   // g = 0: a slope of normal y 0.9 adds 3 x Q(2v - 1), v from R9
    DecorRocks& rocks = world.context->Rocks();
    float share = 0.0f;
    float most = 0.0f;
    // The fine noise varies from place to place, so many points are tried to come near both ends
    // of its range.
    for (int i = 0; i < 400; ++i) {
        const Vec3f p(float(i) * 1.7f, 0.0f, float(i) * 0.9f);
        const float level = rocks.Height(p, Vec3f(0.0f, 1.0f, 0.0f), share);
        // The same point is asked on level ground and on the slope; the difference leaves just
        // what the slope adds.
        const float added = rocks.Height(p, Vec3f(0.0f, 0.9f, 0.0f), share) - level;
        EXPECT_GE(added, -1e-4f);
        EXPECT_LE(added, 3.0f + 1e-4f);
        most = std::fmax(most, added);
    }
    // Without this the loop would also pass if slopes added nothing at all.
    EXPECT_GT(most, 0.5f);
}

// A block's terms asked together are the terms asked one by one, bit for bit: runs of points on
// both sides of the lattice cache's reach, on level ground and slopes (with and without r9), with
// rock fields that leave r6 and r10 unasked or ask them.
TEST(DecorRocks, TermsOfABlockAreTheTermsAskedOneByOne)
{
    for (const int32_t cacheSwitch : {0, 1}) {
        for (const float field : {-0.05f, 0.4f}) {
            // Two worlds with equal settings, so that lattice values cached by one way of asking
            // cannot serve the other.
            TerrainWorld alone(cacheSwitch);
            TerrainWorld together(cacheSwitch);
            alone.BindConstant(10, field);
            together.BindConstant(10, field);
            std::vector<Vec3f> points;
            std::vector<Vec3f> normals;
            for (int i = 0; i < 240; ++i) {
                // x runs from -150 to about 177 and so crosses the reach of the cache on both
                // sides, while z steps through five rows from 40 to 428.
                points.emplace_back(-150.0f + 1.37f * float(i), 0.0f, 40.0f + 97.0f * float(i % 5));
                // Three level points alternate with three on a slope, so most blocks mix both
                // kinds.
                const float up = (i / 3) % 2 == 0 ? 1.0f : 0.9f;
                normals.emplace_back(0.0f, up, std::sqrt(1.0f - up * up));
            }
            size_t at = 0;
            // Block sizes run 1, 2 and so on to 11, then start again at 1. Three rounds cover 198
            // of the 240 points, sizes 1 to 8 bring it to 234, and the next block of 9 is cut to
            // the 6 left.
            for (int n = 1; at < points.size(); n = n % 11 + 1) {
                const int count = int(std::min<size_t>(size_t(n), points.size() - at));
                float terms[11];
                // The buffer holds 11 terms, the largest block size the loop produces.
                together.context->Rocks().Terms(points.data() + at, normals.data() + at, count, terms);
                for (int i = 0; i < count; ++i) {
                    const float expected = alone.context->Rocks().Term(points[at + size_t(i)], normals[at + size_t(i)]);
                    // Stops at the first difference, and the message names the point by its place
                    // in the whole run, not in its block.
                    ASSERT_EQ(std::bit_cast<uint32_t>(terms[i]), std::bit_cast<uint32_t>(expected))
                        << cacheSwitch << " " << field << ": point " << at + size_t(i);
                }
                at += size_t(count);
            }
        }
    }
}
