/*
 * Holds the pause and stop flags of an emitter and makes an attached hold forget it on
 * destruction. Stop calls the virtual Pause, so an override of Pause also runs on stopping.
 */
#include "game/weather/SpecialEffectsBaseEmitter_G.h"

#include "game/weather/SpecialEffectsEmitterRef.h"

SpecialEffectsBaseEmitter_G::~SpecialEffectsBaseEmitter_G()
{
    if (hold != nullptr)
        hold->Forget();
}

bool SpecialEffectsBaseEmitter_G::CanShareCluster(int32_t) const
{
    return false;
}

void SpecialEffectsBaseEmitter_G::Stop()
{
    if (paused == 0)
        Pause();
    stopping = 1;
}

void SpecialEffectsBaseEmitter_G::Start()
{
    if (paused != 0) {
        paused = 0;
        // Starting an emitter that already runs leaves this flag alone.
        spawnedSinceStart = 0;
    }
}

void SpecialEffectsBaseEmitter_G::Pause()
{
    paused = 1;
}

void SpecialEffectsBaseEmitter_G::SetPosition(const Vec3f& p)
{
    position = p;
}
