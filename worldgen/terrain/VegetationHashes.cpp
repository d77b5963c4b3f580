#include "worldgen/terrain/VegetationHashes.h"

#include <cmath>

namespace vegetationhash {

uint8_t Rnd(const Permutation256& table, float v)
{
    const float f = std::floor(v);
    // Far beyond any world coordinate the byte no longer matters, only that the conversion is defined.
    const int64_t i = std::isfinite(f) && std::fabs(f) < 9.0e18f ? static_cast<int64_t>(f) : 0;
    return table[static_cast<size_t>(i & 255)];
}

PlantDraws DrawPlant(const Permutation256& table, float x, float z)
{
    PlantDraws d;
    d.g = Rnd01(table, ScaleArgument(x, z));
    d.r1 = Rnd01(table, Chained(d.g, x, z));
    d.r2 = Rnd01(table, Chained(d.r1, x, z));
    d.r3 = Rnd(table, Chained(d.r2, x, z));
    return d;
}

float PlantScale(const PlantDraws& draws, const cA_DecorPreLoadTree::cA_PropertyData& properties)
{
    return 6.0f * ((1.0f - draws.g) * properties.size.max + draws.g * properties.size.min);
}

} // namespace vegetationhash
