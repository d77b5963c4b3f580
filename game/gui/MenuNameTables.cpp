/*
 * Turns fixed lists of menu, dialog and box style names into name keys while compiling, and
 * gathers them into one array of tables that can be searched by table name. Data flows one way: a
 * name array, then a key array in the same order, then a row in kMenuTables pointing at those
 * keys. The menu manager's items differ in that the middle of their list is generated from
 * numbers. The order within a list fixes the position of each key, so sorting a list or inserting
 * into it renumbers its entries.
 */
#include "game/gui/MenuNameTables.h"

#include <cstddef>

namespace {

// "NONE" has to stay first: this table's absent value is 0, so an unlisted style falls back on
// position 0. The lengths of these arrays are written by hand; one name too many does not compile,
// but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, 21> kFrameStyleNames = {
    "NONE", "ALPHABLACK", "WHITE", "HLINE", "MSGBOX", "TITLE", "KEYBOARD_FRAME", "INFOBOXRED", "OPTION_ACCEPT",
    "OPTION_TITLE", "OPTION_LIGNE", "OPTION_CURSEURFOND", "INT_BOXBASE", "INT_BOXBASE2", "INT_FIRSTWALLE_BOX",
    "PLAY_CADRE", "TITRE_CHAPTER", "INT_BOXSUCCESS", "INT_BOXBASEWHITE", "ERROR_BOX", "INT_BLACK",
};

// The menu manager's item names each begin with one of these page names. "LoadProfileData" and
// "TestMenu" have no items in the lists below, so page and item positions cannot be derived from
// each other.
constexpr std::array<std::string_view, 16> kMenuManagerPageNames = {
    "Background", "StartLang", "PressStart", "CompileShader", "Profile", "Loading", "AfterPressStart",
    "LoadProfileData", "NetworkAlert", "SelectVehicle", "LegalText", "TRCMessage", "TestMenu", "SigninAlert",
    "MsgBox", "ALERT",
};

// Positions 0 to 17 of the item table. Page and item name are joined without a separator:
// "PressStartLogo" is "Logo" on the page "PressStart". Adding a name here moves all later items
// and breaks the assertions on 178, 18 and 147 below.
constexpr std::array<std::string_view, 18> kMenuManagerFirstItemNames = {
    "BackgroundBackground", "StartLangFrame", "PressStartAutoSaveWarning", "PressStartPressStartText",
    "PressStartPressX", "PressStartLogo", "CompileShaderText", "CompileShaderGauge", "ProfileLogo", "LoadingLogo",
    "AfterPressStartLogo", "NetworkAlertBackground", "NetworkAlertMessage", "NetworkAlertButton",
    "NetworkAlertTextButton_N", "NetworkAlertTextButton_O", "SelectVehicleVehicleButton",
    "SelectVehicleHighlightedBox",
};

// Positions 148 to 177 of the item table. The two lists are split inside the "SelectVehicle" page
// because the vehicle cells stand between "SelectVehicleHighlightedBox" and
// "SelectVehicleSelectYourVehicleText".
constexpr std::array<std::string_view, 30> kMenuManagerLastItemNames = {
    "SelectVehicleSelectYourVehicleText", "SelectVehicleVehicleNameText", "SelectVehicleLeftArrow",
    "SelectVehicleRightArrow", "SelectVehicleBackgroundBitmap", "SelectVehicleBackgroundBox", "LegalTextImg",
    "LegalTextText", "TRCMessagePressX", "TRCMessageStaticText0", "TRCMessageBackground", "SigninAlertYes",
    "SigninAlertYes_Text_N", "SigninAlertYes_Text_O", "SigninAlertText", "SigninAlertLogo", "MsgBoxYes",
    "MsgBoxYes_Text_N", "MsgBoxYes_Text_O", "MsgBoxContinue", "MsgBoxContinue_Text_N", "MsgBoxContinue_Text_O",
    "MsgBoxNo", "MsgBoxNo_Text_N", "MsgBoxNo_Text_O", "MsgBoxText", "MsgBoxBox0", "MsgBoxBackground", "ALERTTEXT",
    "ALERTBackground",
};

