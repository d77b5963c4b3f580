/*
 * Reads fixed byte arrays through ByteReader and checks values, position and the failure flag. The
 * reader is sequential, so each expected value depends on the reads before it. The first short
 * read sets a failure that lasts, which lets a caller read several fields and test Failed once at
 * the end.
 */
#include "engine/kernel/ByteReader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleAndBigEndianFields)
{
    const uint8_t bytes[] = {0x01,                                           // u8
                             0x34, 0x12,                                     // u16
                             0x78, 0x56, 0x34, 0x12,                         // u32
                             0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, // u64
                             0xFE, 0xFF, 0xFF, 0xFF,                         // i32 -2
                             0x00, 0x00, 0x80, 0x3F,                         // f32 1.0
                             0x12, 0x34,                                     // u16 BE
                             0x12, 0x34, 0x56, 0x78};                        // u32 BE
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.ReadU8(), 0x01);
    EXPECT_EQ(in.ReadU16(), 0x1234);
    EXPECT_EQ(in.ReadU32(), 0x12345678u);
    EXPECT_EQ(in.ReadU64(), 0x0123456789ABCDEFull);
    EXPECT_EQ(in.ReadI32(), -2);
    EXPECT_EQ(in.ReadF32(), 1.0f);
    EXPECT_EQ(in.ReadU16BE(), 0x1234);
    EXPECT_EQ(in.ReadU32BE(), 0x12345678u);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.Position(), sizeof bytes);
}

TEST(ByteReader, AFailedReadReadsNothingAndStaysFailed)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.ReadU16(), 0x0201);
    // Two of five bytes are used, so three are left for a four-byte read. It returns 0 and leaves
    // the position at 2 instead of taking part of the field.
    EXPECT_EQ(in.ReadU32(), 0u);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 2u);
    // Three bytes are still there, but nothing is read after a failure.
    EXPECT_EQ(in.ReadU8(), 0);
    // Filled with 9 to show that a failed ReadBytes clears the output.
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(in.ReadBytes(out, 2));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(in.ReadSpan(1), nullptr);
    EXPECT_FALSE(in.Skip(1));
    // A skip of nothing succeeds even on a failed reader.
    EXPECT_TRUE(in.Skip(0));
}

TEST(ByteReader, ChecksEveryWidthAgainstWhatIsLeft)
{
    const uint8_t bytes[8] = {};
    for (size_t size = 0; size < 8; ++size) {
        SCOPED_TRACE(size);
        ByteReader u8(bytes, size);
        u8.ReadU8();
        EXPECT_EQ(u8.Failed(), size < 1);
        ByteReader u16(bytes, size);
        u16.ReadU16();
        EXPECT_EQ(u16.Failed(), size < 2);
        ByteReader u32(bytes, size);
        u32.ReadU32BE();
        EXPECT_EQ(u32.Failed(), size < 4);
        ByteReader u64(bytes, size);
        u64.ReadU64();
        EXPECT_EQ(u64.Failed(), size < 8);
        ByteReader span(bytes, size);
        // Taking exactly what is left works, also for size 0, where the result is still the start
        // of the array and not null. The next byte is then refused.
        EXPECT_EQ(span.ReadSpan(size), bytes);
        EXPECT_EQ(span.ReadSpan(1), nullptr);
    }
}
