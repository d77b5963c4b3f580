#include "game/weather/TornadoQueries.h"

#include "game/weather/TornadoRegistry.h"

#include <cmath>

namespace {

// The nearest queries start from this squared distance: what they answer when nothing is nearer.
constexpr float kNoTornadoSquared = 1e15f;

/// The live tornadoes of this query.
struct ActiveTornadoes {
    Vec3f positions[TornadoRegistry::kMaxActive];
    float radii[TornadoRegistry::kMaxActive] = {};
    int32_t count = 0;
    ActiveTornadoes() { count = CollectActiveTornadoes(positions, radii); }
};

/// The index of the tornado nearest to point in x and z among those whose squared distance is
/// above floor, -1 for none; its squared distance.
int32_t FindNearest(const ActiveTornadoes& live, const Vec3f& point, float floor, float& bestSquared)
{
    bestSquared = kNoTornadoSquared;
    int32_t best = -1;
    for (int32_t i = 0; i < live.count; ++i) {
        const float d = (live.positions[i] - point).LengthSqXZ();
        if (d > floor && d < bestSquared) {
            bestSquared = d;
            best = i;
        }
    }
    return best;
}

} // namespace

float GetNearestTornadoDistance(const Vec3f& point, float* radius)
{
    const ActiveTornadoes live;
    float squared = 0.0f;
    const int32_t best = FindNearest(live, point, -1.0f, squared);
    if (radius != nullptr)
        *radius = best >= 0 ? live.radii[best] : 0.0f;
    return std::sqrt(squared);
}

bool GetNearestTornadoPosition(const Vec3f& point, Vec3f& out)
{
    const ActiveTornadoes live;
    float squared = 0.0f;
    const int32_t best = FindNearest(live, point, -1.0f, squared);
    if (best < 0)
        return false;
    out = live.positions[best];
    return true;
}

float GetNearestOtherTornadoDistance(const Vec3f& point)
{
    const ActiveTornadoes live;
    float squared = 0.0f;
    FindNearest(live, point, 1.0f, squared);
    return std::sqrt(squared);
}
