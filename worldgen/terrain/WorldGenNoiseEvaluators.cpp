/*
 * Turns raw noise into shaped field values for the decor queries, and answers related questions
 * about a point: band weight, combined water, dune share and a layer's altitude limit. The field
 * functions pick a generator, sample it through SampleNoise and, unless the raw value is wanted,
 * pass it to a pure function in noiseshape. Generators 2 and 16 feed several fields, so their raw
 * values go through the caller's GroundQuery. One record must therefore serve one point only.
 */
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace {

constexpr int kRoadNoiseGenerator = 19;
constexpr int kMaterialGenerator = 0;
constexpr int kGrassPeakGenerator = 3;
constexpr int kGrassGenerator = 2;
constexpr int kShareGenerator = 4;
constexpr int kStoneRawGenerator = 18;
constexpr int kPerturbationGenerator = 7;
constexpr int kStoneGenerator = 16;
constexpr int kWarpGenerator = 8;
constexpr int kCoverMachine = 25;
constexpr float kGrassPeakStart = 1.3f;
constexpr float kGrassPeakRate = 10.0f;
constexpr float kUnsetMachineValue = 0.5f;

float SampleNoise(DecorObjectParameters& block, int generator, const Vec3f& p)
{
    return block.NoiseAt(generator).Sample(p.x, p.z);
}

// Shared by the grass and perturbation fields. The record is given the slot and its flag but not
// p, so a value kept for one point would be handed out for another.
float CachedNoise2(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record)
{
    return record.Cached(record.noise2, GroundQuery::kNoise2, [&] { return SampleNoise(block, kGrassGenerator, p); });
}

float CachedNoise16(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record)
{
    return record.Cached(record.noise16, GroundQuery::kNoise16, [&] { return SampleNoise(block, kStoneGenerator, p); });
}

} // namespace

namespace noiseshape {

float Clamp01(float v)
{
    return std::min(std::max(v, 0.0f), 1.0f);
}

float Ease(float a)
{
    return a * (2.0f - std::fabs(a)) * 0.5f + 0.5f;
}

// Equals 1 - (1 - g)^4 for positive g, multiplied out and mirrored for negative g: v = 0.75 gives
// g = 0.5 and a result of 0.96875. Callers clamp v first because the curve turns back outside
// 0..1; v = 1.5 would give 0.5.
float S4(float v)
{
    const float g = 2.0f * v - 1.0f;
    const float ag = std::fabs(g);
    return g * (4.0f - 6.0f * ag + g * g * (4.0f - ag)) * 0.5f + 0.5f;
}

float S8(float v)
{
    const float g = 2.0f * v - 1.0f;
    // Each half raises a base that lies in 0..1 while v does, so the curve is flat at both ends
    // and steep at 0.5: v = 0.75 already gives about 0.998.
    if (g > 0.0f)
        return 0.5f + 0.5f * (1.0f - std::pow(1.0f - g, 8.0f));
    return 0.5f + 0.5f * (std::pow(1.0f + g, 8.0f) - 1.0f);
}

float RoadNoise(float n19)
{
    const float e = Ease(2.0f * n19 - 1.0f);
    // Squares e but keeps its sign, which can be negative when n19 is well above 1. Mid noise of
    // 0.5 eases to 0.5 and ends at 0.25.
    return e * std::fabs(e);
}

float GrassPeak(float n3)
{
    // Zero up to 1.3 and full from 1.4, so only noise peaks above 1 count; 1.35 gives 0.5.
    return Clamp01((n3 - kGrassPeakStart) * kGrassPeakRate);
}

float Grass(float n2)
{
    return S4(Clamp01(n2));
}

float Share(float n4)
{
    // The landscape's contrast rule, whose values the query takes over: the same curve with its
    // eighth power as three squarings.
    return landscaperules::Contrast(n4);
}

float Perturbation(float n7, float n2)
{
    // The mean of raw n7 and eased n2: 0.6 and 0.5 give 0.55.
    return Clamp01((n7 + Ease(2.0f * n2 - 1.0f)) * 0.5f);
}

float Stone(float n16)
{
    // Lifts the middle before the steep curve: 0.5 becomes 0.75, so the result is already about
    // 0.998.
    const float u = n16 * (2.0f - std::fabs(n16));
    // The eighth-power curve taken with g = 2u - 1.
    return Clamp01(S8(u));
}

float Cover(float n16)
{
    return S4(Clamp01(n16));
}

} // namespace noiseshape

float SampleRoadNoiseField(const Vec3f& p, DecorObjectParameters& block)
{
    return noiseshape::RoadNoise(SampleNoise(block, kRoadNoiseGenerator, p));
}

float SampleMaterialNoiseField(const Vec3f& p, DecorObjectParameters& block)
{
    return noiseshape::Clamp01(SampleNoise(block, kMaterialGenerator, p));
}

float SampleGrassPeakField(const Vec3f& p, DecorObjectParameters& block)
{
    return noiseshape::GrassPeak(SampleNoise(block, kGrassPeakGenerator, p));
}

float SampleGrassField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record)
{
    return noiseshape::Grass(CachedNoise2(block, p, record));
}

float SampleShareField(const Vec3f& p, DecorObjectParameters& block)
{
    return noiseshape::Share(SampleNoise(block, kShareGenerator, p));
}