constexpr std::array<std::string_view, 4> kFrontPageNames = {
    "PADAlert", "InfosText", "MCAlert", "IGMsgBox",
};

// Grouped in the order of the pages above: positions 0 to 2 belong to "PADAlert", 3 and 4 to
// "InfosText", 5 to 7 to "MCAlert" and 8 to 10 to "IGMsgBox".
constexpr std::array<std::string_view, 11> kFrontItemNames = {
    "PADAlertBackground", "PADAlertMessage", "PADAlertButtons", "InfosTextStaticText0", "InfosTextFOND",
    "MCAlertBackground", "MCAlertMessage", "MCAlertButtons", "IGMsgBoxContinue", "IGMsgBoxText",
    "IGMsgBoxBackground",
};

constexpr std::array<std::string_view, 1> kBackPageNames = {"Fake"};
// The page name "Fake" joined to an item name "Fake", by the same rule as the other item lists.
constexpr std::array<std::string_view, 1> kBackItemNames = {"FakeFake"};

// The names count from 1 but positions from 0, so "ITEM_ID_HALO1" is at 0 and "ITEM_ID_HALO10" at
// 9.
constexpr std::array<std::string_view, 10> kHaloNames = {
    "ITEM_ID_HALO1", "ITEM_ID_HALO2", "ITEM_ID_HALO3", "ITEM_ID_HALO4", "ITEM_ID_HALO5", "ITEM_ID_HALO6",
    "ITEM_ID_HALO7", "ITEM_ID_HALO8", "ITEM_ID_HALO9", "ITEM_ID_HALO10",
};

// In spite of its suffix, the "LAST" entry holds position 0, which puts "GARAGE" at 1 and
// "OPTIONS" at 6.
constexpr std::array<std::string_view, 7> kTopMenuNames = {
    "ITEM_ID_TOP_MENU_LAST", "ITEM_ID_TOP_MENU_GARAGE", "ITEM_ID_TOP_MENU_MAP", "ITEM_ID_TOP_MENU_PROFILE",
    "ITEM_ID_TOP_MENU_ONLINE", "ITEM_ID_TOP_MENU_EDITOR", "ITEM_ID_TOP_MENU_OPTIONS",
};

// Off by one like the halos: "ITEM_ID_VALID_BOX10" is at position 9.
constexpr std::array<std::string_view, 10> kValidBoxNames = {
    "ITEM_ID_VALID_BOX1", "ITEM_ID_VALID_BOX2", "ITEM_ID_VALID_BOX3", "ITEM_ID_VALID_BOX4", "ITEM_ID_VALID_BOX5",
    "ITEM_ID_VALID_BOX6", "ITEM_ID_VALID_BOX7", "ITEM_ID_VALID_BOX8", "ITEM_ID_VALID_BOX9", "ITEM_ID_VALID_BOX10",
};

// The head, chest and legs entries each have a list of their own below, with the type at 0 and the
// livery at 1; the skin entry has none.
constexpr std::array<std::string_view, 4> kDriverSubmenuNames = {
    "ITEM_ID_SUBMENU_DRIVER_HEAD", "ITEM_ID_SUBMENU_DRIVER_CHEST", "ITEM_ID_SUBMENU_DRIVER_LEGS",
    "ITEM_ID_SUBMENU_DRIVER_SKIN",
};

constexpr std::array<std::string_view, 2> kDriverHeadNames = {
    "ITEM_ID_SUBMENU_DRIVER_HEAD_TYPE", "ITEM_ID_SUBMENU_DRIVER_HEAD_LIVERY",
};

constexpr std::array<std::string_view, 2> kDriverChestNames = {
    "ITEM_ID_SUBMENU_DRIVER_CHEST_TYPE", "ITEM_ID_SUBMENU_DRIVER_CHEST_LIVERY",
};

