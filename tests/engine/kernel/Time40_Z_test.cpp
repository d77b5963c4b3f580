/*
 * Checks a 40-bit millisecond counter kept as five bytes: its byte order, its wrap at both ends,
 * the rounding of float seconds to whole milliseconds, and the difference and remainder read back
 * in seconds. StampOf builds a stamp from a raw count, the tests move it by seconds, and Get gives
 * the count to compare.
 */
#include "engine/kernel/Time40_Z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Time40_Z StampOf(uint64_t count)
{
    Time40_Z stamp;
    stamp.Set(count);
    return stamp;
}

} // namespace

TEST(Time40, StoresFiveLittleEndianBytes)
{
    Time40_Z stamp;
    stamp.AddSeconds(1.5f);
    // 1500 ms is 0x05DC, so the low byte 0xDC comes first.
    const uint8_t expected[5] = {0xDC, 0x05, 0x00, 0x00, 0x00};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stamp.bytes[i], expected[i]) << "byte " << i;
    EXPECT_EQ(stamp.Get(), 1500u);
    EXPECT_FLOAT_EQ(stamp.ToSeconds(), 1.5f);

    const Time40_Z high = StampOf(0x0102030405u);
    const uint8_t highBytes[5] = {0x05, 0x04, 0x03, 0x02, 0x01};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(high.bytes[i], highBytes[i]) << "byte " << i;
}

TEST(Time40, WrapsModulo2To40)
{
    Time40_Z last = StampOf(Time40_Z::kModulus - 1);
    last.AddSeconds(0.001f);
    EXPECT_EQ(last.Get(), 0u);

    Time40_Z zero;
    zero.SubSeconds(0.001f);
    EXPECT_EQ(zero.Get(), Time40_Z::kModulus - 1);

    EXPECT_EQ(StampOf(Time40_Z::kModulus + 7).Get(), 7u);
}

TEST(Time40, RoundsSecondsToMilliseconds)
{
    struct Case { float seconds; int64_t milliseconds; };
    // Halves round upward, not away from zero: 62.5 gives 63 but -62.5 gives -62. 0.0625 is exact
    // in binary, so the tie is real.
    const Case cases[] = {
        {0.0625f, 63}, {-0.0625f, -62}, {1.5f, 1500}, {-1.5f, -1500}, {0.0004f, 0},
        {-0.0004f, 0}, {0.0006f, 1}, {-0.0006f, -1}, {60.0f, 60000}, {-60.0f, -60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Time40_Z::RoundMilliseconds(c.seconds), c.milliseconds);
        // A start of 1000000 keeps the negative cases from wrapping below zero.
        Time40_Z stamp = StampOf(1000000);
        stamp.AddSeconds(c.seconds);
        EXPECT_EQ(stamp.Get(), static_cast<uint64_t>(1000000 + c.milliseconds));
        // The same rounded number must come off again. Negating first would turn -0.0625 s into
        // +63 ms and end at 1000001.
        stamp.SubSeconds(c.seconds);
        EXPECT_EQ(stamp.Get(), 1000000u);
    }
}

TEST(Time40, RoundingSurvivesValuesBeyondAnyCount)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Time40_Z::RoundMilliseconds(std::nanf("")), 0);
    EXPECT_GT(Time40_Z::RoundMilliseconds(kInfinity), int64_t{1} << 40);
    EXPECT_LT(Time40_Z::RoundMilliseconds(-kInfinity), -(int64_t{1} << 40));
    EXPECT_GT(Time40_Z::RoundMilliseconds(3.0e38f), int64_t{1} << 40);
}

TEST(Time40, DiffSecondsIsSigned)
{
    const Time40_Z early = StampOf(5000);
    const Time40_Z late = StampOf(65000);
    // The result is the argument minus the stamp: 5000 - 65000 ms gives -60 s.
    EXPECT_EQ(late.DiffSeconds(early), -60.0f);
    EXPECT_EQ(early.DiffSeconds(late), 60.0f);
    EXPECT_EQ(early.DiffSeconds(early), 0.0f);
}

TEST(Time40, ModSecondsGivesThePositionInAPeriod)
{
    struct Case { uint64_t count; float period; float seconds; };
    const Case cases[] = {
        {61000, 60.0f, 1.0f}, {60000, 60.0f, 0.0f}, {59999, 60.0f, 59.999f},
        {1234, 0.0f, 0.0f},     // a period of no millisecond has no positions
        {1234, -60.0f, 1.234f}, // a negative period is a huge unsigned divisor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " ms, period " << c.period);
        EXPECT_FLOAT_EQ(StampOf(c.count).ModSeconds(c.period), c.seconds);
    }
}
