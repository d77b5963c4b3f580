/*
 * Draws a test sheet that exercises the 2-D fills, rings, lines, clipped polygons, sprites and
 * texts side by side. Everything is laid out on a canvas of 1280 by 720 units, and the Canvas
 * helper maps it to the screen with one scale and an origin. SheetPlaceOnScreen works out that
 * placement, and DrawPrimitiveSheet then lays the panel and runs the groups in turn on the same
 * context. The polygon and text groups change state in that context, namely its vertices and its
 * selected font.
 */
#include "game/gui/PrimitiveSheet.h"

#include "engine/render/PolygonClip.h"
#include "engine/text/Fonts_Z.h"
#include "game/gui/Graphics2D_G.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

constexpr Float4 kPanel{0.06f, 0.07f, 0.12f, 1.0f};
constexpr Float4 kRed{0.9f, 0.2f, 0.15f, 1.0f};
constexpr Float4 kGreen{0.25f, 0.8f, 0.3f, 1.0f};
constexpr Float4 kBlue{0.2f, 0.45f, 0.95f, 1.0f};
constexpr Float4 kYellow{0.95f, 0.85f, 0.2f, 1.0f};
constexpr Float4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Float4 kGrey{0.5f, 0.5f, 0.55f, 1.0f};
// The one colour here with an alpha below 1, for a fill that lets the panel show through.
constexpr Float4 kHalfCyan{0.2f, 0.9f, 0.9f, 0.5f};
constexpr Float4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The canvas mapped onto the screen.
class Canvas {
public:
    explicit Canvas(const SheetPlace& p) : place(p) {}
    // Positions take both origin and scale, whereas lengths go through Size, which leaves the
    // origin out. With origin (0, 60) and scale 1.5, the point (40, 40) lands on (60, 120) and a
    // length of 40 becomes 60.
    Vec2f At(float x, float y) const { return Vec2f(place.origin.x + x * place.scale, place.origin.y + y * place.scale); }
    float Size(float s) const { return s * place.scale; }
    ClipRect2D Clip(float left, float top, float right, float bottom) const
    {
        // The edges are mapped first and then rounded to whole pixels, so frames sharing a canvas
        // edge share the pixel edge too. The results must fit 16 bits.
        const Vec2f a = At(left, top);
        const Vec2f b = At(right, bottom);
        return ClipRect2D{static_cast<int16_t>(std::lround(a.x)), static_cast<int16_t>(std::lround(a.y)),
                          static_cast<int16_t>(std::lround(b.x)), static_cast<int16_t>(std::lround(b.y))};
    }

private:
    SheetPlace place;
};

void FillCanvasRect(DrawList2D& context, const Canvas& c, float x, float y, float w, float h, const Float4& colour,
                    float depth)
{
    const Vec2f at = c.At(x, y);
    FillRect2D(context, at.x, at.y, c.Size(w), c.Size(h), colour, depth);
}

void DrawFills(DrawList2D& context, const Canvas& c)
{
    FillCanvasRect(context, c, 40, 40, 120, 80, kRed, 0.0f);
    // The corners run row by row, top pair then bottom pair, not round the outline.
    const Vec2f quad[4] = {c.At(200, 40), c.At(300, 40), c.At(180, 120), c.At(320, 120)};
    FillQuad2D(context, quad, kGreen, 0.0f);
    // Half of this rectangle lies outside its clip frame (the frame's outline shows it).
    const ClipRect2D frame = c.Clip(360, 40, 440, 120);
    const Vec2f at = c.At(380, 60);
    // The rectangle spans 380 to 500 by 60 to 140, so the frame leaves 380 to 440 by 60 to 120 of
    // it.
    FillRectClipped2D(context, kBlue, at.x, at.y, c.Size(120), c.Size(80), 0.0f, frame);
    // The points alternate between bottom and top edge; six of them make a strip of four
    // triangles.
    const Vec2f strip[6] = {c.At(500, 120), c.At(520, 40), c.At(560, 120), c.At(580, 40), c.At(620, 120),
                            c.At(640, 40)};
    FillStrip2D(context, kYellow, 6, 0.0f, strip);
    FillCanvasRect(context, c, 660, 40, 120, 80, kHalfCyan, 0.0f);
}

void DrawRings(DrawList2D& context, const Canvas& c)
{
    DrawRing2D(context, c.At(880, 80), c.Size(40), c.Size(8), kYellow, 0.0f);
    DrawRingSegments2D(context, c.At(1000, 80), c.Size(36), 0.0f, 6, c.Size(10), kGreen, 0.0f);
    DrawDotCircle2D(context, c.At(1120, 80), c.Size(40), 0.0f, 12, kWhite, 0.0f);
    DrawSpokes2D(context, c.At(1220, 80), c.Size(40), 0.3f, 9, kRed, 0.0f);
}

