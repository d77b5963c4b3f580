#include "worldgen/terrain/DecorLayers.h"

void CountedDecorLayer::Reset()
{
    ++counts.resets;
}

void CountedDecorLayer::Update(const Vec3f&)
{
    ++counts.updates;
}

void CountedDecorLayer::PlaceAround(float, float, bool force)
{
    ++counts.places;
    counts.lastForce = force;
}
