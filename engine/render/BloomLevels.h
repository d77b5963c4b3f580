#pragma once

#include <cstdint>

/// One level of the bloom chain: level i is 2^i times smaller than the screen. weight is the
/// level's share of the blur, blend the fraction of 128 with which it is mixed into the level
/// above it, flag 1 once the level is filled.
struct BloomLevel {
    float weight = 0.0f;
    int32_t blend = 0;
    uint8_t flag = 0;
};

/// Largest number of levels the renderer keeps.
inline constexpr int32_t kBloomMaxLevels = 16;
/// Standard deviation, in pixels, of the Gaussian blur that the bloom levels add up to.
inline constexpr float kBloomSigma = 3.75f;
/// Taps of the half kernel for kBloomSigma: ceil(4 sigma).
inline constexpr int32_t kBloomTaps = 15;

/// Fills weights with the normalised half kernel of a Gaussian of that sigma (centre counted
/// once in the sum) and returns the tap count ceil(4 sigma); 0, writing nothing, when sigma is
/// not positive. weights holds at least ceil(4 sigma) entries.
int32_t GaussianHalfKernel(float sigma, float* weights);

/// Fills the level table for a screen of the two sizes in pixels so that the levels add up to
/// the kBloomSigma blur of the smaller side; returns the number of usable levels, 0 when the
/// screen is too small. Records past the answer may hold values but are not to be used.
int32_t BuildBloomLevels(int32_t firstSize, int32_t secondSize, BloomLevel (&table)[kBloomMaxLevels]);
