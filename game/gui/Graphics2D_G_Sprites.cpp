/*
 * Draws textured shapes and sprites with materials found by key or handle. The sprite calls narrow
 * down step by step: a named or whole-bitmap call works out a source rectangle, DrawSprite2D turns
 * it into texture coordinates and rotated corners, and DrawTexturedQuad2D submits them as a strip.
 * DrawMaterial2D and DrawTexturedQuadByName2D take the clipped path instead and overwrite the
 * context's scratch ring. Corners are kept in strip order until BuildSpriteQuad2D reorders them
 * for that ring.
 */
#include "engine/kernel/Globals.h"
#include "engine/maths/ColorPack.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/gui/Graphics2D_G.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell of an interface atlas, in texels.
constexpr float kMaterialCellSize = 64.0f;
// Named quads draw just behind the texts of their page.
constexpr float kNamedQuadDepth = 0.07f;

Material_Z* MaterialOf(const Handle_Z& handle)
{
    // An empty handle, or one to an object of another class, gives null, which the callers test
    // for or pass on.
    return dynamic_cast<Material_Z*>(handle.Get());
}

const Bitmap_Z* BitmapOf(const Material_Z* material)
{
    return material != nullptr ? material->GetLayerBitmap(0) : nullptr;
}

float AlphaSum(const Float4* colours, int32_t count)
{
    // Callers compare the sum with the number of corners: alphas 1, 1, 1 and 0.5 add up to 3.5,
    // below 4, so the quad blends. This matches a test of each corner as long as no alpha exceeds
    // 1.
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        sum += colours[i].w;
    return sum;
}

// One strip of count vertices with their own colours and texture coordinates.
void DrawTexturedStrip(DrawList2D& context, const Handle_Z& material, const Vec2f* positions, const Vec2f* uv,
                       const Float4* colours, int32_t count, float depthOffset, bool blend)
{
    if (context.renderer == nullptr)
        return;
    Renderer_Z& renderer = *context.renderer;
    renderer.SetMaterial(MaterialOf(material));
    const float z = context.baseDepth + depthOffset;
    // Used for the opening vertex as well as for the loop, so vertex 0 is the same in both. It
    // reads index 0 at once, so the count must be at least 1.
    auto vertex = [&](int32_t i) {
        return Vertex2D{positions[i].x, positions[i].y, z,
                        PackColorARGB(colours[i].x, colours[i].y, colours[i].z, colours[i].w), uv[i].x, uv[i].y};
    };
    Vertex2D* out = renderer.BeginPrimitive2D(vertex(0), count, blend, 5, context.layer);
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        out[i] = vertex(i);
    renderer.EndPrimitive2D(out, count);
}

// The place's four corners turned about its pivot: top-left, top-right, bottom-left, bottom-right.
void TurnedCorners(const SpritePlace2D& place, float s, float c, Vec2f (&out)[4])
{
    // Only the top-left corner is rotated; the others follow by adding the turned width and
    // height. A place of 100 by 50 at (0, 0), turned 90 degrees about its middle, has s = 1 and c
    // = 0: the pivot is (50, 25) and the top-left corner goes to (75, -25), the top-right to (75,
    // 75).
    const float px = place.x + place.pivot.x * place.width;
    const float py = place.y + place.pivot.y * place.height;
    const float dx = place.x - px;
    const float dy = place.y - py;
    const Vec2f t(px + dx * c - dy * s, py + dx * s + dy * c);
    const Vec2f across(place.width * c, place.width * s);
    const Vec2f down(-place.height * s, place.height * c);
    out[0] = t;
    out[1] = Vec2f(t.x + across.x, t.y + across.y);
    out[2] = Vec2f(t.x + down.x, t.y + down.y);
    out[3] = Vec2f(t.x + across.x + down.x, t.y + across.y + down.y);
}

// Texture coordinates of the corners (strip order) for the texel rectangle, mirrored as asked.
void MirroredUv(float left, float top, float right, float bottom, int32_t mirror, Vec2f (&out)[4])
{
    // Mirroring swaps texture coordinates and leaves the corners alone, so the sprite keeps its
    // place and its corner colours. Values other than 1 and 2 mirror nothing.
    if (mirror == 1)
        std::swap(left, right);
    else if (mirror == 2)
        std::swap(top, bottom);
    out[0] = Vec2f(left, top);
    out[1] = Vec2f(right, top);
    out[2] = Vec2f(left, bottom);
    out[3] = Vec2f(right, bottom);
}

} // namespace

