/*
 * Splits one Gaussian blur over a chain of images, each half the size of the one before.
 * BuildBloomLevels takes the half kernel, averages it over each level's footprint and walks from
 * the coarsest level to the finest, giving each the share that coarser levels have not supplied.
 * Running sums of those shares then become the blend fractions.
 */
#include "engine/render/BloomLevels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMinFilterTaps = 2;
constexpr int32_t kMaxFilterTaps = 128;
constexpr int32_t kSmallestSide = 16;
constexpr int32_t kSmallestLevel = 8;
constexpr float kLog2E = 1.44269504f;

// Mean of the kernel weights lo to hi - 1: the part of the blur that a level of that footprint
// stands for.
float MeanWeight(const float* weights, int32_t lo, int32_t hi)
{
    // Reached when a footprint lies wholly past the kernel: level 5 covers taps 16 to 31, clamped
    // to 15 to 15, and so gets no weight.
    if (hi <= lo)
        return 0.0f;
    float sum = 0.0f;
    for (int32_t i = lo; i < hi; ++i)
        sum += weights[i];
    return sum / static_cast<float>(hi - lo);
}

// The number of times the side can be halved again while it stays at least 8 pixels.
int32_t CountLevels(int32_t side)
{
    // A side of 720 gives 6, since 720 >> 6 is 11 and 720 >> 7 is 5. The loop body runs at least
    // once, so the result is never 0.
    int32_t levels = 0;
    int32_t shift = 1;
    do {
        ++shift;
        ++levels;
    } while (shift < 31 && (side >> shift) >= kSmallestLevel);
    return levels;
}

} // namespace

int32_t GaussianHalfKernel(float sigma, float* weights)
{
    const int32_t taps = static_cast<int32_t>(std::ceil(4.0f * sigma));
    if (sigma <= 0.0f || taps <= 0)
        return 0;
    // Multiplying by log2(e) lets exp2 compute exp(-i * i / (2 * sigma * sigma)).
    const float scale = -1.0f / (2.0f * sigma * sigma) * kLog2E;
    float sum = 0.0f;
    for (int32_t i = 0; i < taps; ++i) {
        weights[i] = std::exp2(static_cast<float>(i * i) * scale);
        sum += weights[i];
    }
    for (int32_t i = 0; i < taps; ++i)
        weights[i] /= sum;
    return taps;
}

int32_t BuildBloomLevels(int32_t firstSize, int32_t secondSize, BloomLevel (&table)[kBloomMaxLevels])
{
    const int32_t width = static_cast<int32_t>(std::ceil(static_cast<float>(kBloomTaps)));
    if (width < kMinFilterTaps || width > kMaxFilterTaps)
        return 0;
    float weights[kBloomTaps] = {};
    GaussianHalfKernel(kBloomSigma, weights);

    const int32_t side = std::min(firstSize, secondSize);
    if ((side & ~1) < kSmallestSide)
        return 0;
    const int32_t levels = CountLevels(side);
    // Keeps levels at 15 or less, so table[levels] and accumulated[levels + 1] stay inside their
    // arrays.
    if (levels == 0 || levels >= kBloomMaxLevels)
        return 0;

    // accumulated[i] is the sum of the weights of levels i to L; entry L + 1 stays 0.
    float accumulated[kBloomMaxLevels + 1] = {};
    float nextMean = 0.0f;
    for (int32_t i = levels; i >= 0; --i) {
        const int32_t footprint = 1 << i;
        const float mean = MeanWeight(weights, std::min(footprint / 2, kBloomTaps), std::min(footprint, kBloomTaps));
        // Dividing these weights by their footprints and summing from the coarsest level down to i
        // gives back the mean of level i, because the differences cancel in pairs.
        const float weight = (mean - nextMean) * static_cast<float>(footprint);
        accumulated[i] = accumulated[i + 1] + weight;
        table[i].weight = weight;
        table[i].flag = 1;
        nextMean = mean;
    }
    table[0].blend = static_cast<int32_t>(std::trunc(128.0f * accumulated[0]));

    int32_t answer = levels;
    for (int32_t s = levels; s >= 1; --s) {
        int32_t blend = 0;
        if (accumulated[s] != 0.0f && accumulated[s - 1] != 0.0f)
            blend = static_cast<int32_t>(std::trunc(128.0f * accumulated[s] / accumulated[s - 1]));
        // A zero blend leaves the table entry as it was and ends the usable chain below it. For a
        // side of 720, levels 6 and 5 have no weight, so the answer drops from 6 to 4.
        if (blend != 0)
            table[s].blend = blend;
        else
            answer = s - 1;
    }
    return answer;
}