constexpr std::array<std::string_view, 2> kDriverLegsNames = {
    "ITEM_ID_SUBMENU_DRIVER_LEGS_TYPE", "ITEM_ID_SUBMENU_DRIVER_LEGS_LIVERY",
};

constexpr std::array<std::string_view, 4> kEditorMenuNames = {
    "ITEM_ID_TOPMENU_EDITOR_CREATE_RACE", "ITEM_ID_TOPMENU_EDITOR_EDIT_RACE", "ITEM_ID_TOPMENU_EDITOR_DELETE_RACE",
    "ITEM_ID_TOPMENU_EDITOR_TRY_RACE",
};

constexpr std::array<std::string_view, 5> kGarageMenuNames = {
    "ITEM_ID_TOPMENU_GARAGE_DRIVER", "ITEM_ID_TOPMENU_GARAGE_VEHICLE", "ITEM_ID_TOPMENU_GARAGE_LIVERY",
    "ITEM_ID_TOPMENU_GARAGE_COLOR", "ITEM_ID_TOPMENU_GARAGE_START_RACE",
};

constexpr std::array<std::string_view, 5> kHubMenuNames = {
    "ITEM_ID_TOPMENU_HUB_CAREER", "ITEM_ID_TOPMENU_HUB_CHALLENGES", "ITEM_ID_TOPMENU_HUB_GOTO_CAMPS",
    "ITEM_ID_TOPMENU_HUB_DATA", "ITEM_ID_TOPMENU_HUB_QUIT_GAME",
};

// These two ids carry no "TOPMENU" part, unlike the hub list above. A key is taken over the whole
// string, so a prefix made uniform would give a different key.
constexpr std::array<std::string_view, 2> kHubDataNames = {
    "ITEM_ID_HUB_DATA_LOAD", "ITEM_ID_HUB_DATA_SAVE",
};

constexpr std::array<std::string_view, 3> kOnlineMenuNames = {
    "ITEM_ID_TOPMENU_ONLINE_PLAY_ONLINE", "ITEM_ID_TOPMENU_ONLINE_LEADERBOARDS", "ITEM_ID_TOPMENU_ONLINE_QUIT",
};

constexpr std::array<std::string_view, 5> kOnlinePlayNames = {
    "ITEM_ID_TOPMENU_ONLINE_RANKED_RACE", "ITEM_ID_TOPMENU_ONLINE_NONRANKED_RACE",
    "ITEM_ID_TOPMENU_ONLINE_FREERIDE_SESSION", "ITEM_ID_TOPMENU_ONLINE_INVITE_FRIENDS",
    "ITEM_ID_TOPMENU_ONLINE_INCOMING_INVITES",
};

constexpr std::array<std::string_view, 2> kOnlineBoardNames = {
    "ITEM_ID_TOPMENU_ONLINE_TIME_RECORDS", "ITEM_ID_TOPMENU_ONLINE_RANKING",
};

constexpr std::array<std::string_view, 2> kOnlineRankedNames = {
    "ITEM_ID_TOPMENU_ONLINE_QUICK_RACE", "ITEM_ID_TOPMENU_ONLINE_CREATE_RACE_SESSION",
};

// The quick race and create session ids also stand in the ranked list. Their keys are equal in
// both, but the create session id is at position 1 there and at 2 here, so a position means
// something only together with its table.
constexpr std::array<std::string_view, 3> kOnlineUnrankedNames = {
    "ITEM_ID_TOPMENU_ONLINE_QUICK_RACE", "ITEM_ID_TOPMENU_ONLINE_CUSTOM_RACE",
    "ITEM_ID_TOPMENU_ONLINE_CREATE_RACE_SESSION",
};

