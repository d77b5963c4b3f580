#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstddef>
#include <cstdint>

/// A text the interface finds by key: a literal (textId -1) or an id of the game's text bank.
struct KeyedText {
    static constexpr size_t kLiteralChars = 64;
    /// A name key.
    int32_t key = 0;
    int32_t textId = -1;
    char literal[kLiteralChars] = {};
};

/// The longest group between braces that an expansion replaces.
constexpr size_t kKeyedGroupChars = 256;

/// Copies source into destination (size bytes, terminator included, never written past),
/// replacing each "{name}" group by the text of the entry whose key is the name key of name: the
/// literal when its text id is -1, else the text bank's text of that id; the empty text when no
/// entry has that key. True when at least one group was replaced. A group longer than 256
/// characters or a "{" without "}" ends the expansion with false and the text copied so far; a
/// destination too small ends it the same way.
bool ExpandKeyedText(const DynArray_Z<KeyedText>& entries, const char* source, char* destination, size_t size);
