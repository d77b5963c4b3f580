#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/SunState.h"

/// The daylight of one owner (the system data's default lights, the in-game objects, the
/// generated world) at its last UpdateDaylight: levels, the sun and the light direction.
/// Nothing but these outputs persists between updates. Main thread.
struct DaylightState {
    float sunLightIntensity = 0.0f;       ///< level x 3.00077
    float level = 0.0f;
    float levelThird = 0.0f;              ///< level x 0.33
    float levelBright = 0.0f;             ///< level x 20
    float constantFactors[3] = {0.4f, 0.5f, 1.0f};
    float elevationTerm = 0.0f;           ///< 10 with a high sun, 0.5 at and below the horizon
    SunState sun;
    Vec3f lightDirection{0.0f, 1.0f, 0.0f};
};

/// The sun's phase on its circle for a time of day in seconds (wrapped to a day by the floor
/// of the day count): the day half, 06:00 to 22:00, takes 16 hours and the night half 8;
/// 0.25 at 06:00, 0.75 at 22:00.
float SunPhase(float seconds);

/// The unit sun vector of a phase, before the night flip and the height clamp.
Vec3f SunVector(float phase);

/// Full update of the state for a time of day in seconds and a weather factor (0 clear to 1
/// overcast: a full factor dims a high sun's level by a quarter).
void UpdateDaylight(DaylightState& state, float seconds, float weather);
