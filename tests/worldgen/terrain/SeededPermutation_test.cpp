/*
 * Pins the seeded 256-entry permutation and the position hash built on it. Two frozen tables hold
 * the expected base and the result for one seed, while a plain-int reference walk predicts the
 * result for other seeds. Build is compared with both, so an error in one check does not hide
 * behind the other. The hash test then reads the permutation through a context and checks which
 * positions share an entry.
 */
#include "worldgen/terrain/SeededPermutation.h"

#include "tests/worldgen/terrain/TerrainContexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every world made from a seed depends on these two tables: a change here changes the worlds.
constexpr Permutation256 kFrozenBase = {
    232, 186, 227, 20,  79,  131, 160, 169, 89,  0,   167, 78,  245, 156, 67,  234, 145, 56,  223, 134, 45,  212,
    123, 34,  201, 112, 23,  190, 101, 12,  179, 90,  1,   168, 246, 157, 68,  235, 146, 57,  224, 135, 46,  213,
    124, 35,  202, 113, 24,  191, 102, 13,  180, 91,  2,   80,  247, 158, 69,  236, 147, 58,  225, 136, 47,  214,
    125, 36,  203, 114, 25,  192, 103, 14,  181, 92,  3,   170, 81,  248, 159, 70,  237, 148, 59,  226, 137, 48,
    215, 126, 37,  204, 115, 26,  193, 104, 15,  182, 93,  4,   171, 82,  249, 71,  238, 149, 60,  138, 49,  216,
    127, 38,  205, 116, 27,  194, 105, 16,  183, 94,  5,   172, 83,  250, 161, 72,  239, 150, 61,  228, 139, 50,
    217, 128, 39,  206, 117, 28,  195, 106, 17,  184, 95,  6,   173, 84,  251, 162, 73,  240, 151, 62,  229, 140,
    51,  218, 129, 40,  207, 118, 29,  196, 107, 18,  185, 96,  7,   174, 85,  252, 163, 74,  241, 152, 63,  230,
    141, 52,  219, 130, 41,  208, 119, 30,  197, 108, 19,  97,  8,   175, 86,  253, 164, 75,  242, 153, 64,  231,
    142, 53,  220, 42,  209, 120, 31,  198, 109, 187, 98,  9,   176, 87,  254, 165, 76,  243, 154, 65,  143, 54,
    221, 132, 43,  210, 121, 32,  199, 110, 21,  188, 99,  10,  177, 88,  255, 166, 77,  244, 155, 66,  233, 144,
    55,  222, 133, 44,  211, 122, 33,  200, 111, 22,  189, 100, 11,  178,
};

// The permutation of the unset seed -1, whose four bytes are all 255.
constexpr Permutation256 kFrozenSeedMinusOne = {
    245, 180, 193, 215, 155, 88, 126, 107, 159, 104, 0, 166, 57, 51, 156, 14, 227, 67, 138, 72, 28, 134,
    244, 237, 10, 234, 105, 204, 95, 79, 76, 48, 62, 189, 239, 220, 37, 20, 129, 31, 135, 145, 29, 21,
    52, 56, 3, 146, 102, 127, 103, 59, 173, 233, 100, 115, 19, 91, 208, 40, 185, 119, 34, 157, 85, 158,
    114, 209, 160, 223, 181, 128, 24, 45, 44, 169, 212, 201, 139, 6, 69, 92, 26, 32, 216, 172, 30, 2,
    125, 50, 15, 36, 96, 150, 86, 68, 252, 206, 162, 120, 89, 197, 229, 87, 38, 33, 176, 43, 163, 108,
    136, 198, 243, 123, 73, 196, 121, 240, 18, 131, 221, 101, 235, 74, 188, 144, 224, 167, 112, 55, 154, 80,
    23, 148, 210, 236, 12, 165, 199, 225, 241, 97, 47, 190, 46, 182, 147, 192, 202, 93, 149, 78, 213, 179,
    27, 152, 99, 222, 183, 226, 4, 140, 61, 217, 82, 111, 39, 117, 153, 207, 63, 177, 118, 230, 90, 1,
    124, 141, 195, 66, 211, 219, 168, 122, 35, 7, 194, 200, 8, 83, 171, 249, 133, 170, 247, 238, 231, 81,
    58, 228, 174, 130, 94, 106, 246, 255, 22, 110, 109, 254, 77, 11, 184, 41, 175, 178, 113, 253, 242, 232,
    71, 203, 17, 191, 60, 164, 75, 13, 49, 65, 186, 205, 25, 70, 214, 116, 16, 64, 84, 151, 248, 142,
    218, 53, 42, 137, 5, 250, 251, 161, 187, 98, 9, 143, 54, 132,
};

