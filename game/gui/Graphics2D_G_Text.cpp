/*
 * Measures and draws 2-D text in one of two GUI fonts, either the one held by a DrawList2D or one
 * picked by selector. Sizes come from the font unscaled and are multiplied by the scale
 * afterwards, while a fixed reference capital gives texts with different letters a common
 * baseline. Drawing gathers the context and the TextDraw2D options into one TextStyle and hands it
 * to the font. SelectFont2D comes before the calls that take a context: with a null font they
 * measure zero or draw nothing.
 */
#include "engine/text/Fonts_Z.h"
#include "engine/text/TextStyle.h"
#include "game/agents/GuiFont.h"
#include "game/gui/Graphics2D_G.h"

#include <cmath>

namespace {

// The reference capital that sets the cap height and the baseline of every text.
constexpr const char* kCapReference = "\xC3\x89";
// Indexed by the font selector: 0 is the small font, 1 the big one.
constexpr const char* kFontNames[2] = {"SMALL_FONT", "BIG_FONT"};

struct TextBox2D {
    float top = 0.0f;
    float bottom = 0.0f;
    float rawTop = 0.0f;
    float Height() const { return bottom - top; }
};

TextBox2D BoxOf(const Fonts_Z& font, const char* text)
{
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t rawTop = 0;
    font.GetTextBox(text, top, bottom, rawTop);
    return {static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(rawTop)};
}

float WidthOf(const Fonts_Z& font, const char* text, float spacing, float fixedAdvance)
{
    return static_cast<float>(font.GetTextWidth(text, spacing, fixedAdvance));
}

// The code point as UTF-8 bytes, zero-terminated.
void EncodeUtf8(uint32_t code, char (&out)[5])
{
    // Four bytes at most and the terminator fill the buffer of five. U+00C9 takes the two-byte
    // branch: 0xC0 | 3 gives 0xC3 and 0x80 | 9 gives 0x89, the bytes of kCapReference.
    int n = 0;
    if (code < 0x80) {
        out[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
        out[n++] = static_cast<char>(0xC0 | (code >> 6));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out[n++] = static_cast<char>(0xE0 | (code >> 12));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out[n++] = static_cast<char>(0xF0 | ((code >> 18) & 0x07));
        out[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    out[n] = '\0';
}

} // namespace

// The selector is checked before it indexes the names; any other value gives null, which the
// measuring functions turn into zero sizes.
const Fonts_Z* GetFont2D(int32_t selector)
{
    return selector == 0 || selector == 1 ? FindGuiFont(kFontNames[selector]) : nullptr;
}

void SelectFont2D(DrawList2D& context, bool big)
{
    context.font = GetFont2D(big ? 1 : 0);
    context.bigFont = big ? 1 : 0;
}

// The spacing goes to the font unscaled and is then scaled along with the width; the height does
// not depend on it.
std::pair<float, float> MeasureText2D(const Fonts_Z* font, const char* text, float scale, float spacing,
                                      float fixedAdvance)
{
    if (font == nullptr || text == nullptr)
        return {0.0f, 0.0f};
    return {WidthOf(*font, text, spacing, fixedAdvance) * scale, BoxOf(*font, text).Height() * scale};
}

float MeasureTextWidthFont2D(int32_t selector, const char* text, float scale, float spacing)
{
    return MeasureText2D(GetFont2D(selector), text, scale, spacing).first;
}

float MeasureTextHeightFont2D(int32_t selector, const char* text, float scale)
{
    return MeasureText2D(GetFont2D(selector), text, scale, 0.0f).second;
}

float GetTextHeight2D(const DrawList2D& context, const char* text, float scale)
{
    return MeasureText2D(context.font, text, scale, 0.0f).second;
}

// Measures at scale 1 and divides: a text 24 high with a target of 36 gives 1.5. A zero height, as
// from a missing font, gives 0 instead of a division by zero.
float FitTextHeight2D(const DrawList2D& context, const char* text, float targetHeight)
{
    const float height = GetTextHeight2D(context, text, 1.0f);
    return height != 0.0f ? targetHeight / height : 0.0f;
}

// Measures the reference capital, not the text to be drawn, so different texts in one font get the
// same scale.
float ScaleForCapHeight2D(int32_t selector, float targetHeight)
{
    const float height = MeasureTextHeightFont2D(selector, kCapReference, 1.0f);
    return height != 0.0f ? targetHeight / height : 0.0f;
}

// Shifts y by the gap between the two bottoms plus the text's raw top. With a cap bottom of 30, a
// text bottom of 36, a raw top of 4 and scale 0.5, the sum is -2 and y = 100 becomes 101.
float AlignTextBaseline2D(const Fonts_Z* font, const char* text, float y, float scale)
{
    if (font == nullptr || text == nullptr)
        return y;
    const TextBox2D box = BoxOf(*font, text);
    const TextBox2D cap = BoxOf(*font, kCapReference);
    return y - (cap.bottom - box.bottom + box.rawTop) * scale;
}

void DrawText2D(DrawList2D& context, const char* text, float x, float y, float scale, const Float4& colour,
                const TextDraw2D& draw)
{
    const Fonts_Z* font = context.font;
    if (font == nullptr || text == nullptr || *text == '\0')
        return;
    y = AlignTextBaseline2D(font, text, y, scale);
    const TextBox2D box = BoxOf(*font, text);

    TextStyle style;
    TextStyle_Init(style);
    style.text = text;
    style.colour1 = colour;
    style.colour2 = colour;
    style.height = scale;
    // A horizontal scale of zero means the same scale as the height.
    style.width = draw.horizontalScale != 0.0f ? draw.horizontalScale : scale;
    style.depth = context.baseDepth + draw.depthOffset;
    style.advance = draw.fixedAdvance;
    if (draw.shear != nullptr)
        style.shear = *draw.shear;

    float c = 1.0f;
    // The pivot is a fraction of the text's scaled size, and the start point is turned round it
    // after the baseline shift. A text of 100 by 20 at (0, 0) with pivot (0.5, 0.5) and 90 degrees
    // turns round (50, 10) and starts at (60, -40).
    if (draw.angle != 0.0f) {
        const float radians = draw.angle * kDegreesToRadians2D;
        c = std::cos(radians);
        const float s = std::sin(radians);
        style.axisX = Vec2f(c, s);
        style.axisY = Vec2f(-s, c);
        const float w = WidthOf(*font, text, 0.0f, -1.0f) * style.width;
        const float h = box.Height() * scale;
        const float px = x + draw.pivot.x * w;
        const float py = y + draw.pivot.y * h;
        const float dx = x - px;
        const float dy = y - py;
        x = px + dx * c - dy * s;
        y = py + dx * s + dy * c;
    }
    style.x = x;
    style.y = y;

    if (draw.effectMode == TextEffect2D::kOutline) {
        style.outline = 1;
        style.outlineSize = draw.effectSize;
        style.outlineDepth = 0.00001f;
        style.outlineColour = draw.effectColour;
    } else if (draw.effectMode == TextEffect2D::kShadow) {
        // The offset follows the rotation's diagonal, so a turned text keeps its shadow below it.
        style.shadow = 1;
        style.shadowOffset = Vec2f(draw.effectSize * c, draw.effectSize * c);
        style.outlineDepth = 0.0001f;
        style.outlineColour = draw.effectColour;
    }
    if (draw.clip != nullptr) {
        style.clipLeft = draw.clip[0];
        style.clipTop = draw.clip[1];
        style.clipRight = draw.clip[2];
        style.clipBottom = draw.clip[3];
    }
    // Shear alone also needs the rotated path, even at angle zero.
    if (draw.angle != 0.0f || draw.shear != nullptr)
        font->DrawRotatedText(style);
    else
        font->DrawStyledText(style);
}

void DrawChar2D(DrawList2D& context, uint32_t character, float x, float y, float scale, const Float4& colour,
                float depthOffset)
{
    char text[5];
    // Character 0 gives an empty string, for which DrawText2D returns without drawing.
    EncodeUtf8(character, text);
    TextDraw2D draw;
    draw.depthOffset = depthOffset;
    draw.fixedAdvance = 0.0f;
    DrawText2D(context, text, x, y, scale, colour, draw);
}
