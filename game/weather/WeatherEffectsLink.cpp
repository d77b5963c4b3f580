/*
 * Reads the effects clock and the forced rain flag for the weather; without an effects manager the
 * clock reads 0.
 */
#include "game/weather/WeatherEffectsLink.h"

#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"

float WeatherEffectsClock()
{
    const SpecialEffectsManager_G* effects = GetSpecialEffectsManager();
    return effects != nullptr ? effects->fxClock : 0.0f;
}

bool WeatherEffectsForceRain()
{
    return gFxDebugFlags.forceRain != 0;
}
