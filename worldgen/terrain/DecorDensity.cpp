/*
 * Turns noise and fractal fields into three ground shares: snow by height and slope, forest
 * density, and rockiness. The forest path keeps its samples and the ground normal in the caller's
 * GroundQuery, so that record must belong to the point asked for; the other two work without a
 * record.
 */
#include "worldgen/terrain/DecorDensity.h"

#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <cmath>

namespace {

constexpr int kDensityMachine = 7;
constexpr int kDensityNoise = 13;
constexpr int kRockyNoise = 14;
// Ground steeper than about 45 degrees loses its forest within 0.01 of normal y.
constexpr float kForestSlopeY = 0.707f;

} // namespace

float AltitudeSlopeRamp(const Vec3f& m, const Vec3f& p)
{
    using terrainshaping::Clamp01;
    const float a = Clamp01(p.y - (2500.0f + 250.0f * m.z));
    // With m.y at 0.5 or less the subtracted term is at least 1, so b is 0 at any height.
    const float b = Clamp01(a - 2.0f * (1.0f - m.y));
    return terrainshaping::SCurve8(2.0f * b - 1.0f);
}

float EvalDecorDensity(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record)
{
    using terrainshaping::Clamp01;
    using terrainshaping::SCurve8;
    const float f = record.Cached(record.densityBase, GroundQuery::kDensityBase,
                                  [&] { return block.MachineAt(kDensityMachine).Evaluate(p.x, p.z); });
    const float a = SCurve8(2.0f * f - 1.0f);
    const float b = record.Cached(record.densityNoise, GroundQuery::kDensityNoise,
                                  [&] { return Clamp01(block.NoiseAt(kDensityNoise).Sample(p.x, p.z)); });
    const float c = SCurve8(2.0f * b * b - 1.0f);
    float d = Clamp01(a - 0.95f * c);
    // A normal already in the record is used as it is; with neither a normal nor an owner, ny
    // falls back to 1 and no slope fade applies.
    if (!record.TestMemo(GroundQuery::kNormal) && block.Owner()) {
        Vec3f normal;
        SampleBaseGroundNormal(p, block.Owner()->Altitude().Source(), &normal);
        record.SetNormal(normal, 0.0f);
    }
    const float ny = record.TestMemo(GroundQuery::kNormal) ? record.normal.y : 1.0f;
    if (ny < kForestSlopeY) {
        // An ny of 0.702 gives a fade of about 0.5; from about 0.697 down it is 0.
        const float fade = 1.0f - (kForestSlopeY - ny) * 100.0f;
        d = d * (fade > 0.0f ? fade : 0.0f);
    }
    return Clamp01(d);
}

float RockyAreaFrom(float h, float noise14, float noise13)
{
    using terrainshaping::Clamp01;
    const float a = (1.0f - h) * 0.2f;
    // With noise14 at 0.5, dry ground (h = 0) gives m = 0.7 and s of about 0.48, humid ground (h =
    // 1) m = 0.5 and s = 0.125.
    const float m = Clamp01(noise14 + a);
    const float w = 2.0f * m * m - 1.0f;
    const float s = 0.5f + 0.5f * w * (2.0f - std::fabs(w));
    const float o = Clamp01(Clamp01(noise13) - a);
    const float t = terrainshaping::SCurve8(2.0f * o - 1.0f);
    return Clamp01(s - 0.8f * t);
}

float EvalRockyArea(DecorObjectParameters& block, const Vec4f& p)
{
    const float h = SampleHumidityLayer(block, p);
    return RockyAreaFrom(h, block.NoiseAt(kRockyNoise).Sample(p.x, p.z), block.NoiseAt(kDensityNoise).Sample(p.x, p.z));
}
