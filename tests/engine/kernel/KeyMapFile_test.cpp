/*
 * Builds key-map payloads byte by byte, reads them into a row of binding entries and checks the
 * entries and the returned byte count. A row is flat: each context owns 32 consecutive slots, so
 * action a of context c sits at c * 32 + a. The tests cover picking one row out of several, a
 * write and read round trip, refusal of damaged bytes and resizing.
 */
#include "engine/kernel/KeyMapFile.h"

#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

namespace {

// One row of contexts, each given as its action count; every record names its own position.
void AppendKeyMapRow(ByteWriter& out, int16_t rowTag, const std::vector<uint32_t>& contexts)
{
    out.WriteU32(static_cast<uint32_t>(contexts.size()));
    for (size_t c = 0; c < contexts.size(); ++c) {
        out.WriteU32(contexts[c]);
        for (uint32_t a = 0; a < contexts[c]; ++a) {
            out.WriteU16(static_cast<uint16_t>(-1));
            // The code encodes row, context and action, so a misplaced record shows up: row tag 2,
            // context 1, action 0 gives 2 * 100 + 32 = 232.
            out.WriteU16(static_cast<uint16_t>(rowTag * 100 + static_cast<int>(c * 32 + a)));
            out.WriteU16(static_cast<uint16_t>(rowTag));
            out.WriteU16(static_cast<uint16_t>(a));
            out.WriteI32(77);
        }
    }
}

std::vector<uint8_t> ThreeRowPayload()
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(3);
    AppendKeyMapRow(out, 1, {2});
    AppendKeyMapRow(out, 2, {3, 1});
    AppendKeyMapRow(out, 3, {1});
    return bytes;
}

TEST(KeyMapFile, AThreeRowPayloadReadForRowOneFillsFromTheSecondRowOnly)
{
    const std::vector<uint8_t> bytes = ThreeRowPayload();
    DynArray_Z<BindingEntry> row;
    // The row argument is a zero-based index, so 1 picks the row tagged 2. The result still counts
    // the whole payload, including the rows that were not asked for.
    ASSERT_EQ(KeyMapFile::ReadRows(bytes.data(), bytes.size(), row, 1), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(row.GetCount(), 64u);
    EXPECT_EQ(row[0].primary, (ControlId{-1, 200}));
    EXPECT_EQ(row[2].secondary, (ControlId{2, 2}));
    EXPECT_EQ(row[32].primary, (ControlId{-1, 232}));
    EXPECT_EQ(row[0].reserved, -1) << "the reserved word is not copied";
    // Context 0 has three records and context 1 has one, so slots 3 and 33 are the first ones left
    // unbound.
    EXPECT_TRUE(row[3].primary.IsNone());
    EXPECT_TRUE(row[33].primary.IsNone());
}

TEST(KeyMapFile, AWrittenRowReadsBackAsOneRow)
{
    DynArray_Z<BindingEntry> source;
    KeyMapFile::ResizeRow(source, 64);
    source[5] = BindingEntry{{-2, 8}, {0, 0x411}, -1};
    source[40] = BindingEntry{{-1, 57}, {1, 3}, -1};
    std::vector<uint8_t> bytes;
    // One context count, then two contexts of an action count and 32 records of 12 bytes: 4 + 2 *
    // 388 = 780. No row count is written, which is why the read below passes -1 instead of an
    // index.
    ASSERT_EQ(KeyMapFile::WriteRow(source, bytes), 4 + 2 * (4 + 32 * 12));
    ASSERT_EQ(bytes.size(), 4u + 2u * (4u + 32u * 12u));

    DynArray_Z<BindingEntry> back;
    ASSERT_EQ(KeyMapFile::ReadRows(bytes.data(), bytes.size(), back, -1), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(back.GetCount(), 64u);
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(back[i].primary, source[i].primary) << i;
        EXPECT_EQ(back[i].secondary, source[i].secondary) << i;
    }
}

TEST(KeyMapFile, ADamagedPayloadIsRefusedAndTheRowKept)
{
    std::vector<uint8_t> good = ThreeRowPayload();
    std::vector<std::vector<uint8_t>> damaged;
    // The cut falls in the last row, behind the requested one, so the whole payload has to check
    // out before the row is touched.
    damaged.push_back({good.begin(), good.end() - 1});          // truncated record
    damaged.push_back(good);
    damaged.back()[0] = 200;                                     // more rows than bytes
    damaged.push_back(good);
    // Byte 8 is the action count of row 0's first context, after the row count and the context
    // count. Damage in a skipped row is refused too.
    damaged.back()[8] = 33;                                      // 33 actions in one context
    damaged.push_back(good);
    damaged.back()[7] = 0x7F;                                    // a huge context count
    for (const std::vector<uint8_t>& bytes : damaged) {
        DynArray_Z<BindingEntry> row;
        KeyMapFile::ResizeRow(row, 32);
        row[0].primary = ControlId{-1, 30};
        EXPECT_EQ(KeyMapFile::ReadRows(bytes.data(), bytes.size(), row, 1), -1);
        EXPECT_EQ(row.GetCount(), 32u);
        EXPECT_EQ(row[0].primary, (ControlId{-1, 30}));
    }
}

TEST(KeyMapFile, ResizingARowKeepsEntriesAndFreshensNewOnes)
{
    DynArray_Z<BindingEntry> row;
    KeyMapFile::ResizeRow(row, 2);
    row[1].primary = ControlId{-1, 2};
    KeyMapFile::ResizeRow(row, 40);
    EXPECT_EQ(row[1].primary, (ControlId{-1, 2}));
    EXPECT_TRUE(row[39].primary.IsNone());
    EXPECT_EQ(row[39].reserved, -1);
}

} // namespace
