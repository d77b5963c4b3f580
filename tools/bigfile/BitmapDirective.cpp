/*
 * Turns the words of one bitmap line into a stored bitmap, the header going to key and the pixel
 * bytes to payload. The top level is first made as float colours, from a pattern or from a TGA
 * file, so that the steps after it need not know where the picture came from. A loop then encodes
 * the level in the chosen format, halves it and goes on until the wanted number of levels is
 * reached. Helpers share no state: the shape and the level are passed from one to the next. Both
 * outputs are touched after the last check has passed, which leaves them unchanged on failure.
 */
#include "tools/bigfile/BitmapDirective.h"

#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/TgaReader.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Bounds typed sizes and TGA pictures alike. It goes with the mip limit below: 4096 >> 12 is 1, so
// twelve halvings take the largest edge exactly down to one texel.
constexpr int32_t kBitmapDirectiveMaxEdge = 4096;
constexpr uint32_t kBitmapDirectiveMaxMips = 12;

// A level as colours, rows top first.
struct DirectiveLevel {
    // Once a level is filled, colours holds width * height entries and the texel at x, y is entry
    // y * width + x.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<BitmapColor> colours;
};

// What the line asks for. mips counts the levels below the first, so mips + 1 levels are stored
// for a face.
struct DirectiveShape {
    uint8_t format = BitmapFormat::BM_NONE;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t mips = 0;
    bool cube = false;
};

// The whole word must be a number: the first test refuses a word with no digits, the second one
// with a tail such as "12px". The range test is written so that a NaN fails it too. value is
// overwritten even when the result is false, so callers must look at the result first.
bool DirectiveNumber(const std::string& word, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && value >= low && value <= high;
}

// Reads four channels starting at word at. A list that ends too early is refused before it is
// indexed, and out is set once all four have parsed.
bool DirectiveColour(const std::vector<std::string>& words, size_t at, BitmapColor& out)
{
    double c[4] = {};
    for (size_t i = 0; i < 4; ++i)
        if (at + i >= words.size() || !DirectiveNumber(words[at + i], 0.0, 1.0, c[i]))
            return false;
    out = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
    return true;
}

// Compares the word with the names BitmapFormat itself gives, so the spelling is kept in one
// place. format keeps its old value when nothing matches.
bool DirectiveFormat(const std::string& word, uint8_t& format)
{
    for (const uint8_t f : {BitmapFormat::BM_5551, BitmapFormat::BM_565, BitmapFormat::BM_4444, BitmapFormat::BM_1555,
                            BitmapFormat::BM_8888, BitmapFormat::BM_888, BitmapFormat::BM_I8}) {
        if (word == BitmapFormat::Name(f)) {
            format = f;
            return true;
        }
    }
    return false;
}

// Truncates instead of rounding: 0.5 gives 127, 0.999 gives 254 and 1.0 gives 255.
uint8_t DirectiveByte(float value)
{
    return static_cast<uint8_t>(std::trunc(SaturateF(value) * 255.0f));
}

// The pixel bytes of one level in the format's layout.
void EncodeLevel(uint8_t format, const DirectiveLevel& level, std::vector<uint8_t>& out)
{
    // Appends texel after texel without row padding, so the byte count follows from the number of
    // colours alone.
    for (const BitmapColor& c : level.colours) {
        const uint8_t r = DirectiveByte(c.red);
        const uint8_t g = DirectiveByte(c.green);
        const uint8_t b = DirectiveByte(c.blue);
        const uint8_t a = DirectiveByte(c.alpha);
        if (format == BitmapFormat::BM_8888) {
            // Blue goes first, which makes a little-endian 32-bit word with alpha in the top byte.
            out.insert(out.end(), {b, g, r, a});
        } else if (format == BitmapFormat::BM_888) {
            out.insert(out.end(), {b, g, r});
        } else if (format == BitmapFormat::BM_I8) {
            // A plain average without weights, alpha being dropped: pure red gives 255 / 3 = 85.
            // The sum is done in int, so it cannot overflow a byte.
            out.push_back(static_cast<uint8_t>((r + g + b) / 3));
        } else {
            // DirectiveFormat lets through four formats besides those tested above, BM_5551,
            // BM_565, BM_4444 and BM_1555, and all of them take 16 bits a texel. The low byte is
            // stored first.
            const uint16_t v = Bitmap_Z::Pack16(format, r, g, b, a);
            out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
        }
    }
}

