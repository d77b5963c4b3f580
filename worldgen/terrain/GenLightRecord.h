#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/DaylightState.h"
#include "engine/render/Float4.h"

/// The light record of a generation context: the scale values, the up vector and the light
/// direction the decor shades by, then the daylight part that the main thread's daylight update
/// writes and the generation thread copies each step. The daylight part begins with the sixteen
/// shading values each decor step takes from the parameter block; then the daylight model's
/// state and the colours the world's sun and sky are made of.
struct GenLightRecord {
    struct Daylight {
        float decorShading[16] = {};
        /// What the daylight model (UpdateDaylight) wrote last: sun direction and angles, level.
        DaylightState state;
        /// Sun colours at night and by day, before the doubling and the multipliers.
        Float4 nightColour{0.06f, 0.07f, 0.14f, 0.5f};
        Float4 dayColour{0.5f, 0.47f, 0.42f, 0.5f};
        Vec3f colourMultipliers{1.0f, 1.0f, 1.0f};
        float alphaMultiplier = 1.0f;
        /// The sun colour's scale, and the second scale of its intensity.
        float sunScale = 1.0f;
        float intensityScale = 1.0f;
        /// The ambient base colour, scaled by numerator over denominator when the denominator is
        /// not 0, and the ambient levels at night and by day (rgb, alpha).
        Float4 ambientColour{1.0f, 1.0f, 1.0f, 1.0f};
        float ambientNumerator = 1.0f;
        float ambientDenominator = 1.0f;
        Float4 nightAmbient{0.05f, 0.06f, 0.1f, 0.5f};
        Float4 dayAmbient{0.3f, 0.31f, 0.33f, 0.5f};
        /// The sky's levels at night and by day, and its brightness (the weather's).
        float nightSky = 0.1f;
        float daySky = 0.5f;
        float skyBrightness = 0.0f;
        /// The sun light's brightness is divided by both when they are above 1e-6.
        float exposure = 1.0f;
        float secondDivisor = 1.0f;
        /// The way from the eye to the sun point of the sky's scattering (times 10000): the sun
        /// direction moved by the wind, written each frame by the weather (SetSkyWind).
        Vec3f windOffset;
    };

    float scale = 1.0f;
    float secondScale = 1.0f;
    Vec3f up{0.0f, 1.0f, 0.0f};
    /// The way the light travels (from the sun), set with the daylight by ApplyTimeOfDay and
    /// copied with it into the generation thread's record.
    Vec3f lightDirection{0.0f, -1.0f, 0.0f};
    float reserved[2] = {};
    Daylight daylight;
};
