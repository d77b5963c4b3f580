#pragma once

#include "engine/maths/Vec4f.h"

class DecorObjectParameters;

/// The parameter layers of a generation context's block, sampled at a world point (x and z are
/// read) through the layer's fractal machine, exactly as the landscape's layer rules sample them.
/// A layer the world does not supply reads 0. The block's owning thread only: a sample may fill
/// one patch of the machine's cache.
namespace decorlayers {

inline constexpr int kHumidity = 2;
inline constexpr int kRoadDensity = 19;
inline constexpr int kRoadStraight = 20;
inline constexpr int kWeatherWind = 21;
/// ATV_Park_01 to ATV_Park_05.
inline constexpr int kFirstPark = 26;
inline constexpr int kParkCount = 5;

} // namespace decorlayers

/// Humidity, clamped to [0, 1].
float SampleHumidityLayer(DecorObjectParameters& block, const Vec4f& point);
/// RoadDensity, RoadStraight and WeatherWind, raw.
float SampleRoadDensityLayer(DecorObjectParameters& block, const Vec4f& point);
float SampleRoadStraightLayer(DecorObjectParameters& block, const Vec4f& point);
float SampleWindLayer(DecorObjectParameters& block, const Vec4f& point);
/// Layer 1 to 30, raw; 0 for a number outside 1 to 30.
float SampleLayer(DecorObjectParameters& block, const Vec4f& point, int layer);
/// ATV park layer park (0 to 4), raw; 0 without touching the machine when the world does not
/// supply the layer (its present flag is clear) or park is out of range.
float SampleParkLayer(DecorObjectParameters& block, const Vec4f& point, int park);
