/*
 * Checks the vertex data of the screen effects by building quads and fans into local arrays and
 * comparing corners, texture coordinates and packed colours with numbers worked out by hand. The
 * radial and the wavy blur share BuildFan: one passes a constant zoom for each rim vertex, the
 * other derives its zooms from a wobble that BuildWobble makes from the clock and BuildWavyZoom
 * then shifts for each layer. No device is needed, since the results are plain structs and floats.
 */
#include "platform/device/ScreenEffectGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace ScreenEffectGeometry;

// Only layers 0 and 3 get an opacity here, so a fan built from this sample should use one of those
// two. With strength 0.5 the alpha is opacity x 0.5 x 2: layer 0 gives 100, layer 3 gives 300 and
// so meets the limit of a byte.
RadialBlurParams SampleBlur()
{
    RadialBlurParams p;
    p.innerColour[0] = 0.5f;
    p.innerColour[1] = 1.0f;
    p.innerColour[2] = 0.25f;
    p.strength = 0.5f;
    p.outerColour[0] = 0.1f;
    p.outerColour[1] = 0.2f;
    p.outerColour[2] = 0.3f;
    p.opacity[0] = 100.0f;
    p.opacity[3] = 300.0f;
    return p;
}

} // namespace

TEST(ScreenEffectGeometry, AQuadMapsItsSourceToTextureSpaceAndMovesBackHalfATargetPixel)
{
    ScreenVertex v[4];
    // A 64 x 48 source of which (16, 12) to (48, 36) is shown on a 128 x 96 target: u runs from 16
    // / 64 = 0.25 to 48 / 64 = 0.75. The target pixel is 2 x 4 units, so the corners move by -1
    // and -2. The order is top left, top right, bottom left, bottom right.
    QuadPlacement placement{{64.0f, 48.0f}, {16.0f, 12.0f}, {48.0f, 36.0f}, {0.0f, 0.0f}, {128.0f, 96.0f}};
    BuildQuad(v, placement, {0.5f, 0.5f, 0.5f, 1.0f}, 0.0f, {2.0f, 4.0f}, 0.05f);
    EXPECT_FLOAT_EQ(v[0].x, -1.0f);
    EXPECT_FLOAT_EQ(v[0].y, -2.0f);
    EXPECT_FLOAT_EQ(v[3].x, 127.0f);
    EXPECT_FLOAT_EQ(v[3].y, 94.0f);
    EXPECT_FLOAT_EQ(v[1].x, 127.0f);
    EXPECT_FLOAT_EQ(v[1].y, -2.0f);
    EXPECT_FLOAT_EQ(v[2].x, -1.0f);
    EXPECT_FLOAT_EQ(v[2].y, 94.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v, 0.75f);
    // Depth 0 rises to the near plane; every corner has the packed colour.
    for (const ScreenVertex& corner : v) {
        EXPECT_FLOAT_EQ(corner.z, 0.05f);
        // A quad rounds its colours: 0.5 x 255 = 127.5 becomes 0x80, where a fan truncates the
        // same value to 0x7F.
        EXPECT_EQ(corner.colour, 0xFF808080u);
    }
}

TEST(ScreenEffectGeometry, TheSmearDepthOf34PutsItsQuadsAtOneMinusAThirtyFourth)
{
    ScreenVertex v[4];
    BuildQuad(v, {}, {1.0f, 1.0f, 1.0f, 0.1f}, SmearDepth(34.0f), {1.0f, 1.0f}, 0.05f);
    EXPECT_FLOAT_EQ(v[0].z, 1.0f - 1.0f / 34.0f);
    EXPECT_EQ(v[0].colour, 0x1AFFFFFFu);
}

