#include "game/ai/TrafficCircuit.h"

namespace {

// Back in step once the lag falls below this many units.
constexpr float kInStepLag = 0.1f;
// A circuit more than this many units behind speeds up; nearer it slows toward its own speed.
constexpr float kFarBehind = 10.0f;
constexpr float kSlowestCatchUpRate = 1.05f;
// The catch-up rate changes by this much a second.
constexpr float kRateChange = 0.1f;

} // namespace

void TrafficCircuit::Start(const RoadLoop& found)
{
    loop = found;
    speed = kSpeed;
    inverseSpeed = 1.0f / kSpeed;
    period = loop.length * inverseSpeed;
    catchUp = CatchUp::InStep;
    rate = 1.0f;
}

void TrafficCircuit::AdvanceClock(const Time40_Z& game, float dt)
{
    const float lag = Lag(game);
    switch (catchUp) {
    case CatchUp::InStep:
        rate = 1.0f;
        clock = game;
        return;
    case CatchUp::Held:
        rate = 1.0f;
        return;
    case CatchUp::CatchingUp:
        if (lag < kInStepLag) {
            catchUp = CatchUp::InStep;
            clock = game;
            return;
        }
        if (lag > kFarBehind && rate < kMostCatchUpRate)
            rate += kRateChange * dt;
        else if (rate > kSlowestCatchUpRate)
            rate -= kRateChange * dt;
        clock.AddSeconds(dt * rate);
        return;
    case CatchUp::CatchingUpUnseen:
        if (lag < kInStepLag) {
            catchUp = CatchUp::InStep;
            clock = game;
            return;
        }
        clock.AddSeconds(dt * kUnseenRate);
        return;
    }
}
