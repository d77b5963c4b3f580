/*
 * Checks two adaptive byte models by the ranges they return for coding and decoding. A lookup
 * yields a low, a high and a scale; a byte that the current table has not counted yields the
 * escape's range and switches the model to a uniform table, where the lookup is repeated. Update
 * then counts the byte, and the next lookup uses an adaptive table again.
 */
#include "engine/io/ModelOrder0C.h"
#include "engine/io/ModelOrder1C.h"

#include <gtest/gtest.h>

namespace {

void ExpectRange(const ArithRange& range, uint32_t low, uint32_t high, uint32_t scale)
{
    EXPECT_EQ(range.low, low);
    EXPECT_EQ(range.high, high);
    EXPECT_EQ(range.scale, scale);
}

} // namespace

TEST(ArithModels, FirstByteEscapesFromContextZeroToTheUniformTable)
{
    ModelOrder1C model;
    model.Reset();
    ArithRange range;
    EXPECT_FALSE(model.IsUniform());
    EXPECT_EQ(model.EncodeLookup('A', range), LookupStatus::Escape);
    ExpectRange(range, 0, 1, 2); // the escape: only 254 and the end symbol are counted
    EXPECT_TRUE(model.IsUniform());
    EXPECT_EQ(model.EncodeLookup('A', range), LookupStatus::Coded);
    // The uniform table has one slot for each of the 256 bytes and one for the end symbol, and a
    // byte's slot is its value.
    ExpectRange(range, 'A', 'A' + 1, 257);
}

TEST(ArithModels, Byte254AlwaysEscapesInAnAdaptiveTable)
{
    ModelOrder0C model;
    model.Reset();
    ArithRange range;
    EXPECT_EQ(model.EncodeLookup(254, range), LookupStatus::Escape);
    EXPECT_EQ(model.EncodeLookup(254, range), LookupStatus::Coded); // 254 is a plain byte in the uniform table
    ExpectRange(range, 254, 255, 257);
    model.Update(254);
    // Counting 254 raises the escape's count, yet 254 still escapes.
    EXPECT_EQ(model.EncodeLookup(254, range), LookupStatus::Escape);
    // A fresh table counts 254 and the end symbol once each; the update makes that 2 and 1, so the
    // escape covers 0 to 2 of 3.
    ExpectRange(range, 0, 2, 3);
    model.Update(254);
    model.Update('a');
    EXPECT_EQ(model.EncodeLookup('a', range), LookupStatus::Coded);
    // The counts are now 'a' 1, 254 3 and end 1, five in all. 'a' lies below 254, so it takes 0 to
    // 1 and moves the escape to 1 to 4.
    ExpectRange(range, 0, 1, 5);
    EXPECT_EQ(model.EncodeLookup(254, range), LookupStatus::Escape);
    ExpectRange(range, 1, 4, 5);
}

TEST(ArithModels, OrderOneCountsEachByteInItsPredecessorsTable)
{
    ModelOrder1C model;
    model.Reset();
    ArithRange range;
    model.Update('x'); // the first byte is counted nowhere
    model.Update(0);   // counted in the table of 'x'
    // The last byte was 0, and nothing has been counted in its table yet.
    EXPECT_EQ(model.EncodeLookup('x', range), LookupStatus::Escape);
    // Makes the table of 'x' current again; it holds the 0 from before, 254 and the end symbol,
    // once each.
    model.Update('x');
    EXPECT_EQ(model.EncodeLookup(0, range), LookupStatus::Coded);
    ExpectRange(range, 0, 1, 3);
    EXPECT_EQ(model.EncodeLookup('y', range), LookupStatus::Escape);
    model.Reset();
    EXPECT_EQ(model.EncodeLookup(0, range), LookupStatus::Escape);
}

TEST(ArithModels, DecodeLookupFindsTheSymbolOfATarget)
{
    ModelOrder1C model;
    model.Reset();
    model.Update('q');
    model.Update('b');
    model.Update('q'); // the current table, of 'q', holds b:1, 254:1, end:1
    ArithRange range;
    EXPECT_EQ(model.GetScale(), 3u);
    EXPECT_EQ(model.DecodeLookup(2, range), 256);
    ExpectRange(range, 2, 3, 3);
    EXPECT_EQ(model.DecodeLookup(0, range), 'b');
    ExpectRange(range, 0, 1, 3);
    // Targets run from 0 to scale - 1, so 3 meets no symbol; the model stays in its adaptive
    // table, as the next lookup shows.
    EXPECT_EQ(model.DecodeLookup(3, range), -1);
    EXPECT_EQ(model.DecodeLookup(1, range), 254);
    EXPECT_TRUE(model.IsUniform());
    EXPECT_EQ(model.DecodeLookup(254, range), 254);
    ExpectRange(range, 254, 255, 257);
}
