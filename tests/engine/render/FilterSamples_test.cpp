/*
 * Checks the sample tables of the star, bloom and downsample filters. In the star and downsample
 * tables z holds the weight, while the bloom kernel writes its weights to a separate array.
 * Weights that add up to one keep a filter from changing overall brightness.
 */
#include "engine/render/FilterSamples.h"

#include <gtest/gtest.h>

TEST(FilterSamples, StarWeightsWithDecayOneAreEqual)
{
    Float4 samples[kStarTaps];
    BuildStarWeights(samples, 1.0f);
    for (const Float4& s : samples)
        EXPECT_FLOAT_EQ(s.z, 0.125f);
}

TEST(FilterSamples, StarWeightsDecayAndSumToOne)
{
    Float4 samples[kStarTaps];
    BuildStarWeights(samples, 0.5f);
    float sum = 0.0f;
    for (int i = 0; i < kStarTaps; ++i) {
        sum += samples[i].z;
        if (i > 0) {
            EXPECT_NEAR(samples[i].z, samples[i - 1].z * 0.5f, 1e-7f);
        }
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
}

TEST(FilterSamples, BloomWeightsSumToOneWhateverTheScale)
{
    for (const float scale : {0.25f, 1.0f, 7.0f}) {
        SCOPED_TRACE(scale);
        Float4 offsets[kBloomKernelTaps];
        float weights[kBloomKernelTaps];
        BuildBloomKernel(offsets, weights, scale);
        float sum = 0.0f;
        for (const float w : weights)
            sum += w;
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
        EXPECT_NEAR(weights[0], weights[10], 1e-7f);
        EXPECT_GT(weights[5], weights[4]);
        // The scale leaves the offsets alone. They run from -6.5 to 3.5 texels of 128, so their
        // middle is -1.5, although the weights mirror around tap 5.
        EXPECT_FLOAT_EQ(offsets[0].x, -6.5f / 128.0f);
        EXPECT_FLOAT_EQ(offsets[10].x, 3.5f / 128.0f);
    }
}

TEST(FilterSamples, DownsampleSamplesSitHalfATexelAround)
{
    Float4 samples[kDownsampleTaps];
    BuildDownsampleOffsets(samples, 64, 32);
    // Exact comparison works because 0.5 / 64, 0.5 / 32 and 0.25 are exact binary fractions.
    EXPECT_EQ(samples[0], (Float4{-0.5f / 64.0f, -0.5f / 32.0f, 0.25f, 0.0f}));
    EXPECT_EQ(samples[3], (Float4{0.5f / 64.0f, 0.5f / 32.0f, 0.25f, 0.0f}));
}