// Each level samples every other pixel of the one above.
DirectiveLevel HalveLevel(const DirectiveLevel& above)
{
    // Nothing is averaged: the top left texel of each 2 by 2 group is kept. A checker with cells
    // of one texel therefore turns into the plain first colour one level down, and a level 5
    // texels wide gives 2 that come from columns 0 and 2.
    DirectiveLevel level;
    // A side stops at 1 while the other goes on shrinking: 8 by 1 becomes 4 by 1, then 2 by 1.
    level.width = above.width > 1 ? above.width / 2 : 1;
    level.height = above.height > 1 ? above.height / 2 : 1;
    level.colours.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height));
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x) {
            const int32_t sx = std::min(x * 2, above.width - 1);
            const int32_t sy = std::min(y * 2, above.height - 1);
            level.colours[static_cast<size_t>(y) * level.width + x] =
                above.colours[static_cast<size_t>(sy) * above.width + sx];
        }
    return level;
}

// The first colour at the centre, blending into the second at the rim of the largest circle that
// fits (texel centres measured), the second beyond it: a soft round spot.
void DiscLevel(const DirectiveShape& shape, const BitmapColor& centre, const BitmapColor& rim, DirectiveLevel& level)
{
    // The shorter side sets the circle, so a wide picture shows the second colour at its left and
    // right. level must already have its colours sized to the shape, as PatternLevel does.
    const float radius = 0.5f * static_cast<float>(std::min(shape.width, shape.height));
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x) {
            // The half texel moves the measure to the texel's centre. In a 4 by 4 picture the
            // corner lies at -1.5, -1.5, a distance of 2.12 over a radius of 2, which is held to 1
            // and gives the rim colour; the four middle texels lie at 0.71 and get t = 0.35, so
            // none has the pure centre colour.
            const float dx = static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(shape.width);
            const float dy = static_cast<float>(y) + 0.5f - 0.5f * static_cast<float>(shape.height);
            const float t = std::min(std::sqrt(dx * dx + dy * dy) / radius, 1.0f);
            level.colours[static_cast<size_t>(y) * shape.width + x] =
                BitmapColor{centre.red + (rim.red - centre.red) * t, centre.green + (rim.green - centre.green) * t,
                            centre.blue + (rim.blue - centre.blue) * t, centre.alpha + (rim.alpha - centre.alpha) * t};
        }
}

// One soft spot in each rectangle of texture coordinates (u, v, width, height; v from the top row),
// the ellipse that fills it going from the first colour at its centre to the second at its edge,
// the second colour wherever no rectangle is: a particle atlas whose cells are all soft spots.
bool DiscsLevel(const std::vector<std::string>& words, size_t at, const BitmapColor& centre, const BitmapColor& rim,
                DirectiveLevel& level)
{
    // At least one rectangle is needed, in whole groups of four words. The subtraction cannot
    // wrap, because the caller has already read eight channels ending just before at.
    if (at == words.size() || (words.size() - at) % 4 != 0)
        return false;
    std::vector<double> rects(words.size() - at);
    // Each number is checked by itself, so a rectangle may reach past the right or bottom edge;
    // the part outside has no texels and is cut off.
    for (size_t i = 0; i < rects.size(); ++i)
        if (!DirectiveNumber(words[at + i], 0.0, 1.0, rects[i]))
            return false;
    // A width or height of zero is refused here, since the half sizes are divisors below.
    for (size_t r = 0; r < rects.size(); r += 4)
        if (rects[r + 2] <= 0.0 || rects[r + 3] <= 0.0)
            return false;
    // Texels that no rectangle covers keep this colour, as the loop below writes to covered ones
    // alone.
    std::fill(level.colours.begin(), level.colours.end(), rim);
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x) {
            const double u = (static_cast<double>(x) + 0.5) / static_cast<double>(level.width);
            const double v = (static_cast<double>(y) + 0.5) / static_cast<double>(level.height);
            for (size_t r = 0; r < rects.size(); r += 4) {
                const double halfW = 0.5 * rects[r + 2];
                const double halfH = 0.5 * rects[r + 3];
                // Scales the offset from the rectangle's centre so that its edges lie at -1 and 1.
                // For a rectangle 0 0 0.5 0.5, u = 0.25 gives 0 and u = 0.125 gives -0.5. Scaling
                // each axis by its own half size is what makes the spot an ellipse.
                const double dx = (u - rects[r] - halfW) / halfW;
                const double dy = (v - rects[r + 1] - halfH) / halfH;
                if (std::abs(dx) > 1.0 || std::abs(dy) > 1.0)
                    continue;
                const float t = static_cast<float>(std::min(std::sqrt(dx * dx + dy * dy), 1.0));
                level.colours[static_cast<size_t>(y) * level.width + x] =
                    BitmapColor{centre.red + (rim.red - centre.red) * t, centre.green + (rim.green - centre.green) * t,
                                centre.blue + (rim.blue - centre.blue) * t, centre.alpha + (rim.alpha - centre.alpha) * t};
                // The first listed rectangle that holds the texel wins, even in a corner beyond
                // its ellipse where it gives the second colour. A later rectangle overlapping it
                // does not show there.
                break;
            }
        }
    return true;
}

