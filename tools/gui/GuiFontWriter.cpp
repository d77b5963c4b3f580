/*
 * Draws the device's built-in 8 x 8 glyphs, enlarged by a whole factor, onto one TGA page and
 * writes a text manifest that describes the font over it. WriteGuiFont checks its input, then
 * DrawGlyph fills one cell of a shared pixel buffer for each code and returns the rectangle that
 * Manifest prints later. The page's file name is taken from the manifest's path, so that the two
 * lie side by side.
 */
#include "tools/gui/GuiFontWriter.h"

#include "platform/device/ScreenFontGlyphs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 16 by 8 gives 128 cells. Codes 32 to 126 fill slots 0 to 94 and the accented capital takes slot
// 95, so the last two rows stay clear. A slot of 128 or more would be drawn past the end of the
// pixel buffer.
constexpr int kPageColumns = 16;
constexpr int kPageRows = 8;
constexpr int kFirstCode = 32;
constexpr int kLastAsciiCode = 126;
constexpr int kCapitalEAcute = 201;
// UTF-8 of U+00C9 as the font's packed code.
constexpr uint32_t kCapitalEAcutePacked = 0xC389;
// A cell holds its glyph with a clear pixel on every side, so that the linear filter at a glyph's
// edge reads clear texels, never the neighbouring glyph.
constexpr int kCellPixels = kScreenGlyphSize + 2;

// The rectangle is in page pixels, with right and bottom just past its last column and row.
// yOffset is the height of the clear rows cropped off above the ink: ink that starts in row 5
// gives 10 at scale 2.
struct PageGlyph {
    uint32_t packed = 0;
    int yOffset = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string comment;
};

// The set columns and rows of a built-in glyph: false for a blank one.
bool InkBounds(int glyph, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow)
{
    // The bounds start inside out, so the first set pixel fixes all four; when none is set,
    // lastColumn stays -1, which is the test for a blank glyph.
    firstColumn = firstRow = kScreenGlyphSize;
    lastColumn = lastRow = -1;
    for (int y = 0; y < kScreenGlyphSize; ++y)
        for (int x = 0; x < kScreenGlyphSize; ++x)
            if (ScreenFontPixel(glyph, x, y)) {
                firstColumn = std::min(firstColumn, x);
                lastColumn = std::max(lastColumn, x);
                firstRow = std::min(firstRow, y);
                lastRow = std::max(lastRow, y);
            }
    return lastColumn >= 0;
}

void PutTgaHeader(std::vector<uint8_t>& out, int width, int height)
{
    // Type 2 is uncompressed true colour, here with 32 bits a pixel. Width and height go low byte
    // first: 320 is 0x40, 0x01. In 0x28 the 8 is the number of alpha bits and 0x20 puts the first
    // row at the top, the order in which DrawGlyph fills the buffer.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8), 32, 0x28};
    out.assign(header, header + 18);
}

std::string Comment(int code)
{
    if (code == kCapitalEAcute)
        return "capital E acute";
    if (code == '\\')
        return "backslash";
    return std::string("'") + static_cast<char>(code) + "'";
}

// Draws the glyph of the code into its cell of the page (white, opaque where set) and gives its
// rectangle.
PageGlyph DrawGlyph(int code, int scale, int pageWidth, std::vector<uint8_t>& pixels, int slot)
{
    // At scale 2 a cell is 20 pixels wide. Code 65 has slot 33, which is column 1 of row 2, so its
    // square starts at x = 20 + 2 = 22 and y = 40 + 2 = 42.
    const int cell = kCellPixels * scale;
    PageGlyph g;
    g.packed = code == kCapitalEAcute ? kCapitalEAcutePacked : static_cast<uint32_t>(code);
    g.comment = Comment(code);
    const int glyph = code - kScreenFontFirstCode;
    // The glyph's own 8 x 8 square, one pixel in from its cell's corner.
    const int cellX = (slot % kPageColumns) * cell + scale;
    const int cellY = (slot / kPageColumns) * cell + scale;
    const int glyphSize = kScreenGlyphSize * scale;
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    if (!InkBounds(glyph, firstColumn, lastColumn, firstRow, lastRow)) {
        // The space: half a glyph of nothing, as tall as a glyph.
        g.left = cellX;
        g.right = cellX + glyphSize / 2;
        g.top = cellY;
        g.bottom = cellY + glyphSize;
        return g;
    }
    for (int y = 0; y < kScreenGlyphSize; ++y)
        for (int x = 0; x < kScreenGlyphSize; ++x) {
            if (!ScreenFontPixel(glyph, x, y))
                continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const size_t at = (static_cast<size_t>(cellY + y * scale + dy) * static_cast<size_t>(pageWidth) +
                                       static_cast<size_t>(cellX + x * scale + dx)) * 4;
                    pixels[at] = pixels[at + 1] = pixels[at + 2] = pixels[at + 3] = 0xFF;
                }
        }
    g.yOffset = firstRow * scale;
    g.left = cellX + firstColumn * scale;
    // The right edge takes in one clear column after the ink. With ink in the last column, 7, it
    // is cellX + 9 * scale, exactly the end of the cell, so the rectangle never enters the next
    // glyph's cell.
    g.right = cellX + (lastColumn + 2) * scale;
    g.top = cellY + firstRow * scale;
    g.bottom = cellY + (lastRow + 1) * scale;
    return g;
}

