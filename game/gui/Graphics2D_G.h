#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "game/gui/DrawList2D.h"

#include <cstdint>
#include <utility>

class Fonts_Z;
class Material_Z;

/// Graphics2D_G: the immediate-mode 2-D drawing layer through which every HUD page, menu item and
/// dialog draws on its viewport's canvas. Every call builds its vertices and hands them at once to
/// the context's renderer (or, for texts, to the font's text drawing); nothing is kept between
/// calls but the context's two scratch arrays. Colours are red, green, blue, alpha in 0 to 1;
/// angles in degrees; depths are offsets from the context's base depth. Main thread.

/// An integer clip rectangle of screen units.
struct ClipRect2D {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

/// Text effects of DrawText2D.
namespace TextEffect2D {
constexpr uint8_t kPlain = 0;
constexpr uint8_t kOutline = 1;
constexpr uint8_t kShadow = 2;
} // namespace TextEffect2D

/// Degrees to radians as the layer turns them.
inline constexpr float kDegreesToRadians2D = 0.017453292f;

// Fonts and text (Graphics2D_G_Text.cpp). A missing font measures 0 and draws nothing.
/// Selector 0 is "SMALL_FONT", 1 "BIG_FONT"; any other selector, a font that is not among the
/// system fonts or whose handle no longer resolves gives null.
const Fonts_Z* GetFont2D(int32_t selector);
void SelectFont2D(DrawList2D& context, bool big);
/// (width × scale, box height × scale) of the text; fixed advance -1 for none.
std::pair<float, float> MeasureText2D(const Fonts_Z* font, const char* text, float scale, float spacing,
                                      float fixedAdvance = -1.0f);
float MeasureTextWidthFont2D(int32_t selector, const char* text, float scale, float spacing);
float MeasureTextHeightFont2D(int32_t selector, const char* text, float scale);
float GetTextHeight2D(const DrawList2D& context, const char* text, float scale);
/// The scale that makes the text's box the target height.
float FitTextHeight2D(const DrawList2D& context, const char* text, float targetHeight);
/// The scale that makes the capital "É" of the font the target height.
float ScaleForCapHeight2D(int32_t selector, float targetHeight);

/// The y at which a text's glyphs sit as the reference capital "É" sits at y: y less (the capital's
/// box bottom - the text's box bottom + the text's raw top) × scale; y itself without a font.
float AlignTextBaseline2D(const Fonts_Z* font, const char* text, float y, float scale);

/// Everything DrawText2D takes beside the text, its position, scale and colour.
struct TextDraw2D {
    float depthOffset = 0.0f;
    Float4 effectColour{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t effectMode = TextEffect2D::kPlain;
    const float* clip = nullptr;        ///< left, top, right, bottom, or null
    float angle = 0.0f;
    Vec2f pivot{0.5f, 0.5f};            ///< fractions of the text's box
    float fixedAdvance = -1.0f;
    const Vec2f* shear = nullptr;
    float effectSize = 1.0f;
    float horizontalScale = 0.0f;       ///< 0: the scale
    float reserved = 0.0f;
};
/// Draws a UTF-8 text with the context's font: its top at the reference capital's top, the scale
/// vertical (and horizontal unless a horizontal scale is given), turned about the pivot, with
/// an outline or a drop shadow behind it.
void DrawText2D(DrawList2D& context, const char* text, float x, float y, float scale, const Float4& colour,
                const TextDraw2D& draw);
void DrawChar2D(DrawList2D& context, uint32_t character, float x, float y, float scale, const Float4& colour,
                float depthOffset);

// Interface materials (Graphics2D_G_Sprites.cpp).
/// The material handle of the interface resource of that key; the system data's default material
/// when the key is absent or its handle no longer resolves.
Handle_Z FindInterfaceResource(NameKey_Z key);
/// The material of that name, or null (a null name gives key 0).
Material_Z* GetInterfaceMaterial(const char* name);

// Fills and lines (Graphics2D_G_Fills.cpp). Four corners in strip order: top-left, top-right,
// bottom-left, bottom-right; rings go top-left, top-right, bottom-right, bottom-left.
void FillQuad2D(DrawList2D& context, const Vec2f (&corners)[4], const Float4& colour, float depthOffset);
void FillRect2D(DrawList2D& context, float x, float y, float width, float height, const Float4& colour,
                float depthOffset);
void FillRectClipped2D(DrawList2D& context, const Float4& colour, float x, float y, float width, float height,
                       float depthOffset, const ClipRect2D& clip);
void FillStrip2D(DrawList2D& context, const Float4& colour, int32_t count, float depthOffset, const Vec2f* points);
/// A ring of 65 point pairs (130 points) at radius ∓ thickness / 2.
void DrawRing2D(DrawList2D& context, const Vec2f& centre, float radius, float thickness, const Float4& colour,
                float depthOffset);
/// A strip of 40 points along 20, 7.5 units to either side.
void DrawThickPolyline2D(DrawList2D& context, const Vec2f (&points)[20], const Float4& colour, float depthOffset);
void DrawDebugSquare2D(DrawList2D& context, const Float4& colour, float lineWidth);
void DrawLine2D(DrawList2D& context, const Vec2f& start, const Vec2f& end, float width, const Float4& colour,
                float depthOffset);
void DrawTexturedLine2D(DrawList2D& context, const Handle_Z& material, float depthOffset, const ClipRect2D& clip,
                        float width, const Vec2f& start, const Vec2f& end, const float (&texture)[4],
                        const Float4& startColour, const Float4& endColour);
void DrawDotCircle2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle, int32_t count,
                     const Float4& colour, float depthOffset);
void DrawRingSegments2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle,
                        int32_t segments, float thickness, const Float4& colour, float depthOffset);