void DrawLines(DrawList2D& context, const Canvas& c)
{
    // Four parallel slanted lines, 1, 3, 5 and 7 canvas units thick.
    for (int i = 0; i < 4; ++i) {
        const float y = 170.0f + 20.0f * static_cast<float>(i);
        DrawLine2D(context, c.At(40, y), c.At(260, y + 30), c.Size(1.0f + 2.0f * static_cast<float>(i)), kWhite,
                   0.0f);
    }
    Vec2f wave[20];
    for (int i = 0; i < 20; ++i)
        wave[i] = c.At(300.0f + 22.0f * static_cast<float>(i), 210.0f + 30.0f * std::sin(0.6f * static_cast<float>(i)));
    DrawThickPolyline2D(context, wave, kBlue, 0.0f);
    const float texture[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The clip frame is the whole canvas, so it cuts nothing off this line.
    DrawTexturedLine2D(context, Handle_Z(), 0.0f, c.Clip(0, 0, 1280, 720), c.Size(16), c.At(800, 170),
                       c.At(1220, 250), texture, kRed, kYellow);
}

// A ring of points round a centre.
void SetCanvasRing(DrawList2D& context, const Canvas& c, float cx, float cy, float radius, int count,
                   const Float4& inner, const Float4& outer)
{
    // The arrays bound count to 16; the calls below use 12, 8 and 6. The first point is not
    // repeated at the end, and an even count keeps the two colours alternating across the closing
    // edge.
    Vec2f points[16];
    Float4 colours[16];
    Vec2f uv[16];
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points[i] = c.At(cx + radius * std::cos(a), cy + radius * std::sin(a));
        colours[i] = (i & 1) != 0 ? inner : outer;
        uv[i] = Vec2f(0.0f, 0.0f);
    }
    SetVertices2D(context, count, points, colours, uv);
}

void DrawPolygons(DrawList2D& context, const Canvas& c)
{
    // Two rings cut by a frame: the one left of it wholly out of it, so nothing of it is drawn.
    const Vec2f frame[4] = {c.At(120, 300), c.At(300, 300), c.At(300, 420), c.At(120, 420)};
    // The modulo joins the last corner back to the first.
    for (int i = 0; i < 4; ++i) {
        const Vec2f& a = frame[i];
        const Vec2f& b = frame[(i + 1) % 4];
        DrawLine2D(context, a, b, c.Size(2), kGrey, 0.0f);
    }
    const ClipRect2D clip = c.Clip(120, 300, 300, 420);
    // Reaches from 70 to 210 across and 260 to 400 down, so the left and top edges of the frame
    // cut it. Each ring is drawn before the next one is set in the context.
    SetCanvasRing(context, c, 140, 330, 70, 12, kRed, kYellow);
    ClipAndDrawVertices2D(context, context.scratchPolygon, Handle_Z(), clip, 0.0f);
    // Reaches from 240 to 340 across and 350 to 450 down, so the right and bottom edges cut this
    // one.
    SetCanvasRing(context, c, 290, 400, 50, 8, kGreen, kBlue);
    ClipAndDrawVertices2D(context, context.scratchPolygon, Handle_Z(), clip, 0.0f);
    SetCanvasRing(context, c, 60, 360, 30, 6, kWhite, kWhite);
    ClipAndDrawVertices2D(context, context.scratchPolygon, Handle_Z(), clip, 0.0f);

    // An L shape whose inner corner at (400, 390) makes it concave, unlike the rings above.
    const Vec2f l[6] = {c.At(360, 300), c.At(400, 300), c.At(400, 390), c.At(480, 390), c.At(480, 430),
                        c.At(360, 430)};
    const Float4 colours[6] = {kGreen, kGreen, kYellow, kYellow, kBlue, kBlue};
    const Vec2f uv[6] = {};
    SetVertices2D(context, 6, l, colours, uv);
    // The winding flag is computed from the points instead of being assumed, so it follows if
    // their order changes.
    FillPolygon2D(context, Handle_Z(), 0.0f, c.Clip(0, 0, 1280, 720), PolygonArea2D(l, 6) >= 0.0f);
}