// Fills the top level from the pattern words. Each test takes in the pattern's name, its word
// count and its numbers together, so a wrong channel or a word too many falls through to the
// message at the end. The level is sized before the tests and stays sized on failure.
bool PatternLevel(const std::vector<std::string>& words, size_t at, const DirectiveShape& shape, DirectiveLevel& level,
                  std::string& what)
{
    level.width = shape.width;
    level.height = shape.height;
    level.colours.resize(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height));
    // When no words are left the empty name matches no pattern, and the line is refused with the
    // list of forms.
    const std::string pattern = at < words.size() ? words[at] : "";
    BitmapColor first;
    BitmapColor second;
    double cell = 0.0;
    if (pattern == "fill" && words.size() == at + 5 && DirectiveColour(words, at + 1, first)) {
        for (BitmapColor& c : level.colours)
            c = first;
        return true;
    }
    if (pattern == "checker" && words.size() == at + 10 && DirectiveNumber(words[at + 1], 1.0, 4096.0, cell) &&
        DirectiveColour(words, at + 2, first) && DirectiveColour(words, at + 6, second)) {
        // A fraction is cut off, 2.5 giving cells of 2. The lower bound of 1 in the test above
        // keeps this from becoming a zero divisor.
        const auto size = static_cast<int32_t>(cell);
        // Cell numbers across and down are added, and an odd sum takes the second colour. With
        // cells of 2, texel 3, 0 has 1 + 0 and is second; texel 3, 2 has 1 + 1 and is first.
        for (int32_t y = 0; y < shape.height; ++y)
            for (int32_t x = 0; x < shape.width; ++x)
                level.colours[static_cast<size_t>(y) * shape.width + x] = ((x / size + y / size) & 1) ? second : first;
        return true;
    }
    if (pattern == "gradient" && words.size() == at + 9 && DirectiveColour(words, at + 1, first) &&
        DirectiveColour(words, at + 5, second)) {
        for (int32_t y = 0; y < shape.height; ++y) {
            // Dividing by height - 1 makes the last row exactly the second colour: with 5 rows, t
            // runs 0, 0.25, 0.5, 0.75, 1. A single row has nothing to blend towards and takes the
            // first colour.
            const float t = shape.height > 1 ? static_cast<float>(y) / static_cast<float>(shape.height - 1) : 0.0f;
            const BitmapColor c{first.red + (second.red - first.red) * t, first.green + (second.green - first.green) * t,
                                first.blue + (second.blue - first.blue) * t,
                                first.alpha + (second.alpha - first.alpha) * t};
            for (int32_t x = 0; x < shape.width; ++x)
                level.colours[static_cast<size_t>(y) * shape.width + x] = c;
        }
        return true;
    }
    if (pattern == "disc" && words.size() == at + 9 && DirectiveColour(words, at + 1, first) &&
        DirectiveColour(words, at + 5, second)) {
        DiscLevel(shape, first, second, level);
        return true;
    }
    // The one pattern without a fixed word count; DiscsLevel checks what follows the two colours.
    if (pattern == "discs" && DirectiveColour(words, at + 1, first) && DirectiveColour(words, at + 5, second) &&
        DiscsLevel(words, at + 9, first, second, level))
        return true;
    what = "bitmap takes fill R G B A, checker CELL R G B A R G B A, gradient R G B A R G B A, disc R G B A R G B A or "
           "discs R G B A R G B A followed by rectangles U V W H";
    return false;
}

