#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

class GenWorldContext;
class GenWorldTerrain_Z;

// The generated world's weather layers as the weather reads them: the layer value v becomes
// (v - 0.1) x 1.25 within 0 to 1, so that 0.1 or less gives none and 0.9 or more the full amount.
// The world forms sample (x, y, z, 1) on its main context (the one that answers queries); the
// context forms sample the point on that context. The context's owning thread only.

namespace weatherlayers {

inline constexpr int kWind = 21;
inline constexpr int kFog = 22;
inline constexpr int kRain = 23;
inline constexpr int kClouds = 24;

/// The remap of a layer value.
float Remap(float v);

} // namespace weatherlayers

float SampleWeatherFog(GenWorldTerrain_Z& world, const Vec3f& point);
float SampleWeatherFog(const Vec4f& point, GenWorldContext& context);
float SampleWeatherRain(GenWorldTerrain_Z& world, const Vec3f& point);
float SampleWeatherRain(const Vec4f& point, GenWorldContext& context);
float SampleWeatherClouds(GenWorldTerrain_Z& world, const Vec3f& point);
float SampleWeatherClouds(const Vec4f& point, GenWorldContext& context);