// Reads generator 18 afresh at every call. SampleStoneFieldRaw, despite the similar name, reads
// generator 16 through the record.
float SampleStoneNoiseRaw(const Vec3f& p, DecorObjectParameters& block)
{
    return SampleNoise(block, kStoneRawGenerator, p);
}

float SamplePerturbationField(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record)
{
    const float n7 = SampleNoise(block, kPerturbationGenerator, p);
    return noiseshape::Perturbation(n7, CachedNoise2(block, p, record));
}

float SampleStoneField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record)
{
    return noiseshape::Stone(CachedNoise16(block, p, record));
}

float SampleStoneFieldRaw(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record)
{
    return CachedNoise16(block, p, record);
}

float SampleWarpField(const Vec3f& p, DecorObjectParameters& block)
{
    return noiseshape::Clamp01(SampleNoise(block, kWarpGenerator, p));
}

float SampleCoverField(const Vec3f& p, DecorObjectParameters& block, GroundQuery& record)
{
    // The fallback is stored as well, so later readers of the record find a value even when the
    // machine is not set up.
    if (!record.TestMemo(GroundQuery::kMachine25)) {
        FractalMachine& machine = block.MachineAt(kCoverMachine);
        record.Store(record.machine25, GroundQuery::kMachine25,
                     machine.IsValid() ? machine.Evaluate(p.x, p.z) : kUnsetMachineValue);
    }
    return noiseshape::Cover(CachedNoise16(block, p, record));
}

// With low 10, high 20 and ramp 4, a = 8 gives 0.5 and a = 23 gives 0.25. At a == high the last
// branch yields ramp / ramp, so the weight has no step there.
float BandWeight(float a, float low, float high, float ramp)
{
    float w = 0.0f;
    if (a < low - ramp || a > high + ramp)
        w = 0.0f;
    else if (a < low)
        w = (a - (low - ramp)) / ramp;
    else if (a < high)
        w = 1.0f;
    else
        w = (high + ramp - a) / ramp;
    return noiseshape::Clamp01(w);
}

CombinedWater CombineWaterAnswers(float gulchDepth, const FormWater& gulch, float lakeDepth, const FormWater& lake)
{
    CombinedWater out;
    // The big lakes answer second: their colour, and their surface point when they hold water.
    out.detail = gulch;
    // The colour is copied whatever the lake's depth, the surface point only for a positive depth.
    // Every other field of detail stays the gulch's, so the combined water value must be read from
    // out.water.
    std::copy(std::begin(lake.colour), std::end(lake.colour), std::begin(out.detail.colour));
    if (lakeDepth > 0.0f) {
        out.detail.surfaceX = lake.surfaceX;
        out.detail.surfaceZ = lake.surfaceZ;
    }
    out.water = std::max(gulch.waterValue, lake.waterValue);
    const bool gulchAnswered = gulch.running;
    const bool lakeAnswered = lake.running;
    if (!gulchAnswered && !lakeAnswered) {
        out.share = 0.0f;
    } else {
        // Each form weighs in by its depth beyond its water value. Gulch 3 and 1, lake 7 and 1
        // give p = 2, q = 6 and a share of 0.25. When both weights are near zero the division is
        // avoided and the gulches take all if they answered.
        const float p = std::max(gulchDepth - gulch.waterValue, 0.0f);
        const float q = std::max(lakeDepth - lake.waterValue, 0.0f);
        if (p + q > 0.0001f)
            out.share = p / (p + q);
        else
            out.share = gulchAnswered ? 1.0f : 0.0f;
    }
    out.depth = std::max(gulchDepth, lakeDepth);
    return out;
}

CombinedWater CombineWaterAt(GenWorldContext& context, const Vec3f& p)
{
    FormWater gulch;
    const float gulchDepth = context.Gulches().WaterAt(p, gulch);
    FormWater lake;
    const float lakeDepth = context.BigLake().WaterAt(p, lake);
    return CombineWaterAnswers(gulchDepth, gulch, lakeDepth, lake);
}

namespace {
constexpr float kDuneShareSlack = 0.01f;
constexpr float kLayerAltitudeTop = 3000.0f;
constexpr float kLayerAltitudeStep = 500.0f;
} // namespace

float DuneShareAbove(float threshold, GenWorldContext& context, const Vec3f& p, GroundQuery& record, float& offset)
{
    // Surface gets offset before the threshold test, so the caller's offset does not depend on
    // whether the share comes out 0.
    const float surface = context.Dunes().Surface(p, record, 0.0f, offset);
    if (surface + kDuneShareSlack < threshold)
        return 0.0f;
    return std::max(offset, 0.0f);
}

float DuneShareFrom(float threshold, float base, float height)
{
    // The share starts with a step, not a ramp: with threshold 12 and base 10, height 11.995 gives
    // 1.995 but 11.98 gives 0.
    if (height + kDuneShareSlack < threshold)
        return 0.0f;
    return std::max(height - base, 0.0f);
}

float LayerAltitudeLimit(const float* layerFloats)
{
    // layerFloats must hold at least three values; a third value of 2 gives 2000.
    return kLayerAltitudeTop - kLayerAltitudeStep * layerFloats[2];
}
