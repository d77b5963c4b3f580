/*
 * Turns 2D shapes, and lines and points projected from view space, into screen vertices for the
 * renderer's batches. Filled shapes share one path: raise the depth to the near plane, get the
 * state bits from the alpha and the depth-test choice, reserve vertices with BeginScreenStrip,
 * write them, then pass EndScreenStrip the pointer just past the last one. Lines reserve through
 * PlaceScreenShape instead and advance the ring's counters themselves. When a reservation returns
 * null the shape is dropped, and no vertex is written or counted.
 */
#include "engine/render/PrimitiveRecord.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <algorithm>

namespace {

// The two sets differ in the low bits 0x03, which hold the depth test (0x01); both keep the colour
// and alpha writes (0x0C), and neither has the blend bit 0x10.
constexpr uint16_t kScreenLineBits = 0x0F;
constexpr uint16_t kScreenLineBitsNoDepthTest = 0x0C;

} // namespace

void D3D_Renderer_Z::DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0, const Vec2f& uv1,
                                const Float4& colour0, const Float4& colour1, float depth, int32_t depthTest)
{
    const float z = std::max(depth, nearPlaneGlobal);
    float alpha = std::min(colour0.w, colour1.w);
    const uint16_t bits = ScreenShapeBits(alpha, depthTest != 0);
    ScreenVertex* out = BeginScreenStrip(Vec3f(topLeft.x, topLeft.y, z), 4, bits);
    if (out == nullptr)
        return;
    const uint32_t top = PackScreenColour(colour0.x, colour0.y, colour0.z, alpha);
    const uint32_t bottom = PackScreenColour(colour1.x, colour1.y, colour1.z, alpha);
    // Strip order is top left, top right, bottom left, bottom right: triangles (0, 1, 2) and (1,
    // 2, 3) share the diagonal and fill the rectangle.
    out[0] = ScreenVertex{topLeft.x, topLeft.y, z, top, uv0.x, uv0.y};
    out[1] = ScreenVertex{bottomRight.x, topLeft.y, z, top, uv1.x, uv0.y};
    out[2] = ScreenVertex{topLeft.x, bottomRight.y, z, bottom, uv0.x, uv1.y};
    out[3] = ScreenVertex{bottomRight.x, bottomRight.y, z, bottom, uv1.x, uv1.y};
    EndScreenStrip(out + 4);
}

// The texture is the current material's: the bitmap argument is there for other back ends.
void D3D_Renderer_Z::DrawQuad2D(const Vec2f (&corners)[4], Bitmap_Z*, const Vec3f (&colours)[4],
                                const Vec2f (&uv)[4], float depth, float alpha, int32_t depthTest)
{
    const float z = std::max(depth, nearPlaneGlobal);
    const uint16_t bits = ScreenShapeBits(alpha, depthTest != 0);
    ScreenVertex* out = BeginScreenStrip(Vec3f(corners[0].x, corners[0].y, z), 4, bits);
    if (out == nullptr)
        return;
    // The corners go round the quad; a strip takes them as 0, 1, 3, 2, else its second triangle
    // (1, 2, 3) overlaps the first and the quad loses the triangle (0, 2, 3).
    constexpr int kStripOrder[4] = {0, 1, 3, 2};
    // Colour and texture coordinate are looked up with the same index c as the position, so they
    // stay with their corner: out[2] takes all of corner 3.
    for (int i = 0; i < 4; ++i) {
        const int c = kStripOrder[i];
        out[i] = ScreenVertex{corners[c].x, corners[c].y, z,
                              PackScreenColour(colours[c].x, colours[c].y, colours[c].z, alpha), uv[c].x, uv[c].y};
    }
    EndScreenStrip(out + 4);
}

void D3D_Renderer_Z::DrawTriangle2D(const Vec2f (&points)[3], const Float4& colour, float depth)
{
    DrawStrip2D(points, 1, colour, depth);
}

