/*
 * Turns rectangles, lines, rings and dots into strips of vertices. The unclipped fills end in
 * DrawFlatStrip, which draws in one colour without a material and writes into vertex memory handed
 * out by the renderer. FillRectClipped2D and DrawTexturedLine2D instead overwrite the context's
 * scratch ring and pass it to ClipAndDrawVertices2D, so a ring that a caller had prepared there is
 * lost. DrawLine2D goes to the renderer's own strip call. Bands are built as pairs of points, one
 * on each side, because a strip joins every new point to the two before it.
 */
#include "engine/kernel/Globals.h"
#include "engine/maths/ColorPack.h"
#include "engine/render/Renderer_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/gui/AppendVec2ToDynArray.h"
#include "game/gui/Graphics2D_G.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr int32_t kRingSteps = 64;
constexpr float kThickPolylineHalfWidth = 7.5f;
constexpr int32_t kThickPolylinePoints = 20;
// Half the side of a dot, so each dot is a square of 11 units centred on its point of the circle.
constexpr float kDotHalfSize = 5.5f;
constexpr float kSpokeWidth = 2.0f;
// The debug square's corners and the share of the line width that its mitred corners reach out.
constexpr float kDebugSquareLow = 10.0f;
constexpr float kDebugSquareHigh = 310.0f;
constexpr float kDebugSquareMitre = 0.3535f;

// The direction is turned a quarter: from (0, 0) to (3, 4) the length is 5 and the result (-0.8,
// 0.6). Two equal points give (0, 0) instead of a division by zero, so a band built on them has no
// width there.
Vec2f UnitNormal(const Vec2f& from, const Vec2f& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length > 0.0f ? Vec2f(-dy / length, dx / length) : Vec2f(0.0f, 0.0f);
}

Vec2f Normalised(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : v;
}

// One strip of vertices that share a colour, no material.
void DrawFlatStrip(DrawList2D& context, const Vec2f* points, const Vec2f* uv, int32_t count, const Float4& colour,
                   float depthOffset)
{
    // Fewer than three points make no triangle. The test also protects the read of points[0] below
    // when the count is zero or negative.
    if (context.renderer == nullptr || count < 3)
        return;
    Renderer_Z& renderer = *context.renderer;
    renderer.SetMaterial(nullptr);
    const float z = context.baseDepth + depthOffset;
    const uint32_t packed = PackColorARGB(colour.x, colour.y, colour.z, colour.w);
    // The renderer gets the first vertex when the primitive is opened, yet the loop below writes
    // all of them, the first included. Without texture coordinates every vertex gets (0, 0).
    const Vertex2D first{points[0].x, points[0].y, z, packed, uv != nullptr ? uv[0].x : 0.0f,
                         uv != nullptr ? uv[0].y : 0.0f};
    // A null result means there is no room to write to; the strip is then dropped and
    // EndPrimitive2D is not called.
    Vertex2D* out = renderer.BeginPrimitive2D(first, count, colour.w < 1.0f, 5, context.layer);
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        out[i] = Vertex2D{points[i].x, points[i].y, z, packed, uv != nullptr ? uv[i].x : 0.0f,
                          uv != nullptr ? uv[i].y : 0.0f};
    renderer.EndPrimitive2D(out, count);
}

Handle_Z DefaultMaterial()
{
    // Before the system data exists this is an empty handle, so callers need no check of their
    // own.
    return gData.systemDatas != nullptr ? gData.systemDatas->DefaultMaterial : Handle_Z();
}

} // namespace

void FillQuad2D(DrawList2D& context, const Vec2f (&corners)[4], const Float4& colour, float depthOffset)
{
    const Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    DrawFlatStrip(context, corners, uv, 4, colour, depthOffset);
}

void FillRect2D(DrawList2D& context, float x, float y, float width, float height, const Float4& colour,
                float depthOffset)
{
    // Strip order, not ring order: the last two corners are bottom-left, then bottom-right.
    // Swapping them would fold the quad over itself.
    const Vec2f corners[4] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
    FillQuad2D(context, corners, colour, depthOffset);
}

