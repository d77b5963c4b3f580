/*
 * Checks how description text becomes InGameItem records, down to the number parsing underneath.
 * The helpers run a reader with fixed lookups over a string until it reports no further item, so a
 * test needs to state just the text and the fields it expects. The cases cover defaults, keyword
 * lines, odd brace placement, limits on length and count, and text that stops early.
 */
#include "engine/agents/ItemDescriptionReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const NameKey_Z kKnownMaterial = NameKeyOf("BUTTON_A");
const NameKey_Z kKnownFont = NameKeyOf("BigFont");

// One material and one font are known. Other keys get a null handle or -1, which are the answers
// for "not found".
ItemDescriptionReader::Lookups TestLookups()
{
    ItemDescriptionReader::Lookups lookups;
    lookups.material = [](NameKey_Z key) { return key == kKnownMaterial ? Handle_Z(0x1234) : Handle_Z(); };
    lookups.font = [](NameKey_Z key) { return key == kKnownFont ? 2 : -1; };
    return lookups;
}

std::vector<InGameItem> ReadAll(const std::string& text)
{
    ItemDescriptionReader reader(text, TestLookups());
    std::vector<InGameItem> items;
    InGameItem item;
    // The same item is handed to every call, and push_back stores a copy, so a later read cannot
    // change items already collected.
    while (reader.ReadItem(item))
        items.push_back(item);
    return items;
}

InGameItem ReadOne(const std::string& text)
{
    const std::vector<InGameItem> items = ReadAll(text);
    // This is an EXPECT because the function returns a value. The fallback to a default item keeps
    // a failed read from indexing an empty vector.
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? InGameItem() : items[0];
}

} // namespace

TEST(ItemDescription, ItemWithOnlyAKeywordKeepsTheDefaults)
{
    const InGameItem item = ReadOne("ITEM {\n  KEYWORD { SPEED }\n}\n");
    EXPECT_EQ(item.key, NameKeyOf("SPEED"));
    EXPECT_STREQ(item.text, "NO_DATAS");
    EXPECT_FLOAT_EQ(item.startColour[0], 1.0f);
    EXPECT_FLOAT_EQ(item.startColour[2], 1.0f);
    EXPECT_FLOAT_EQ(item.endColour[1], 0.5f);
    EXPECT_FLOAT_EQ(item.scale, 1.0f);
    EXPECT_EQ(item.font, 0);
    EXPECT_EQ(item.flags, 0);
    EXPECT_EQ(item.centreX, InGameItem::kNoCentre);
    EXPECT_TRUE(item.icon.IsNull());
    EXPECT_EQ(item.paramCount, 0);

    // An empty body still yields an item, and its key is made from the same NO_DATAS word that
    // fills the default text. The word before the brace is ignored.
    const InGameItem none = ReadOne("ITEM title { }");
    EXPECT_EQ(none.key, NameKeyOf("NO_DATAS"));
}

