#pragma once

#include "engine/render/Float4.h"

#include <cstdint>

/// Sample tables of the back end's post filters, each sample one shader register.

inline constexpr int kBloomKernelTaps = 11;
inline constexpr int kDownsampleTaps = 4;
inline constexpr int kStarTaps = 8;

/// The 11-tap Gaussian blur of the bloom filter (taps -5 to 5, standard deviation 3): the
/// horizontal offset of each tap in texels of a 128-pixel target goes to x of offsets; the
/// weights add up to 1 whatever the scale.
void BuildBloomKernel(Float4 (&offsets)[kBloomKernelTaps], float (&weights)[kBloomKernelTaps], float scale);

/// The four samples {du, dv, 0.25, 0} of a 2 x 2 down-sampling filter of a width x height source.
void BuildDownsampleOffsets(Float4 (&samples)[kDownsampleTaps], uint32_t width, uint32_t height);

/// The star (streak) filter's weights decay^0 ... decay^7, normalised to add up to 1, in z of
/// eight samples.
void BuildStarWeights(Float4 (&samples)[kStarTaps], float decay);
