/*
 * Writes the same fields through both kinds of ByteWriter, one over a fixed buffer and one that
 * grows a vector, and compares the bytes. Overruns and bad patches must set the failure flag and
 * leave the data as it was.
 */
#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void WriteEveryField(ByteWriter& out)
{
    out.WriteU8(0x01);
    out.WriteU16(0x1234);
    out.WriteU32(0x12345678u);
    out.WriteU64(0x0123456789ABCDEFull);
    out.WriteI32(-2);
    out.WriteF32(1.0f);
    out.WriteU16BE(0x1234);
    out.WriteU32BE(0x12345678u);
    const uint8_t tail[] = {0xAA, 0xBB};
    out.WriteBytes(tail, sizeof tail);
}

// Must follow the order and widths in WriteEveryField; a field added there needs its bytes here.
const std::vector<uint8_t> kEveryField = {
    0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01,
    0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0xAA, 0xBB};

} // namespace

TEST(ByteWriter, WritesLittleAndBigEndianFields)
{
    std::vector<uint8_t> fixed(kEveryField.size());
    ByteWriter into(fixed.data(), fixed.size());
    WriteEveryField(into);
    EXPECT_FALSE(into.Failed());
    EXPECT_EQ(into.Position(), kEveryField.size());
    EXPECT_EQ(fixed, kEveryField);

    // Existing content is kept, and Position counts from where the writer began, not from the
    // start of the vector.
    std::vector<uint8_t> grown = {0x55};
    ByteWriter append(grown);
    WriteEveryField(append);
    EXPECT_FALSE(append.Failed());
    EXPECT_EQ(append.Position(), kEveryField.size());
    ASSERT_EQ(grown.size(), kEveryField.size() + 1);
    EXPECT_EQ(std::vector<uint8_t>(grown.begin() + 1, grown.end()), kEveryField);
}

TEST(ByteWriter, NeverWritesPastAFixedBuffer)
{
    std::vector<uint8_t> buffer(8, 0xEE);
    // The writer is told of 6 bytes out of 8, so the last two would reveal an overrun. The second
    // word needs 4 with 2 left and is dropped whole.
    ByteWriter out(buffer.data(), 6);
    out.WriteU32(0x04030201u);
    out.WriteU32(0x08070605u);
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(out.Position(), 4u);
    out.WriteU8(9); // room is left for it, but the writer has failed
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(ByteWriter, PatchesAFieldAlreadyWritten)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(0);
    out.WriteU32(7);
    out.WriteU32At(0, static_cast<uint32_t>(out.Position()));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{8, 0, 0, 0, 7, 0, 0, 0}));
    // Four bytes from offset 5 would end at 9, past the 8 written; patching does not grow the
    // vector.
    out.WriteU32At(5, 1); // past what was written
    EXPECT_TRUE(out.Failed());
    EXPECT_EQ(bytes.size(), 8u);
}