Handle_Z FindInterfaceResource(NameKey_Z key)
{
    if (gData.systemDatas == nullptr)
        return Handle_Z();
    const Handle_Z found = gData.systemDatas->FindMaterial(key);
    // The handle is resolved here, so a key whose material is gone gets the default as well.
    if (found.Get() != nullptr)
        return found;
    return gData.systemDatas->DefaultMaterial;
}

Material_Z* GetInterfaceMaterial(const char* name)
{
    if (gData.systemDatas == nullptr)
        return nullptr;
    // Unlike FindInterfaceResource this does not fall back to the default material, so a caller
    // can tell that a name is missing.
    return MaterialOf(gData.systemDatas->FindMaterial(NameKeyOf(name)));
}

void DrawTexturedTriangle2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[3],
                            const Vec2f (&uv)[3], const Float4 (&colours)[3], float depthOffset)
{
    DrawTexturedStrip(context, material, positions, uv, colours, 3, depthOffset, AlphaSum(colours, 3) < 3.0f);
}

void DrawTexturedQuad2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[4],
                        const Vec2f (&uv)[4], const Float4 (&colours)[4], float depthOffset)
{
    Material_Z* resolved = MaterialOf(material);
    // Nothing is drawn or remembered while the bitmaps are not there, so the caller has to draw
    // again later. The triangle and the six-point strip make no such request.
    if (resolved == nullptr || resolved->RequestBitmaps(Material_Z::kAllLayers, 0.0f) == nullptr)
        return;
    DrawTexturedStrip(context, material, positions, uv, colours, 4, depthOffset, AlphaSum(colours, 4) < 4.0f);
}

void DrawTexturedStrip2D(DrawList2D& context, const Handle_Z& material, const Vec2f (&positions)[6],
                         const Vec2f (&uv)[6], const Float4 (&colours)[6])
{
    DrawTexturedStrip(context, material, positions, uv, colours, 6, 0.0f, IsBlended2D(colours, 6));
}

void DrawTexturedQuadByName2D(DrawList2D& context, const char* name, const Vec2f (&positions)[4],
                              const Float4 (&colours)[4], const Vec2f (&uv)[4], const ClipRect2D& clip)
{
    // The positions must come in ring order here, unlike in DrawTexturedQuad2D, because they go
    // into the scratch ring unchanged.
    SetVertices2D(context, 4, positions, colours, uv);
    ClipAndDrawVertices2D(context, context.scratchPolygon, FindInterfaceResource(NameKeyOf(name)),
                          clip, kNamedQuadDepth);
}

void DrawSprite2D(DrawList2D& context, const Handle_Z& material, const float (&source)[4], const SpritePlace2D& place,
                  float depthOffset, const Float4 (&colours)[4])
{
    Material_Z* resolved = MaterialOf(material);
    if (resolved == nullptr || resolved->RequestBitmaps(Material_Z::kAllLayers, 0.0f) == nullptr)
        return;
    const Bitmap_Z* bitmap = BitmapOf(resolved);
    // The sizes are divisors below, so an empty bitmap has to stop here.
    if (bitmap == nullptr || bitmap->width == 0 || bitmap->height == 0)
        return;
    // A quarter texel in from every side, so that the filter never reaches a neighbouring cell.
    const auto w = static_cast<float>(bitmap->width);
    const auto h = static_cast<float>(bitmap->height);
    // The source is left, top, width and height. A cell of 64 by 64 at (64, 0) runs from 64.25 to
    // 127.75 across; the 0.5 taken off makes up for the shifted left edge and insets the right
    // one. In a bitmap 256 wide that is u from about 0.251 to 0.499.
    const float left = source[0] + 0.25f;
    const float top = source[1] + 0.25f;
    const float right = left + source[2] - 0.5f;
    const float bottom = top + source[3] - 0.5f;
    Vec2f uv[4];
    MirroredUv(left / w, top / h, right / w, bottom / h, place.mirror, uv);
    // The place holds degrees, while the sine and cosine need radians.
    const float radians = place.angle * kDegreesToRadians2D;
    Vec2f corners[4];
    TurnedCorners(place, std::sin(radians), std::cos(radians), corners);
    DrawTexturedQuad2D(context, material, corners, uv, colours, depthOffset);
}

