#pragma once

#include "engine/kernel/Vec3f.h"

/// The light record of a generation context: the scale values, the up vector and the light
/// direction the decor shades by, then the daylight part that the main thread's daylight update
/// writes and the generation thread copies each step. The daylight part begins with the sixteen
/// shading values each decor step takes from the parameter block.
struct GenLightRecord {
    struct Daylight {
        float decorShading[16] = {};
        float sky[21] = {};
    };

    float scale = 1.0f;
    float secondScale = 1.0f;
    Vec3f up{0.0f, 1.0f, 0.0f};
    Vec3f lightDirection{0.0f, -1.0f, 0.0f};
    float reserved[2] = {};
    Daylight daylight;
};
static_assert(sizeof(GenLightRecord::Daylight) == 37 * sizeof(float));
