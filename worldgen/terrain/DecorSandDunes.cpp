#include "worldgen/terrain/DecorSandDunes.h"

#include "engine/maths/SineLanes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <cmath>

namespace {

constexpr int kSandMachine = 12;
// Below this sand value there is no dune: the surface lies this far under the base.
constexpr float kNoDuneDepth = 100.0f;

// One ridge set of the dune pattern with |sin f| given; c is sin(2 f), which the caller needs too.
float RidgeWith(float k, float magnitude, float c, float noise)
{
    float r = k * (1.0f - magnitude - 0.33f * c);
    if (c > 0.0f)
        r = r - c * noise;
    return r;
}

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

// One call of the dune pattern between its stages. Each stage takes the operations of the pattern
// in the order of a single call, so a call rounds alike whether it runs alone or beside others.
// Plain fields, each written before it is read: a block's calls are not cleared first.
struct DecorSandDunes::Pattern {
    float x, z;
    float a, b;
    float slowX, fastX, slowZ, fastZ;
    float k1, k2;
    float f1, f2;
    float c1, c2;
    float ridgeValue, maskValue;
};

namespace {

using Pattern = DecorSandDunes::Pattern;

// The pattern's first sines, the slopes of its two ridge sets: their arguments, and the slopes from
// the sines.
void SlopeArguments(const Pattern& q, float& first, float& second)
{
    const float sx = 3.0f * q.slowX;
    const float d = 0.707f * q.x - 0.707f * q.z;
    first = 0.03517f * d + sx;
    second = sx + 0.02273f * d;
}

void SetSlopes(Pattern& q, float first, float second)
{
    q.k1 = (first + 1.0f) / 2.0f;
    q.k2 = (second + 1.0f) / 2.0f;
}

void SlopeSines(Pattern& q)
{
    float first = 0.0f;
    float second = 0.0f;
    SlopeArguments(q, first, second);
    SetSlopes(q, std::sin(first), std::sin(second));
}

// The ridge sets' phases; the sines of twice them decide whether the ridge noise is read.
void SetPhases(Pattern& q)
{
    const float sz = 3.0f * q.slowZ;
    const float e = 0.707f * q.x + 0.707f * q.z;
    q.f1 = 0.75f * q.k1 + 0.01713f * e + sz;
    q.f2 = sz + 0.75f * q.k2 + 0.00975f * e;
}

void PhaseSines(Pattern& q)
{
    SetPhases(q);
    q.c1 = std::sin(2.0f * q.f1);
    q.c2 = std::sin(2.0f * q.f2);
}

bool ReadsRidgeNoise(const Pattern& q) { return q.c1 > 0.0f || q.c2 > 0.0f; }

// The ridges' noise term, the second ridge set from the sine of its phase, and whether the first set
// can beat it: where the first set's ceiling cannot beat the second's value, the first's sine is
// not needed, as the comparison would also pick the second (NaNs included).
float RidgeNoise(const Pattern& q) { return 0.15f * terrainshaping::EaseQ(2.0f * q.ridgeValue - 1.0f); }

float SecondRidges(const Pattern& q, float sine, float noise)
{
    return 25.0f * RidgeWith(q.k2, std::fabs(sine), q.c2, noise);
}

bool FirstRidgesMayWin(const Pattern& q, float second, float noise)
{
    return 15.0f * RidgeCeiling(q.k1, q.c1, noise) > second;
}

float HigherRidges(const Pattern& q, float sine, float second, float noise)
{
    const float first = 15.0f * RidgeWith(q.k1, std::fabs(sine), q.c1, noise);
    return first > second ? first : second;
}

float PatternWithRidges(const Pattern& q, float ridges)
{
    const float c = 2.0f * q.fastX * q.fastZ + ridges;
    const float m = terrainshaping::Clamp01((q.maskValue - 0.9f) * 8.0f);
    return q.a + q.b * (c - 0.33f * m + 13.0f) / 38.0f;
}

// The higher ridge set wins.
float FinishPattern(const Pattern& q)
{
    const float noise = RidgeNoise(q);
    const float second = SecondRidges(q, std::sin(q.f2), noise);
    const float ridges = FirstRidgesMayWin(q, second, noise) ? HigherRidges(q, std::sin(q.f1), second, noise) : second;
    return PatternWithRidges(q, ridges);
}

// Where a sand value puts a point: no dune (no calls), or an offset of one pattern call at
// (x, z) or the sum of two. Only the calls' fields are written.
struct DuneBand {
    int calls;
    float x[2], z[2];
    float a[2], b[2];

