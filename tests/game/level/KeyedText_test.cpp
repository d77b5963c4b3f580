/*
 * Checks the expansion of {NAME} groups in a text against a list of keyed entries. The fixture
 * fills the list and the global text table, and the tests then compare both the written text and
 * the returned flag, including for broken groups and small buffers.
 */
#include "game/level/KeyedText.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/text/TextTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class KeyedTextTest : public ::testing::Test {
protected:
    KeyedTextTest()
    {
        gTextTable.Clear();
        gTextTable.SetBankMarker(0);
        gTextTable.StoreText(40, "forty");
        Add("LIT", -1, "literal");
        // An id of -1 selects the literal. Id 40 has a stored text and 41 has none, so NOID
        // expands to nothing.
        Add("ID", 40, "");
        Add("NOID", 41, "");
    }
    ~KeyedTextTest() override
    {
        // The table is global, so what the constructor stored would otherwise reach later tests.
        gTextTable.Clear();
        gTextTable.SetBankMarker(-1);
    }

    void Add(const char* name, int32_t id, const char* literal)
    {
        KeyedText entry;
        entry.key = static_cast<int32_t>(NameKeyOf(name));
        entry.textId = id;
        std::snprintf(entry.literal, sizeof(entry.literal), "%s", literal);
        entries.Add(entry);
    }

    DynArray_Z<KeyedText> entries;
};

} // namespace

TEST_F(KeyedTextTest, GroupsExpandToLiteralsTextsAndNothing)
{
    struct Case {
        const char* source;
        bool replaced;
        const char* expected;
    };
    // The flag is true when a group was replaced and the text was read to its end. An unclosed
    // brace gives false, even after {LIT} was replaced in the last row, but the text before it is
    // kept.
    const Case cases[] = {
        {"a {LIT} b", true, "a literal b"},
        {"{ID}/{NOID}/{MISSING}", true, "forty//"},
        {"no group", false, "no group"},
        {"", false, ""},
        {"open {LIT", false, "open "},
        {"{LIT} then {", false, "literal then "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        char out[64];
        EXPECT_EQ(ExpandKeyedText(entries, c.source, out, sizeof(out)), c.replaced);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST_F(KeyedTextTest, AGroupOver256CharactersEndsTheExpansion)
{
    const std::string atLimit = "x{" + std::string(256, 'K') + "}y";
    const std::string over = "x{" + std::string(257, 'K') + "}y";
    char out[512];
    EXPECT_TRUE(ExpandKeyedText(entries, atLimit.c_str(), out, sizeof(out)));
    EXPECT_STREQ(out, "xy");
    EXPECT_FALSE(ExpandKeyedText(entries, over.c_str(), out, sizeof(out)));
    EXPECT_STREQ(out, "x");
}

TEST_F(KeyedTextTest, TheDestinationIsNeverWrittenPastItsSize)
{
    char out[8];
    std::memset(out, '#', sizeof(out));
    // Size 6 leaves room for five characters and the terminator, so the literal is cut after "li".
    EXPECT_FALSE(ExpandKeyedText(entries, "ab {LIT} cd", out, 6));
    EXPECT_STREQ(out, "ab li");
    EXPECT_EQ(out[6], '#');
    EXPECT_EQ(out[7], '#');
    EXPECT_FALSE(ExpandKeyedText(entries, "abc", out, 0));
}
