#include "game/gui/MenuNameTables.h"

#include <gtest/gtest.h>

#include <string>

TEST(MenuNameTables, HoldTheKeysOfTheirNamesInTheirOrder)
{
    struct Case {
        const char* table;
        int32_t count;
        int32_t position;
        const char* name;
    };
    const Case cases[] = {
        {"FrameStyleKeys", 21, 0, "NONE"},
        {"FrameStyleKeys", 21, 14, "INT_FIRSTWALLE_BOX"},
        {"FrameStyleKeys", 21, 20, "INT_BLACK"},
        {"MenuManagerPages", 16, 15, "ALERT"},
        {"MenuManagerItems", 178, 17, "SelectVehicleHighlightedBox"},
        {"MenuManagerItems", 178, 18, "SelectVehicleVEHICLE_0"},
        {"MenuManagerItems", 178, 27, "SelectVehicleVEHICLE_9"},
        {"MenuManagerItems", 178, 28, "SelectVehicleVEHICLE_10"},
        {"MenuManagerItems", 178, 82, "SelectVehicleVEHICLE_64"},
        {"MenuManagerItems", 178, 83, "SelectVehicleVEHICLE_0C"},
        {"MenuManagerItems", 178, 147, "SelectVehicleVEHICLE_64C"},
        {"MenuManagerItems", 178, 148, "SelectVehicleSelectYourVehicleText"},
        {"MenuManagerItems", 178, 177, "ALERTBackground"},
        {"FrontPages", 4, 3, "IGMsgBox"},
        {"FrontItems", 11, 10, "IGMsgBoxBackground"},
        {"BackPages", 1, 0, "Fake"},
        {"BackItems", 1, 0, "FakeFake"},
        {"HaloItemIds", 10, 9, "ITEM_ID_HALO10"},
        {"TopMenuItemIds", 7, 6, "ITEM_ID_TOP_MENU_OPTIONS"},
        {"ValidBoxItemIds", 10, 0, "ITEM_ID_VALID_BOX1"},
        {"DriverSubmenuItemIds", 4, 3, "ITEM_ID_SUBMENU_DRIVER_SKIN"},
        {"DriverHeadItemIds", 2, 1, "ITEM_ID_SUBMENU_DRIVER_HEAD_LIVERY"},
        {"DriverChestItemIds", 2, 0, "ITEM_ID_SUBMENU_DRIVER_CHEST_TYPE"},
        {"DriverLegsItemIds", 2, 1, "ITEM_ID_SUBMENU_DRIVER_LEGS_LIVERY"},
        {"EditorMenuItemIds", 4, 3, "ITEM_ID_TOPMENU_EDITOR_TRY_RACE"},
        {"GarageMenuItemIds", 5, 4, "ITEM_ID_TOPMENU_GARAGE_START_RACE"},
        {"HubMenuItemIds", 5, 2, "ITEM_ID_TOPMENU_HUB_GOTO_CAMPS"},
        {"HubDataItemIds", 2, 1, "ITEM_ID_HUB_DATA_SAVE"},
        {"OnlineMenuItemIds", 3, 2, "ITEM_ID_TOPMENU_ONLINE_QUIT"},
        {"OnlinePlayItemIds", 5, 4, "ITEM_ID_TOPMENU_ONLINE_INCOMING_INVITES"},
        {"OnlineBoardItemIds", 2, 1, "ITEM_ID_TOPMENU_ONLINE_RANKING"},
        {"OnlineRankedItemIds", 2, 0, "ITEM_ID_TOPMENU_ONLINE_QUICK_RACE"},
        {"OnlineUnrankedItemIds", 3, 1, "ITEM_ID_TOPMENU_ONLINE_CUSTOM_RACE"},
        {"OptionsMenuItemIds", 4, 3, "ITEM_ID_TOPMENU_OPTIONS_CREDITS"},
        {"DisplayOptionItemIds", 6, 5, "ITEM_ID_DISPLAY_OPTIONS_BRIGHTNESS_PERCENT"},
        {"AudioOptionItemIds", 2, 1, "ITEM_ID_MUSIC_VOLUME_PERCENT"},
        {"ControllerMenuItemIds", 2, 0, "ITEM_ID_CONTROLLER_MENU_OPTIONS_CONFIGURATION"},
        {"ControllerOptionItemIds", 3, 2, "ITEM_ID_DISPLAY_OPTIONS_CAMERA_Y_AXIS"},
        {"ProfileMenuItemIds", 3, 1, "ITEM_ID_TOPMENU_PROFILE_COLLECTION"},
        {"RaceMenuItemIds", 3, 2, "ITEM_ID_TOPMENU_RACE_GO_FREE_RIDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.name);
        const StaticKeyTable* table = FindMenuNameTable(c.table);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->count, c.count);
        EXPECT_EQ(table->keys[c.position], ComputeNameKey(0, c.name));
    }
    EXPECT_EQ(MenuNameTables().size(), 30u);
}

TEST(MenuNameTables, LookupsIgnoreCaseAndGiveEachTablesAbsentValue)
{
    const StaticKeyTable& styles = *FindMenuNameTable("FrameStyleKeys");
    EXPECT_EQ(FindKeyPosition(styles, NameKeyOf("msgbox")), 4);
    EXPECT_EQ(FindKeyPosition(styles, NameKeyOf("NO_SUCH_BOX")), 0);
    EXPECT_EQ(FindKeyPosition(styles, 0), 0);
    const StaticKeyTable& items = *FindMenuNameTable("MenuManagerItems");
    EXPECT_EQ(FindKeyPosition(items, NameKeyOf("Text")), -1);
    EXPECT_EQ(FindKeyPosition(items, NameKeyOf("MsgBoxText")), 173);
    EXPECT_EQ(FindMenuNameTable("NoSuchTable"), nullptr);
}
