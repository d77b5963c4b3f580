/*
 * Turns effect objects into the vertices that the effect vertex programs read. Particles, quads,
 * projections and ribbons become 32-byte vertices holding their present state, while particles for
 * the drawer become 112-byte vertices holding birth values that the program animates. The caller
 * provides room in out for everything written: four vertices per quad, two per ribbon point.
 */
#include "game/weather/FxVertexWriters.h"

#include "engine/render/VertexFormat.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsQuad_G.h"
#include "game/weather/SpecialEffectsRibbon_G.h"

#include <cmath>
#include <cstring>

namespace {

// The corner signs of the four vertices of a quad, in the order of the shared index buffer.
constexpr float kCornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr float kCornerY[4] = {-1.0f, 1.0f, -1.0f, 1.0f};

// A half with its sign bit set is the negated half, which keeps the stored size bit-exact.
uint16_t Signed(uint16_t half, float sign)
{
    return sign < 0.0f ? static_cast<uint16_t>(half ^ 0x8000u) : half;
}

void SetColour(FxQuadVertex& v, const uint16_t (&rgb)[3], uint16_t alpha)
{
    v.colour[0] = rgb[0];
    v.colour[1] = rgb[1];
    v.colour[2] = rgb[2];
    v.colour[3] = alpha;
}

void SetColour(FxQuadVertex& v, const Float4& c)
{
    v.colour[0] = FloatToHalf(c.x);
    v.colour[1] = FloatToHalf(c.y);
    v.colour[2] = FloatToHalf(c.z);
    v.colour[3] = FloatToHalf(c.w);
}

} // namespace

void WriteParticleVertices(const SpecialEffectsParticle_G& p, FxQuadVertex* out, bool oriented)
{
    const uint16_t c = p.currentSize;
    // An oriented particle gets its vertical extent as world y in the positions, which needs a
    // float; its corner y is then 0, or the height would be applied twice.
    const float lift = oriented ? p.sizeCurve(p) * p.size : 0.0f;
    // Texture corners (uMin, vMax), (uMin, vMin), (uMax, vMax), (uMax, vMin).
    const uint16_t u[4] = {p.textureRect[0], p.textureRect[0], p.textureRect[2], p.textureRect[2]};
    const uint16_t v[4] = {p.textureRect[3], p.textureRect[1], p.textureRect[3], p.textureRect[1]};
    for (int i = 0; i < 4; ++i) {
        FxQuadVertex& o = out[i];
        o.position = p.position;
        o.angle = p.rotation;
        o.uv[0] = u[i];
        o.uv[1] = v[i];
        o.corner[0] = Signed(c, kCornerX[i]);
        o.corner[1] = oriented ? 0 : Signed(c, kCornerY[i]);
        if (oriented)
            o.position.y += kCornerY[i] * lift;
        SetColour(o, p.colour, p.currentOpacity);
    }
}

void WriteQuadVertices(const SpecialEffectsQuad_G& q, FxQuadVertex* out)
{
    for (int i = 0; i < 4; ++i) {
        FxQuadVertex& o = out[i];
        o.position = q.corners[i].position;
        o.angle = 0.0f;
        o.uv[0] = FloatToHalf(q.corners[i].uv.x);
        o.uv[1] = FloatToHalf(q.corners[i].uv.y);
        o.corner[0] = o.corner[1] = 0;
        // The first corner's colour serves all four vertices; the others' colours are not read.
        SetColour(o, q.corners[0].colour);
    }
}

void WriteProjectionVertices(const FxProjectionQuad& q, FxQuadVertex* out)
{
    // q.uv runs round the outline while the vertices go in zigzag order, so vertex 1 at (-1, +1)
    // takes uv 3 and vertex 2 at (+1, -1) takes uv 1.
    constexpr int kTexturePair[4] = {0, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
        FxQuadVertex& o = out[i];
        o.position = Vec3f(q.position.x, q.position.y, 0.0f);
        o.angle = q.angle;
        o.corner[0] = FloatToHalf(kCornerX[i] * q.size.x);
        o.corner[1] = FloatToHalf(kCornerY[i] * q.size.y);
        o.uv[0] = FloatToHalf(q.uv[kTexturePair[i]].x);
        o.uv[1] = FloatToHalf(q.uv[kTexturePair[i]].y);
        SetColour(o, q.colour);
    }
}

