#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One effect particle as the effects manager reads it to build vertices (least form: the fields
/// that batching and the emitters' motion need). Plain record, copied with memory copies inside the
/// emitters' arrays. Seconds, metres, radians; "half" fields are IEEE binary16.
struct SpecialEffectsParticle_G {
    Vec3f position;
    Vec3f origin;
    Vec3f velocity;
    Vec3f acceleration;
    float angle = 0.0f;
    float spin = 0.0f;             ///< radians per second
    float age = 0.0f;
    float life = 1.0f;
    float birthTime = 0.0f;        ///< the effect clock at birth
    float size = 0.0f;             ///< base size, before its curve
    float sizeHalf = 0.0f;         ///< current size: size times curve B
    float curveBValue = 1.0f;      ///< curve B's current value
    float alpha = 1.0f;            ///< base opacity
    uint16_t colour[3] = {};       ///< red, green, blue halves
    uint16_t alphaHalf = 0;        ///< current opacity half: alpha times curve A
    uint16_t texture[4] = {};      ///< halves: uMin, vMin, uMax, vMax
    uint16_t curveACode = 0;
    uint16_t curveBCode = 0;
    uint8_t flags = 1;
    uint8_t motion = 0;
};
