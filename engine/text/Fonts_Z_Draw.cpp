/*
 * Turns a text into textured quads, one per glyph, and hands them to the renderer in gData. Both
 * drawing loops work alike: NextDrawnGlyph steps through the text, UsePageOf makes the glyph's
 * page current, the pen in the style moves on, and the quad is clipped before its outline or
 * shadow copies and then the glyph itself go out. The straight loop keeps a quad as two opposite
 * corners, the rotated one as four, since free axes and shear break the rectangle. Pages are found
 * through material handles, so the font must be linked first.
 */
#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/text/Fonts_Z.h"
#include "engine/text/TextUtilities.h"

// The drawing routines reach the renderer only through its virtual operations and public fields,
// so that the scene library needs none of the renderer's code.

struct Fonts_Z::Page {
    Material_Z* material = nullptr;
    Bitmap_Z* bitmap = nullptr;
    // The inverses turn texels into 0..1 texture coordinates: on a page 256 texels wide, texel 64
    // becomes 0.25. They stay 0 until FindPage first succeeds.
    float invWidth = 0.0f;
    float invHeight = 0.0f;
};

namespace {

constexpr int32_t kQuadFlag = 1;
// Texture coordinates sample a quarter texel in from the glyph's corner.
constexpr float kTexelBias = 0.25f;
// An icon keeps its own colours only under a (near) black bottom colour; otherwise it is grey.
constexpr float kIconTintLimit = 0.01f;
constexpr float kIconGrey = 0.5f;

/// A glyph's screen rectangle and texture rectangle.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// A glyph as four corners along the text's axes (top-left, top-right, bottom-right, bottom-left)
/// with their texture coordinates.
struct GlyphCorners {
    Vec2f corner[4];
    Vec2f uv[4];
};

/// Cuts the span a0..a1 to low..high, moving t0..t1 in proportion; false when nothing is left.
bool ClipSpan(float& a0, float& a1, float& t0, float& t1, float low, float high)
{
    // Once this test is passed, a0 < high and a1 > low, so either cut below divides by a positive
    // extent; a span that only touches a limit counts as gone.
    if (a0 >= high || a1 <= low)
        return false;
    // Both cuts measure from the span as it came in, so the first does not shift the second.
    // Cutting 10..30 with t 0..1 to 15..25 gives t0 = 5/20 = 0.25 and t1 = 15/20 = 0.75.
    const float start = a0;
    const float extent = a1 - a0;
    const float tStart = t0;
    const float tExtent = t1 - t0;
    if (a0 < low) {
        t0 = tStart + tExtent * (low - start) / extent;
        a0 = low;
    }
    if (a1 > high) {
        t1 = tStart + tExtent * (high - start) / extent;
        a1 = high;
    }
    return true;
}

/// The style's clipping of an axis-aligned quad; ox is the current viewport's left edge.
bool ClipQuad(GlyphQuad& quad, const TextStyle& style, float ox)
{
    // A negative limit in a pair switches that pair off. The vertical limits are compared as they
    // stand, while the horizontal ones count from the viewport's left edge. After a false return
    // the quad may already be cut in y and must not be drawn.
    if (style.clipTop >= 0.0f && style.clipBottom >= 0.0f &&
        !ClipSpan(quad.y0, quad.y1, quad.v0, quad.v1, style.clipTop, style.clipBottom))
        return false;
    if (style.clipLeft >= 0.0f && style.clipRight >= 0.0f &&
        !ClipSpan(quad.x0, quad.x1, quad.u0, quad.u1, ox + style.clipLeft, ox + style.clipRight))
        return false;
    return true;
}

/// Moves a corner along its side toward the side's other end until its coordinate (x or y by the
/// member) reaches limit, and its texture coordinate with it.
void MoveAlong(Vec2f& corner, Vec2f& uv, const Vec2f& other, const Vec2f& otherUv, float Vec2f::*axis, float limit)
{
    // A side parallel to the limit has no point to slide to, so its corner stays; this also avoids
    // a division by zero.
    const float extent = other.*axis - corner.*axis;
    if (extent == 0.0f)
        return;
    // Saturating keeps the corner between the side's two ends even when the whole side lies beyond
    // the limit. From y 10 toward y 30 with a limit of 15, f is 5/20 = 0.25, and uv moves a
    // quarter of the way too.
    const float f = SaturateF((limit - corner.*axis) / extent);
    corner = corner + (other - corner) * f;
    uv = uv + (otherUv - uv) * f;
}

/// Clipping of a quad along the text's axes: each corner beyond a limit moves along its side onto
/// it; false when the quad lies wholly beyond one.
bool ClipCorners(GlyphCorners& quad, float Vec2f::*axis, float low, float high, const int (&sides)[2][2])
{
    float least = quad.corner[0].*axis;
    float most = least;
    for (const Vec2f& corner : quad.corner) {
        least = MinF(least, corner.*axis);
        most = MaxF(most, corner.*axis);
    }
    if (most <= low || least >= high)
        return false;
    for (const auto& side : sides) {
        // Copies of both ends, so that each corner is interpolated over the uncut side even after
        // its partner has moved. A side from y 0 to 40 with limits 10..30 has each end moved in by
        // a quarter.
        const Vec2f ends[2] = {quad.corner[side[0]], quad.corner[side[1]]};
        const Vec2f uvs[2] = {quad.uv[side[0]], quad.uv[side[1]]};
        for (int e = 0; e < 2; ++e) {
            const float value = ends[e].*axis;
            if (value < low || value > high)
                MoveAlong(quad.corner[side[e]], quad.uv[side[e]], ends[1 - e], uvs[1 - e], axis, value < low ? low : high);
        }
    }
    return true;
}

Float4 CopyColour(const TextStyle& style, bool squareAlpha)
{
    Float4 colour = style.outlineColour;
    if (squareAlpha) {
        // The copies fade with the text: a text alpha of 0.5 and an outline alpha of 0.8 multiply
        // to 0.4, and the square gives 0.16.
        const float alpha = style.colour1.w * style.outlineColour.w;
        colour.w = alpha * alpha;
    }
    return colour;
}

void DrawRect(Renderer_Z& renderer, const GlyphQuad& quad, float dx, float dy, const Float4& top, const Float4& bottom,
              float depth)
{
    renderer.DrawRect2D(Vec2f(quad.x0 + dx, quad.y0 + dy), Vec2f(quad.x1 + dx, quad.y1 + dy), Vec2f(quad.u0, quad.v0),
                        Vec2f(quad.u1, quad.v1), top, bottom, depth, kQuadFlag);
}

/// An icon keeps the style's colours only when the bottom colour is (near) black.
void DrawIcon(Renderer_Z& renderer, const GlyphQuad& quad, const TextStyle& style)
{
    const Float4& c2 = style.colour2;
    // Alpha is part of the test: a bottom colour of (0, 0, 0, 0) keeps the style's colours, while
    // opaque black (0, 0, 0, 1) gives the grey icon.
    if (c2.x < kIconTintLimit && c2.y < kIconTintLimit && c2.z < kIconTintLimit && c2.w < kIconTintLimit) {
        DrawRect(renderer, quad, 0.0f, 0.0f, style.colour1, style.colour2, style.depth);
        return;
    }
    const Float4 top{kIconGrey, kIconGrey, kIconGrey, style.colour1.w};
    const Float4 bottom{kIconGrey, kIconGrey, kIconGrey, style.colour2.w};
    DrawRect(renderer, quad, 0.0f, 0.0f, top, bottom, style.depth);
}

ImmediateVertex Vertex3D(const Vec3f& position, const Float4& colour, float u, float v)
{
    ImmediateVertex vertex;
    const float values[10] = {position.x, position.y, position.z, 1.0f, colour.x, colour.y, colour.z, colour.w, u, v};
    for (int i = 0; i < 10; ++i)
        vertex.values[i] = values[i];
    return vertex;
}

/// A 3D text's placement: the anchor and the two axes through the camera's matrix.
struct Placement3D {
    Vec3f anchor;
    Vec3f axisX;
    Vec3f axisY;

