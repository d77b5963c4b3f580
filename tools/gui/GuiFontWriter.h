#pragma once

#include <string>

/// Writes an interface font drawn from the device's built-in 8 x 8 font: the big-file manifest
/// of its Fonts_Z resource "DB:>" + name + ".TFONT" with its page material and bitmap, and the
/// page itself as a 32-bit TGA file beside the manifest (the manifest's name up to its first dot,
/// then ".tga"). Each glyph is the built-in one scaled up to height pixels (a multiple of 8 from 8
/// to 64), cut to its set pixels with one column of spacing, in a cell of its own with a clear pixel
/// round it; the space is half a glyph wide. The
/// glyphs are the printable ASCII characters and the capital "É". False, with why, when the
/// height is refused or a file cannot be written.
bool WriteGuiFont(const std::string& name, int height, const std::string& manifestPath, std::string& why);
