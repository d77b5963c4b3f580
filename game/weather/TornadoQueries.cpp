#include "game/weather/TornadoQueries.h"

#include <cmath>

namespace {

// The nearest queries start from this squared distance: what they answer when nothing is nearer.
constexpr float kNoTornadoSquared = 1e15f;

} // namespace

float GetNearestTornadoDistance(const Vec3f&, float* radius)
{
    if (radius != nullptr)
        *radius = 0.0f;
    return std::sqrt(kNoTornadoSquared);
}

bool GetNearestTornadoPosition(const Vec3f&, Vec3f&)
{
    return false;
}
