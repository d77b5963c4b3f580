#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

/// The sun of a daylight state: its direction (unit, towards the light), angles, intensity and
/// colours seen through the air. Colours are normalised to length 2 in red-green-blue unless too
/// dark. Angles in radians. Owned by value by its DaylightState; main thread.
struct SunState {
    float zenith = 0.0f;
    float azimuth = 0.0f;
    float intensity = 0.0f;
    Vec3f direction{0.0f, 1.0f, 0.0f};
    uint8_t dayFlag = 1;              ///< 1 while the sun is above the horizon
    float factors[3] = {1.0f, 1.0f, 1.0f};
    float extra = 0.0f;
    Float4 colour;
    Float4 secondColour;              ///< the colour at 0.8 of the zenith angle
    float colourLength = 0.0f;        ///< red-green-blue length of colour
    float secondColourLength = 0.0f;

    /// Sets the second and third factors to 1 and stores the extra value.
    void SetExtra(float value);
    void ResetFirstFactor() { factors[0] = 1.0f; }
    float FirstFactor() const { return factors[0]; }
};

/// A colour and the red-green-blue length it had before normalising.
struct SunColourResult {
    Float4 colour;
    float length = 0.0f;
};

/// Direction (0, 1, 0), factors 1, day, extra 0, then the angles and colours.
void InitSunState(SunState& sun);
/// Stores the direction and its zenith and azimuth, then refreshes the colours.
void SetSunDirection(const Vec3f& direction, SunState& sun);
/// The sun colour and intensity at the zenith angle, and the second colour at 0.8 of it.
void UpdateSunColours(SunState& sun);
/// The sun's colour through the air mass of a zenith angle (Kasten's air mass, Rayleigh and
/// aerosol transmittance at 0.65, 0.57 and 0.475 micrometres), bluish and dim at night.
SunColourResult SunColour(const SunState& sun, float zenith);