constexpr std::array<std::string_view, 4> kOptionsMenuNames = {
    "ITEM_ID_TOPMENU_OPTIONS_CONTROLLER", "ITEM_ID_TOPMENU_OPTIONS_DISPLAY", "ITEM_ID_TOPMENU_OPTIONS_AUDIO",
    "ITEM_ID_TOPMENU_OPTIONS_CREDITS",
};

constexpr std::array<std::string_view, 6> kDisplayOptionNames = {
    "ITEM_ID_DISPLAY_OPTIONS_RACE_INFOS_STATE", "ITEM_ID_DISPLAY_OPTIONS_RANKING_INFOS_STATE",
    "ITEM_ID_DISPLAY_OPTIONS_GPS_MAP_STATE", "ITEM_ID_DISPLAY_OPTIONS_SPEED_METER_STATE",
    "ITEM_ID_DISPLAY_OPTIONS_RACE_KM_MILES", "ITEM_ID_DISPLAY_OPTIONS_BRIGHTNESS_PERCENT",
};

constexpr std::array<std::string_view, 2> kAudioOptionNames = {
    "ITEM_ID_SOUND_VOLUME_PERCENT", "ITEM_ID_MUSIC_VOLUME_PERCENT",
};

constexpr std::array<std::string_view, 2> kControllerMenuNames = {
    "ITEM_ID_CONTROLLER_MENU_OPTIONS_CONFIGURATION", "ITEM_ID_CONTROLLER_MENU_OPTIONS_SETTINGS",
};

// The camera axis ids are listed here although their names carry the "DISPLAY_OPTIONS" prefix; the
// display list above does not hold them.
constexpr std::array<std::string_view, 3> kControllerOptionNames = {
    "ITEM_ID_VIBRATION_STATE", "ITEM_ID_DISPLAY_OPTIONS_CAMERA_X_AXIS", "ITEM_ID_DISPLAY_OPTIONS_CAMERA_Y_AXIS",
};

constexpr std::array<std::string_view, 3> kProfileMenuNames = {
    "ITEM_ID_TOPMENU_PROFILE_GENERAL", "ITEM_ID_TOPMENU_PROFILE_COLLECTION", "ITEM_ID_TOPMENU_PROFILE_COMPLETION",
};

constexpr std::array<std::string_view, 3> kRaceMenuNames = {
    "ITEM_ID_TOPMENU_RACE_CONTINUE", "ITEM_ID_TOPMENU_RACE_RESTART", "ITEM_ID_TOPMENU_RACE_GO_FREE_RIDE",
};

// The menu manager's items: its first items, the 65 vehicle cells "SelectVehicleVEHICLE_n" and their
// captions (the same with "C"), then its last items; n in decimal without leading zeros.
constexpr size_t kVehicleCells = 65;
// 18 + 2 * 65 + 30 = 178. Each cell counts twice, once for itself and once for its caption.
constexpr size_t kMenuManagerItemCount =
    kMenuManagerFirstItemNames.size() + 2 * kVehicleCells + kMenuManagerLastItemNames.size();

// Carries the key of the common prefix on by one character at a time, which gives the same key as
// hashing the full name at once. Number 64 with a caption steps through '6', '4' and 'C'. Only 0
// to 99 work, since a larger number would need a third digit.
constexpr NameKey_Z VehicleCellKey(size_t number, bool caption)
{
    NameKey_Z key = StaticNameKey("SelectVehicleVEHICLE_");
    // A number below 10 gets no tens digit: "VEHICLE_07" would be another name with another key.
    if (number >= 10)
        key = NameKeyTable::Step(key, static_cast<uint8_t>('0' + number / 10));
    key = NameKeyTable::Step(key, static_cast<uint8_t>('0' + number % 10));
    return caption ? NameKeyTable::Step(key, 'C') : key;
}