std::string PageName(const std::string& manifestPath)
{
    const size_t slash = manifestPath.find_last_of('/');
    const std::string file = slash == std::string::npos ? manifestPath : manifestPath.substr(slash + 1);
    // Cuts at the first dot: "ui/menu.font.txt" gives "menu.tga", and a name without a dot is kept
    // whole.
    return file.substr(0, file.find('.')) + ".tga";
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Manifest(const std::string& name, int pageWidth, int pageHeight, const std::string& page,
                     const std::vector<PageGlyph>& glyphs)
{
    // These names tie the objects together: the font names the material, the material its _BITMAP,
    // and the bitmap the page file. Each must be spelt the same where it is used and where it is
    // declared.
    const std::string font = "DB:>" + name + ".TFONT";
    const std::string material = name + "_PAGE";
    std::string text = "// The interface font " + name + ", written by guitool font from the device's built-in 8 x 8 font:\n"
                       "// its glyphs, its page material and the page " + page + " (" + std::to_string(pageWidth) +
                       " by " + std::to_string(pageHeight) + ").\n\nblock\n";
    text += "object Fonts_Z " + font + "\n    key namekey " + font + "\n";
    text += "    data u32 " + std::to_string(glyphs.size()) + "                                     // glyphs\n";
    char line[160];
    for (const PageGlyph& g : glyphs) {
        std::snprintf(line, sizeof line, "    data u32 0x%X                                   // %s\n", g.packed,
                      g.comment.c_str());
        text += line;
        text += "    data i32 0\n";
        std::snprintf(line, sizeof line, "    data f32 %d %d %d %d %d\n", g.yOffset, g.left, g.top, g.right, g.bottom);
        text += line;
    }
    text += "    data u32 1                                      // pages\n";
    text += "    data namekey " + material + "\n";
    text += "object Material_Z " + material + "\n    key namekey " + material + "\n";
    text += "    data f32 1 1 1 1                               // colour, opacity\n"
            "    data f32 0.5 0.5 0.5                           // second colour\n"
            "    data u32 0\n"
            "    data f32 1 0                                   // texture transform, first row\n"
            "    data i32 -1 7\n"
            "    data f32 0 1                                   // texture transform, second row\n"
            "    data u16 1 0                                   // layer mask: layer 0\n"
            "    data u32 0                                     // flags: type 0\n"
            "    data f32 0 0 1 0                               // offset, factor, rotation\n"
            "    data f32 0.5 0.5 0.5 1                         // third colour\n"
            "    data f32 0.02 0.6 0 0                          // four factors\n"
            "    data f32 0 0 1 1 0 0                           // scroll, scale, two extra factors\n";
    text += "    data namekey " + material + "_BITMAP           // nine layers: the page, then none\n";
    text += "    data u32 0 0 0 0 0 0 0 0\n";
    text += "object Bitmap_Z " + material + "_BITMAP\n    bitmap BM_8888 tga " + page + "\n";
    return text;
}

bool WriteFile(const std::string& path, const void* bytes, size_t size)
{
    // A failed open makes the write fail too, so the one test at the end reports both. Binary mode
    // keeps the TGA bytes from newline translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

} // namespace

bool WriteGuiFont(const std::string& name, int height, const std::string& manifestPath, std::string& why)
{
    // The scale must come out whole: 16 gives 2 and a page of 320 by 160, while 12 is refused. The
    // upper limit, 64, gives 1280 by 640, which fits the header's 16-bit sizes.
    if (height < kScreenGlyphSize || height > 8 * kScreenGlyphSize || height % kScreenGlyphSize != 0) {
        why = "font " + name + ": the height must be a multiple of 8 from 8 to 64, not " + std::to_string(height);
        return false;
    }
    if (name.empty()) {
        why = "font: a font needs a name";
        return false;
    }
    const int scale = height / kScreenGlyphSize;
    const int pageWidth = kPageColumns * kCellPixels * scale;
    const int pageHeight = kPageRows * kCellPixels * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight) * 4, 0);
    std::vector<PageGlyph> glyphs;
    int slot = 0;
    for (int code = kFirstCode; code <= kLastAsciiCode; ++code)
        glyphs.push_back(DrawGlyph(code, scale, pageWidth, pixels, slot++));
    glyphs.push_back(DrawGlyph(kCapitalEAcute, scale, pageWidth, pixels, slot++));

    const std::string page = PageName(manifestPath);
    std::vector<uint8_t> tga;
    PutTgaHeader(tga, pageWidth, pageHeight);
    // TGA pixels are blue, green, red, alpha: white glyphs read the same either way.
    tga.insert(tga.end(), pixels.begin(), pixels.end());
    // If this fails, the manifest is not touched; if the manifest fails afterwards, the page just
    // written stays on disk.
    if (!WriteFile(Folder(manifestPath) + page, tga.data(), tga.size())) {
        why = "font " + name + ": cannot write " + Folder(manifestPath) + page;
        return false;
    }
    const std::string text = Manifest(name, pageWidth, pageHeight, page, glyphs);
    if (!WriteFile(manifestPath, text.data(), text.size())) {
        why = "font " + name + ": cannot write " + manifestPath;
        return false;
    }
    return true;
}
