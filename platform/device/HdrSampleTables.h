#pragma once

#include "engine/render/Float4.h"

#include <cstdint>

/// The sample tables ("gSampleOffsetWeight", 16 registers of {x offset, y offset, weight, 0}) that
/// the high-dynamic-range chain's reductions and blurs read.
namespace HdrSampleTables {

inline constexpr int kEntries = 16;

/// A tap of the bloom kernel: its offset in units of the 128-texel glow targets and its weight.
struct BlurTap {
    float offset = 0.0f;
    float weight = 0.0f;
};

/// The first four entries := the 2 x 2 box filter of a width x height source, the fifth := 0
/// (the end of the list); the rest unchanged.
void WriteBoxFilter(Float4 (&table)[kEntries], uint32_t width, uint32_t height);

/// Taps 0 to 10 := the 11-tap Gaussian whose weights sum to 1; the other taps 0.
void BuildBloomTaps(BlurTap (&taps)[kEntries]);

/// Entries 0 to count - 1 := (xScale x offset, yScale x offset, weight, 0) of the taps; the rest
/// unchanged.
void WriteBlur(Float4 (&table)[kEntries], const BlurTap (&taps)[kEntries], int count, float xScale, float yScale);

} // namespace HdrSampleTables