bool TgaLevel(const std::string& name, const std::string& fileFolder, DirectiveLevel& level, std::string& what)
{
    // The name is checked before a path is built from it, so a refused name is never opened.
    if (!IsManifestFileName(name)) {
        what = "bitmap tga " + name + ": a file name must stay inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? name : fileFolder + "/" + name;
    // A file that does not open gives an empty byte list here. The test below asks is_open before
    // it parses, which leaves why empty and selects the "cannot read it" text.
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    TgaImage image;
    std::string why;
    if (!file.is_open() || !ReadTga(bytes.data(), bytes.size(), image, why)) {
        what = "bitmap tga " + path + ": " + (why.empty() ? "cannot read it" : why);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kBitmapDirectiveMaxEdge ||
        image.height > kBitmapDirectiveMaxEdge) {
        what = "bitmap tga " + path + ": the picture must be 1 to 4096 pixels a side";
        return false;
    }
    level.width = static_cast<int32_t>(image.width);
    level.height = static_cast<int32_t>(image.height);
    // Bytes per pixel: 2, 3 or 4 for pictures of 16, 24 or 32 bits.
    const uint32_t step = image.bitsPerPixel / 8;
    for (size_t i = 0; i + step <= image.pixels.size(); i += step) {
        const uint8_t* p = image.pixels.data() + i;
        if (step == 2) {
            // Five bits a channel with red highest and one bit of alpha on top. The bytes 00 7C
            // make 0x7C00: red 31 / 31 = 1, green and blue 0, alpha 0.
            const uint32_t v = p[0] | p[1] << 8;
            level.colours.push_back({static_cast<float>((v >> 10) & 31) / 31.0f, static_cast<float>((v >> 5) & 31) / 31.0f,
                                     static_cast<float>(v & 31) / 31.0f, (v & 0x8000) ? 1.0f : 0.0f});
        } else {
            // The file keeps blue first, so the indices run backwards. A picture without a fourth
            // byte is opaque.
            level.colours.push_back({p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, step == 4 ? p[3] / 255.0f : 1.0f});
        }
    }
    return true;
}

// Reads the optional words in their fixed order, mips before cube, and moves at past what it took.
// Words it does not know are left where they are: "cube mips 3" stops at mips, and the caller then
// refuses the leftover. False means a bad mip count.
bool ParseShapeOptions(const std::vector<std::string>& words, size_t& at, DirectiveShape& shape)
{
    double mips = 0.0;
    if (at + 1 < words.size() && words[at] == "mips") {
        // DirectiveNumber accepts fractions, so a count such as 2.5 has to be refused here.
        if (!DirectiveNumber(words[at + 1], 0.0, kBitmapDirectiveMaxMips, mips) || mips != std::floor(mips))
            return false;
        shape.mips = static_cast<uint32_t>(mips);
        at += 2;
    }
    if (at < words.size() && words[at] == "cube") {
        shape.cube = true;
        ++at;
    }
    return true;
}

// The transparency kind a material takes from its first layer: a picture with a texel short of full
// alpha is blended (a font page, an overlay), or cut out when its format keeps one bit of alpha;
// an opaque picture, or a format without alpha, sets none.
uint8_t TransparencyKindOf(uint8_t format, const DirectiveLevel& top)
{
    // Judges the top level alone, and the first texel short of full alpha decides.
    const bool oneBitAlpha = format == BitmapFormat::BM_5551 || format == BitmapFormat::BM_1555;
    if (format != BitmapFormat::BM_8888 && format != BitmapFormat::BM_4444 && !oneBitAlpha)
        return Bitmap_Z::kTransparencyUnset;
    for (const BitmapColor& c : top.colours) {
        const uint8_t r = DirectiveByte(c.red);
        const uint8_t g = DirectiveByte(c.green);
        const uint8_t b = DirectiveByte(c.blue);
        const uint8_t a = DirectiveByte(c.alpha);
        // The 16-bit formats are compared after packing, so an alpha that stores the same bits as
        // 255 counts as full. What matters is the stored picture, not the colour it was made from.
        const bool full = format == BitmapFormat::BM_8888 ? a == 255
                                                          : Bitmap_Z::Pack16(format, r, g, b, a) ==
                                                                Bitmap_Z::Pack16(format, r, g, b, 255);
        if (!full)
            return oneBitAlpha ? Bitmap_Z::kTransparencyCutOut : Bitmap_Z::kTransparencyBlended;
    }
    return Bitmap_Z::kTransparencyUnset;
}

// Appends 32 bytes with no tags between them, so the order and width of each write are the format.
// The mip count fits its byte because ParseShapeOptions stops it at 12.
void WriteBitmapHeader(const std::string& objectName, const DirectiveShape& shape, uint32_t dataSize,
                       uint8_t transparencyKind, std::vector<uint8_t>& key)
{
    ByteWriter out(key);
    out.WriteU32(ComputeNameKey(0, objectName));
    out.WriteU16(shape.cube ? Bitmap_Z::kKindCube : Bitmap_Z::kKindImage);
    out.WriteI32(shape.width);
    out.WriteI32(shape.height);
    out.WriteU32(dataSize);
    out.WriteU32(52);
    out.WriteF32(0.0f);
    out.WriteU8(shape.format);
    out.WriteU8(static_cast<uint8_t>(shape.mips));
    out.WriteU8(4);
    out.WriteU8(Bitmap_Z::kPaletteRgba);
    out.WriteU8(shape.format);
    out.WriteU8(transparencyKind);
}

} // namespace

