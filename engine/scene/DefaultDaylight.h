#pragma once

#include "engine/maths/Vec3f.h"

/// The sun and sky of the system data's default lights, from the daylight model at one time of
/// day: the sun's direction (towards it), colour times intensity and its second colour (the colour
/// at 0.8 of the zenith angle, the ambient term), the sky colour and a sky direction near the
/// vertical. Colours are linear, 1 for white.
struct DefaultDaylight {
    Vec3f sunDirection;
    Vec3f sunColour;
    Vec3f sunAmbient;
    float sunIntensity = 0.0f;
    Vec3f skyColour;
    Vec3f skyDirection;
};

/// Evaluates the renderer's daylight model (UpdateDaylight) for a time in seconds (wrapped to a
/// day) and a weather factor.
DefaultDaylight EvaluateDefaultDaylight(float seconds, float weather);