bool IsPermutation(const Permutation256& table)
{
    // Sorting a copy is enough: the values 0 to 255 each occur once exactly when sorted entry i
    // equals i.
    Permutation256 sorted = table;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i) {
        if (sorted[size_t(i)] != i)
            return false;
    }
    return true;
}

// Reference form of the seeded walk, written from its rule with plain ints.
Permutation256 ReferenceBuild(int b0, int b1, int b2, int b3)
{
    // The walk starts from the frozen copy and not from seededpermutation::Base(), so a changed
    // base table cannot alter the expectation along with the result.
    const Permutation256& base = kFrozenBase;
    Permutation256 out{};
    bool taken[256] = {};
    for (int i = 0; i < 256; ++i) {
        // The first three seed bytes each offset a lookup in the base table; the fourth only
        // shifts the final index. For seed -1 and i = 0: base[255] is 178, base[(178 + 255) % 256
        // = 177] is 52, base[(52 + 255) % 256 = 51] is 13, and (13 + 255) % 256 is 12. Entry 12 of
        // the base is 245, the first value of the frozen result.
        int k = base[size_t((i + b0) % 256)];
        k = base[size_t((k + i + b1) % 256)];
        k = base[size_t((k + i + b2) % 256)];
        k = (k + i + b3) % 256;
        // Different i can land on the same k, so a used index moves on to the next free one,
        // wrapping after 255. Only i indices are taken at this point, so a free one exists.
        // Distinct indices into a permutation make the output a permutation too.
        while (taken[k])
            k = (k + 1) % 256;
        taken[k] = true;
        out[size_t(i)] = base[size_t(k)];
    }
    return out;
}

} // namespace

TEST(SeededPermutation, BaseTableIsFrozenAndOpensWithItsEightValues)
{
    EXPECT_EQ(seededpermutation::Base(), kFrozenBase);
    EXPECT_TRUE(IsPermutation(kFrozenBase));
}

TEST(SeededPermutation, SeedMinusOneUsesFourBytes255AndIsFrozen)
{
    const Permutation256 table = seededpermutation::Build(-1);
    EXPECT_EQ(table, ReferenceBuild(255, 255, 255, 255));
    EXPECT_EQ(table, kFrozenSeedMinusOne);
}

TEST(SeededPermutation, EverySeedGivesAPermutationTakingItsBytesLowestFirst)
{
    for (const int32_t seed : {0, 1, 1234, 0x01020304, -2, INT32_MIN}) {
        const Permutation256 table = seededpermutation::Build(seed);
        EXPECT_TRUE(IsPermutation(table)) << seed;
        // The unsigned copy gives negative seeds well-defined bytes: -2 is 0xFFFFFFFE, so its
        // bytes from the lowest are 254, 255, 255, 255.
        const uint32_t bits = uint32_t(seed);
        EXPECT_EQ(table, ReferenceBuild(bits & 255, (bits >> 8) & 255, (bits >> 16) & 255, bits >> 24)) << seed;
    }
    // Seed 1 has the bytes 1, 0, 0, 0 and seed 256 has 0, 1, 0, 0, so the place of a byte must
    // matter and not just its value.
    EXPECT_NE(seededpermutation::Build(1), seededpermutation::Build(256));
}

TEST(PositionHash, SameValueWhereTheFlooredScaledCoordinatesSumToTheSameModulo256)
{
    TerrainWorld world(0, 99);
    const GenWorldContext& context = *world.context;
    const float origin = context.PositionHash({0.0f, 0.0f, 0.0f});
    // The factor brings a table entry of 0 to 255 into the range from 0 to about 1.
    EXPECT_FLOAT_EQ(origin, context.Permutation()[0] * 0.003921569f);
    // x alone reaching 256, z alone reaching -256, and 100 + 100 + 56.
    const Vec3f same[] = {{256.5f / 12.317513f, 0.0f, 0.0f},
                          {0.0f, 0.0f, -255.5f / 10.193578f},
                          {100.5f / 12.317513f, 100.5f / 11.713577f, 56.5f / 10.193578f}};
    // The extra halves keep each scaled coordinate away from a whole number, so rounding in the
    // division cannot change its floor. For z, -255.5 must floor to -256, which is 0 modulo 256;
    // cutting towards zero would give -255 and select entry 1.
    for (const Vec3f& p : same)
        EXPECT_EQ(context.PositionHash(p), origin) << p.x << " " << p.y << " " << p.z;
    const float one = context.PositionHash({1.5f / 12.317513f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(one, context.Permutation()[1] * 0.003921569f);
    // These coordinates lie far outside the range of an integer, yet the hash must still give a
    // number that is not negative; a NaN would fail the comparison too.
    EXPECT_GE(context.PositionHash({3e38f, -3e38f, 1e30f}), 0.0f);
}