// The points are already in strip order, each one after the second adding a triangle. The caller
// must supply triangleCount + 2 of them: 3 triangles read points[0] to points[4].
void D3D_Renderer_Z::DrawStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth)
{
    if (points == nullptr || triangleCount <= 0)
        return;
    const int32_t count = triangleCount + 2;
    const float z = std::max(depth, nearPlaneGlobal);
    float alpha = colour.w;
    // There is no depth-test argument here, so these shapes ask for the test every time.
    const uint16_t bits = ScreenShapeBits(alpha, true);
    ScreenVertex* out = BeginScreenStrip(Vec3f(points[0].x, points[0].y, z), count, bits);
    if (out == nullptr)
        return;
    const uint32_t packed = PackScreenColour(colour.x, colour.y, colour.z, alpha);
    for (int32_t i = 0; i < count; ++i)
        out[i] = ScreenVertex{points[i].x, points[i].y, z, packed, 0.0f, 0.0f};
    EndScreenStrip(out + count);
}

// Each fan triangle (p0, pi, pi+1) is three strip vertices; two repeated vertices join it to the
// next one, so t triangles take 5t - 2 vertices and 5t - 4 strip triangles.
void D3D_Renderer_Z::DrawTriangles2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth)
{
    if (points == nullptr || triangleCount <= 0)
        return;
    // The points read are still only triangleCount + 2; the extra vertices are repeats. Two
    // triangles read 4 points and write 8 vertices.
    const int32_t count = 5 * triangleCount - 2;
    const float z = std::max(depth, nearPlaneGlobal);
    float alpha = colour.w;
    const uint16_t bits = ScreenShapeBits(alpha, true);
    ScreenVertex* out = BeginScreenStrip(Vec3f(points[0].x, points[0].y, z), count, bits);
    if (out == nullptr)
        return;
    const uint32_t packed = PackScreenColour(colour.x, colour.y, colour.z, alpha);
    auto vertex = [&](int32_t i) { return ScreenVertex{points[i].x, points[i].y, z, packed, 0.0f, 0.0f}; };
    ScreenVertex* at = out;
    for (int32_t t = 0; t < triangleCount; ++t) {
        // The join repeats the last vertex written and the first of the next triangle. Two
        // triangles give p0 p1 p2, p2 p0, p0 p2 p3: of the six strip triangles the middle four
        // have two equal corners, so they have no area and draw nothing.
        if (t > 0) {
            *at++ = vertex(t + 1);
            *at++ = vertex(0);
        }
        *at++ = vertex(0);
        *at++ = vertex(t + 1);
        *at++ = vertex(t + 2);
    }
    // Here at equals out + count: 3 vertices for the first triangle and 5 for each later one.
    EndScreenStrip(at);
}

// The outline is filled as a fan around points[0], so every part of it must be visible from that
// corner, as in a convex polygon. A hexagon passes 4 triangles, not 6 corners.
void D3D_Renderer_Z::DrawPolygon2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth)
{
    DrawTriangles2D(points, triangleCount, colour, depth);
}

// Lines carry no material: the batch is made with none and the template's material comes back.
void D3D_Renderer_Z::DrawScreenLine(const Vec3f& from, const Vec3f& to, uint32_t colour, uint16_t bits)
{
    // The material is put back before the null test, so the early return cannot leave the renderer
    // without one.
    Material_Z* saved = drawState.material;
    drawState.material = nullptr;
    ScreenVertex* out = PlaceScreenShape(2, 2, bits, ScreenRing::kLineList, 0);
    drawState.material = saved;
    if (out == nullptr)
        return;
    out[0] = ScreenVertex{from.x, from.y, from.z, colour, 0.0f, 0.0f};
    out[1] = ScreenVertex{to.x, to.y, to.z, colour, 0.0f, 0.0f};
    // No EndScreenStrip follows a line, so the accounting is done here: one primitive, two
    // vertices, two indices, and the write pointer past them. These must advance together, or the
    // batch would no longer match what was written.
    screenRing.primitive->primitiveCount += 1;
    screenRing.pendingVertices += 2;
    screenRing.nextIndex += 2;
    screenRing.writePointer = out + 2;
}

void D3D_Renderer_Z::DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float depth)
{
    const float z = std::max(depth, nearPlaneGlobal);
    DrawScreenLine(Vec3f(from.x, from.y, z), Vec3f(to.x, to.y, z),
                   PackScreenColour(colour.x, colour.y, colour.z, colour.w), kScreenLineBits);
}

