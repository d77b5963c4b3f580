#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One particle of the shared pool: 156 bytes, filled and moved by the sprays, read by the
/// particle drawing. Elements are chained into lists by 16-bit indices into the pool's array
/// (-1 for none). Positions in world units (or node space for local-space emitters), times in
/// seconds, colours 0 to 1.
struct ParticleElement {
    Vec3f position;
    float positionW;
    Vec3f velocity;
    float velocityW;                ///< 0
    Vec3f wobbleDirection;
    float wobbleW;
    Vec3f startColour;
    float alphaFactor;              ///< 1.0
    Vec3f colour;
    float alpha;
    float gravity;
    float verticalSpeed;            ///< subtracted from y: positive falls
    float rotation;
    float rotationSpeed;
    float age;
    float life;
    float invLife;                  ///< 1 / life
    float sizeFactorA;
    float sizeFactorB;
    float wobbleAmplitude;
    float wobbleFrequency;
    Vec3f shownPosition;            ///< the position drawn: after wobble, local-space transform or collision
    float sizeA;
    float sizeB;
    uint16_t cursorAgeA;            ///< key-track cursors
    uint16_t cursorAgeB;
    uint16_t cursorTint;
    uint16_t cursorAgeC;
    int16_t prev;
    int16_t next;
};

static_assert(sizeof(ParticleElement) == 156);
