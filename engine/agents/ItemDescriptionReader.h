#pragma once

#include "engine/agents/InGameItem.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

/// Reads the items of an in-game data layer's description: a text of words separated by tabs,
/// line ends and spaces, where each "ITEM" word opens an item "{ ... }" of keyword lines (NAME,
/// PARAM, KEYWORD, ICON, FONT, ALIGN, HIDE, GREY, START_COLOR, END_COLOR, CENTER, SCALE).
/// Keywords match whole words, case counts. The reader never reads past the text, never writes
/// past a record: an item that the text ends inside keeps what was read, a NAME is cut at 127
/// bytes and parameters past the eighth are dropped. Main thread.
class ItemDescriptionReader {
public:
    /// Where ICON and FONT names are looked up: the material of a name key (null handle when none)
    /// and the index of a font in the system font list (-1 when none).
    struct Lookups {
        std::function<Handle_Z(NameKey_Z)> material;
        std::function<int32_t(NameKey_Z)> font;
    };

    ItemDescriptionReader(std::string_view text, Lookups lookups);

    /// Reads up to the next item and fills item with it (defaults for what it does not give);
    /// false when the text holds no further item.
    bool ReadItem(InGameItem& item);

private:
    /// The next word, or an empty view at the end of the text.
    std::string_view NextWord();
    /// Moves past the next occurrence of c; false when the text ends first.
    bool SkipPast(char c);
    /// Words of a NAME or PARAM list: leading "{" words skipped, then every word up to "}".
    template <class Visit>
    void ReadList(Visit visit);
    /// KEYWORD, ICON and FONT: the word after the next "{" character, then past the next "}".
    std::string_view ReadBracedValue();
    void ReadName(InGameItem& item);
    void ReadParams(InGameItem& item);
    /// Handles one keyword line of an item; any other word is passed over.
    void ReadKeyword(std::string_view word, InGameItem& item);

    std::string_view text;
    size_t position = 0;
    Lookups lookups;
};

/// Integer word of a description: optional sign, then digits up to the first other character;
/// 0 without digits, saturated at the ends of the range.
int32_t ParseDescriptionInteger(std::string_view word);
/// Decimal word of a description (C rules); 0 when it holds no number.
float ParseDescriptionFloat(std::string_view word);
