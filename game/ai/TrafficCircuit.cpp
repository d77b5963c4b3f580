#include "game/ai/TrafficCircuit.h"

#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadGraph.h"

namespace {

// Below this lag (in units) a catching-up circuit is back in step; above 10 it speeds up.
constexpr float kInStepLag = 0.1f;
constexpr float kSpeedUpLag = 10.0f;
constexpr float kRateStep = 0.1f;
constexpr float kSlowestCatchUpRate = 1.05f;

} // namespace

bool TrafficCircuit::Build(RoadGraph& graph, float x0, float z0, float x1, float z1)
{
    if (graph.FindLoop(Vec2f(x0, z0), Vec2f(x1, z1), loop) == 0 || !(loop.length > 0.0f))
        return false;
    speed = kSpeed;
    inverseSpeed = 1.0f / kSpeed;
    period = loop.length * inverseSpeed;
    catchUp = kInStep;
    rate = 1.0f;
    return true;
}

void TrafficCircuit::Advance(const Time40_Z& gameClock, float dt)
{
    const float lag = clock.DiffSeconds(gameClock) * speed;
    switch (catchUp) {
    case kInStep:
        rate = 1.0f;
        clock = gameClock;
        break;
    case kHeld:
        rate = 1.0f;
        break;
    case kCatchingUp:
        if (lag < kInStepLag) {
            catchUp = kInStep;
            clock = gameClock;
            break;
        }
        if (lag > kSpeedUpLag && rate < kMaxRate)
            rate += kRateStep * dt;
        else if (rate > kSlowestCatchUpRate)
            rate -= kRateStep * dt;
        clock.AddSeconds(dt * rate);
        break;
    default:
        if (lag < kInStepLag) {
            catchUp = kInStep;
            clock = gameClock;
            break;
        }
        clock.AddSeconds(dt * kUnseenRate);
        break;
    }
}

float TrafficCircuit::DistanceAt(float phase) const
{
    Time40_Z shifted = clock;
    shifted.AddSeconds(phase * period);
    float d = shifted.ModSeconds(period) * speed;
    if (d > loop.length)
        d -= loop.length;
    return d;
}
