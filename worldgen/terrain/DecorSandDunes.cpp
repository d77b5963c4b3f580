#include "worldgen/terrain/DecorSandDunes.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <cmath>

namespace {

constexpr int kSandMachine = 12;
// Below this sand value there is no dune: the surface lies this far under the base.
constexpr float kNoDuneDepth = 100.0f;

Vec3f Scaled(const Vec3f& p, float k) { return {p.x * k, p.y * k, p.z * k}; }

// One ridge set of the dune pattern with |sin f| given; c is sin(2 f), which the caller needs too.
float RidgeWith(float k, float magnitude, float c, float noise)
{
    float r = k * (1.0f - magnitude - 0.33f * c);
    if (c > 0.0f)
        r = r - c * noise;
    return r;
}

float Ridge(float k, float f, float c, float noise) { return RidgeWith(k, std::fabs(std::sin(f)), c, noise); }

// The highest the ridge set can reach whatever sin f is: k >= 0 and every step rounds monotonically,
// so the value with |sin f| at 0 bounds the rounded one from above.
float RidgeCeiling(float k, float c, float noise) { return RidgeWith(k, 0.0f, c, noise); }

} // namespace

void DecorSandDunes::SetUp(GenWorldContext& context)
{
    Release();
    owner = &context;
    d3.Setup(context.Permutation().data(), 5, 100.0f, 25.44233f, 0.3f, 0.3f, 2.0f);
    d4.Setup(context.Permutation().data(), 5, 50.0f, 28.44233f, 0.3f, 0.3f, 2.0f);
    // The dune pattern reads it at four times a camera's steps: rows of the ground come back to
    // the same cells, which the corner cache has lost. (d4's cells are too fine to come back.)
    d3.HoldFinishedCells();
}

void DecorSandDunes::Release()
{
    d3.Release();
    d4.Release();
}

float DecorSandDunes::Shape(const Vec3f& p, float a, float b)
{
    if (b == 0.0f)
        return a;   // the pattern is finite: a zero weight leaves a
    const AxisSineMemo::Sines alongX = sinesX.At(p.x);
    const AxisSineMemo::Sines alongZ = sinesZ.At(p.z);
    const float sx = 3.0f * alongX.slow;
    const float sz = 3.0f * alongZ.slow;
    const float u = 0.707f * p.x;
    const float v = 0.707f * p.z;
    const float d = u - v;
    const float e = u + v;
    const float k1 = (std::sin(0.03517f * d + sx) + 1.0f) / 2.0f;
    const float f1 = 0.75f * k1 + 0.01713f * e + sz;
    const float c1 = std::sin(2.0f * f1);
    const float k2 = (std::sin(sx + 0.02273f * d) + 1.0f) / 2.0f;
    const float f2 = sz + 0.75f * k2 + 0.00975f * e;
    const float c2 = std::sin(2.0f * f2);
    // The ridge noise is read only where a ridge set's c is positive; then beside the mask noise.
    float ridgeValue = 0.0f;
    float maskValue = 0.0f;
    if (c1 > 0.0f || c2 > 0.0f)
        ValueNoise::SamplePair(d3, p.x, p.z, ridgeValue, d4, p.x, p.z, maskValue);
    else
        maskValue = d4.Sample(p.x, p.z);
    const float noise = 0.15f * terrainshaping::EaseQ(2.0f * ridgeValue - 1.0f);
    // The higher ridge set wins. Where the first set's ceiling cannot beat the second's value, the
    // first's sine is not needed: the comparison below would also pick the second (NaNs included).
    const float second = 25.0f * Ridge(k2, f2, c2, noise);
    float ridges = second;
    if (15.0f * RidgeCeiling(k1, c1, noise) > second) {
        const float first = 15.0f * Ridge(k1, f1, c1, noise);
        ridges = first > second ? first : second;
    }
    const float c = 2.0f * alongX.fast * alongZ.fast + ridges;
    const float m = terrainshaping::Clamp01((maskValue - 0.9f) * 8.0f);
    return a + b * (c - 0.33f * m + 13.0f) / 38.0f;
}

float DecorSandDunes::SandValue(const Vec3f& p, GroundQuery& record)
{
    return record.Cached(record.duneValue, GroundQuery::kDuneValue,
                         [&] { return owner->Parameters().MachineAt(kSandMachine).Evaluate(p.x, p.z); });
}

float DecorSandDunes::Surface(const Vec3f& p, GroundQuery& record, float base, float& offset)
{
    using terrainshaping::EaseQ;
    const float sand = SandValue(p, record);
    if (sand < 0.1f) {
        offset = 0.0f;
        return base - kNoDuneDepth;
    }
    if (sand < 0.2f) {
        const float s = EaseQ((sand - 0.1f) * 20.0f - 1.0f);
        offset = Shape(Scaled(p, 4.0f), 110.0f * s - 100.0f, 0.0f);
    } else if (sand < 0.5f) {
        const float s = EaseQ((sand - 0.2f) * 3.3333333f * 2.0f - 1.0f);
        offset = Shape(Scaled(p, 4.0f), 10.0f, 10.0f * s);
    } else if (sand < 0.75f) {
        const float s = EaseQ((sand - 0.5f) * 8.0f - 1.0f);
        offset = Shape(Scaled(p, 4.0f), 0.0f, 10.0f - 10.0f * s) + Shape(Scaled(p, 0.5f), 10.0f, 50.0f * s);
    } else {
        const float s = EaseQ((sand - 0.75f) * 8.0f - 1.0f);
        offset = Shape(Scaled(p, 0.5f), 10.0f, 50.0f * (s + 1.0f));
    }
    return base + offset;
}

float DecorSandDunes::Term(const Vec3f& p, float h, float base, float& surfaceOut, GroundQuery& record)
{
    float offset = 0.0f;
    const float surface = Surface(p, record, base, offset);
    surfaceOut = surface;
    const float fill = surface - h;
    return fill > 0.0f ? fill : 0.0f;
}

float DecorSandDunes::Term(const Vec3f& p, float h, float base, float& surfaceOut)
{
    GroundQuery record;
    return Term(p, h, base, surfaceOut, record);
}

float DecorSandDunes::SandDepth(const Vec3f& p)
{
    GroundQuery record;
    float offset = 0.0f;
    Surface(p, record, 0.0f, offset);
    return offset > 0.0f ? offset : 0.0f;
}

float DecorSandDunes::SandCover(const Vec3f& p, float h, float base)
{
    GroundQuery record;
    float offset = 0.0f;
    const float surface = Surface(p, record, base, offset);
    return surface + 1.0f < h ? 0.0f : offset;
}
