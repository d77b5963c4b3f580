/*
 * Checks single steps of the range coder against values worked out by hand, with the coder's
 * fields set directly instead of coding a stream. The decoder first divides the range by a total
 * and derives a count, then narrows to the chosen part, and all of this arithmetic wraps at 32
 * bits.
 */
#include "net/RangeCoder.h"

#include <gtest/gtest.h>

TEST(RangeCoder, EncoderStartLeavesTheCode)
{
    RangeCoder coder{7, 1234, 5};
    RangeEncoderStart(coder);
    EXPECT_EQ(coder.low, 0u);
    EXPECT_EQ(coder.range, 0xFFFFFFFFu);
    EXPECT_EQ(coder.code, 1234u);
}

TEST(RangeCoder, DecoderStepsWorkModulo2To32)
{
    struct Case {
        const char* what;
        RangeCoder before;
        bool shifted;
        bool read;
        uint32_t count;
        uint32_t range;
    };
    // The shifted form divides the range by 2^14: 2^15 becomes 2, and code 5 gives count 5 / 2 =
    // 2. The scaled form divides by the last field: 1000 / 10 = 100, and (110 - 10) / 100 = 1. A
    // quotient of 0 would then be a divisor, so those cases are refused with the range left as it
    // was.
    const Case cases[] = {
        {"shifted 2^15", {0, 5, 1u << 15}, true, true, 2, 2},
        {"shifted all ones", {0, 262143u * 10, 0xFFFFFFFFu}, true, true, 10, 262143},
        {"shifted below 2^14 refused", {0, 5, 100}, true, false, 0, 100},
        {"scaled", {10, 110, 1000, 0, 0, 10}, false, true, 1, 100},
        {"code below low wraps", {10, 9, 1u << 20, 0, 0, 1u << 4}, false, true, 0xFFFFFFFFu / (1u << 16), 1u << 16},
        {"scale 0 refused", {0, 5, 1000, 0, 0, 0}, false, false, 0, 1000},
        {"scale above the range refused", {0, 5, 1000, 0, 0, 1001}, false, false, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RangeCoder coder = c.before;
        uint32_t count = 0;
        const bool read = c.shifted ? RangeDecoderShiftedCount(coder, count) : RangeDecoderScaledCount(coder, count);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(coder.range, c.range);
    }

    RangeCoder coder{0xFFFFFFF0u, 0, 0x10000000u, 0, 0x20, 0};
    RangeDecoderTakeSubrange(coder);
    EXPECT_EQ(coder.low, 0xFFFFFFF0u);
    EXPECT_EQ(coder.range, 0u);   // 0x20 x 2^28 wraps
    // The low end moves up by 3 x 0x10 and wraps from 0xFFFFFFF0 to 0x20; the range becomes (5 -
    // 3) x 0x10.
    coder = {0xFFFFFFF0u, 0, 0x10, 3, 5, 0};
    RangeDecoderTakeSubrange(coder);
    EXPECT_EQ(coder.low, 0x20u);
    EXPECT_EQ(coder.range, 0x20u);
}
