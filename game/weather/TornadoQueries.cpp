#include "game/weather/TornadoQueries.h"

#include <cmath>

namespace {

// The nearest queries start from this squared distance: what they answer when nothing is nearer.
constexpr float kNoTornadoSquared = 1e15f;

/// The index of the live tornado nearest to point in x and z, -1 for none; its squared distance.
int32_t FindNearest(const Vec3f& point, float& bestSquared)
{
    bestSquared = kNoTornadoSquared;
    TornadoPositionSource* source = TornadoPositionSource::Current();
    if (source == nullptr)
        return -1;
    int32_t best = -1;
    for (int32_t i = 0; i < source->TornadoCount(); ++i) {
        const float d = (source->TornadoPosition(i) - point).LengthSqXZ();
        if (d < bestSquared) {
            bestSquared = d;
            best = i;
        }
    }
    return best;
}

} // namespace

float GetNearestTornadoDistance(const Vec3f& point, float* radius)
{
    float squared = 0.0f;
    const int32_t best = FindNearest(point, squared);
    if (radius != nullptr)
        *radius = best >= 0 ? TornadoPositionSource::Current()->TornadoRadius(best) : 0.0f;
    return std::sqrt(squared);
}

bool GetNearestTornadoPosition(const Vec3f& point, Vec3f& out)
{
    float squared = 0.0f;
    const int32_t best = FindNearest(point, squared);
    if (best < 0)
        return false;
    out = TornadoPositionSource::Current()->TornadoPosition(best);
    return true;
}