TEST(ItemDescription, ReadsEveryKeywordLine)
{
    // Words before ITEM and before its brace are noise, the doubled brace after PARAM does not
    // become a parameter, one line ends in \r\n, and UNKNOWN must be passed over without harm to
    // the rest.
    const InGameItem item = ReadOne(
        "junk words ITEM skipped words {\n"
        "\tNAME { Press ITEM_CROSS to ITEM_R2 }\n"
        "\tPARAM { { A B }\n"
        "\tALIGN HCENTER\r\n"
        "\tALIGN VCENTER\n"
        "\tHIDE TRUE GREY FALSE\n"
        "\tSTART_COLOR 255 128 0\n"
        "\tEND_COLOR 0 51 -0\n"
        "\tCENTER 320 -1\n"
        "\tSCALE 1.5\n"
        "\tICON {BUTTON_A }\n"
        "\tFONT { BigFont }\n"
        "\tUNKNOWN 12\n"
        "}\n");
    // The two button words are each replaced by a single byte. The space after \x80 also ends the
    // escape, which would otherwise take in further hex digits.
    EXPECT_STREQ(item.text, "Press \x80 to \x8A");
    ASSERT_EQ(item.paramCount, 2);
    EXPECT_EQ(item.params[0], NameKeyOf("A"));
    EXPECT_EQ(item.params[1], NameKeyOf("B"));
    // GREY FALSE adds no flag, while CENTER sets kHasCentre by itself. The mask 0x3C below covers
    // bits 2 to 5 and ties the flags to their numeric values.
    EXPECT_EQ(item.flags, InGameItem::kAlignHCenter | InGameItem::kAlignVCenter | InGameItem::kHidden |
                              InGameItem::kHasCentre);
    EXPECT_EQ(item.flags & 0x3C, 0x3C);
    EXPECT_FLOAT_EQ(item.startColour[0], 1.0f);
    // Colours are divided by 255: 128 gives 0.50196 and 51 gives 0.2.
    EXPECT_NEAR(item.startColour[1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(item.startColour[2], 0.0f);
    EXPECT_NEAR(item.endColour[1], 0.2f, 1e-6f);
    // The centre keeps the low byte of each number: 320 becomes 64 and -1 becomes 255.
    EXPECT_EQ(item.centreX, 320 & 0xFF);
    EXPECT_EQ(item.centreY, 255);
    EXPECT_FLOAT_EQ(item.scale, 1.5f);
    EXPECT_EQ(item.icon, Handle_Z(0x1234));
    EXPECT_EQ(item.font, 2);
}

TEST(ItemDescription, UnknownIconAndFontGiveNullAndNoFont)
{
    const InGameItem item = ReadOne("ITEM { ICON { NOPE } FONT { Tiny } }");
    EXPECT_TRUE(item.icon.IsNull());
    EXPECT_EQ(item.font, InGameItem::kNoFont);
}

TEST(ItemDescription, BracedValueTouchingItsBraceRunsOnToTheNextBrace)
{
    // "SPEED}" is the value; the skip then eats "NAME { X" up to the next "}".
    const InGameItem item = ReadOne("ITEM { KEYWORD { SPEED} NAME { X } SCALE 2 }");
    // The brace after X ends the KEYWORD value, not a NAME, so the text keeps its default and
    // SCALE is still read as part of the item.
    EXPECT_EQ(item.key, NameKeyOf("SPEED}"));
    EXPECT_STREQ(item.text, "NO_DATAS");
    EXPECT_FLOAT_EQ(item.scale, 2.0f);
}

TEST(ItemDescription, LongNamesAreCutAndExtraParamsDropped)
{
    std::string words;
    // Ten words of six characters and thirty of seven, spaces included, make 270 characters. The
    // total has to stay above kTextBytes for the cut to happen.
    for (int i = 0; i < 40; ++i)
        words += " word" + std::to_string(i);
    const InGameItem item = ReadOne("ITEM { NAME {" + words + " } PARAM { a b c d e f g h i j } SCALE 3 }");
    EXPECT_EQ(std::string(item.text).size(), InGameItem::kTextBytes - 1);
    // The leading space is not part of the name, hence the start at 1, and one byte of the buffer
    // is kept for the terminator.
    EXPECT_EQ(std::string(item.text), words.substr(1, InGameItem::kTextBytes - 1));
    EXPECT_EQ(item.paramCount, InGameItem::kMaxParams);
    // The eighth of the ten words is the last one kept. SCALE still reads correctly afterwards, so
    // i and j were consumed and not taken for keywords.
    EXPECT_EQ(item.params[7], NameKeyOf("h"));
    EXPECT_FLOAT_EQ(item.scale, 3.0f);
}

TEST(ItemDescription, TextEndingInsideAnItemKeepsWhatWasRead)
{
    // The end of the text closes whatever is open: the second item counts and keeps its half-read
    // name. Without an opening brace there is no item at all.
    const std::vector<InGameItem> items = ReadAll("ITEM { KEYWORD { A } } ITEM { SCALE 4 NAME { Half");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, NameKeyOf("A"));
    EXPECT_FLOAT_EQ(items[1].scale, 4.0f);
    EXPECT_STREQ(items[1].text, "Half");

    EXPECT_TRUE(ReadAll("ITEM no brace").empty());
    EXPECT_TRUE(ReadAll("").empty());
    // Numbers missing at the end of the text read as 0, so green drops from its default of 1 to 0.
    const InGameItem cut = ReadOne("ITEM { START_COLOR 255");
    EXPECT_FLOAT_EQ(cut.startColour[0], 1.0f);
    EXPECT_FLOAT_EQ(cut.startColour[1], 0.0f);
}

TEST(ItemDescription, NumberWords)
{
    struct Case {
        const char* word;
        int32_t integer;
        float decimal;
    };
    // Parsing stops at the first character that does not fit, so "9x" is 9 and "abc" is 0.
    // Integers beyond 32 bits stop at the nearest limit, while the float keeps the magnitude. The
    // lowest value is written as a subtraction because 2147483648 does not fit in an int32_t.
    const Case cases[] = {
        {"12", 12, 12.0f},   {"-7", -7, -7.0f},     {"+3", 3, 3.0f},        {"0.75", 0, 0.75f},
        {"abc", 0, 0.0f},    {"", 0, 0.0f},         {"9x", 9, 9.0f},        {"99999999999", 2147483647, 1e11f},
        {"-99999999999", -2147483647 - 1, -1e11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ParseDescriptionInteger(c.word), c.integer);
        EXPECT_FLOAT_EQ(ParseDescriptionFloat(c.word), c.decimal);
    }
}
