/*
 * Holds the parameters of an atmospheric scattering model and turns them into the constants in
 * skyConstants. ComputeCoefficients derives per-channel Rayleigh and Mie coefficients from inverse
 * wavelengths, and Set and Get reach the tunable values by index. BuildSkyConstants combines both
 * with the fog that PathAmount finds between the eye and sunPoint. Changes to parameters or
 * coefficients reach skyConstants only when it is called again. Lerp and the other blending
 * methods work on just five of the values.
 */
#include "engine/render/ScatteringParams.h"

#include "engine/maths/ScalarMath.h"

#include <cmath>

namespace {

// Inverse wavelengths (1/m) of 0.65, 0.57 and 0.475 micrometres, and how a shift of 1 moves them.
constexpr float kInverseWavelengths[3] = {1538461.5f, 1754386.0f, 2105263.25f};
constexpr float kShiftSteps[3] = {961538.5f, -87719.375f, -928792.625f};
constexpr float kMieFactors[3] = {0.685f, 0.679f, 0.67f};
constexpr float kRayleighTotalScale = 1.2444614e-28f;
constexpr float kRayleighAngularScale = 7.4273315e-30f;
constexpr float kMieTotalScale = 3.5407335e-15f;
constexpr float kMieAngularScale = 5.635252e-16f;
// A band density never drops below the shift times this.
constexpr float kBandFloorPerShift = 300.0f;
constexpr float kInverseLn2 = 1.442695f;
// The haze weight is 0 up to a rise of 0.5 (30 degrees) and reaches 1 at about 0.5 + 1 / 4.83 =
// 0.707 (45 degrees).
constexpr float kHazeSlope = 4.8309174f;
constexpr float kHazeFloor = 0.1f;
constexpr float kTinyExtinction = 1e-6f;
constexpr float kSkyDistance = 100000.0f;

float Shape(float x)
{
    return x > 0.0f ? 1.0f - PowF(1.0f - x, 8.0f) : PowF(1.0f + x, 8.0f) - 1.0f;
}

Float4 Group(const float (&rgb)[3], float scale, float w)
{
    return {rgb[0] * scale, rgb[1] * scale, rgb[2] * scale, w};
}

} // namespace

ScatteringParams::ScatteringParams()
{
    ComputeCoefficients(kInverseWavelengths[0], kInverseWavelengths[1], kInverseWavelengths[2]);
}

// Resets by assigning a new object, which also returns the coefficients to the unshifted
// wavelengths.
void ScatteringParams::Init()
{
    *this = ScatteringParams();
}

// Takes inverse wavelengths in 1/m, not wavelengths. Rayleigh terms grow with the fourth power and
// Mie terms with the square, so at the default wavelengths blue gets about 3.5 times the Rayleigh
// scattering of red.
void ScatteringParams::ComputeCoefficients(float kr, float kg, float kb)
{
    const float k[3] = {kr, kg, kb};
    for (int i = 0; i < 3; ++i) {
        const float k2 = k[i] * k[i];
        const float k4 = k2 * k2;
        rayleighTotal[i] = k4 * kRayleighTotalScale;
        rayleighAngular[i] = k4 * kRayleighAngularScale;
        mieTotal[i] = k2 * kMieFactors[i] * kMieTotalScale;
        mieAngular[i] = k2 * kMieAngularScale;
    }
}

void ScatteringParams::SetWavelengthShift(float shift)
{
    wavelengthShift = shift;
    ComputeCoefficients(kInverseWavelengths[0] + kShiftSteps[0] * shift, kInverseWavelengths[1] + kShiftSteps[1] * shift,
                        kInverseWavelengths[2] + kShiftSteps[2] * shift);
}

void ScatteringParams::Set(int32_t index, float value)
{
    switch (index) {
    case 0: rayleigh = value; break;
    case 1: mie = value; break;
    // Stored divided by the multiplier and multiplied back in Get. Lerp, AddScattering and
    // ScaleScattering use the raw value directly.
    case 2: param2Raw = value / param2Multiplier; break;
    case 3: param3 = value; break;
    case 4: g = value; break;
    case 5: heightA = value; break;
    case 6: densityA = value; break;
    case 7: heightB = value; break;
    case 8: densityB = value; break;
    // The floor uses the shift in force at this moment, so set the shift first. With a shift of 1,
    // a value of 100 is stored as 300.
    case 9: bandDensity = MaxF(value, wavelengthShift * kBandFloorPerShift); break;
    case 10: bandBottom = value; break;
    case 11: bandTop = value; break;
    case 12: finalFactor = value; break;
    default: break;
    }
}

float ScatteringParams::Get(int32_t index) const
{
    switch (index) {
    case 0: return rayleigh;
    case 1: return mie;
    case 2: return param2Raw * param2Multiplier;
    case 3: return param3;
    case 4: return g;
    case 5: return heightA;
    case 6: return densityA;
    case 7: return heightB;
    case 8: return densityB;
    case 9: return bandDensity;
    case 10: return bandBottom;
    case 11: return bandTop;
    case 12: return finalFactor;
    default: return 0.0f;
    }
}

