#include "game/weather/WeatherEffectsLink.h"

// The effects manager keeps no clock and no debug flags yet: until it does the gusts read 0
// (each gust then stays at its first frame) and rain is never forced from the effects menu.
float WeatherEffectsClock()
{
    return 0.0f;
}

bool WeatherEffectsForceRain()
{
    return false;
}
