#pragma once

#include <cstdint>

/// The renderer's built-in 8 x 8 font: glyph g draws the character code 32 + g, for the codes 32
/// (space) to 254.
inline constexpr int kScreenFontGlyphs = 223;
inline constexpr int kScreenFontFirstCode = 32;
inline constexpr int kScreenGlyphSize = 8;

/// Whether pixel (x, y) of glyph g is set; x runs right and y down, both 0 to 7.
bool ScreenFontPixel(int glyph, int x, int y);