void DrawSprites(DrawList2D& context, const Canvas& c)
{
    const Fonts_Z* big = GetFont2D(1);
    // Without the big font or a page in it there is no texture to show, so the whole group is left
    // out, the material below included.
    if (big == nullptr || big->GetPageCount() == 0)
        return;
    const Handle_Z page(big->GetPageEntry(0));
    // The capital R of the big font's page (row 3, column 2 of its 30-texel cells, the glyph 3
    // texels in): its mirrored copies read the other way round.
    const float source[4] = {63.0f, 93.0f, 24.0f, 24.0f};
    const Float4 corners[4] = {kWhite, kYellow, kGreen, kRed};
    const float angles[4] = {0.0f, 30.0f, 0.0f, 0.0f};
    // Read together with the angles: the first sprite is plain, the second turned by 30 degrees,
    // the third and fourth mirrored in two different modes.
    const int32_t mirrors[4] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const Vec2f at = c.At(560.0f + 100.0f * static_cast<float>(i), 310.0f);
        const SpritePlace2D place{at.x, at.y, c.Size(80), c.Size(80), angles[i], {0.5f, 0.5f}, mirrors[i]};
        DrawSprite2D(context, page, source, place, 0.0f, corners);
    }
    const Vec2f at = c.At(980, 300);
    // The clip frame in the call below equals this rectangle, 980 + 240 = 1220 and 300 + 120 =
    // 420, so the material is shown whole.
    const SpritePlace2D place{at.x, at.y, c.Size(240), c.Size(120), 0.0f, {0.5f, 0.5f}, 0};
    DrawMaterial2D(context, page, place, 0.0f, c.Clip(980, 300, 1220, 420), corners, Vec2f(0.0f, 1.0f));
}

void DrawTexts(DrawList2D& context, const Canvas& c)
{
    for (const bool big : {false, true}) {
        SelectFont2D(context, big);
        // A missing font drops only its own row; the other one is still drawn.
        if (context.font == nullptr)
            continue;
        const float y = big ? 560.0f : 470.0f;
        // The scale is derived from a cap height in screen units, so capitals stand 22 or 30
        // canvas units high whatever size the font was made in.
        const float scale = ScaleForCapHeight2D(big ? 1 : 0, c.Size(big ? 30.0f : 22.0f));
        TextDraw2D plain;
        Vec2f at = c.At(40, y);
        DrawText2D(context, big ? "BIG_FONT" : "SMALL_FONT", at.x, at.y, scale, kWhite, plain);
        TextDraw2D outlined;
        outlined.effectMode = TextEffect2D::kOutline;
        outlined.effectColour = kBlue;
        outlined.effectSize = c.Size(2);
        at = c.At(340, y);
        DrawText2D(context, "Outlined", at.x, at.y, scale, kYellow, outlined);
        TextDraw2D shadowed;
        shadowed.effectMode = TextEffect2D::kShadow;
        shadowed.effectColour = kBlack;
        shadowed.effectSize = c.Size(4);
        at = c.At(640, y);
        DrawText2D(context, "Shadow!", at.x, at.y, scale, kGreen, shadowed);
        TextDraw2D turned;
        // A negative angle gives the text axis a negative y, so with y growing downwards the text
        // climbs to the right.
        turned.angle = -12.0f;
        at = c.At(960, y + 20);
        // The accented capital is written as its UTF-8 bytes. The escape ends at the 't' only
        // because that is no hex digit; a letter from a to f there would be read as part of it.
        DrawText2D(context, "\xC3\x89tape 3", at.x, at.y, scale, kRed, turned);
    }
    SelectFont2D(context, true);
}

} // namespace

// Takes the smaller of the two ratios so the canvas fits whole, and splits the rest evenly. On
// 1920 by 1200 the ratios are 1.5 and 1.67, so the scale is 1.5 and the origin (0, 60).
SheetPlace SheetPlaceOnScreen(float width, float height)
{
    const float scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    return SheetPlace{Vec2f((width - kCanvasWidth * scale) / 2.0f, (height - kCanvasHeight * scale) / 2.0f), scale};
}

// Leaves the big font selected in the context, whatever was selected before the call.
void DrawPrimitiveSheet(DrawList2D& context, const SheetPlace& place)
{
    const Canvas c(place);
    // The panel lies behind everything drawn on it.
    FillCanvasRect(context, c, 0, 0, kCanvasWidth, kCanvasHeight, kPanel, 0.5f);
    DrawFills(context, c);
    DrawRings(context, c);
    DrawLines(context, c);
    DrawPolygons(context, c);
    DrawSprites(context, c);
    DrawTexts(context, c);
    DrawDebugSquare2D(context, kGrey, 2.0f);
}
