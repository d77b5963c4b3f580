#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "bitmap" line, which fills a Bitmap_Z object's key part with the stored header
/// and its payload with the pixel block of every level (each a quarter of the one before) of
/// every face:
///     bitmap FORMAT WIDTH HEIGHT [mips N] [cube] fill R G B A
///     bitmap FORMAT WIDTH HEIGHT [mips N] [cube] checker CELL R G B A R G B A
///     bitmap FORMAT WIDTH HEIGHT [mips N] [cube] gradient R G B A R G B A    (top row to bottom row)
///     bitmap FORMAT WIDTH HEIGHT [mips N] [cube] disc R G B A R G B A        (centre to rim of the circle)
///     bitmap FORMAT WIDTH HEIGHT [mips N] [cube] discs R G B A R G B A U V W H [U V W H ...]
///                                            (centre to edge of the ellipse filling each rectangle of
///                                            texture coordinates, v from the top row; the second
///                                            colour outside them)
///     bitmap FORMAT tga FILE [mips N]        a true-colour TGA file, relative to the manifest's folder
/// FORMAT is one of BM_5551 BM_565 BM_4444 BM_1555 BM_8888 BM_888 BM_I8; colours are four
/// channels 0 to 1; N levels below the first, the last no smaller than 1 by 1. Lower levels sample the level above. False with what set when the line or the
/// file is wrong; key and payload are then unchanged.
bool AppendBitmapDirective(const std::vector<std::string>& words, const std::string& objectName,
                           const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                           std::string& what);
