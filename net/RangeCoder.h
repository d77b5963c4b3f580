#pragma once

#include <cstdint>

/// The compressor's carry-less range coder state, shared by its encoder and decoder: every step is
/// unsigned 32-bit arithmetic modulo 2^32, so that both peers compute the same numbers. The model
/// sets the coded symbol's sub-range [lowCount, highCount) of scale before each step.
struct RangeCoder {
    uint32_t low = 0;
    uint32_t code = 0;   ///< decoder only
    uint32_t range = 0;
    uint32_t lowCount = 0;
    uint32_t highCount = 0;
    uint32_t scale = 0;
};

/// low 0, range 0xFFFFFFFF; code untouched.
void RangeEncoderStart(RangeCoder& coder);
/// range /= scale, then count = (code - low) / range. False, with the coder unchanged, when scale
/// is 0 or above range: a damaged message must not divide by zero.
bool RangeDecoderScaledCount(RangeCoder& coder, uint32_t& count);
/// range >>= 14 (a scale of 2^14), then count = (code - low) / range. False, unchanged, when range
/// is below 2^14.
bool RangeDecoderShiftedCount(RangeCoder& coder, uint32_t& count);
/// low += lowCount * range; range = (highCount - lowCount) * range.
void RangeDecoderTakeSubrange(RangeCoder& coder);
