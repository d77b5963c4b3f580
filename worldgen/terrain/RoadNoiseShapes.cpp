/*
 * Reads value noise at a point's x and z and, for two of the three samplers, passes it through a
 * stateless curve function that keeps the result within 0 to 1.
 */
#include "worldgen/terrain/RoadNoiseShapes.h"

#include "worldgen/terrain/DecorObjectParameters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTerrainFactorFirst = 18;
constexpr int kTerrainFactorSecond = 6;
constexpr int kShapedNoise = 5;
constexpr int kRampNoise = 4;
constexpr float kRampStart = 1.1f;
constexpr float kRampScale = 10.0f;

} // namespace

float ShapeNoise5(float v)
{
    // The curve turns back outside -1..1: values beyond 0..1 keep the value of the nearer end.
    const float a = std::clamp(2.0f * v - 1.0f, -1.0f, 1.0f);
    // For v = 0.75, a is 0.5 and the result is 0.5 * 1.5 * 0.5 + 0.5 = 0.875.
    return std::clamp(a * (2.0f - std::fabs(a)) * 0.5f + 0.5f, 0.0f, 1.0f);
}

float RampNoise4(float v)
{
    const float r = (v - kRampStart) * kRampScale;
    if (r < 0.0f)
        return 0.0f;
    if (r > 1.0f)
        return 1.0f;
    // For v = 1.15, r is 0.5 and the result 0.75; the slope reaches 0 at r = 1, so the curve meets
    // the constant 1 without a kink.
    return r * (2.0f - r);
}

float SampleTerrainFactor(DecorObjectParameters& block, const Vec3f& point)
{
    const float first = block.NoiseAt(kTerrainFactorFirst).Sample(point.x, point.z);
    const float second = block.NoiseAt(kTerrainFactorSecond).Sample(point.x, point.z);
    return (first + second) * 0.5f;
}

float SampleShapedNoise5(const Vec3f& point, DecorObjectParameters& block)
{
    return ShapeNoise5(block.NoiseAt(kShapedNoise).Sample(point.x, point.z));
}

float SampleRampNoise4(const Vec3f& point, DecorObjectParameters& block)
{
    return RampNoise4(block.NoiseAt(kRampNoise).Sample(point.x, point.z));
}
