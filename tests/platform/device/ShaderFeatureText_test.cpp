/*
 * Checks which feature flags go together in each lighting mode and geometry class, and which flag
 * text is generated from them. The validity rule is tried on the whole nine-bit range, so its
 * counts and lists pin the masks down. The text builder applies the same kind of limits and writes
 * nothing when it refuses.
 */
#include "platform/device/ShaderFeatureText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> ValidCombinations(int32_t mode, int32_t geometryClass)
{
    std::vector<uint32_t> valid;
    for (uint32_t flags = 0; flags < 512; ++flags)
        if (IsValidFeatureCombination(mode, flags, geometryClass))
            valid.push_back(flags);
    return valid;
}

} // namespace

TEST(ShaderFeatureText, EachModeMaskLeavesItsNumberOfCombinations)
{
    struct Case {
        int32_t mode;
        int32_t geometryClass;
        size_t count;
    };
    // Where 160 are left, the base bit is required and bit 3 excludes bits 5 and 7, which leaves 5
    // of the 8 choices for those three; the other five bits are free, so 5 x 32 = 160. Modes 6 and
    // 7 lose one free bit: 5 x 16 = 80.
    const Case cases[] = {
        {0, 0, 160}, {1, 7, 160}, {4, 0, 160}, {5, 2, 160}, {6, 0, 80}, {7, 4, 80}, {2, 0, 4}, {3, 9, 4}, {3, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " class " << c.geometryClass);
        EXPECT_EQ(ValidCombinations(c.mode, c.geometryClass).size(), c.count);
    }
    EXPECT_EQ(ValidCombinations(3, 0), (std::vector<uint32_t>{1, 3, 17, 19}));
    // Class 7 leaves only bit 4 free beside those 5 choices, hence 10 combinations.
    EXPECT_EQ(ValidCombinations(7, 7), (std::vector<uint32_t>{1, 9, 17, 25, 33, 49, 129, 145, 161, 177}));
    EXPECT_EQ(ValidCombinations(6, 7), ValidCombinations(7, 7));
    EXPECT_TRUE(IsValidFeatureCombination(1, 0x201, 0)) << "only the low nine bits count";
    EXPECT_FALSE(IsValidFeatureCombination(1, 0x2, 0)) << "the base bit is required";
    EXPECT_FALSE(IsValidFeatureCombination(1, 0x9 | 0x20, 0));
    EXPECT_FALSE(IsValidFeatureCombination(1, 0x9 | 0x80, 0));
    EXPECT_TRUE(IsValidFeatureCombination(1, 0x1 | 0x20 | 0x80, 0));
}

TEST(ShaderFeatureText, GeneratedTextsAreTheModeTextAndTheTokenGroupsInTheirOrder)
{
    struct Case {
        int32_t mode;
        uint32_t flags;
        const char* text;
    };
    // The tokens do not follow the bit order: in 0x1B, bSpecular of bit 4 comes before bNormal of
    // bit 3. An empty mode text leaves a leading plus, and a mode outside 0 to 7 adds no text of
    // its own.
    const Case cases[] = {
        {1, 1, ""},
        {0, 1, "bRadiosity+bRadiosityNormal"},
        {2, 19, "bRadiosity+bVLight+bRadiosityNormal+bEnvmap+bSpecular"},
        {4, 1, "bRadiosity+bRadiosityNormal+bShadowMap"},
        {7, 0x1FD & ~0x8, "bShadowMap+bSpecular+bNormalLocal+bCompression+bOcclusion+bAddNormalLocal+bCompression+bDirt"
                          "+bCubemap"},
        {1, 0x1B, "+bEnvmap+bSpecular+bNormal+bCompression"},
        {9, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content shows whether a text is replaced rather than appended to, and further
        // down that a refusal leaves the buffer as it was.
        char text[kShaderFlagTextBytes] = "untouched";
        ASSERT_TRUE(BuildFeatureFlagText(0, c.mode, c.flags, text));
        EXPECT_EQ(std::string(text), c.text);
    }
    char text[kShaderFlagTextBytes] = "untouched";
    EXPECT_FALSE(BuildFeatureFlagText(0, 3, 9, text));
    EXPECT_EQ(std::string(text), "untouched");
    EXPECT_FALSE(BuildFeatureFlagText(7, 7, 3, text)) << "bit 1 is outside class 7's scat combinations";
    EXPECT_TRUE(InitModeFlagText(5, text));
    EXPECT_EQ(std::string(text), "bShadowMap");
}

TEST(ShaderFeatureText, OnlyScreenEnvironmentMapsAreBarredFromVertexLight)
{
    for (int32_t mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(MaterialAllowedInMode(1, mode));
        EXPECT_EQ(MaterialAllowedInMode(2, mode), mode != 3);
    }
}
