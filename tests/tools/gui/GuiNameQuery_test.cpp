/*
 * Looks names up in the engine's tables by table name, and does the reverse for tables that keep
 * their names. A name that is not found is no error: the call succeeds and gives the table's own
 * answer for it. The calls fail here for an unknown table and, in the reverse direction, for a
 * table that keeps no names.
 */
#include "tools/gui/GuiNameQuery.h"

#include <gtest/gtest.h>

TEST(GuiNameQuery, GivesEachNamesNumberInItsTable)
{
    struct Case {
        const char* table;
        const char* name;
        int32_t position;
    };
    // The answer for an unknown name differs by table: 0 in FrameStyleKeys, -1 in
    // MenuManagerItems. Whole names are compared, so Text is not found though MsgBoxText ends in
    // it. One name can also have different numbers, 1 among the ranked items and 2 among the
    // unranked.
    const Case cases[] = {
        {"FrameStyleKeys", "msgbox", 4},
        {"FrameStyleKeys", "NOT_A_STYLE", 0},
        {"FrameStyleKeys", "", 0},
        {"MenuManagerItems", "Text", -1},
        {"MenuManagerItems", "MsgBoxText", 173},
        {"OnlineRankedItemIds", "ITEM_ID_TOPMENU_ONLINE_CREATE_RACE_SESSION", 1},
        {"OnlineUnrankedItemIds", "ITEM_ID_TOPMENU_ONLINE_CREATE_RACE_SESSION", 2},
        {"OnlineUnrankedItemIds", "ITEM_ID_TOPMENU_ONLINE_QUICK_RACE", 0},
        {"PadButtonKeys", "rstick", 9},
        {"PadButtonKeys", "NO_BUTTON", -1},
        {"PadGlyphKeys", "NO_GLYPH", 255},
        {"PadGlyphKeys", "", 255},
        {"InputActionKeys", "NEXTCONTEXT1", 17},
        {"InputActionKeys", "MENU_VALI2", 43},
        {"InputActionKeys", "END_CONTEXT", 44},
        {"FxMaterialTable", "FX_PNEU", 3},
        {"FxMaterialTable", "FX_ATLAS_0", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.name);
        int32_t position = 1000;
        std::string why;
        ASSERT_TRUE(FindNamePosition(c.table, c.name, position, why)) << why;
        EXPECT_EQ(position, c.position);
    }
    int32_t position = 0;
    std::string why;
    EXPECT_FALSE(FindNamePosition("NoSuchTable", "x", position, why));
    EXPECT_EQ(why, "no table NoSuchTable");
}

TEST(GuiNameQuery, NamesTheRecordsOfTheTablesThatKeepNames)
{
    struct Case {
        const char* table;
        int32_t position;
        const char* name;
    };
    // Record 15 bears the name that the lookup by name answers with 3, so the two directions are
    // not inverses. An empty name is a valid answer for a position.
    const Case cases[] = {
        {"FxMaterialTable", 15, "FX_PNEU"}, {"FxMaterialTable", 51, ""}, {"BitmapFormatNames", 0, "BM_NONE"},
        {"BitmapFormatNames", 5, ""},       {"BitmapFormatNames", 30, "BM_JPEG_FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.position));
        std::string name = "?";
        std::string why;
        ASSERT_TRUE(FindNameAt(c.table, c.position, name, why)) << why;
        EXPECT_EQ(name, c.name);
    }
    std::string name;
    std::string why;
    EXPECT_FALSE(FindNameAt("FrameStyleKeys", 1, name, why));
}