// Screen position of a view-space point through the projection packet and the current viewport;
// false behind the camera (and at z = 0, where the division has no answer).
bool D3D_Renderer_Z::ProjectToScreen(const Vec3f& point, Vec3f& out)
{
    const auto* projection = static_cast<const MatConstant_Z*>(drawState.packets.Slot(PacketType::WorldMatrix));
    if (projection == nullptr || point.z <= 0.0f)
        return false;
    // Only the two scales and the depth factor of the matrix are used; the picture's centre comes
    // from the viewport.
    const float a = projection->reg[0].x;
    const float b = projection->reg[1].y;
    const float c = projection->reg[3].z;
    const float w = c * point.z;
    // The depth is already known to be positive, so this catches a zero factor c before the
    // divisions below.
    if (w == 0.0f)
        return false;
    const Viewport_Z& viewport = viewports[currentViewport];
    // With a = 1, c = 1, x = 1, z = 2, a width of 800 and a centre of 400, this gives 0.5 * 800 /
    // 2 + 400 = 600. Y is subtracted instead, because screen rows grow downwards.
    out.x = a * point.x / w * static_cast<float>(viewport.width) / 2.0f + viewport.centreX;
    out.y = viewport.centreY - b * point.y / w * static_cast<float>(viewport.height) / 2.0f;
    // The depth stays in view space, undivided, and becomes the depth of the line's vertices.
    out.z = point.z;
    return true;
}

// Both ends must project: a line with one end behind the camera is left out whole, not cut at the
// camera. The last argument is not used.
void D3D_Renderer_Z::DrawLine3D(const Vec3f& from, const Vec3f& to, const Float4& colour, bool depthTested, int32_t)
{
    Vec3f a;
    Vec3f b;
    if (!ProjectToScreen(from, a) || !ProjectToScreen(to, b))
        return;
    DrawScreenLine(a, b, PackScreenColour(colour.x, colour.y, colour.z, colour.w),
                   depthTested ? kScreenLineBits : kScreenLineBitsNoDepthTest);
}

// A point is drawn as a cross of two lines. halfSize is added after projection, so it is in pixels
// and the cross keeps its size at any distance: 3 gives arms 6 pixels long.
void D3D_Renderer_Z::DrawPoint3D(const Vec3f& point, const Float4& colour, float halfSize, bool depthTested)
{
    Vec3f p;
    if (!ProjectToScreen(point, p))
        return;
    const uint32_t packed = PackScreenColour(colour.x, colour.y, colour.z, colour.w);
    const uint16_t bits = depthTested ? kScreenLineBits : kScreenLineBitsNoDepthTest;
    DrawScreenLine(Vec3f(p.x - halfSize, p.y, p.z), Vec3f(p.x + halfSize, p.y, p.z), packed, bits);
    DrawScreenLine(Vec3f(p.x, p.y - halfSize, p.z), Vec3f(p.x, p.y + halfSize, p.z), packed, bits);
}

// Only the position of the first vertex is passed on. The caller fills the returned vertices and
// then closes the shape with EndPrimitive2D; the last argument is ignored.
Vertex2D* D3D_Renderer_Z::BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type, uint16_t)
{
    return BeginShape2D(Vec3f(first.x, first.y, first.z), count, blend, type, 0);
}

void D3D_Renderer_Z::EndPrimitive2D(Vertex2D* vertices, int32_t count)
{
    // An empty shape is still closed, with a count of zero, so that each begin keeps its matching
    // end. This also keeps vertices[count - 1] from being read before the array.
    if (vertices == nullptr || count <= 0) {
        EndShape2D(Vec3f(), 0);
        return;
    }
    const Vertex2D& last = vertices[count - 1];
    EndShape2D(Vec3f(last.x, last.y, last.z), count);
}

// DrawStrip2D applies the near plane as well, so the largest of depth, kMinStripDepth and
// nearPlaneGlobal wins.
void D3D_Renderer_Z::DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth)
{
    DrawStrip2D(points, triangleCount, colour, std::max(depth, kMinStripDepth));
}
