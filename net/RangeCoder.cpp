/*
 * Narrows a 32-bit interval symbol by symbol: a count function first reduces range to the size of
 * one count, and RangeDecoderTakeSubrange then relies on that reduced range.
 */
#include "net/RangeCoder.h"

namespace {
constexpr unsigned kShift = 14;   // single-symbol contexts scale their probabilities to 2^14
} // namespace

void RangeEncoderStart(RangeCoder& coder)
{
    coder.low = 0;
    coder.range = 0xFFFFFFFFu;
}

bool RangeDecoderScaledCount(RangeCoder& coder, uint32_t& count)
{
    if (coder.scale == 0 || coder.scale > coder.range)
        return false;
    // The remainder is dropped: range 1000 and scale 300 give a unit of 3, covering 900.
    coder.range /= coder.scale;
    count = (coder.code - coder.low) / coder.range;
    return true;
}

bool RangeDecoderShiftedCount(RangeCoder& coder, uint32_t& count)
{
    if ((coder.range >> kShift) == 0)
        return false;
    coder.range >>= kShift;
    count = (coder.code - coder.low) / coder.range;
    return true;
}

void RangeDecoderTakeSubrange(RangeCoder& coder)
{
    coder.low += coder.lowCount * coder.range;
    coder.range = (coder.highCount - coder.lowCount) * coder.range;
}
