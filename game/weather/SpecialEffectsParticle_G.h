#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

struct SpecialEffectsParticle_G;

/// A curve of a particle: a factor computed from the particle (its age and life) every update.
using ParticleCurve = float (*)(const SpecialEffectsParticle_G&);

/// 1.
float ParticleCurveOne(const SpecialEffectsParticle_G& p);
/// 1 - age / life; 0 for a life of 1e-6 or less.
float ParticleCurveFadeOut(const SpecialEffectsParticle_G& p);
/// The fade-out to the power 0.25 while it is above 0.
float ParticleCurveFadeOutSoft(const SpecialEffectsParticle_G& p);
/// The square root of the fade-out (0 once the age passes the life).
float ParticleCurveFadeOutSqrt(const SpecialEffectsParticle_G& p);
/// 0.25 + 0.75 age / life; 1 for a life of 1e-6 or less.
float ParticleCurveGrow(const SpecialEffectsParticle_G& p);
/// (age / life) to the power 0.25; 1 for a life of 1e-6 or less.
float ParticleCurveGrowSoft(const SpecialEffectsParticle_G& p);
/// age / life; 1 for a life of 1e-6 or less.
float ParticleCurveLinear(const SpecialEffectsParticle_G& p);
/// sin(pi age / life); 1 for a life of 1e-6 or less.
float ParticleCurveSine(const SpecialEffectsParticle_G& p);

// The life curves below take t = age / life, and t = 1 for a life of 1e-6 or less.
/// (1 - t) squared.
float ParticleCurveFadeOutSquare(const SpecialEffectsParticle_G& p);
/// The square root of t.
float ParticleCurveRiseSqrt(const SpecialEffectsParticle_G& p);
/// The square root of 0.25 + 0.75 t.
float ParticleCurveGrowSqrt(const SpecialEffectsParticle_G& p);
/// sin(pi t) to the power 0.25 while it is above 0.
float ParticleCurvePulse(const SpecialEffectsParticle_G& p);
/// 1 - ln(2.35 t + 0.38) squared: a bell that peaks near t = 0.26.
float ParticleCurveBell(const SpecialEffectsParticle_G& p);

/// One entry of the curve table: the name the effects know a curve by.
struct ParticleCurveEntry {
    const char* name;
    ParticleCurve curve;
};

/// Every curve of the effects, in one table (the emitter configurations of the tools name them).
const ParticleCurveEntry* ParticleCurves(int32_t& count);
/// The named curve, or null.
ParticleCurve FindParticleCurve(const char* name);

/// The camera-facing sprite: the record of every particle kind. An emitter creates it, moves it
/// (its motion mode) and then calls Update, which ages it and refreshes the two values that vertex
/// builders copy. Values copied straight into vertices are IEEE binary16 halves. Lives in its
/// emitter's particle array; main thread; seconds, metres, radians.
struct SpecialEffectsParticle_G {
    /// Flags bits: expires at the end of its life, expires far from the local player, may be
    /// recycled by a crowded emitter, fades out for 5 seconds instead of vanishing.
    static constexpr uint8_t kExpiresWithAge = 0x1;
    static constexpr uint8_t kExpiresFar = 0x2;
    static constexpr uint8_t kRecyclable = 0x8;
    static constexpr uint8_t kFadesOut = 0x10;

    SpecialEffectsParticle_G() = default;
    SpecialEffectsParticle_G(const SpecialEffectsParticle_G&) = default;
    SpecialEffectsParticle_G(SpecialEffectsParticle_G&&) noexcept = default;
    SpecialEffectsParticle_G& operator=(const SpecialEffectsParticle_G&) = default;
    SpecialEffectsParticle_G& operator=(SpecialEffectsParticle_G&&) noexcept = default;
    virtual ~SpecialEffectsParticle_G() = default;

    /// age += dt; the current opacity and size from the curves.
    virtual void Update(float dt);

    ParticleCurve opacityCurve = &ParticleCurveOne;
    ParticleCurve sizeCurve = &ParticleCurveOne;
    uint16_t opacityCurveParam = 0;    ///< copied from the emitter; the curves here do not read it
    uint16_t sizeCurveParam = 0;
    uint8_t flags = 0;
    uint8_t motionMode = 0;            ///< 0 linear, 1 attached, 2 fixed, 3 ballistic, 4 carried
    Vec3f position;
    Vec3f origin;                      ///< spawn offset (modes 0 to 2) or spawn point (3 and 4)
    Vec3f velocity;
    Vec3f acceleration;
    float birthTime = 0.0f;            ///< the effects clock at spawn
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;        ///< radians per second
    float life = 0.0f;
    float age = 0.0f;
    float size = 0.0f;                 ///< half width of the sprite (of a trail)
    float textureScale = 1.0f;         ///< width factor of the texture; trails: units per metre
    float textureOffset = 0.0f;        ///< added to the texture u
    uint16_t currentOpacity = 0;       ///< half: opacity curve x base opacity
    uint16_t currentSize = 0;          ///< half: size curve x size
    uint8_t expired = 0;
    uint16_t colour[3] = {};           ///< red, green, blue halves
    float baseOpacity = 0.0f;          ///< the alpha of the spawn colour
    uint16_t textureRect[4] = {};      ///< halves: u0, v0, u1, v1
};