void FillRectClipped2D(DrawList2D& context, const Float4& colour, float x, float y, float width, float height,
                       float depthOffset, const ClipRect2D& clip)
{
    // Here the corners run round the outline, because the clipper works on a ring and the strip
    // order is made only after clipping.
    const Vec2f ring[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    const Vec2f uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const Float4 colours[4] = {colour, colour, colour, colour};
    SetVertices2D(context, 4, ring, colours, uv);
    ClipAndDrawVertices2D(context, context.scratchPolygon, DefaultMaterial(), clip, depthOffset);
}

void FillStrip2D(DrawList2D& context, const Float4& colour, int32_t count, float depthOffset, const Vec2f* points)
{
    DrawFlatStrip(context, points, nullptr, count, colour, depthOffset);
}

void DrawRing2D(DrawList2D& context, const Vec2f& centre, float radius, float thickness, const Float4& colour,
                float depthOffset)
{
    // One pair more than there are steps, so that the last pair lands on the first again and
    // closes the ring.
    Vec2f points[2 * (kRingSteps + 1)];
    for (int32_t i = 0; i <= kRingSteps; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kRingSteps);
        const Vec2f direction(std::cos(a), std::sin(a));
        // The thickness is split evenly about the radius: radius 20 and thickness 4 give circles
        // of 18 and 22.
        const float inner = radius - thickness / 2.0f;
        const float outer = radius + thickness / 2.0f;
        points[2 * i] = Vec2f(centre.x + inner * direction.x, centre.y + inner * direction.y);
        points[2 * i + 1] = Vec2f(centre.x + outer * direction.x, centre.y + outer * direction.y);
    }
    FillStrip2D(context, colour, 2 * (kRingSteps + 1), depthOffset, points);
}

void DrawThickPolyline2D(DrawList2D& context, const Vec2f (&points)[20], const Float4& colour, float depthOffset)
{
    DynArray_Z<Vec2f, 32> strip;
    for (int32_t i = 0; i < kThickPolylinePoints; ++i) {
        // An end point takes the normal of its only segment. An inner point takes the mean
        // direction of its two neighbours, so that both segments share one pair of points and the
        // band has no gap at the bend.
        Vec2f normal;
        if (i == 0) {
            normal = UnitNormal(points[0], points[1]);
        } else if (i == kThickPolylinePoints - 1) {
            normal = UnitNormal(points[i - 1], points[i]);
        } else {
            const Vec2f a = UnitNormal(points[i - 1], points[i]);
            const Vec2f b = UnitNormal(points[i], points[i + 1]);
            // The sum is brought back to length 1, which keeps the pair 15 units apart at every
            // ordinary bend. If the line turns straight back, the two normals cancel, the sum
            // stays (0, 0) and the band narrows to a point there.
            normal = Normalised(Vec2f(a.x + b.x, a.y + b.y));
        }
        const Vec2f offset(normal.x * kThickPolylineHalfWidth, normal.y * kThickPolylineHalfWidth);
        AppendVec2ToDynArray(strip, Vec2f(points[i].x - offset.x, points[i].y - offset.y));
        AppendVec2ToDynArray(strip, Vec2f(points[i].x + offset.x, points[i].y + offset.y));
    }
    FillStrip2D(context, colour, static_cast<int32_t>(strip.GetCount()), depthOffset, strip.GetArray());
}

void DrawDebugSquare2D(DrawList2D& context, const Float4& colour, float lineWidth)
{
    // Each corner moves by d on both axes, inwards and outwards. A line width of 10 gives d =
    // 3.535, so the first corner's points are (13.535, 13.535) and (6.465, 6.465), 10 units apart
    // along the diagonal.
    const float d = lineWidth * kDebugSquareMitre;
    const float lo = kDebugSquareLow;
    const float hi = kDebugSquareHigh;
    // Round the square, each corner as an inner then an outer point, back to the first corner.
    const Vec2f points[10] = {{lo + d, lo + d}, {lo - d, lo - d}, {hi - d, lo + d}, {hi + d, lo - d},
                              {hi - d, hi - d}, {hi + d, hi + d}, {lo + d, hi - d}, {lo - d, hi + d},
                              {lo + d, lo + d}, {lo - d, lo - d}};
    FillStrip2D(context, colour, 10, 0.0f, points);
}

void DrawLine2D(DrawList2D& context, const Vec2f& start, const Vec2f& end, float width, const Float4& colour,
                float depthOffset)
{
    // Needed here because this function uses the renderer directly rather than through
    // DrawFlatStrip, which has its own test.
    if (context.renderer == nullptr)
        return;
    const Vec2f unit = UnitNormal(start, end);
    // Half the width goes to each side of the line. Equal start and end points give a zero normal,
    // so all four corners coincide and no area is covered.
    const Vec2f n(unit.x * width / 2.0f, unit.y * width / 2.0f);
    const Vec2f quad[4] = {{end.x - n.x, end.y - n.y}, {end.x + n.x, end.y + n.y},
                           {start.x - n.x, start.y - n.y}, {start.x + n.x, start.y + n.y}};
    context.renderer->DrawColoredStrip2D(quad, 2, colour, context.baseDepth + depthOffset);
}