// Fills the positions in four runs: 0 to 17 the first items, 18 to 82 the cells, 83 to 147 their
// captions, 148 to 177 the last items. All cells come before all captions, so the caption of cell
// n lies 65 positions after the cell.
constexpr std::array<NameKey_Z, kMenuManagerItemCount> MakeMenuManagerItemKeys()
{
    std::array<NameKey_Z, kMenuManagerItemCount> keys{};
    // One running index serves all four loops, so their order is the layout of the table. As this
    // is evaluated while compiling, a write past the end would stop the build.
    size_t at = 0;
    for (std::string_view name : kMenuManagerFirstItemNames)
        keys[at++] = StaticNameKey(name);
    for (size_t n = 0; n < kVehicleCells; ++n)
        keys[at++] = VehicleCellKey(n, false);
    for (size_t n = 0; n < kVehicleCells; ++n)
        keys[at++] = VehicleCellKey(n, true);
    for (std::string_view name : kMenuManagerLastItemNames)
        keys[at++] = StaticNameKey(name);
    return keys;
}

// These key arrays are at namespace scope because the tables keep bare pointers into them. A new
// list needs both an array here and a row in kMenuTables; without the row no lookup by table name
// finds it.
constexpr auto kFrameStyleKeys = StaticNameKeys(kFrameStyleNames);
constexpr auto kMenuManagerPageKeys = StaticNameKeys(kMenuManagerPageNames);
// Built by its own function, since the cell names exist nowhere as strings.
constexpr auto kMenuManagerItemKeys = MakeMenuManagerItemKeys();
constexpr auto kFrontPageKeys = StaticNameKeys(kFrontPageNames);
constexpr auto kFrontItemKeys = StaticNameKeys(kFrontItemNames);
constexpr auto kBackPageKeys = StaticNameKeys(kBackPageNames);
constexpr auto kBackItemKeys = StaticNameKeys(kBackItemNames);
constexpr auto kHaloItemIdsKeys = StaticNameKeys(kHaloNames);
constexpr auto kTopMenuItemIdsKeys = StaticNameKeys(kTopMenuNames);
constexpr auto kValidBoxItemIdsKeys = StaticNameKeys(kValidBoxNames);
constexpr auto kDriverSubmenuItemIdsKeys = StaticNameKeys(kDriverSubmenuNames);
constexpr auto kDriverHeadItemIdsKeys = StaticNameKeys(kDriverHeadNames);
constexpr auto kDriverChestItemIdsKeys = StaticNameKeys(kDriverChestNames);
constexpr auto kDriverLegsItemIdsKeys = StaticNameKeys(kDriverLegsNames);
constexpr auto kEditorMenuItemIdsKeys = StaticNameKeys(kEditorMenuNames);
constexpr auto kGarageMenuItemIdsKeys = StaticNameKeys(kGarageMenuNames);
constexpr auto kHubMenuItemIdsKeys = StaticNameKeys(kHubMenuNames);
constexpr auto kHubDataItemIdsKeys = StaticNameKeys(kHubDataNames);
constexpr auto kOnlineMenuItemIdsKeys = StaticNameKeys(kOnlineMenuNames);
constexpr auto kOnlinePlayItemIdsKeys = StaticNameKeys(kOnlinePlayNames);
constexpr auto kOnlineBoardItemIdsKeys = StaticNameKeys(kOnlineBoardNames);
constexpr auto kOnlineRankedItemIdsKeys = StaticNameKeys(kOnlineRankedNames);
constexpr auto kOnlineUnrankedItemIdsKeys = StaticNameKeys(kOnlineUnrankedNames);
constexpr auto kOptionsMenuItemIdsKeys = StaticNameKeys(kOptionsMenuNames);
constexpr auto kDisplayOptionItemIdsKeys = StaticNameKeys(kDisplayOptionNames);
constexpr auto kAudioOptionItemIdsKeys = StaticNameKeys(kAudioOptionNames);
constexpr auto kControllerMenuItemIdsKeys = StaticNameKeys(kControllerMenuNames);
constexpr auto kControllerOptionItemIdsKeys = StaticNameKeys(kControllerOptionNames);
constexpr auto kProfileMenuItemIdsKeys = StaticNameKeys(kProfileMenuNames);
constexpr auto kRaceMenuItemIdsKeys = StaticNameKeys(kRaceMenuNames);