    Vec3f At(float x, float y) const { return anchor + axisX * x + axisY * y; }
};

void DrawStrip3D(Renderer_Z& renderer, const Placement3D& placement, const GlyphQuad& quad, const TextStyle& style)
{
    // The vertices zigzag from top-left and top-right to bottom-left and bottom-right, so
    // triangles 0-1-2 and 1-2-3 share a diagonal; the round-the-edge order of GlyphCorners would
    // not fill the quad as a strip.
    const ImmediateVertex strip[4] = {
        Vertex3D(placement.At(quad.x0, quad.y0), style.colour1, quad.u0, quad.v0),
        Vertex3D(placement.At(quad.x1, quad.y0), style.colour1, quad.u1, quad.v0),
        Vertex3D(placement.At(quad.x0, quad.y1), style.colour2, quad.u0, quad.v1),
        Vertex3D(placement.At(quad.x1, quad.y1), style.colour2, quad.u1, quad.v1),
    };
    // A strip of count + 2 vertices: two triangles.
    renderer.DrawTriangleStrip(strip, 2);
}

/// The camera placement of a 3D text; false when the viewport has no camera.
bool PlaceIn3D(const Renderer_Z& renderer, const TextStyle& style, Placement3D& out)
{
    if (style.viewport < 0 || style.viewport >= Renderer_Z::kViewportCount)
        return false;
    const auto* camera = dynamic_cast<const Node_Z*>(renderer.GetViewport(style.viewport).camera.Get());
    if (!camera)
        return false;
    const Mat4x4& matrix = camera->GetWorldMatrix();
    // The anchor is a point and takes the camera's translation as well; the axes are directions
    // and are only rotated. The text is thus placed relative to the camera and moves with it.
    out.anchor = Mat4x4::TransformPoint(style.anchor, matrix);
    out.axisX = Mat4x4::RotateVector(style.axisX3, matrix);
    out.axisY = Mat4x4::RotateVector(style.axisY3, matrix);
    return true;
}

void ShearAboutCentre(GlyphCorners& quad, const Vec2f& shear)
{
    if (shear.x == 0.0f && shear.y == 0.0f)
        return;
    Vec2f centre;
    for (const Vec2f& corner : quad.corner)
        centre += corner * 0.25f;
    for (Vec2f& corner : quad.corner) {
        Vec2f d = corner - centre;
        // The second line uses the x just sheared, so the order matters: d = (10, 4) with shear
        // (0.5, 0.5) becomes x = 12, then y = 4 + 6 = 10.
        d.x += d.y * shear.x;
        d.y += d.x * shear.y;
        corner = centre + d;
    }
}

Vec3f Rgb(const Float4& colour)
{
    return Vec3f(colour.x, colour.y, colour.z);
}

/// Draws the quad moved by offset, its top corners in the RGB of top, its bottom corners in that
/// of bottom.
void DrawCorners(Renderer_Z& renderer, const GlyphCorners& quad, Bitmap_Z* page, const Vec2f& offset,
                 const Float4& top, const Float4& bottom, float depth, float alpha)
{
    const Vec2f corners[4] = {quad.corner[0] + offset, quad.corner[1] + offset, quad.corner[2] + offset,
                              quad.corner[3] + offset};
    const Vec3f colours[4] = {Rgb(top), Rgb(top), Rgb(bottom), Rgb(bottom)};
    renderer.DrawQuad2D(corners, page, colours, quad.uv, depth, alpha, kQuadFlag);
}

bool IsIcon(uint32_t code)
{
    return code >= 1 && code <= Fonts_Z::kLastIconCode;
}

} // namespace

