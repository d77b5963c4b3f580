/*
 * Pins the integer generator to a known sequence, and checks reseeding, the range from 0 to kMax
 * and the shared instance.
 */
#include "engine/maths/CRandom.h"

#include <gtest/gtest.h>

TEST(CRandom, ClassicSequenceOfSeedOne)
{
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    CRandom fresh;
    CRandom seeded;
    // This draw moves the state off its start, so Seed(1) has to restore it. The fresh generator
    // shows that an unseeded one behaves like seed 1.
    seeded.Next();
    seeded.Seed(1);
    for (int32_t value : expected) {
        EXPECT_EQ(fresh.Next(), value);
        EXPECT_EQ(seeded.Next(), value);
    }
}

TEST(CRandom, SeedRestartsTheSequence)
{
    CRandom generator;
    generator.Seed(12345);
    const int32_t first = generator.Next();
    const int32_t second = generator.Next();
    generator.Seed(12345);
    EXPECT_EQ(generator.Next(), first);
    EXPECT_EQ(generator.Next(), second);
    for (int i = 0; i < 100000; ++i) {
        const int32_t value = generator.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, CRandom::kMax);
    }
}

TEST(CRandom, SharedGeneratorIsOneInstance)
{
    // Copying takes the present state without drawing, so the test holds whatever was drawn
    // earlier.
    CRandom copy = SharedCRandom();
    EXPECT_EQ(SharedCRandom().Next(), copy.Next());
    EXPECT_EQ(&SharedCRandom(), &SharedCRandom());
}
