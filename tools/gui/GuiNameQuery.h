#pragma once

#include <cstdint>
#include <string>

/// The number that the code uses for a name in a static name table, by the table's name: the
/// menu and dialog tables and the pause pages' item ids (MenuNameTables.h), the glyph and wheel
/// tables (GameNameTables.h), "PadButtonKeys" (the input platform's pad controls) and
/// "InputActionKeys" (the game's action names), each with its own result for an absent name;
/// "FxMaterialTable" gives the first record of a material name. False, with why, for an unknown
/// table.
bool FindNamePosition(const std::string& table, const std::string& name, int32_t& position, std::string& why);

/// The name at a position of the tables that keep their names: "FxMaterialTable" (record number)
/// and "BitmapFormatNames" (format value); empty for a position without a name. False, with why,
/// for another table.
bool FindNameAt(const std::string& table, int32_t position, std::string& name, std::string& why);
