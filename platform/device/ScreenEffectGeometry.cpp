/*
 * Computes vertices and offsets for full-screen effects without touching a device. BuildQuad makes
 * a textured rectangle, and BuildFan a disc whose rim samples the picture at a zoom per point. For
 * the wavy blur, BuildWobble runs first, BuildWavyZoom turns its result into a layer's zooms, and
 * those go to BuildFan.
 */
#include "platform/device/ScreenEffectGeometry.h"

#include "engine/maths/ColorPack.h"
#include "engine/maths/ScalarMath.h"

#include <algorithm>
#include <cmath>

namespace ScreenEffectGeometry {

namespace {

constexpr float kWobbleAmplitude = 0.005f;
constexpr float kSmearTable[4] = {0.5f, 1.5f, 2.5f, 3.0f};
// One less than the rim count, because the last rim point lies on the first; wrapping here gives
// both the same zoom and closes the seam.
constexpr int kWobblePeriod = kWavyRim - 1;
constexpr int kWobbleShift = 6;

// A byte of a scaled value, truncated; out-of-range and NaN values stay within the byte instead
// of overflowing the conversion.
uint32_t TruncatedByte(float scaled)
{
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

uint32_t PackFanColour(const float (&colour)[3], uint32_t alpha)
{
    return alpha << 24 | FanByte(colour[0]) << 16 | FanByte(colour[1]) << 8 | FanByte(colour[2]);
}

} // namespace

// Source corners are in texels and are divided by p.size, which must not be zero: 64 of 256 gives
// 0.25. Both destination corners move by the same half pixel, so the size is kept.
void BuildQuad(ScreenVertex (&out)[4], const QuadPlacement& p, const Float4& colour, float depth, const Vec2f& pixel,
               float nearPlane)
{
    const float u0 = p.source0.x / p.size.x;
    const float v0 = p.source0.y / p.size.y;
    const float u1 = p.source1.x / p.size.x;
    const float v1 = p.source1.y / p.size.y;
    const float x0 = p.destination0.x - 0.5f * pixel.x;
    const float y0 = p.destination0.y - 0.5f * pixel.y;
    const float x1 = p.destination1.x - 0.5f * pixel.x;
    const float y1 = p.destination1.y - 0.5f * pixel.y;
    const float z = std::max(nearPlane, depth);
    const uint32_t packed = PackColorARGB(colour.x, colour.y, colour.z, colour.w);
    out[0] = ScreenVertex{x0, y0, z, packed, u0, v0};
    out[1] = ScreenVertex{x1, y0, z, packed, u1, v0};
    out[2] = ScreenVertex{x0, y1, z, packed, u0, v1};
    out[3] = ScreenVertex{x1, y1, z, packed, u1, v1};
}

uint32_t FanByte(float value)
{
    return TruncatedByte(value * 255.0f);
}

// Strength is already on a byte scale, so there is no factor of 255: opacity 0.5 and strength 100
// give 100, while 1 and 200 give 400, held at 255.
uint32_t OpacityByte(float opacity, float strength)
{
    return TruncatedByte(opacity * strength * 2.0f);
}

// Writes rimCount + 1 vertices and reads rimCount zooms; rimCount must be at least 2, as the angle
// step divides by rimCount - 1.
void BuildFan(ScreenVertex* out, int rimCount, const float* zoom, const RadialBlurParams& params, int layer,
              const Float4& rect, float radius, float z)
{
    const float cx = rect.x + rect.z / 2.0f;
    const float cy = rect.y + rect.w / 2.0f;
    // The centre has alpha 0, so the layer's opacity rises from nothing there to its full value at
    // the rim.
    out[0] = ScreenVertex{cx, cy, z, PackFanColour(params.innerColour, 0), 0.5f, 0.5f};
    const uint32_t rimColour = PackFanColour(params.outerColour, OpacityByte(params.opacity[layer], params.strength));
    const float step = 2.0f * kPiF / static_cast<float>(rimCount - 1);
    // Converts the radius to texture units: radius 640 on a width of 1280 gives 1, and a zoom of
    // 0.9 then puts the rightmost u at 0.95. An empty rectangle samples the middle.
    const float reachU = rect.z > 0.0f ? 2.0f * radius / rect.z : 0.0f;
    const float reachV = rect.w > 0.0f ? 2.0f * radius / rect.w : 0.0f;
    for (int i = 0; i < rimCount; ++i) {
        const float angle = static_cast<float>(i) * step;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        out[i + 1] = ScreenVertex{cx + radius * c, cy + radius * s, z, rimColour, 0.5f * (1.0f + zoom[i] * reachU * c),
                                  0.5f * (1.0f + zoom[i] * reachV * s)};
    }
}

// The value must not be 0; 1 gives 0 and 4 gives 0.75.
float SmearDepth(float value)
{
    return 1.0f - 1.0f / value;
}

void SmearShift(int step, float& a, float& b)
{
    // Round k: first -T[k] and T[k + 2], then -T[k + 2] and T[k], truncated toward zero.
    const int k = (step / 2) % 2;
    // Steps 0 to 3 give (0, 2), (-2, 0), (-1, 3) and (-3, 1), then repeat. A negative step could
    // index before the table.
    const bool second = step % 2 != 0;
    a = std::trunc(-kSmearTable[second ? k + 2 : k]);
    b = std::trunc(kSmearTable[second ? k : k + 2]);
}

void BuildWobble(float (&wobble)[kWavyRim], double seconds)
{
    const auto phase = static_cast<float>(2.0 * seconds);
    // Neighbouring points differ by 4π/15, so 15 points span two waves.
    for (int i = 0; i < kWavyRim; ++i)
        wobble[i] = kWobbleAmplitude * std::sin(static_cast<float>(i) * 4.0f * kPiF / 15.0f + phase);
}

void BuildWavyZoom(float (&zoom)[kWavyRim], const float (&wobble)[kWavyRim], int layer)
{
    // Alternate layers wobble in opposite directions, each shifted 6 points further than the one
    // before.
    const float sign = layer % 2 == 0 ? 1.0f : -1.0f;
    const int shift = kWobbleShift * (layer + 1);
    for (int i = 0; i < kWavyRim; ++i)
        zoom[i] = kRadialZoom[layer] + sign * wobble[(i + shift) % kWobblePeriod];
}

} // namespace ScreenEffectGeometry
