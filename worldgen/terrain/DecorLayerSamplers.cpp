/*
 * Reads single layers of a decor parameter block at a point. The samplers end in Evaluate on the
 * layer's machine; those with a fixed layer go straight there, while SampleLayer and
 * SampleParkLayer check the caller's number before it is used to pick a machine.
 */
#include "worldgen/terrain/DecorLayerSamplers.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/TerrainShaping.h"

namespace {

float SampleMachine(DecorObjectParameters& block, const Vec4f& point, int layer)
{
    return block.MachineAt(layer).Evaluate(point.x, point.y, point.z, point.w);
}

} // namespace

float SampleHumidityLayer(DecorObjectParameters& block, const Vec4f& point)
{
    // The clamp keeps the dryness term of RockyAreaFrom, (1 - h) * 0.2, between 0 and 0.2.
    return terrainshaping::Clamp01(SampleMachine(block, point, decorlayers::kHumidity));
}

float SampleRoadDensityLayer(DecorObjectParameters& block, const Vec4f& point)
{
    return SampleMachine(block, point, decorlayers::kRoadDensity);
}

float SampleRoadStraightLayer(DecorObjectParameters& block, const Vec4f& point)
{
    return SampleMachine(block, point, decorlayers::kRoadStraight);
}

float SampleWindLayer(DecorObjectParameters& block, const Vec4f& point)
{
    return SampleMachine(block, point, decorlayers::kWeatherWind);
}

float SampleLayer(DecorObjectParameters& block, const Vec4f& point, int layer)
{
    if (layer < 1 || layer >= DecorObjectParameters::kMachineCount)
        return 0.0f;
    return SampleMachine(block, point, layer);
}

float SampleParkLayer(DecorObjectParameters& block, const Vec4f& point, int park)
{
    // Parks 0 to 4 become layers 26 to 30, the last that SampleLayer accepts.
    if (park < 0 || park >= decorlayers::kParkCount)
        return 0.0f;
    // The present flag of a layer is its machine's binding: a world without the layer binds none.
    FractalMachine& machine = block.MachineAt(decorlayers::kFirstPark + park);
    if (!machine.IsValid())
        return 0.0f;
    return machine.Evaluate(point.x, point.y, point.z, point.w);
}