void DrawSpokes2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle, int32_t count,
                  const Float4& colour, float depthOffset);

// Textured quads and sprites (Graphics2D_G_Sprites.cpp). Corner colours top-left, top-right,
// bottom-left, bottom-right. Mirror 1 swaps left and right, 2 top and bottom.
void DrawTexturedTriangle2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[3],
                            const Vec2f (&uv)[3], const Float4 (&colours)[3], float depthOffset);
void DrawTexturedQuad2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[4],
                        const Vec2f (&uv)[4], const Float4 (&colours)[4], float depthOffset);
void DrawTexturedStrip2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[6],
                         const Vec2f (&uv)[6], const Float4 (&colours)[6]);
void DrawTexturedQuadByName2D(DrawList2D& context, const char* name, const Vec2f (&positions)[4],
                              const Float4 (&colours)[4], const Vec2f (&uv)[4], const ClipRect2D& clip);
/// Where a sprite is drawn: the destination rectangle, turned by angle about the pivot (fractions
/// of the rectangle).
struct SpritePlace2D {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
    Vec2f pivot{0.5f, 0.5f};
    int32_t mirror = 0;
};
/// A source rectangle of the material's bitmap (texels, inset by a quarter texel) on the place;
/// nothing while the bitmaps are not ready or the bitmap is empty.
void DrawSprite2D(DrawList2D& context, const Handle_Z& material, const float (&source)[4], const SpritePlace2D& place,
                  float depthOffset, const Float4 (&colours)[4]);
void DrawBitmap2D(DrawList2D& context, const Handle_Z& material, const SpritePlace2D& place, float depthOffset,
                  const Float4 (&colours)[4]);
void DrawNamedMaterial2D(DrawList2D& context, const char* name, float x, float y, float width, float height,
                         const Float4 (&colours)[4], float angle, int32_t mirror);
void DrawMaterialRect2D(DrawList2D& context, NameKey_Z key, float x, float y, float width, float height,
                        const Float4 (&colours)[4]);
void DrawMaterialCell2D(DrawList2D& context, const char* name, float sourceX, float sourceY,
                        const SpritePlace2D& place, float depthOffset, const Float4 (&colours)[4]);
/// The whole bitmap on the place through the clipped path, the rotation given as (sine, cosine).
void DrawMaterial2D(DrawList2D& context, const Handle_Z& material, const SpritePlace2D& place, float depthOffset,
                    const ClipRect2D& clip, const Float4 (&colours)[4], const Vec2f& sineCosine);
/// The rotated quad of the whole bitmap into the context's scratch ring, in ring order.
void BuildSpriteQuad2D(DrawList2D& context, const Material_Z* material, const SpritePlace2D& place,
                       const Float4 (&colours)[4], const Vec2f& sineCosine);

// Polygons (Graphics2D_G_Polygons.cpp).
/// The scratch ring becomes n vertices of those positions, colours and texture coordinates.
void SetVertices2D(DrawList2D& context, int32_t count, const Vec2f* positions, const Float4* colours,
                   const Vec2f* uv);
/// The ring clipped to the rectangle and drawn as one strip (vertex 0, 1, n-1, 2, n-2, ...); nothing
/// when it lies wholly outside.
void ClipAndDrawVertices2D(DrawList2D& context, DynArray_Z<Vertex2D, 32>& ring, const Handle_Z& material,
                           const ClipRect2D& clip, float depthOffset);
/// The scratch ring filled by ear clipping, each ear through the clipped path. The orientation
/// flag is set by callers whose ring has a signed area (PolygonArea2D) of 0 or more.
void FillPolygon2D(DrawList2D& context, const Handle_Z& material, float depthOffset, const ClipRect2D& clip,
                   bool orientation);

/// Whether a primitive of these colours asks for blending: any alpha below 1.
bool IsBlended2D(const Float4* colours, int32_t count);