// Writes a left and a right vertex for each point and returns their number; an empty ribbon writes
// nothing and returns 0.
int32_t WriteRibbonVertices(const SpecialEffectsRibbon_G& r, const Vec3f& normal, uint32_t ribbonFlags,
                            FxQuadVertex* out)
{
    const int32_t points = static_cast<int32_t>(r.points.GetCount());
    const int32_t n = points - 1;
    // Half width = the size curve x the size, taken as a float rather than the stored half.
    const float width = r.sizeCurve(r) * r.size;
    const uint16_t alpha = r.currentOpacity;
    Vec3f side;
    float walked = 0.0f;
    for (int32_t i = 0; i < points; ++i) {
        const Vec3f& point = r.points[static_cast<uint32_t>(i)];
        if (i < n) {
            const Vec3f toNext = r.points[static_cast<uint32_t>(i + 1)] - point;
            // A segment too short to give a direction keeps the previous side (none at the start).
            if (toNext.Length() >= 0.0001f) {
                side = Vec3f::Cross(normal, toNext);
                side.SetLength(1.0f);
            } else if (i < 2) {
                side = Vec3f();
            }
        } else if (side.x * side.x + side.y * side.y + side.z * side.z > 0.000001f) {
            // The last point has no following segment and reuses the side of the one before.
            side.SetLength(1.0f);
        }
        // Runs from 0 at the first point to 1 at the last; the test avoids 0 / 0 for a single
        // point. With five points, point 1 has t 0.25, so a tapering ribbon keeps 0.75 of its
        // width there and closes to nothing at the end.
        const float t = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
        Vec3f scaled = side * width;
        if ((ribbonFlags & SpecialEffectsRibbon_G::kTaper) != 0)
            scaled *= 1.0f - t;
        if (i > 0)
            walked += (point - r.points[static_cast<uint32_t>(i - 1)]).Length();
        // By length, u grows with the distance walked and textureOffset is not used; otherwise
        // textureScale is spread over the whole ribbon, whatever its length.
        const float u = (ribbonFlags & SpecialEffectsRibbon_G::kUByLength) != 0 ? walked * r.textureScale
                                                                              : r.textureOffset + r.textureScale * t;
        FxQuadVertex& left = out[2 * i];
        FxQuadVertex& right = out[2 * i + 1];
        // Clears the angle and corner offsets, which must be zero since the positions already hold
        // the real edges.
        left = FxQuadVertex{};
        right = FxQuadVertex{};
        left.position = point + scaled;
        right.position = point - scaled;
        left.uv[0] = right.uv[0] = FloatToHalf(u);
        left.uv[1] = FloatToHalf(0.0f);
        right.uv[1] = FloatToHalf(1.0f);
        SetColour(left, r.colour, alpha);
        SetColour(right, r.colour, alpha);
    }
    return 2 * points;
}

// Packs a curve code into four floats: the low byte picks a slot and its value, 0x100 adds to the
// third slot, and 0x200 or 0x400 scales the fourth up or down, further with 0x800. Code 0xA03
// gives {0, 0.01, 0, 400}. When 0x200 and 0x400 are both set, 0x200 wins.
void CurveSelector(uint16_t code, float (&out)[4])
{
    out[0] = out[1] = out[2] = 0.0f;
    switch (code & 0xFF) {
    case 0: out[0] = 100.0f; break;
    case 1: out[0] = 0.01f; break;
    case 2: out[1] = 100.0f; break;
    case 3: out[1] = 0.01f; break;
    case 4: out[2] = 100.0f; break;
    default: break;
    }
    if ((code & 0x100) != 0)
        out[2] += 0.01f;
    float factor = 1.0f;
    if ((code & 0x200) != 0)
        factor = (code & 0x800) != 0 ? 4.0f : 2.0f;
    else if ((code & 0x400) != 0)
        factor = (code & 0x800) != 0 ? 0.25f : 0.5f;
    out[3] = 100.0f * factor;
}

void WriteDrawerVertices(const SpecialEffectsParticle_G& p, FxDrawerVertex* out)
{
    // Birth size and, below, base opacity are stored instead of the current values, because the
    // vertex program works out the changes itself.
    const uint16_t c = FloatToHalf(p.size);
    const uint16_t u[4] = {p.textureRect[0], p.textureRect[0], p.textureRect[2], p.textureRect[2]};
    const uint16_t v[4] = {p.textureRect[3], p.textureRect[1], p.textureRect[3], p.textureRect[1]};
    FxDrawerVertex d;
    d.position = p.position;
    d.angle = p.rotation;
    std::memcpy(d.colour, p.colour, sizeof p.colour);
    d.colour[3] = FloatToHalf(p.baseOpacity);
    CurveSelector(p.opacityCurveParam, d.curveA);
    CurveSelector(p.sizeCurveParam, d.curveB);
    const float timing[4] = {p.age, p.life, p.birthTime, p.rotationSpeed};
    std::memcpy(d.timing, timing, sizeof timing);
    const float velocity[4] = {p.velocity.x, p.velocity.y, p.velocity.z, 1.0f};
    const float acceleration[4] = {p.acceleration.x, p.acceleration.y, p.acceleration.z, 1.0f};
    std::memcpy(d.velocity, velocity, sizeof velocity);
    std::memcpy(d.acceleration, acceleration, sizeof acceleration);
    // Only the texture coordinates and corner differ between the four vertices; the rest of d is
    // shared.
    for (int i = 0; i < 4; ++i) {
        d.uv[0] = u[i];
        d.uv[1] = v[i];
        d.corner[0] = Signed(c, kCornerX[i]);
        d.corner[1] = Signed(c, kCornerY[i]);
        std::memcpy(&out[i], &d, sizeof d);
    }
}
