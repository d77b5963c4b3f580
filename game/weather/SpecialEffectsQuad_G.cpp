/*
 * Passes the update on to the particle, leaving the corners alone.
 */
#include "game/weather/SpecialEffectsQuad_G.h"

void SpecialEffectsQuad_G::Update(float dt)
{
    SpecialEffectsParticle_G::Update(dt);
}
