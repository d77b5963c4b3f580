/*
 * Builds two lists of name keys at compile time and offers them as named tables, either all
 * together or one by name. The table entries hold pointers into the key arrays, which are static
 * and so stay valid for the whole run.
 */
#include "game/gui/GameNameTables.h"

namespace {

constexpr std::array<std::string_view, 20> kPadGlyphNames = {
    "EMPTY", "CROSS", "CIRCLE", "SQUARE", "TRIANGLE", "UPDOWN", "LEFTRIGHT", "DIRPAD", "L1", "R1",
    "L2",    "R2",    "L3",     "R3",     "UP",       "DOWN",   "LEFT",      "RIGHT",  "SELECT", "START",
};
// Order matters, since the keys go by wheel number: DYN_FL stands at 0, DYN_BL at 1.
constexpr std::array<std::string_view, 6> kWheelDynamicsNames = {"DYN_FL", "DYN_BL", "DYN_FR",
                                                                  "DYN_BR", "DYN_L",  "DYN_R"};

constexpr auto kPadGlyphKeys = StaticNameKeys(kPadGlyphNames);
constexpr auto kWheelDynamicsKeys = StaticNameKeys(kWheelDynamicsNames);

// A glyph that is not listed is the byte 255: no glyph.
constexpr StaticKeyTable kGameTables[] = {
    {"PadGlyphKeys", kPadGlyphKeys.data(), static_cast<int32_t>(kPadGlyphKeys.size()), 255},
    {"WheelDynamicsKeys", kWheelDynamicsKeys.data(), static_cast<int32_t>(kWheelDynamicsKeys.size()), -1},
};

} // namespace

std::span<const StaticKeyTable> GameNameTables()
{
    return kGameTables;
}

const StaticKeyTable* FindGameNameTable(std::string_view name)
{
    return FindKeyTable(kGameTables, name);
}
