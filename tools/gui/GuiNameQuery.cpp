/*
 * Turns a table name and an entry name into the entry's position, and for two tables a position
 * back into a name. Look-ups by name hash the name once with NameKeyOf and compare keys;
 * FindNamePosition tries the menu tables, then the game tables, then the three tables searched by
 * the local helpers.
 */
#include "tools/gui/GuiNameQuery.h"

#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "game/agents/GameActionSet.h"
#include "game/gui/GameNameTables.h"
#include "game/gui/MenuNameTables.h"
#include "game/weather/FxMaterialTable.h"

namespace {

// Scans from record 0, so a name held by several records gives the lowest one. A zero key matches
// nothing, even an entry whose own key is zero.
int32_t FirstFxRecord(NameKey_Z key)
{
    for (int32_t i = 0; i < kFxTableSize; ++i)
        if (key != 0 && NameKeyOf(GameFxMaterialName(i)) == key)
            return i;
    return -1;
}

int32_t KeyPosition(std::span<const NameKey_Z> keys, NameKey_Z key)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (key != 0 && keys[i] == key)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t PadButtonPosition(NameKey_Z key)
{
    for (int32_t i = 0; i < InputPlatForm_Z::kPadControlCount; ++i)
        if (key != 0 && NameKeyOf(InputPlatForm_Z::kPadControlNames[i]) == key)
            return i;
    return -1;
}

} // namespace

bool FindNamePosition(const std::string& table, const std::string& name, int32_t& position, std::string& why)
{
    const NameKey_Z key = NameKeyOf(name.c_str());
    const StaticKeyTable* keys = FindMenuNameTable(table);
    if (keys == nullptr)
        keys = FindGameNameTable(table);
    // An absent name still returns true, with the table's own result for it in position; false is
    // kept for an unknown table.
    if (keys != nullptr) {
        position = FindKeyPosition(*keys, key);
        return true;
    }
    if (table == "PadButtonKeys") {
        position = PadButtonPosition(key);
        return true;
    }
    if (table == "InputActionKeys") {
        position = KeyPosition(InputActionKeys(), key);
        return true;
    }
    if (table == "FxMaterialTable") {
        position = FirstFxRecord(key);
        return true;
    }
    why = "no table " + table;
    return false;
}

bool FindNameAt(const std::string& table, int32_t position, std::string& name, std::string& why)
{
    const char* found = nullptr;
    if (table == "FxMaterialTable") {
        found = GameFxMaterialName(position);
    } else if (table == "BitmapFormatNames") {
        // The range is checked before the cast, which would otherwise turn 256 into format 0.
        if (position >= 0 && position <= 0xFF)
            found = BitmapFormat::Name(static_cast<uint8_t>(position));
    } else {
        why = "the table " + table + " keeps no names";
        return false;
    }
    name = found != nullptr ? found : "";
    return true;
}