TEST(ScreenEffectGeometry, ARadialFanHasItsCentreAndElevenRimVerticesWithTheirBytesAndZoom)
{
    const RadialBlurParams p = SampleBlur();
    float zoom[kRadialRim];
    for (float& k : zoom)
        k = 0.975f;
    ScreenVertex fan[kRadialRim + 1];
    // 80 is the diagonal of the 64 x 48 target, so the radius is 44 and the rim reaches past the
    // edges: vertex 1 lies at x = 76.
    const float radius = 0.55f * 80.0f;
    BuildFan(fan, kRadialRim, zoom, p, 0, {0.0f, 0.0f, 64.0f, 48.0f}, radius, 0.1f);
    EXPECT_FLOAT_EQ(fan[0].x, 32.0f);
    EXPECT_FLOAT_EQ(fan[0].y, 24.0f);
    EXPECT_FLOAT_EQ(fan[0].u, 0.5f);
    EXPECT_FLOAT_EQ(fan[0].v, 0.5f);
    // Inner colour x 255 truncated (a whole colour leaves the copy as bright as it is), opacity 0.
    EXPECT_EQ(fan[0].colour, 0x007FFF3Fu);
    // Outer colour bytes 25, 51, 76; opacity 100 x 0.5 x 2.
    EXPECT_EQ(fan[1].colour, 0x6419334Cu);
    EXPECT_FLOAT_EQ(fan[1].x, 32.0f + radius);
    EXPECT_FLOAT_EQ(fan[1].y, 24.0f);
    EXPECT_FLOAT_EQ(fan[1].u, 0.5f * (1.0f + 0.975f * (2.0f * radius / 64.0f)));
    EXPECT_FLOAT_EQ(fan[1].v, 0.5f);
    // Rim vertex 5 lies half way round.
    EXPECT_NEAR(fan[6].x, 32.0f - radius, 1e-4f);
    EXPECT_NEAR(fan[6].v, 0.5f, 1e-6f);
    // The last rim vertex closes the fan on the first.
    EXPECT_NEAR(fan[kRadialRim].x, fan[1].x, 1e-4f);
    EXPECT_NEAR(fan[kRadialRim].y, fan[1].y, 1e-4f);
    // An opacity past the byte stays at 255.
    BuildFan(fan, kRadialRim, zoom, p, 3, {0.0f, 0.0f, 64.0f, 48.0f}, radius, 0.1f);
    EXPECT_EQ(fan[1].colour >> 24, 255u);
}

TEST(ScreenEffectGeometry, TheWavyBlurFollowsOnlyTheClock)
{
    float a[kWavyRim];
    float b[kWavyRim];
    BuildWobble(a, 3.0);
    BuildWobble(b, 3.0);
    // Comparing the bytes shows that an earlier call leaves nothing behind that changes the next
    // one.
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    EXPECT_FLOAT_EQ(a[4], 0.005f * std::sin(4.0f * 4.0f * 3.14159265f / 15.0f + 6.0f));
    BuildWobble(b, 3.5);
    EXPECT_NE(a[4], b[4]);
    // Layers alternate the sign of the wobble, each 6 vertices further round.
    float zoom[kWavyRim];
    BuildWavyZoom(zoom, a, 0);
    EXPECT_FLOAT_EQ(zoom[0], 0.975f + a[6]);
    // The wobble repeats after 30 vertices: (30 + 6) mod 30 is 6 again, so the last rim vertex
    // gets the zoom of the first and the fan closes without a seam. Layer 1 at vertex 20 reads (20
    // + 12) mod 30 = 2.
    EXPECT_FLOAT_EQ(zoom[30], 0.975f + a[6]);
    BuildWavyZoom(zoom, a, 1);
    EXPECT_FLOAT_EQ(zoom[20], 0.95f - a[2]);
    BuildWavyZoom(zoom, a, 3);
    EXPECT_FLOAT_EQ(zoom[10], 0.9f - a[4]);
    ScreenVertex fan[kWavyRim + 1];
    BuildFan(fan, kWavyRim, zoom, SampleBlur(), 3, {0.0f, 0.0f, 64.0f, 48.0f}, 40.0f, 0.1f);
    EXPECT_NEAR(fan[kWavyRim].x, fan[1].x, 1e-4f);
}

TEST(ScreenEffectGeometry, TheGlowSmearReadsItsSourcesShiftedSidewaysOnly)
{
    // Rounds 0 and 1, each two steps: (a, b) from the table 0.5, 1.5, 2.5, 3 truncated.
    const float expected[4][2] = {{0.0f, 2.0f}, {-2.0f, 0.0f}, {-1.0f, 3.0f}, {-3.0f, 1.0f}};
    for (int step = 0; step < 4; ++step) {
        // Neither start value occurs in the table, so a shift that left an argument unwritten
        // would show up.
        float a = 9.0f;
        float b = 9.0f;
        SmearShift(step, a, b);
        EXPECT_EQ(a, expected[step][0]) << step;
        EXPECT_EQ(b, expected[step][1]) << step;
    }
}
