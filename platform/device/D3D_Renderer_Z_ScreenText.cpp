/*
 * Makes a fixed-cell bitmap font and draws strings with it, one textured rectangle per visible
 * glyph. CreateScreenFont fills a table indexed by character byte and paints the same cells into a
 * bitmap held by the font material. DrawString then selects that material, walks the bytes, obeys
 * the control codes among them, and sends each glyph to DrawRect2D before putting the former
 * material back. The table and the bitmap must use the same cell layout, or the glyphs would show
 * the wrong pixels.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/ScreenFontGlyphs.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kFontBitmapSize = 128;
// Sixteen cells of 8 pixels fill the bitmap's 128-pixel row exactly, so these constants and the
// glyph size must change together.
constexpr int kFontCellsPerRow = 16;
constexpr uint32_t kFontClampFlags = 0x300;
// All four 4-bit channels full: opaque white, so the vertex colour alone decides the colour of the
// text.
constexpr uint16_t kFontSetPixel = 0xFFFF;
constexpr float kFontTexelOffset = 0.25f;
constexpr uint32_t kFontBitmapFilteredBit = 0x4;    // the carried word's bit that asks for linear filters
constexpr float kTextLineHeight = 11.0f;
// The codes below are consumed by DrawString, so '~' (0x7E) and '^' (0x5E) cannot be printed. Two
// of them lie above 0x7F, which is why the text is read as unsigned bytes: a signed char would
// never equal them.
constexpr uint8_t kTextNewLine = 0x0A;
constexpr uint8_t kTextNewLineAlt = 0x7E;
constexpr uint8_t kTextColourCode = 0x5E;
constexpr uint8_t kTextRightAlign = 0xA3;
constexpr uint8_t kTextOutline = 0xB5;
constexpr uint8_t kTextSpace = 0x20;

void FillFontPixels(Bitmap_Z& bitmap)
{
    auto* pixels = reinterpret_cast<uint16_t*>(bitmap.GetData());
    std::memset(pixels, 0, bitmap.GetDataBytes());
    // Glyph 17 goes to column 1, row 1, so its cell starts at (8, 8), and its pixel (2, 3) lands
    // at index (8 + 3) * 128 + 8 + 2 = 1418. Rows are taken to be exactly 128 pixels apart,
    // without padding.
    for (int g = 0; g < kScreenFontGlyphs; ++g) {
        const int cellX = g % kFontCellsPerRow * kScreenGlyphSize;
        const int cellY = g / kFontCellsPerRow * kScreenGlyphSize;
        for (int y = 0; y < kScreenGlyphSize; ++y)
            for (int x = 0; x < kScreenGlyphSize; ++x)
                if (ScreenFontPixel(g, x, y))
                    pixels[(cellY + y) * kFontBitmapSize + cellX + x] = kFontSetPixel;
    }
}

// Widths of the bytes after a right-alignment mark: colour-code digits count, the marks do not.
float TextWidthAfter(const ScreenGlyph (&glyphs)[256], const uint8_t* text)
{
    float width = 0.0f;
    for (; *text != 0; ++text)
        if (*text != kTextOutline && *text != kTextColourCode)
            width += glyphs[*text].width;
    return width;
}

} // namespace

// Shared by all strings. Outlines take their alpha from here too, not from the text's colour.
Float4 D3D_Renderer_Z::outlineColour{0.0f, 0.0f, 0.0f, 1.0f};

// The glyph table is the renderer's own and is filled every time; the font objects are made once
// per process, so a device made again keeps them.
void D3D_Renderer_Z::CreateScreenFont()
{
    // Codes outside the font keep this default entry, and DrawString draws nothing for an entry
    // whose valid is 0.
    for (ScreenGlyph& glyph : glyphs)
        glyph = ScreenGlyph{};
    for (int g = 0; g < kScreenFontGlyphs; ++g) {
        const auto x = static_cast<float>(g % kFontCellsPerRow * kScreenGlyphSize);
        const auto y = static_cast<float>(g / kFontCellsPerRow * kScreenGlyphSize);
        const auto size = static_cast<float>(kFontBitmapSize);
        ScreenGlyph& glyph = glyphs[kScreenFontFirstCode + g];
        // For glyph 17 the cell runs from 8 to 16, so u0 = 8.25 / 128 and u1 = 16.25 / 128. Both
        // edges shift by the same quarter texel, so the span is still 8 texels.
        glyph.u0 = (x + kFontTexelOffset) / size;
        glyph.v0 = (y + kFontTexelOffset) / size;
        glyph.u1 = (x + kScreenGlyphSize + kFontTexelOffset) / size;
        glyph.v1 = (y + kScreenGlyphSize + kFontTexelOffset) / size;
        glyph.width = kScreenGlyphSize;
        glyph.height = kScreenGlyphSize;
        glyph.valid = 1;
    }
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    // Registered ahead of the early return, so a repeated call sets it again even though the font
    // exists. The callback holds this, so the renderer must be alive whenever it runs.
    classes->SetMarker(HandleCheckStage::Renderer, [this](HandleManager_Z&) { MarkResources(); });
    if (fontMaterial.Get() != nullptr)
        return;
    const Handle_Z materialHandle = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf("FontString_ZMaterial"));
    const Handle_Z bitmapHandle = classes->NewObject(NameKeyOf("Bitmap_Z"), NameKeyOf("FontString_ZBitmap"));
    // The casts give null for an empty handle as well as for an object of another class, so one
    // test covers both.
    auto* material = dynamic_cast<Material_Z*>(materialHandle.Get());
    auto* bitmap = dynamic_cast<Bitmap_Z*>(bitmapHandle.Get());
    if (material == nullptr || bitmap == nullptr)
        return;
    fontMaterial = materialHandle;
    if (!bitmap->Create(BitmapFormat::BM_4444, kFontBitmapSize, kFontBitmapSize, nullptr))
        return;
    bitmap->deviceTexture = Bitmap_Z::kNoDeviceTexture;
    // The cells around the glyphs are see-through: the material blends, or every glyph would
    // cover its whole 8 x 8 cell.
    bitmap->transparencyKind = Bitmap_Z::kTransparencyBlended;
    // Glyph pixels are read one texel to a screen pixel: a linear filter would spread each one over
    // its neighbours (the quarter-texel offset of the glyph table keeps point reads inside the cell).
    bitmap->carriedWord &= ~kFontBitmapFilteredBit;
    FillFontPixels(*bitmap);
    material->layers[0] = bitmapHandle;
    material->UpdateFlags();
    material->flags |= kFontClampFlags;
    material->UpdateFlags();
}

void D3D_Renderer_Z::MarkResources()
{
    // Until the font has been made the handle yields null and there is nothing to mark.
    if (BaseObject_Z* material = fontMaterial.Get())
        material->Mark();
}

void D3D_Renderer_Z::DrawString(const Vec2f& position, const char* text, const Float4& colour, float depth, float,
                                int32_t depthTest)
{
    if (text == nullptr)
        return;
    Material_Z* saved = drawState.material;
    SetMaterial(dynamic_cast<Material_Z*>(fontMaterial.Get()));
    // The start is rounded down to whole pixels, so glyph texels line up with screen pixels: 10.7
    // becomes 10. New lines return to this x, not to one moved by right alignment.
    const float lineStart = std::floor(position.x);
    float penX = lineStart;
    float penY = std::floor(position.y);
    Float4 current = colour;
    bool aligned = false;
    bool outline = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; bytes[i] != 0; ++i) {
        const uint8_t c = bytes[i];
        if (c == kTextNewLine || c == kTextNewLineAlt) {
            penX = lineStart;
            penY += kTextLineHeight;
            continue;
        }
        // The form is '^' and three bytes for red, green and blue. A cut code leaves the loop
        // rather than the method, so the former material is still restored at the end.
        if (c == kTextColourCode) {
            // A code cut by the end of the text is ignored; nothing past the end is read.
            if (bytes[i + 1] == 0 || bytes[i + 2] == 0 || bytes[i + 3] == 0)
                break;
            // Each digit is in tenths of the string's own colour, not of the current one, so codes
            // do not build up: "^950" on white gives (0.9, 0.5, 0.0). Alpha stays the caller's.
            const auto digit = [&](size_t at) { return 0.1f * static_cast<float>(bytes[at] - '0'); };
            current = Float4{digit(i + 1) * colour.x, digit(i + 2) * colour.y, digit(i + 3) * colour.z, colour.w};
            // Skips the three digits; the loop's own step passes the '^'.
            i += 3;
            continue;
        }
        // The pen moves left by the width of what follows, so the text ends where the mark stood:
        // at x = 200, five 8-pixel letters start at 160. Only the first mark in a string has this
        // effect.
        if (c == kTextRightAlign) {
            if (!aligned)
                penX -= TextWidthAfter(glyphs, bytes + i + 1);
            aligned = true;
            continue;
        }
        // The mark is a switch: the first turns the outline on, the next turns it off.
        if (c == kTextOutline) {
            outline = !outline;
            continue;
        }
        // A space or a code without a glyph moves the pen by its table width but costs no
        // rectangle.
        const ScreenGlyph& glyph = glyphs[c];
        if (c == kTextSpace || glyph.valid == 0) {
            penX += glyph.width;
            continue;
        }
        const Vec2f uv0(glyph.u0, glyph.v0);
        const Vec2f uv1(glyph.u1, glyph.v1);
        // Four copies, each one pixel off, go down before the glyph itself so that it covers their
        // middle and only a rim shows. An outlined glyph therefore takes five rectangles.
        if (outline) {
            constexpr float kShifts[4][2] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
            for (const auto& shift : kShifts) {
                const Vec2f from(penX + shift[0], penY + shift[1]);
                DrawRect2D(from, Vec2f(from.x + glyph.width, from.y + glyph.height), uv0, uv1, outlineColour,
                           outlineColour, depth, depthTest);
            }
        }
        DrawRect2D(Vec2f(penX, penY), Vec2f(penX + glyph.width, penY + glyph.height), uv0, uv1, current, current,
                   depth, depthTest);
        penX += glyph.width;
    }
    SetMaterial(saved);
}