void DrawBitmap2D(DrawList2D& context, const Handle_Z& material, const SpritePlace2D& place, float depthOffset,
                  const Float4 (&colours)[4])
{
    const Bitmap_Z* bitmap = BitmapOf(MaterialOf(material));
    // The bitmap is read here only for its size; DrawSprite2D requests it and turns away an empty
    // one.
    if (bitmap == nullptr)
        return;
    const float source[4] = {0.0f, 0.0f, static_cast<float>(bitmap->width), static_cast<float>(bitmap->height)};
    DrawSprite2D(context, material, source, place, depthOffset, colours);
}

void DrawNamedMaterial2D(DrawList2D& context, const char* name, float x, float y, float width, float height,
                         const Float4 (&colours)[4], float angle, int32_t mirror)
{
    const SpritePlace2D place{x, y, width, height, angle, {0.5f, 0.5f}, mirror};
    // An unknown name still draws, with the default material in the same rectangle.
    DrawBitmap2D(context, FindInterfaceResource(NameKeyOf(name)), place, 0.0f, colours);
}

void DrawMaterialRect2D(DrawList2D& context, NameKey_Z key, float x, float y, float width, float height,
                        const Float4 (&colours)[4])
{
    const SpritePlace2D place{x, y, width, height, 0.0f, {0.5f, 0.5f}, 0};
    DrawBitmap2D(context, FindInterfaceResource(key), place, 0.0f, colours);
}

void DrawMaterialCell2D(DrawList2D& context, const char* name, float sourceX, float sourceY,
                        const SpritePlace2D& place, float depthOffset, const Float4 (&colours)[4])
{
    // The source position is in texels, not in cells: the second cell of a row starts at 64.
    const float source[4] = {sourceX, sourceY, kMaterialCellSize, kMaterialCellSize};
    // The cell is drawn upright whatever angle the caller set. Its mirror still counts, but the
    // pivot no longer has an effect, since without a turn the corners fall back on the plain
    // rectangle.
    SpritePlace2D unturned = place;
    unturned.angle = 0.0f;
    DrawSprite2D(context, FindInterfaceResource(NameKeyOf(name)), source, unturned,
                 depthOffset, colours);
}

void BuildSpriteQuad2D(DrawList2D& context, const Material_Z* material, const SpritePlace2D& place,
                       const Float4 (&colours)[4], const Vec2f& sineCosine)
{
    const Bitmap_Z* bitmap = BitmapOf(material);
    const float w = bitmap != nullptr ? static_cast<float>(bitmap->width) : 0.0f;
    const float h = bitmap != nullptr ? static_cast<float>(bitmap->height) : 0.0f;
    // Keeps the divisions below defined when the material has no bitmap or an empty one; the ring
    // is still built in that case.
    const float uScale = std::max(1.0f, w);
    const float vScale = std::max(1.0f, h);
    Vec2f uv[4];
    MirroredUv(0.25f / uScale, 0.25f / vScale, (w - 0.25f) / uScale, (h - 0.25f) / vScale, place.mirror, uv);
    Vec2f corners[4];
    // The sine comes first in the pair. The angle stored in the place is not read on this path.
    TurnedCorners(place, sineCosine.x, sineCosine.y, corners);
    // Strip order to ring order: top-left, top-right, bottom-right, bottom-left.
    const Vec2f ring[4] = {corners[0], corners[1], corners[3], corners[2]};
    // Coordinates and colours are reordered exactly like the corners; otherwise the two bottom
    // corners would trade texture and tint.
    const Vec2f ringUv[4] = {uv[0], uv[1], uv[3], uv[2]};
    const Float4 ringColours[4] = {colours[0], colours[1], colours[3], colours[2]};
    SetVertices2D(context, 4, ring, ringColours, ringUv);
}

void DrawMaterial2D(DrawList2D& context, const Handle_Z& material, const SpritePlace2D& place, float depthOffset,
                    const ClipRect2D& clip, const Float4 (&colours)[4], const Vec2f& sineCosine)
{
    // The quad must be built first, since the clipping works on the scratch ring that this call
    // fills.
    BuildSpriteQuad2D(context, MaterialOf(material), place, colours, sineCosine);
    ClipAndDrawVertices2D(context, context.scratchPolygon, material, clip, depthOffset);
}
