/*
 * Tests a table of texts kept in id order: lookups, the empty text given for a miss, overwriting
 * and refused stores, the byte limit of its pool, and pattern replacement inside a caller's
 * buffer. A shared helper fills most tables and checks that each store succeeds.
 */
#include "engine/text/TextTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TextTable TableOf(std::initializer_list<int32_t> ids)
{
    // The helper sets a marker itself because a table whose marker is negative answers the empty
    // text even for stored ids.
    TextTable table;
    table.SetBankMarker(1);
    for (const int32_t id : ids)
        EXPECT_TRUE(table.StoreText(id, "text " + std::to_string(id)));
    return table;
}

TEST(TextTableLookup, FindsIdsOrTheirInsertionPlace)
{
    const TextTable table = TableOf({3, 7, 9});
    struct Case {
        int32_t id;
        bool found;
        uint32_t index;
    };
    // A miss reports where the id would go: 5 falls between 3 and 7, so index 1, while 10 lies
    // past the end and gives the count, 3.
    const Case cases[] = {{3, true, 0}, {7, true, 1}, {9, true, 2}, {1, false, 0},
                          {5, false, 1}, {8, false, 2}, {10, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // 99 matches no expected index, so a miss that left the output unwritten would fail the
        // check.
        uint32_t index = 99;
        EXPECT_EQ(table.FindId(c.id, index), c.found);
        EXPECT_EQ(index, c.index);
    }
    EXPECT_STREQ(table.GetText(7), "text 7");
    EXPECT_STREQ(table.GetText(8), "");

    uint32_t index = 99;
    EXPECT_FALSE(TextTable().FindId(4, index));
    EXPECT_EQ(index, 0u);
}

TEST(TextTableLookup, EveryOtherCaseAnswersTheEmptyText)
{
    const TextTable one = TableOf({5});
    EXPECT_STREQ(one.GetText(5), "text 5");
    for (const int32_t id : {4, 6, 0, -1, 0x4000})
        EXPECT_STREQ(one.GetText(id), "") << id;

    TextTable full = TableOf({0, 1, 0x3FFF});
    EXPECT_STREQ(full.GetText(0x3FFF), "text 16383");
    EXPECT_STREQ(full.GetText(0x4000), "");
    EXPECT_STREQ(full.GetText(-1), "");
    full.SetBankMarker(-1);
    EXPECT_STREQ(full.GetText(0), "");
}

TEST(TextTableLookup, SortedInsertionOverwriteAndPoolLimit)
{
    TextTable table = TableOf({9, 2, 5});
    EXPECT_TRUE(table.StoreText(5, "again"));
    EXPECT_EQ(table.GetEntryCount(), 3u);
    EXPECT_STREQ(table.GetText(5), "again");
    EXPECT_STREQ(table.GetText(2), "text 2");
    EXPECT_FALSE(table.StoreText(4, ""));
    EXPECT_FALSE(table.StoreText(0x4000, "x"));

    TextTable limit;
    limit.SetBankMarker(1);
    // Terminators count too: this text takes limit - 2 bytes, leaving room for "a" (2 bytes) but
    // not "ab" (3).
    const std::string big(TextTable::kPoolLimit - 3, 'a');
    EXPECT_TRUE(limit.StoreText(1, big));
    EXPECT_FALSE(limit.StoreText(2, "ab"));        // one byte more than the pool holds
    EXPECT_TRUE(limit.StoreText(2, "a"));          // exactly full
    EXPECT_EQ(limit.GetUsedBytes(), TextTable::kPoolLimit);
    EXPECT_STREQ(limit.GetText(2), "a");
    EXPECT_EQ(std::string(limit.GetText(1)).size(), big.size());
}

TEST(TextTableLookup, ReplaceAllTurnsEachPatternIntoOneCharacter)
{
    char text[] = "a<br>b<br><br>c<b";
    TextTable::ReplaceAll(text, "<br>", '\n');
    EXPECT_STREQ(text, "a\nb\n\nc<b");
    char same[] = "abc";
    TextTable::ReplaceAll(same, "", 'x');
    TextTable::ReplaceAll(same, nullptr, 'x');
    TextTable::ReplaceAll(nullptr, "a", 'x');
    EXPECT_STREQ(same, "abc");
    // The characters written are not scanned again. Two separate matches give "aa"; rescanning
    // would shrink it to "a".
    char overlap[] = "aaaa";
    TextTable::ReplaceAll(overlap, "aa", 'a');
    EXPECT_STREQ(overlap, "aa");
}

} // namespace