bool Fonts_Z::FindPage(int32_t pageIndex, Page& out) const
{
    if (pageIndex < 0 || static_cast<uint32_t>(pageIndex) >= materials.GetCount())
        return false;
    auto* material = dynamic_cast<Material_Z*>(Handle_Z(materials[static_cast<uint32_t>(pageIndex)]).Get());
    Bitmap_Z* bitmap = material ? material->GetLayerBitmap(0) : nullptr;
    // A size of zero would make the inverses below divide by zero. out is written only after all
    // the tests, so a failure leaves the previous page's values in it.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0)
        return false;
    out.material = material;
    out.bitmap = bitmap;
    out.invWidth = 1.0f / static_cast<float>(bitmap->width);
    out.invHeight = 1.0f / static_cast<float>(bitmap->height);
    return true;
}

const FontGlyph* Fonts_Z::NextDrawnGlyph(const char*& p, TextStyle& style, uint32_t& code) const
{
    while (*p != '\0') {
        const TextToken token = ReadTextToken(p);
        p += token.bytes;
        // A size of 50 percent stores 0.5 in the style, where it outlasts this text; the drawing
        // loops have taken their scales by then.
        if (token.kind == TextToken::Kind::Size)
            style.sizeFactor = static_cast<float>(token.sizePercent) * 0.01f;
        if (token.kind != TextToken::Kind::Character)
            continue;
        // code is also written for characters that turn out to have no glyph, so it has meaning
        // only with a non-null result.
        code = token.code == kCodeSuperscriptTwo ? ' ' : token.code;
        if (const FontGlyph* glyph = FindGlyph(code))
            return glyph;
    }
    return nullptr;
}

void Fonts_Z::UsePageOf(const FontGlyph& glyph, int32_t& currentPage, Page& page, Renderer_Z& renderer) const
{
    if (glyph.page == currentPage)
        return;
    // After a failure currentPage is -1, so the next glyph on the former page looks that page up
    // and sets its material again.
    currentPage = FindPage(glyph.page, page) ? glyph.page : -1;
    if (currentPage >= 0)
        renderer.SetMaterial(page.material);
}

