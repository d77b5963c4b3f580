#pragma once

#include "worldgen/terrain/DecorObjectParameters.h"

#include <cstddef>

/// The decor colour text of a generated world: lines that pair a 16-character key (a date stamp,
/// from the fourth character of the line) with three whole numbers 0 to 255, the red, green and
/// blue of the palette entry that owns the key. Lines of 16 characters or fewer and lines whose
/// key is unknown change nothing; a key named on several lines takes the last line's values.
struct DecorColourText {
    /// The palette entry keys, by entry index.
    static const char* const kKeys[DecorObjectParameters::kColourCount];
    /// Lines shorter than this are skipped.
    static constexpr size_t kMinLineLength = 17;

    /// Applies every used line of text (size bytes; a NUL ends it early) to block's palette.
    /// Only the named entries' red, green and blue change.
    static void Read(const char* text, size_t size, DecorObjectParameters& block);
};
