/*
 * Gives the generated world's fog, rain and clouds layers as amounts from 0 to 1. Each public
 * function picks a layer index and hands it to a private Sample overload; the world form builds
 * its point with w = 1 and goes on through the context form, so both share one remap.
 */
#include "game/weather/WeatherLayers.h"

#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>

namespace {

float Sample(const Vec4f& point, GenWorldContext& context, int layer)
{
    return weatherlayers::Remap(SampleLayer(context.Parameters(), point, layer));
}

float Sample(GenWorldTerrain_Z& world, const Vec3f& point, int layer)
{
    return Sample(Vec4f(point, 1.0f), world.MainContext(), layer);
}

} // namespace

float weatherlayers::Remap(float v)
{
    // A layer value of 0.3 gives 0.2 x 1.25 = 0.25; a value of 0 gives -0.125, which the clamp
    // raises to 0.
    return std::clamp((v - 0.1f) * 1.25f, 0.0f, 1.0f);
}

float SampleWeatherFog(GenWorldTerrain_Z& world, const Vec3f& point)
{
    return Sample(world, point, weatherlayers::kFog);
}

float SampleWeatherFog(const Vec4f& point, GenWorldContext& context)
{
    return Sample(point, context, weatherlayers::kFog);
}

float SampleWeatherRain(GenWorldTerrain_Z& world, const Vec3f& point)
{
    return Sample(world, point, weatherlayers::kRain);
}

float SampleWeatherRain(const Vec4f& point, GenWorldContext& context)
{
    return Sample(point, context, weatherlayers::kRain);
}

float SampleWeatherClouds(GenWorldTerrain_Z& world, const Vec3f& point)
{
    return Sample(world, point, weatherlayers::kClouds);
}

float SampleWeatherClouds(const Vec4f& point, GenWorldContext& context)
{
    return Sample(point, context, weatherlayers::kClouds);
}