static_assert(kMenuManagerItemKeys.size() == 178, "the menu manager has 178 dialog items");
// Checks the start of the generated run and, through the first digit, that the stepped key equals
// the key of the whole name.
static_assert(kMenuManagerItemKeys[18] == StaticNameKey("SelectVehicleVEHICLE_0"));
// Checks the end of the run: 18 + 65 + 64 = 147, with two digits and the caption letter.
static_assert(kMenuManagerItemKeys[147] == StaticNameKey("SelectVehicleVEHICLE_64C"));

// Takes the length from the array type, so the count in a table cannot drift from its keys. Only
// the pointer is kept, so the array passed in must have static lifetime. The absent value is -1
// unless given, which no position can equal.
template <size_t N>
constexpr StaticKeyTable Table(const char* name, const std::array<NameKey_Z, N>& keys, int32_t absent = -1)
{
    return StaticKeyTable{name, keys.data(), static_cast<int32_t>(N), absent};
}

// A box style that is not listed draws as "NONE".
constexpr StaticKeyTable kMenuTables[] = {
    Table("FrameStyleKeys", kFrameStyleKeys, 0),
    Table("MenuManagerPages", kMenuManagerPageKeys),
    Table("MenuManagerItems", kMenuManagerItemKeys),
    Table("FrontPages", kFrontPageKeys),
    Table("FrontItems", kFrontItemKeys),
    Table("BackPages", kBackPageKeys),
    Table("BackItems", kBackItemKeys),
    Table("HaloItemIds", kHaloItemIdsKeys),
    Table("TopMenuItemIds", kTopMenuItemIdsKeys),
    Table("ValidBoxItemIds", kValidBoxItemIdsKeys),
    Table("DriverSubmenuItemIds", kDriverSubmenuItemIdsKeys),
    Table("DriverHeadItemIds", kDriverHeadItemIdsKeys),
    Table("DriverChestItemIds", kDriverChestItemIdsKeys),
    Table("DriverLegsItemIds", kDriverLegsItemIdsKeys),
    Table("EditorMenuItemIds", kEditorMenuItemIdsKeys),
    Table("GarageMenuItemIds", kGarageMenuItemIdsKeys),
    Table("HubMenuItemIds", kHubMenuItemIdsKeys),
    Table("HubDataItemIds", kHubDataItemIdsKeys),
    Table("OnlineMenuItemIds", kOnlineMenuItemIdsKeys),
    Table("OnlinePlayItemIds", kOnlinePlayItemIdsKeys),
    Table("OnlineBoardItemIds", kOnlineBoardItemIdsKeys),
    Table("OnlineRankedItemIds", kOnlineRankedItemIdsKeys),
    Table("OnlineUnrankedItemIds", kOnlineUnrankedItemIdsKeys),
    Table("OptionsMenuItemIds", kOptionsMenuItemIdsKeys),
    Table("DisplayOptionItemIds", kDisplayOptionItemIdsKeys),
    Table("AudioOptionItemIds", kAudioOptionItemIdsKeys),
    Table("ControllerMenuItemIds", kControllerMenuItemIdsKeys),
    Table("ControllerOptionItemIds", kControllerOptionItemIdsKeys),
    Table("ProfileMenuItemIds", kProfileMenuItemIdsKeys),
    Table("RaceMenuItemIds", kRaceMenuItemIdsKeys),
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const StaticKeyTable> MenuNameTables()
{
    return kMenuTables;
}

// Expects a table name such as "HaloItemIds", not the name of an item; the pointer returned is
// into kMenuTables and must not be freed.
const StaticKeyTable* FindMenuNameTable(std::string_view name)
{
    return FindKeyTable(kMenuTables, name);
}
