#pragma once

// What the weather reads of the effects manager, each through one function so that the effects
// manager is wired in one place. Main thread.

/// The effects manager's running clock in seconds, which times the gusts.
float WeatherEffectsClock();
/// The effects debug flag that forces rain.
bool WeatherEffectsForceRain();
