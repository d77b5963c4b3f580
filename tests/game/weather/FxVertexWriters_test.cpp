/*
 * Pins the numbers packed into particle vertices: the four-part curve selector derived from a
 * curve code, and the corners, texture coordinates and positions of a particle's quad in its two
 * forms.
 */
#include "game/weather/FxVertexWriters.h"

#include "engine/render/VertexFormat.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsParticle_G.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FxVertexWriters, CurveSelectorsComeFromTheCurveCode)
{
    struct Case { uint16_t code; float x, y, z, w; };
    // The hundreds digit scales w from 100: 0x200 doubles it, 0x400 halves it, and adding 0x800
    // makes that four times or a quarter. With 0x200 and 0x400 both set, as in 0xE00, the growth
    // wins and w is 400.
    const Case cases[] = {
        {0x000, 100, 0, 0, 100},   {0x001, 0.01f, 0, 0, 100}, {0x002, 0, 100, 0, 100},
        {0x003, 0, 0.01f, 0, 100}, {0x004, 0, 0, 100, 100},   {0x005, 0, 0, 0, 100},
        {0x104, 0, 0, 100.01f, 100}, {0x200, 100, 0, 0, 200}, {0xA00, 100, 0, 0, 400},
        {0x400, 100, 0, 0, 50},    {0xC00, 100, 0, 0, 25},    {0xE00, 100, 0, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        float s[4];
        CurveSelector(c.code, s);
        EXPECT_FLOAT_EQ(s[0], c.x);
        EXPECT_FLOAT_EQ(s[1], c.y);
        EXPECT_FLOAT_EQ(s[2], c.z);
        EXPECT_FLOAT_EQ(s[3], c.w);
    }
}

TEST(FxVertexWriters, SpritesAndOrientedBillboardsSpreadTheirCorners)
{
    SpecialEffectsParticle_G p;
    p.position = {1.0f, 2.0f, 3.0f};
    p.rotation = 0.5f;
    // Differs from the curve's 0.5, so the results show which size was used: sprite corners take
    // this 0.25, oriented ends take 0.5 x 2 = 1.
    p.currentSize = FloatToHalf(0.25f);
    p.size = 2.0f;
    p.sizeCurve = &ParticleCurveGrow;     // 0.25 + 0.75 x 1/3 = 0.5
    p.age = 1.0f;
    p.life = 3.0f;
    p.textureRect[0] = FloatToHalf(0.1f);
    p.textureRect[1] = FloatToHalf(0.2f);
    p.textureRect[2] = FloatToHalf(0.3f);
    p.textureRect[3] = FloatToHalf(0.4f);
    const uint16_t c = FloatToHalf(0.25f);
    // 0x8000 is the sign bit of a half float.
    const uint16_t minus = static_cast<uint16_t>(c | 0x8000);
    FxQuadVertex v[4];
    WriteParticleVertices(p, v, false);
    const uint16_t cornerX[4] = {minus, minus, c, c};
    const uint16_t cornerY[4] = {minus, c, minus, c};
    const uint16_t u[4] = {p.textureRect[0], p.textureRect[0], p.textureRect[2], p.textureRect[2]};
    // The lower corners take the rectangle's last value and the upper ones its second, so v runs
    // against y.
    const uint16_t vv[4] = {p.textureRect[3], p.textureRect[1], p.textureRect[3], p.textureRect[1]};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&v[i].position, &p.position, sizeof p.position), 0);
        EXPECT_FLOAT_EQ(v[i].angle, 0.5f);
        EXPECT_EQ(v[i].corner[0], cornerX[i]);
        EXPECT_EQ(v[i].corner[1], cornerY[i]);
        EXPECT_EQ(v[i].uv[0], u[i]);
        EXPECT_EQ(v[i].uv[1], vv[i]);
    }
    WriteParticleVertices(p, v, true);
    const float lift[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].corner[1], 0);
        EXPECT_FLOAT_EQ(v[i].position.y, 2.0f + lift[i]) << "the size curve x size moves the ends along y";
    }
}

} // namespace