void Fonts_Z::DrawStyledText(TextStyle& style) const
{
    Renderer_Z* renderer = gData.renderer;
    // The pen is set even when nothing can be drawn, so a caller reading it afterwards finds the
    // start position rather than an old value.
    style.penX = style.x;
    style.penY = style.y;
    if (!renderer || !style.text)
        return;
    const Viewport_Z& current = renderer->GetViewport(renderer->GetCurrentViewportIndex());
    const float ox = static_cast<float>(current.x);
    const float oy = static_cast<float>(current.y);
    Placement3D placement;
    if (style.in3D && !PlaceIn3D(*renderer, style, placement))
        return;

    const bool copies = style.outline || style.shadow;
    const Float4 copyColour = CopyColour(style, true);
    const float s = style.outlineSize;
    const Vec2f outlineOffsets[4] = {{-s, 0.0f}, {0.0f, -s}, {s, 0.0f}, {0.0f, s}};
    // The scales are taken once: a size code applies to later calls.
    const float verticalScale = style.height * style.sizeFactor;
    const float horizontalScale = (style.width != 0.0f ? style.width : style.height) * style.sizeFactor;
    // Screen height per texel: an aspect of 16/9, height 1.5 and size factor 1 give 1.33 × 1.5 =
    // 2, so a glyph 20 texels high covers 40 pixels.
    const float k = TextVerticalFactor(renderer) * verticalScale;

    int32_t currentPage = -1;
    Page page;
    uint32_t code = 0;
    for (const char* p = style.text; const FontGlyph* glyph = NextDrawnGlyph(p, style, code);) {
        const float w = glyph->Width();
        // With a fixed advance the glyph is centred in its cell: advance 20 and width 12 give pad
        // 4, and the pen below moves 4 + 12 + 4 = 20, times the scale. A glyph wider than the cell
        // gets a negative pad and still moves the pen by 20.
        const float pad = style.advance > 0.0f ? (style.advance - w) * 0.5f : 0.0f;
        UsePageOf(*glyph, currentPage, page, *renderer);
        GlyphQuad quad;
        quad.x0 = pad * horizontalScale + style.penX + ox;
        quad.y0 = oy + glyph->yOffset * k + style.penY;
        quad.x1 = quad.x0 + w * horizontalScale;
        quad.y1 = quad.y0 + glyph->Height() * k;
        // For a glyph without a usable page these rest on old or zero inverses, so the quad must
        // not get past the currentPage test below.
        quad.u0 = (glyph->texLeft + kTexelBias) * page.invWidth;
        quad.v0 = (glyph->texTop + kTexelBias) * page.invHeight;
        quad.u1 = (glyph->texRight + kTexelBias) * page.invWidth;
        quad.v1 = (glyph->texBottom + kTexelBias) * page.invHeight;
        style.penX += (2.0f * pad + w) * horizontalScale;
        // A glyph whose page has no material or bitmap is skipped; the pen still moves.
        if (currentPage < 0 || !ClipQuad(quad, style, ox))
            continue;

        // Copies go out before the glyph so that it is drawn over them; the outline wins when the
        // style asks for both.
        const float copyDepth = style.depth + style.outlineDepth;
        if (style.outline) {
            for (const Vec2f& offset : outlineOffsets)
                DrawRect(*renderer, quad, offset.x, offset.y, copyColour, copyColour, copyDepth);
        } else if (copies) {
            DrawRect(*renderer, quad, style.shadowOffset.x, style.shadowOffset.y, copyColour, copyColour, copyDepth);
        }
        if (IsIcon(code))
            DrawIcon(*renderer, quad, style);
        else if (style.in3D)
            DrawStrip3D(*renderer, placement, quad, style);
        else
            DrawRect(*renderer, quad, 0.0f, 0.0f, style.colour1, style.colour2, style.depth);
    }
}

