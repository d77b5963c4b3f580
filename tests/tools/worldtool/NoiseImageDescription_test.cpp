/*
 * Feeds short text descriptions to Parse, then checks either the sample grid that Values builds
 * from them or the error string left behind. Parse has to succeed before Values is asked for
 * samples, because the size and the generator both come from the text. Samples come back as one
 * flat list, row after row, with x running fastest. Refusals are compared as whole strings, so
 * rewording a message breaks the test.
 */
#include "tools/worldtool/NoiseImageDescription.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(NoiseImageDescription, ReadsSizeFormatAndGenerator)
{
    NoiseImageDescription description;
    std::string error;
    ASSERT_TRUE(description.Parse("# a slope\nsize 8 6\nformat 3\nrowfactor 2.5\ndivisor 4\n\nramp x 10 80  # rising\n",
                                  error))
        << error;
    EXPECT_EQ(description.layout.width, 8);
    EXPECT_EQ(description.layout.height, 6);
    EXPECT_EQ(description.layout.format, 3);
    EXPECT_EQ(description.layout.rowFactor, 2.5f);
    EXPECT_EQ(description.layout.heightDivisor, 4.0f);
    const std::vector<float> values = description.Values();
    ASSERT_EQ(values.size(), 48u);
    // The ramp reaches both of its ends exactly: index 7 closes the first row at 80, and index 8
    // starts the second row at 10 again.
    EXPECT_EQ(values[0], 10.0f);
    EXPECT_EQ(values[7], 80.0f);
    EXPECT_EQ(values[47], 80.0f);
    EXPECT_EQ(values[8], 10.0f);
}

TEST(NoiseImageDescription, GeneratorsStayInTheirRange)
{
    struct Case { const char* generator; float low; float high; };
    const Case cases[] = {
        {"constant 42", 42.0f, 42.0f},
        {"ramp z 5 9", 5.0f, 9.0f},
        {"bumps 8 100 300", 100.0f, 300.0f},
        {"random 7 0 255", 0.0f, 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generator);
        NoiseImageDescription description;
        std::string error;
        ASSERT_TRUE(description.Parse(std::string("size 16 16\n") + c.generator + "\n", error)) << error;
        const std::vector<float> values = description.Values();
        const float least = *std::min_element(values.begin(), values.end());
        const float most = *std::max_element(values.begin(), values.end());
        EXPECT_GE(least, c.low);
        EXPECT_LE(most, c.high);
        // The bounds above would also pass for a generator stuck at one value, so the extremes
        // must come within 2% of the span. For 5 to 9 that is 0.08; for the constant it is zero,
        // which demands exactly 42.
        EXPECT_NEAR(least, c.low, (c.high - c.low) * 0.02f);
        EXPECT_NEAR(most, c.high, (c.high - c.low) * 0.02f);
    }
}

TEST(NoiseImageDescription, RandomValuesRepeatForOneSeed)
{
    NoiseImageDescription a;
    NoiseImageDescription b;
    NoiseImageDescription c;
    std::string error;
    ASSERT_TRUE(a.Parse("size 8 8\nrandom 3 0 255\n", error));
    ASSERT_TRUE(b.Parse("size 8 8\nrandom 3 0 255\n", error));
    ASSERT_TRUE(c.Parse("size 8 8\nrandom 4 0 255\n", error));
    // Two separate objects must agree, so the sequence may depend only on the text, not on state
    // shared between generators.
    EXPECT_EQ(a.Values(), b.Values());
    EXPECT_NE(a.Values(), c.Values());
}

TEST(NoiseImageDescription, NamesTheLineItCannotRead)
{
    struct Case { const char* text; const char* error; };
    // Line numbers count from 1. The last three messages name no line because they judge the
    // description as a whole.
    const Case cases[] = {
        {"size 8 8\nformat 7\nconstant 1\n", "line 2: bad format line"},
        {"size 8\nconstant 1\n", "line 1: bad size line"},
        {"size 8 8\nconstant 1\nramp y 0 1\n", "line 3: bad ramp line"},
        {"size 8 8\nconstant 1\nrandom 1 0 1\n", "line 3: a second generator"},
        {"size 8 8\nnoise 1\n", "line 2: unknown keyword noise"},
        {"size 8 8\nrandom -1 0 1\n", "line 2: bad random line"},
        {"size 8 8\nconstant 1,5\n", "line 2: bad constant line"},
        {"constant 1\n", "no size line"},
        {"size 8 8\n", "no generator line"},
        {"size 4 8\nconstant 1\n", "size must be at least 5 x 5 and at most 16,777,216 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NoiseImageDescription description;
        std::string error;
        EXPECT_FALSE(description.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}
