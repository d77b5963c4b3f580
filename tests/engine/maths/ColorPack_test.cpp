/*
 * Checks how four float channels become one 32-bit word, covering byte positions, clamping to 0 to
 * 1 and rounding.
 */
#include "engine/maths/ColorPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(PackColorARGB, WordReadsAlphaRedGreenBlue)
{
    EXPECT_EQ(PackColorARGB(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u);
    EXPECT_EQ(PackColorARGB(0.0f, 1.0f, 0.0f, 0.0f), 0x0000FF00u);
    EXPECT_EQ(PackColorARGB(0.0f, 0.0f, 1.0f, 0.0f), 0x000000FFu);

    // In memory (little-endian) the bytes are blue, green, red, alpha.
    const uint32_t word = PackColorARGB(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f);
    EXPECT_EQ(word, 0x44112233u);
    uint8_t bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
}

TEST(PackColorARGB, ClampsAndRoundsEachChannel)
{
    struct Case { float channel; uint32_t byte; };
    // Halves round up: 0.5 x 255 = 127.5 gives 128, and 1/510 x 255 = 0.5 gives 1. Not-a-number
    // must give 0.
    const Case cases[] = {
        {-0.5f, 0}, {0.0f, 0}, {0.5f, 128}, {0.25f, 64}, {1.0f / 510.0f, 1}, {0.999f, 255}, {1.0f, 255}, {7.0f, 255},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // The other channels are zero and the whole word is compared, so a value that spilled into
        // a neighbouring byte would show.
        EXPECT_EQ(PackColorARGB(c.channel, 0.0f, 0.0f, 0.0f), c.byte << 16);
        EXPECT_EQ(PackColorARGB(0.0f, 0.0f, 0.0f, c.channel), c.byte << 24);
    }
}
