/*
 * Fills rings of vertices, clipped to a rectangle. SetVertices2D loads the context's scratch ring,
 * and ClipAndDrawVertices2D clips a ring in place and draws it as one strip, which suits convex
 * shapes only. FillPolygon2D handles other shapes by cutting the scratch ring into triangles and
 * sending each through that same path in the second scratch array, so the ring must be loaded
 * before it is called.
 */
#include "engine/collision/PointInPolygon2D.h"
#include "engine/maths/ColorPack.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "game/gui/ClipPolygon2D.h"
#include "game/gui/Graphics2D_G.h"

#include <vector>

namespace {

Vec2f PositionOf(const Vertex2D& v)
{
    return Vec2f(v.x, v.y);
}

// The position that the strip order sends out at step i of n: 0, 1, n-1, 2, n-2, ...
uint32_t StripIndex(uint32_t i, uint32_t n)
{
    // Alternates between the two ends of the ring and meets in the middle: for n = 6 the order is
    // 0, 1, 5, 2, 4, 3.
    if (i == 0)
        return 0;
    return (i & 1u) != 0 ? (i + 1) / 2 : n - i / 2;
}

bool IsEar(const DynArray_Z<Vertex2D, 32>& ring, const std::vector<uint32_t>& indices, size_t a, size_t b, size_t c)
{
    const Vec2f triangle[3] = {PositionOf(ring[indices[a]]), PositionOf(ring[indices[b]]),
                               PositionOf(ring[indices[c]])};
    // Only corners still in the list are tested; those already cut off can no longer lie in the
    // way.
    for (size_t k = 0; k < indices.size(); ++k) {
        if (k == a || k == b || k == c)
            continue;
        if (PointInPolygon2D(PositionOf(ring[indices[k]]), triangle, 3))
            return false;
    }
    return true;
}

} // namespace

bool IsBlended2D(const Float4* colours, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (colours[i].w < 1.0f)
            return true;
    return false;
}

void SetVertices2D(DrawList2D& context, int32_t count, const Vec2f* positions, const Float4* colours,
                   const Vec2f* uv)
{
    // A negative count becomes an empty ring, which the draw step then ignores. The depth is not
    // set here, since ClipAndDrawVertices2D writes it.
    const auto n = static_cast<uint32_t>(count > 0 ? count : 0);
    context.scratchPolygon.SetCount(n, true);
    for (uint32_t i = 0; i < n; ++i) {
        Vertex2D& v = context.scratchPolygon[i];
        v.x = positions[i].x;
        v.y = positions[i].y;
        v.colour = PackColorARGB(colours[i].x, colours[i].y, colours[i].z, colours[i].w);
        v.u = uv[i].x;
        v.v = uv[i].y;
    }
}

void ClipAndDrawVertices2D(DrawList2D& context, DynArray_Z<Vertex2D, 32>& ring, const Handle_Z& material,
                           const ClipRect2D& clip, float depthOffset)
{
    if (context.renderer == nullptr || ring.GetCount() < 3)
        return;
    if (!ClipPolygon2D(ring, clip.left, clip.right, clip.top, clip.bottom))
        return;
    Renderer_Z& renderer = *context.renderer;
    renderer.SetMaterial(dynamic_cast<Material_Z*>(material.Get()));
    const float z = context.baseDepth + depthOffset;
    const uint32_t n = ring.GetCount();
    // Read after clipping from the top byte of the packed colours, where alpha lies; one vertex
    // below 255 blends the whole strip.
    bool blend = false;
    for (const Vertex2D& v : ring)
        blend = blend || (v.colour >> 24) < 255u;
    Vertex2D first = ring[0];
    first.z = z;
    Vertex2D* out = renderer.BeginPrimitive2D(first, static_cast<int32_t>(n), blend, 5, context.layer);
    if (out == nullptr)
        return;
    for (uint32_t i = 0; i < n; ++i) {
        out[i] = ring[StripIndex(i, n)];
        out[i].z = z;
    }
    renderer.EndPrimitive2D(out, static_cast<int32_t>(n));
}

void FillPolygon2D(DrawList2D& context, const Handle_Z& material, float depthOffset, const ClipRect2D& clip,
                   bool orientation)
{
    const DynArray_Z<Vertex2D, 32>& ring = context.scratchPolygon;
    // Corners are removed from this list of indices, never from the ring, so references into the
    // ring stay valid while ears are cut.
    std::vector<uint32_t> indices(ring.GetCount());
    for (uint32_t i = 0; i < ring.GetCount(); ++i)
        indices[i] = i;
    size_t position = 0;
    size_t failures = 0;
    while (indices.size() > 2) {
        context.scratchTriangles.Clear();
        const size_t count = indices.size();
        const size_t a = position % count;
        const size_t b = (a + 1) % count;
        const size_t c = (b + 1) % count;
        const Vertex2D& va = ring[indices[a]];
        const Vertex2D& vb = ring[indices[b]];
        const Vertex2D& vc = ring[indices[c]];
        const float cross = (vb.x - va.x) * (vc.y - vb.y) - (vb.y - va.y) * (vc.x - vb.x);
        // The sign of the turn at b must match the ring's direction. Without the flag a turn of
        // exactly 0 also passes, so corners on a straight line can be removed.
        const bool convex = orientation ? cross > 0.0f : cross <= 0.0f;
        if (convex && IsEar(ring, indices, a, b, c)) {
            context.scratchTriangles.Add(va);
            context.scratchTriangles.Add(vb);
            context.scratchTriangles.Add(vc);
            ClipAndDrawVertices2D(context, context.scratchTriangles, material, clip, depthOffset);
            indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(b));
            failures = 0;
            // When b has wrapped to the front, erasing it shifts a down by one. With 5 corners and
            // a = 4, position becomes 3 and then 0, which is the old c, just as in the case
            // without a wrap.
            if (b < a)
                --position;
        }
        position = (position + 1) % indices.size();
        // Ends the loop when no further ear turns up, as with a ring that crosses itself; what is
        // left stays undrawn.
        if (++failures >= indices.size())
            break;
    }
}
