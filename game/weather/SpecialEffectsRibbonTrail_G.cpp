#include "game/weather/SpecialEffectsRibbonTrail_G.h"

#include "engine/render/VertexFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTrailShortSegment = 0.0001f;
constexpr float kTrailUpW = 0.0625f;
constexpr uint32_t kTrailVertexStep = 32;

// The direction to the neighbouring vertex on the same side: x and y as halves, z as a float.
void SetTrailDirection(FxTrailVertex& v, const FxTrailVertex& from, const FxTrailVertex& to)
{
    v.uv[2] = FloatToHalf(from.position[0] - to.position[0]);
    v.uv[3] = FloatToHalf(from.position[1] - to.position[1]);
    v.position[3] = from.position[2] - to.position[2];
}

} // namespace

SpecialEffectsRibbonTrail_G::SpecialEffectsRibbonTrail_G()
{
    textureScale = 0.3f;
    motionMode = 1;
}

void SpecialEffectsRibbonTrail_G::AddPoint(const Vec3f& point, const Float4& colour, const Vec3f& extra,
                                           const Vec3f& up)
{
    points.Add(point);
    pointColours.Add(colour);
    pointExtras.Add(extra);
    pointUps.Add(up);
}

float SpecialEffectsRibbonTrail_G::GetTextureEnd() const
{
    // The texture offset is the u of the first point to rebuild (a rebuild moves it there), so
    // the length is summed from that point on.
    const int32_t n = static_cast<int32_t>(points.GetCount());
    float length = 0.0f;
    for (int32_t i = std::max(firstPointToRebuild, 0); i + 1 < n; ++i)
        length += (points[static_cast<uint32_t>(i + 1)] - points[static_cast<uint32_t>(i)]).Length();
    return length * textureScale + textureOffset;
}

void SpecialEffectsRibbonTrail_G::Update(float dt)
{
    SpecialEffectsParticle_G::Update(dt);
    if (frozen != 0)
        return;
    RebuildVertices();
}

void SpecialEffectsRibbonTrail_G::RebuildVertices()
{
    const int32_t n = static_cast<int32_t>(points.GetCount());
    if (n == 0) {
        vertices.Clear();
        vertexCount = 0;
        return;
    }
    vertexCount = 2 * n;
    // New vertices start zeroed: the ends that no step writes stay transparent.
    const uint32_t rounded = (static_cast<uint32_t>(vertexCount) + kTrailVertexStep - 1) / kTrailVertexStep *
                             kTrailVertexStep;
    if (vertices.GetCount() != rounded)
        vertices.SetCount(rounded, true, FxTrailVertex{});
    if (n == 1) {
        FxTrailVertex v{};
        v.position[0] = points[0].x;
        v.position[1] = points[0].y;
        v.position[2] = points[0].z;
        vertices[0] = v;
        vertices[1] = v;
        return;
    }
    const int32_t first = std::clamp(firstPointToRebuild, 0, n - 1);
    float u = textureOffset;
    float length = 0.0f;
    Vec3f side(1.0f, 0.0f, 0.0f);
    for (int32_t i = first; i < n; ++i) {
        const Vec3f& p = points[static_cast<uint32_t>(i)];
        const Vec3f& up = pointUps[static_cast<uint32_t>(i)];
        if (i < n - 1) {
            const Vec3f d = points[static_cast<uint32_t>(i + 1)] - p;
            length = d.Length();
            if (length > kTrailShortSegment) {
                side = Vec3f::Cross(up, d / length);
                side.SetLength(1.0f);
            } else if (i < 2) {
                side = Vec3f(1.0f, 0.0f, 0.0f);
            }
        }
        const Float4& c = pointColours[static_cast<uint32_t>(i)];
        const Vec3f& extra = pointExtras[static_cast<uint32_t>(i)];
        for (int k = 0; k < 2; ++k) {
            FxTrailVertex& v = vertices[static_cast<uint32_t>(2 * i + k)];
            const Vec3f at = k == 0 ? p + side * size : p - side * size;
            v.position[0] = at.x;
            v.position[1] = at.y;
            v.position[2] = at.z;
            v.position[3] = 0.0f;
            v.uv[0] = FloatToHalf(u);
            v.uv[1] = FloatToHalf(k == 0 ? 0.0f : 1.0f);
            v.uv[2] = v.uv[3] = 0;
            v.colour[0] = FloatToHalf(c.x);
            v.colour[1] = FloatToHalf(c.y);
            v.colour[2] = FloatToHalf(c.z);
            v.normal[0] = up.x;
            v.normal[1] = up.y;
            v.normal[2] = up.z;
            v.normal[3] = kTrailUpW;
            v.extra[0] = extra.x;
            v.extra[1] = extra.y;
        }
        u += textureScale * length;
        // The next rebuild starts three points from the end and must continue from there.
        if (i < n - 3)
            textureOffset = u;
    }
    WriteDirections(n, first);
    WriteAlphas(n, first);
    firstPointToRebuild = n < 3 ? 0 : n - 3;
}

void SpecialEffectsRibbonTrail_G::WriteDirections(int32_t n, int32_t first)
{
    const int32_t k = std::max(2 * first, 2);
    for (int32_t v = k; v <= 2 * n - 5; ++v)
        SetTrailDirection(vertices[static_cast<uint32_t>(v)], vertices[static_cast<uint32_t>(v)],
                          vertices[static_cast<uint32_t>(v + 2)]);
    for (int32_t v = std::max(k, 2 * n - 4); v <= 2 * n - 1; ++v)
        SetTrailDirection(vertices[static_cast<uint32_t>(v)], vertices[static_cast<uint32_t>(v - 2)],
                          vertices[static_cast<uint32_t>(v)]);
    if (first > 0) {
        for (uint32_t v = 0; v < 2; ++v) {
            FxTrailVertex& to = vertices[v];
            const FxTrailVertex& from = vertices[v + 2];
            to.position[3] = from.position[3];
            to.uv[2] = from.uv[2];
            to.uv[3] = from.uv[3];
            std::copy(from.colour, from.colour + 3, to.colour);
            to.colour[3] = 0;
        }
    }
}

void SpecialEffectsRibbonTrail_G::WriteAlphas(int32_t n, int32_t first)
{
    const uint16_t zero = FloatToHalf(0.0f);
    // The ends are cleared first, so that a short trail's middle pair keeps its opacity.
    if (first == 0)
        for (int32_t v = 0; v < std::min(4, 2 * n); ++v)
            vertices[static_cast<uint32_t>(v)].colour[3] = zero;
    const bool ages = (flags & kExpiresWithAge) != 0;
    const uint16_t alpha = ages ? currentOpacity : FloatToHalf(1.0f);
    for (int32_t v = ages ? 2 : std::max(2 * first, 2); v <= 2 * n - 3; ++v)
        vertices[static_cast<uint32_t>(v)].colour[3] = alpha;
    vertices[static_cast<uint32_t>(2 * n - 2)].colour[3] = zero;
    vertices[static_cast<uint32_t>(2 * n - 1)].colour[3] = zero;
}