    void Call(int k, const Vec3f& p, float scale, float weightA, float weightB)
    {
        x[k] = p.x * scale;
        z[k] = p.z * scale;
        a[k] = weightA;
        b[k] = weightB;
    }
};

DuneBand BandOf(const Vec3f& p, float sand)
{
    using terrainshaping::EaseQ;
    DuneBand band;
    band.calls = 0;
    if (sand < 0.1f)
        return band;
    band.calls = 1;
    if (sand < 0.2f) {
        const float s = EaseQ((sand - 0.1f) * 20.0f - 1.0f);
        band.Call(0, p, 4.0f, 110.0f * s - 100.0f, 0.0f);
    } else if (sand < 0.5f) {
        const float s = EaseQ((sand - 0.2f) * 3.3333333f * 2.0f - 1.0f);
        band.Call(0, p, 4.0f, 10.0f, 10.0f * s);
    } else if (sand < 0.75f) {
        const float s = EaseQ((sand - 0.5f) * 8.0f - 1.0f);
        band.calls = 2;
        band.Call(0, p, 4.0f, 0.0f, 10.0f - 10.0f * s);
        band.Call(1, p, 0.5f, 10.0f, 50.0f * s);
    } else {
        const float s = EaseQ((sand - 0.75f) * 8.0f - 1.0f);
        band.Call(0, p, 0.5f, 10.0f, 50.0f * (s + 1.0f));
    }
    return band;
}

float Fill(float surface, float h)
{
    const float fill = surface - h;
    return fill > 0.0f ? fill : 0.0f;
}

} // namespace

void DecorSandDunes::ReadAxisSines(Pattern* patterns, int count)
{
    static_assert(2 * kTermBlock <= AxisSineMemo::kMostAtOnce, "a block's pattern calls are asked at once");
    float x[2 * kTermBlock];
    float z[2 * kTermBlock];
    for (int j = 0; j < count; ++j) {
        x[j] = patterns[j].x;
        z[j] = patterns[j].z;
    }
    float slowX[2 * kTermBlock];
    float fastX[2 * kTermBlock];
    float slowZ[2 * kTermBlock];
    float fastZ[2 * kTermBlock];
    sinesX.AtEach(x, count, slowX, fastX);
    sinesZ.AtEach(z, count, slowZ, fastZ);
    for (int j = 0; j < count; ++j) {
        patterns[j].slowX = slowX[j];
        patterns[j].fastX = fastX[j];
        patterns[j].slowZ = slowZ[j];
        patterns[j].fastZ = fastZ[j];
    }
}

void DecorSandDunes::ReadAxisSines(Pattern& pattern)
{
    const AxisSineMemo::Sines alongX = sinesX.At(pattern.x);
    const AxisSineMemo::Sines alongZ = sinesZ.At(pattern.z);
    pattern.slowX = alongX.slow;
    pattern.fastX = alongX.fast;
    pattern.slowZ = alongZ.slow;
    pattern.fastZ = alongZ.fast;
}

// The ridge noise is read only where a ridge set's c is positive; then beside the mask noise.
void DecorSandDunes::ReadPatternNoise(Pattern& pattern)
{
    pattern.ridgeValue = 0.0f;
    if (ReadsRidgeNoise(pattern))
        ValueNoise::SamplePair(d3, pattern.x, pattern.z, pattern.ridgeValue, d4, pattern.x, pattern.z,
                               pattern.maskValue);
    else
        pattern.maskValue = d4.Sample(pattern.x, pattern.z);
}

void DecorSandDunes::ReadPatternNoises(Pattern* patterns, int count)
{
    float x[2 * kTermBlock];
    float z[2 * kTermBlock];
    float ridgeX[2 * kTermBlock] = {};
    float ridgeZ[2 * kTermBlock] = {};
    int ridgeAt[2 * kTermBlock];
    int ridges = 0;
    for (int j = 0; j < count; ++j) {
        x[j] = patterns[j].x;
        z[j] = patterns[j].z;
        patterns[j].ridgeValue = 0.0f;
        if (ReadsRidgeNoise(patterns[j])) {
            ridgeAt[ridges] = j;
            ridgeX[ridges] = x[j];
            ridgeZ[ridges++] = z[j];
        }
    }
    float ridgeValues[2 * kTermBlock];
    float maskValues[2 * kTermBlock];
    d3.SampleLanes(ridgeX, ridgeZ, ridgeValues, ridges);
    d4.SampleLanes(x, z, maskValues, count);
    for (int r = 0; r < ridges; ++r)
        patterns[ridgeAt[r]].ridgeValue = ridgeValues[r];
    for (int j = 0; j < count; ++j)
        patterns[j].maskValue = maskValues[j];
}

float DecorSandDunes::Shape(const Vec3f& p, float a, float b)
{
    if (b == 0.0f)
        return a;   // the pattern is finite: a zero weight leaves a
    Pattern pattern;
    pattern.x = p.x;
    pattern.z = p.z;
    pattern.a = a;
    pattern.b = b;
    ReadAxisSines(pattern);
    SlopeSines(pattern);
    PhaseSines(pattern);
    ReadPatternNoise(pattern);
    return FinishPattern(pattern);
}

float DecorSandDunes::SandValue(const Vec3f& p, GroundQuery& record)
{
    return record.Cached(record.duneValue, GroundQuery::kDuneValue,
                         [&] { return owner->Parameters().MachineAt(kSandMachine).Evaluate(p.x, p.z); });
}

float DecorSandDunes::Surface(const Vec3f& p, GroundQuery& record, float base, float& offset)
{
    const DuneBand band = BandOf(p, SandValue(p, record));
    if (band.calls == 0) {
        offset = 0.0f;
        return base - kNoDuneDepth;
    }
    offset = Shape({band.x[0], 0.0f, band.z[0]}, band.a[0], band.b[0]);
    if (band.calls == 2)
        offset = offset + Shape({band.x[1], 0.0f, band.z[1]}, band.a[1], band.b[1]);
    return base + offset;
}

float DecorSandDunes::Term(const Vec3f& p, float h, float base, float& surfaceOut, GroundQuery& record)
{
    float offset = 0.0f;
    const float surface = Surface(p, record, base, offset);
    surfaceOut = surface;
    return Fill(surface, h);
}

float DecorSandDunes::Term(const Vec3f& p, float h, float base, float& surfaceOut)
{
    GroundQuery record;
    return Term(p, h, base, surfaceOut, record);
}

void DecorSandDunes::Terms(const Vec3f* points, const float* h, const float* base, GroundQuery* records, int count,
                           float* fills)
{
    for (int start = 0; start < count; start += kTermBlock) {
        const int n = count - start < kTermBlock ? count - start : kTermBlock;
        TermBlock(points + start, h + start, base + start, records + start, n, fills + start);
    }
}

// Term's steps for each point, each over the block: the bands, then each stage of every pattern
// call that needs the pattern before the next stage. The caches fill in another order, which
// changes none of their values.
void DecorSandDunes::TermBlock(const Vec3f* points, const float* h, const float* base, GroundQuery* records,
                               int count, float* fills)
{
    DuneBand bands[kTermBlock];
    float parts[kTermBlock][2];
    Pattern patterns[2 * kTermBlock];
    float* results[2 * kTermBlock];
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        bands[i] = BandOf(points[i], SandValue(points[i], records[i]));
        for (int k = 0; k < bands[i].calls; ++k) {
            parts[i][k] = bands[i].a[k];   // a zero weight leaves a, as in Shape
            if (bands[i].b[k] == 0.0f)
                continue;
            Pattern& pattern = patterns[calls];
            pattern.x = bands[i].x[k];
            pattern.z = bands[i].z[k];
            pattern.a = bands[i].a[k];
            pattern.b = bands[i].b[k];
            results[calls++] = &parts[i][k];
        }
    }
    ReadAxisSines(patterns, calls);
    // Each stage's sines are found side by side, from the arguments the single call would take: the
    // first set's in the first half of the run, the second set's in the second.
    float sines[4 * kTermBlock];
    float* first = sines;
    float* second = sines + calls;
    for (int j = 0; j < calls; ++j)
        SlopeArguments(patterns[j], first[j], second[j]);
    SineLanes(sines, sines, 2 * calls);
    for (int j = 0; j < calls; ++j) {
        SetSlopes(patterns[j], first[j], second[j]);
        SetPhases(patterns[j]);
        first[j] = 2.0f * patterns[j].f1;
        second[j] = 2.0f * patterns[j].f2;
    }
    SineLanes(sines, sines, 2 * calls);
    for (int j = 0; j < calls; ++j) {
        patterns[j].c1 = first[j];
        patterns[j].c2 = second[j];
    }
    ReadPatternNoises(patterns, calls);
    // The ridge sets' sines: the first set's is read only where that set may win.
    for (int j = 0; j < calls; ++j) {
        first[j] = patterns[j].f1;
        second[j] = patterns[j].f2;
    }
    SineLanes(sines, sines, 2 * calls);
    float ridges[2 * kTermBlock];
    for (int j = 0; j < calls; ++j) {
        const float noise = RidgeNoise(patterns[j]);
        ridges[j] = SecondRidges(patterns[j], second[j], noise);
        if (FirstRidgesMayWin(patterns[j], ridges[j], noise))
            ridges[j] = HigherRidges(patterns[j], first[j], ridges[j], noise);
    }
    for (int j = 0; j < calls; ++j)
        *results[j] = PatternWithRidges(patterns[j], ridges[j]);
    for (int i = 0; i < count; ++i) {
        if (bands[i].calls == 0) {
            fills[i] = Fill(base[i] - kNoDuneDepth, h[i]);
            continue;
        }
        float offset = parts[i][0];
        if (bands[i].calls == 2)
            offset = offset + parts[i][1];
        fills[i] = Fill(base[i] + offset, h[i]);
    }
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