void Fonts_Z::DrawRotatedText(TextStyle& style) const
{
    Renderer_Z* renderer = gData.renderer;
    style.penX = style.x;
    style.penY = style.y;
    if (!renderer || !style.text)
        return;
    const Viewport_Z& current = renderer->GetViewport(renderer->GetCurrentViewportIndex());
    const float ox = static_cast<float>(current.x);
    const float oy = static_cast<float>(current.y);

    const float s = style.outlineSize;
    const Vec2f outlineOffsets[4] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    const Float4 outlineColour = CopyColour(style, true);
    const float verticalScale = style.height * style.sizeFactor;
    const float horizontalScale = style.width != 0.0f ? style.width : style.height;
    const float k = TextVerticalFactor(renderer) * verticalScale;
    // Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    const int verticalSides[2][2] = {{0, 3}, {1, 2}};
    const int horizontalSides[2][2] = {{0, 1}, {3, 2}};

    int32_t currentPage = -1;
    Page page;
    uint32_t code = 0;
    for (const char* p = style.text; const FontGlyph* glyph = NextDrawnGlyph(p, style, code);) {
        const float w = glyph->Width();
        const float h = glyph->Height();
        const float pad = style.advance > 0.0f ? (style.advance - w) * 0.5f : 0.0f;
        UsePageOf(*glyph, currentPage, page, *renderer);
        const Vec2f pen(style.penX + ox, style.penY + oy);
        // The pen travels along axisX in both coordinates: with axisX (0, 1) the text runs along y
        // and penX stays put.
        style.penX += style.axisX.x * ((2.0f * pad + style.spacing + w) * horizontalScale);
        style.penY += style.axisX.y * ((2.0f * pad + style.spacing + w) * horizontalScale);
        if (currentPage < 0)
            continue;
        const float u0 = (glyph->texLeft + kTexelBias) * page.invWidth;
        const float v0 = (glyph->texTop + kTexelBias) * page.invHeight;
        const float u1 = (glyph->texRight + kTexelBias) * page.invWidth;
        const float v1 = (glyph->texBottom + kTexelBias) * page.invHeight;

        if (IsIcon(code)) {
            // Icons stand upright over the glyph's unrotated extent.
            GlyphQuad quad{pen.x + pad * horizontalScale, pen.y + glyph->yOffset * k, 0.0f, 0.0f, u0, v0, u1, v1};
            quad.x1 = quad.x0 + w * horizontalScale;
            quad.y1 = quad.y0 + h * k;
            if (ClipQuad(quad, style, ox))
                DrawIcon(*renderer, quad, style);
            continue;
        }

        GlyphCorners quad;
        quad.corner[0] = pen + style.axisX * (pad * horizontalScale) + style.axisY * (glyph->yOffset * k);
        quad.corner[1] = quad.corner[0] + style.axisX * (w * horizontalScale);
        quad.corner[2] = quad.corner[1] + style.axisY * (h * k);
        quad.corner[3] = quad.corner[0] + style.axisY * (h * k);
        quad.uv[0] = Vec2f(u0, v0);
        quad.uv[1] = Vec2f(u1, v0);
        quad.uv[2] = Vec2f(u1, v1);
        quad.uv[3] = Vec2f(u0, v1);
        // Shear comes before clipping, because the limits apply to the corners as they will be
        // shown.
        ShearAboutCentre(quad, style.shear);
        if (style.clipTop >= 0.0f && style.clipBottom >= 0.0f &&
            !ClipCorners(quad, &Vec2f::y, style.clipTop, style.clipBottom, verticalSides))
            continue;
        if (style.clipLeft >= 0.0f && style.clipRight >= 0.0f &&
            !ClipCorners(quad, &Vec2f::x, ox + style.clipLeft, ox + style.clipRight, horizontalSides))
            continue;

        const float copyDepth = style.depth + style.outlineDepth;
        if (style.outline) {
            for (const Vec2f& offset : outlineOffsets)
                DrawCorners(*renderer, quad, page.bitmap, offset, outlineColour, outlineColour, copyDepth,
                            outlineColour.w);
        } else if (style.shadow) {
            DrawCorners(*renderer, quad, page.bitmap, style.shadowOffset, style.outlineColour, style.outlineColour,
                        copyDepth, style.outlineColour.w);
        }
        // Only colour1's alpha reaches the glyph; colour2 gives the bottom corners their RGB.
        DrawCorners(*renderer, quad, page.bitmap, Vec2f(), style.colour1, style.colour2, style.depth, style.colour1.w);
    }
}

void Fonts_Z::DrawTextAt(const Float4& colour2, const Float4& colour1, const char* text, int32_t x, int32_t y,
                         float height, float depth, float width) const
{
    TextStyle style;
    // The defaults go in first, since filling them in later could overwrite the fields set below.
    TextStyle_Init(style);
    style.x = static_cast<float>(x);
    style.y = static_cast<float>(y);
    style.colour1 = colour1;
    style.colour2 = colour2;
    style.height = height;
    style.width = width != 0.0f ? width : height;
    style.depth = depth;
    style.text = text;
    // The style is local, so the final pen position and any size code in the text end with this
    // call.
    DrawStyledText(style);
}