bool AppendBitmapDirective(const std::vector<std::string>& words, const std::string& objectName,
                           const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                           std::string& what)
{
    DirectiveShape shape;
    // The length test must come first, as it also covers the reading of words[2] below. words[0]
    // is not looked at.
    if (words.size() < 3 || !DirectiveFormat(words[1], shape.format)) {
        what = "bitmap takes a format: BM_5551 BM_565 BM_4444 BM_1555 BM_8888 BM_888 BM_I8";
        return false;
    }
    DirectiveLevel top;
    size_t at = 2;
    if (words[2] == "tga") {
        at = 4;
        if (words.size() < 4) {
            what = "bitmap tga takes one file";
            return false;
        }
        if (!TgaLevel(words[3], fileFolder, top, what))
            return false;
        // The shared option parser accepts cube, so it has to be turned down here for a picture,
        // along with any words left over.
        if (!ParseShapeOptions(words, at, shape) || shape.cube || at != words.size()) {
            what = "bitmap tga FILE takes only mips N after the file";
            return false;
        }
        shape.width = top.width;
        shape.height = top.height;
    } else {
        double width = 0.0;
        double height = 0.0;
        // The sides must be whole numbers. The tests run left to right, so floor sees values that
        // have already been parsed and bounded.
        if (words.size() < 4 || !DirectiveNumber(words[2], 1.0, kBitmapDirectiveMaxEdge, width) ||
            !DirectiveNumber(words[3], 1.0, kBitmapDirectiveMaxEdge, height) || width != std::floor(width) ||
            height != std::floor(height)) {
            what = "bitmap takes a width and a height of 1 to 4096";
            return false;
        }
        shape.width = static_cast<int32_t>(width);
        shape.height = static_cast<int32_t>(height);
        at = 4;
        if (!ParseShapeOptions(words, at, shape)) {
            what = "bitmap mips takes 0 to 12";
            return false;
        }
        // The shape's width and height must be set by now, since the pattern is drawn at that
        // size.
        if (!PatternLevel(words, at, shape, top, what))
            return false;
    }
    // The device refuses a texture with levels past 1 by 1: such a bitmap would draw untextured.
    if ((std::max(shape.width, shape.height) >> shape.mips) == 0) {
        // The longer side decides: 256 by 64 may have 8 levels below the first, as 256 >> 8 is 1,
        // while 9 gives 0 and is refused.
        what = "bitmap mips goes past the 1 by 1 level";
        return false;
    }
    // Every level is stored at the size the bitmap's layout gives it: a quarter of the level above.
    Bitmap_Z layout;
    layout.format = shape.format;
    layout.width = shape.width;
    layout.height = shape.height;
    const uint64_t firstBytes = layout.GetLevelBytes();
    std::vector<uint8_t> face;
    // A copy, because the loop replaces level while the untouched top is still needed for the
    // transparency kind.
    DirectiveLevel level = top;
    uint64_t levelBytes = firstBytes;
    for (uint32_t i = 0; i <= shape.mips; ++i) {
        std::vector<uint8_t> encoded;
        EncodeLevel(shape.format, level, encoded);
        // Cuts the level or fills it up with zeros, so that offsets follow the quarter rule
        // whatever the shape. If 8 by 2 texels in BM_8888 take 64 bytes, the 2 by 1 level encodes
        // to 8 bytes and is cut to 4.
        encoded.resize(levelBytes);
        face.insert(face.end(), encoded.begin(), encoded.end());
        level = HalveLevel(level);
        levelBytes >>= 2;
    }
    // Nothing after this point returns false, so header and pixels are added together.
    WriteBitmapHeader(objectName, shape, 0, TransparencyKindOf(shape.format, top), key);
    // A cube gets six identical faces, each with its full run of levels before the next begins.
    for (int f = 0; f < (shape.cube ? 6 : 1); ++f)
        payload.insert(payload.end(), face.begin(), face.end());
    return true;
}