void DrawTexturedLine2D(DrawList2D& context, const Handle_Z& material, float depthOffset, const ClipRect2D& clip,
                        float width, const Vec2f& start, const Vec2f& end, const float (&texture)[4],
                        const Float4& startColour, const Float4& endColour)
{
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // The squared length is compared, which saves a root: lines of about 0.001 units or less have
    // no usable direction and are skipped.
    if (dx * dx + dy * dy <= 1e-6f)
        return;
    const Vec2f unit = UnitNormal(start, end);
    const Vec2f n(unit.x * width / 2.0f, unit.y * width / 2.0f);
    const Vec2f ring[4] = {{start.x - n.x, start.y - n.y}, {end.x - n.x, end.y - n.y},
                           {end.x + n.x, end.y + n.y}, {start.x + n.x, start.y + n.y}};
    // Both ends share their texture coordinates, so the texture varies only across the width: the
    // first pair of values lies along one long edge, the second along the other. The colours, in
    // contrast, run from start to end.
    const Vec2f uv[4] = {{texture[0], texture[1]}, {texture[0], texture[1]}, {texture[2], texture[3]},
                         {texture[2], texture[3]}};
    const Float4 colours[4] = {startColour, endColour, endColour, startColour};
    SetVertices2D(context, 4, ring, colours, uv);
    ClipAndDrawVertices2D(context, context.scratchPolygon, material, clip, depthOffset);
}

void DrawDotCircle2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle, int32_t count,
                     const Float4& colour, float depthOffset)
{
    for (int32_t i = 0; i < count; ++i) {
        // The start angle is added to radians and goes straight to the cosine and sine, so it must
        // be in radians. With a count of 4 the dots stand a quarter turn apart. A count of 0 never
        // enters the loop, so nothing is divided by it.
        const float a = startAngle + static_cast<float>(i) * kTwoPi / static_cast<float>(count);
        const float x = centre.x + radius * std::cos(a);
        const float y = centre.y + radius * std::sin(a);
        FillRect2D(context, x - kDotHalfSize, y - kDotHalfSize, 2.0f * kDotHalfSize, 2.0f * kDotHalfSize, colour,
                   depthOffset);
    }
}

void DrawRingSegments2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle,
                        int32_t segments, float thickness, const Float4& colour, float depthOffset)
{
    // A count of 0 would otherwise reach the remainder and the division in the loop, which runs
    // once even for 0.
    if (segments <= 0)
        return;
    // Grows to 2 * (segments + 1) points; 6 segments give 14. The strip is a local array, so the
    // context's scratch ring is left as it was.
    DynArray_Z<Vec2f, 32> strip;
    const float inner = radius - thickness / 2.0f;
    const float outer = radius + thickness / 2.0f;
    for (int32_t i = 0; i <= segments; ++i) {
        // The last pair is the first one again, so the ring closes exactly.
        const float a = startAngle + static_cast<float>(i % segments) * kTwoPi / static_cast<float>(segments);
        const Vec2f direction(std::cos(a), std::sin(a));
        AppendVec2ToDynArray(strip, Vec2f(centre.x + inner * direction.x, centre.y + inner * direction.y));
        AppendVec2ToDynArray(strip, Vec2f(centre.x + outer * direction.x, centre.y + outer * direction.y));
    }
    FillStrip2D(context, colour, static_cast<int32_t>(strip.GetCount()), depthOffset, strip.GetArray());
}

void DrawSpokes2D(DrawList2D& context, const Vec2f& centre, float radius, float startAngle, int32_t count,
                  const Float4& colour, float depthOffset)
{
    for (int32_t i = 0; i < count; ++i) {
        // Radians again. The spokes are spread over a full turn without repeating the first, and
        // each one is a separate line from the centre.
        const float a = startAngle + static_cast<float>(i) * kTwoPi / static_cast<float>(count);
        DrawLine2D(context, centre, Vec2f(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)),
                   kSpokeWidth, colour, depthOffset);
    }
}