// Returns path length weighted by density: two height layers plus a band that counts only when
// looking up. Both layer heights are divisors and must not be zero.
float ScatteringParams::PathAmount(const Vec3f& eye, const Vec3f& point) const
{
    const float hi = MaxF(eye.y, point.y);
    const float lo = MinF(eye.y, point.y);
    const float iA = 1.0f / heightA;
    const float iB = 1.0f / heightB;
    // Capping at 1 makes a path wholly above a layer add nothing, since 1 - (1 + 1) / 2 = 0. With
    // height A = 100 and a path from 0 to 200, the mean density factor is 0.5 and half the path
    // lies in the layer, giving n * densityA * 0.25.
    const float a1 = MinF(hi * iA, 1.0f);
    const float b1 = MinF(lo * iA, 1.0f);
    const float a2 = MinF(hi * iB, 1.0f);
    const float b2 = MinF(lo * iB, 1.0f);
    const float n = (point - eye).Length();
    const float span = hi - lo;
    // Both layers floor their height ratio at 1 / height A, so a level path keeps a finite fog.
    const float fog = n * (densityB * (1.0f - (a2 + b2) * 0.5f) * MaxF(iA, a2 - b2) / MaxF(iA, span * iB) +
                           densityA * (1.0f - (a1 + b1) * 0.5f) * MaxF(iA, a1 - b1) / MaxF(iA, span * iA));
    // The part of the path between bandBottom and bandTop. For n = 100, heights 0 to 50 and a band
    // from 10 to 20, it is 100 * 10 / 50 = 20. A level path gets 0, which avoids dividing by a
    // zero span.
    const float band =
        span > 0.0f ? n * (ClampF(hi, bandBottom, bandTop) - ClampF(lo, bandBottom, bandTop)) / span : 0.0f;
    // The sine of the upward angle from eye to point. It is 0 for downward paths and for
    // coinciding points, so the band then drops out.
    const float rise = n > 0.0f ? MaxF((point.y - eye.y) / n, 0.0f) : 0.0f;
    const float w = SaturateF((rise - 0.5f) * kHazeSlope);
    return bandDensity * w * band + fog;
}

void ScatteringParams::BuildSkyConstants(const Vec3f& eye)
{
    Float4* c = skyConstants;
    c[3] = Group(rayleighTotal, rayleigh, 1.0f);
    c[4] = Group(rayleighAngular, rayleigh, 1.0f);
    c[5] = Group(mieTotal, mie, 1.0f);
    c[6] = Group(mieAngular, mie, 1.0f);
    // Total extinction per channel, Rayleigh plus Mie. It reads c[3] and c[5], so those must be
    // filled first.
    const Float4 e{c[3].x + c[5].x, c[3].y + c[5].y, c[3].z + c[5].z, 2.0f};
    c[7] = e;
    // Tiny or zero extinction is passed through unchanged instead of producing a huge or infinite
    // reciprocal.
    const auto inverse = [](float v) { return v > kTinyExtinction ? 1.0f / v : v; };
    c[8] = {inverse(e.x), inverse(e.y), inverse(e.z), kSkyDistance};
    c[9] = {1.0f - g * g, 1.0f + g, 2.0f * g, Get(9)};

    const float w = PathAmount(eye, sunPoint);
    // The factor 0.33 roughly averages the three channels. No fog gives z = 1 and haze 1; z = 0.01
    // still gives about 0.47 after both Shape passes, and z = 0.001 falls to the floor of 0.1.
    const float z = std::exp(-0.33f * w * (e.x + e.y + e.z));
    const float v = Shape(Shape(z));
    const float haze = v > kHazeFloor ? v : kHazeFloor;
    c[0] = {haze, Get(10), 4.0f * haze, 0.0f};
    // The w slots of c[1] and c[2] carry the reciprocals of height B and height A.
    c[1] = {kInverseLn2, Get(6), Get(8), 1.0f / Get(7)};
    c[2] = {Get(3), Get(2), Get(11), 1.0f / Get(5)};
    Vec3f toSun = sunPoint - eye;
    toSun.SetLength(1.0f);
    c[10] = {toSun.x, toSun.y, toSun.z, Get(12)};
}

// Mixes four values and takes param3 from b whatever t is; heights, densities, band and
// wavelengths stay as they are in this object. t is not clamped. This object may also be a or b,
// because each member is read before it is written.
void ScatteringParams::Lerp(const ScatteringParams& a, const ScatteringParams& b, float t)
{
    const auto mix = [t](float x, float y) { return (1.0f - t) * x + t * y; };
    g = mix(a.g, b.g);
    param2Raw = mix(a.param2Raw, b.param2Raw);
    rayleigh = mix(a.rayleigh, b.rayleigh);
    mie = mix(a.mie, b.mie);
    param3 = b.param3;
}

void ScatteringParams::AddScattering(const ScatteringParams& other)
{
    g += other.g;
    param2Raw += other.param2Raw;
    param3 += other.param3;
    rayleigh += other.rayleigh;
    mie += other.mie;
}

// Scaling one set by 0.25, another by 0.75 and adding them gives a weighted sum that, unlike Lerp,
// blends param3 as well.
void ScatteringParams::ScaleScattering(float factor)
{
    g *= factor;
    param2Raw *= factor;
    param3 *= factor;
    rayleigh *= factor;
    mie *= factor;
}

// Leaves g as it is, whereas AddScattering and ScaleScattering change it.
void ScatteringParams::ZeroScattering()
{
    param2Raw = 0.0f;
    param3 = 0.0f;
    rayleigh = 0.0f;
    mie = 0.0f;
}

// Gives writable access to three floats, one per channel; any index other than 0 to 2 selects
// mieAngular. Values written here last until ComputeCoefficients next runs, for example through
// SetWavelengthShift.
float* ScatteringParams::Coefficients(int32_t which)
{
    switch (which) {
    case 0: return rayleighTotal;
    case 1: return rayleighAngular;
    case 2: return mieTotal;
    default: return mieAngular;
    }
}
