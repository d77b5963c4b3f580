#pragma once

#include "game/gui/StaticKeyTable.h"

#include <span>
#include <string_view>

/// The static name tables of the menus, dialogs and pause pages, filled while compiling: the box
/// styles ("FrameStyleKeys", absent 0 = "NONE"), the dialog pages and items of the menu manager and
/// of the front and back in-game layers ("MenuManagerPages", "MenuManagerItems", "FrontPages",
/// "FrontItems", "BackPages", "BackItems", an item's key taken over its page's name and its own),
/// and the item ids of the pause pages ("HaloItemIds" ... "RaceMenuItemIds"); absent -1 but for
/// the box styles.
std::span<const StaticKeyTable> MenuNameTables();

/// The menu table of that name, or null.
const StaticKeyTable* FindMenuNameTable(std::string_view name);
