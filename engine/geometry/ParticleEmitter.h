#pragma once

#include "engine/geometry/ParticleKeyTrack.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/KeyTrack.h"

#include <cstdint>

class ByteReader;

/// One emitter definition of a particle system (Particles_Z): how many elements it reserves,
/// how fast it emits, the launch and life values of its particles, its shape and behaviour
/// flags, seven key tracks and its material. Read with the system; read by the sprays. Angles
/// in radians, times in seconds, distances in world units.
struct ParticleEmitter {
    static constexpr uint32_t kLoop = 0x1;
    static constexpr uint32_t kBurst = 0x8;             ///< the emission amount at once on start
    static constexpr uint32_t kOneShot = 0x10;
    static constexpr uint32_t kRing = 0x40;
    static constexpr uint32_t kBox = 0x80;
    static constexpr uint32_t kLocalSpace = 0x200;
    static constexpr uint32_t kCollide = 0x400;         ///< with the data's deflector planes
    static constexpr uint32_t kFollowWind = 0x4000;
    /// Bytes of the stored settings before the tracks.
    static constexpr size_t kSettingsBytes = 76;
    /// The flag word of a new track.
    static constexpr uint32_t kNewTrackFlags = 2;

    ParticleEmitter();

    uint16_t elementCount = 256;        ///< the size of the emitter's reservation in the pool
    uint16_t emissionAmount = 0;        ///< particles per second at amount factor 1
    uint32_t settingsWord = 0;          ///< stored, not read by the sprays
    float speed = 1.0f;
    float rotationSpeed = 0.0f;
    float firstBaseAngle = 0.0f;        ///< ring and box: first extent
    float firstSpread = 0.0f;           ///< ring and box: height
    float secondBaseAngle = 0.0f;       ///< ring and box: second extent
    float secondSpread = 0.0f;
    float duration = 1.0f;
    float life = 1.0f;
    float sizeFactorA = 1.0f;
    float sizeFactorB = 1.0f;
    float wobbleAmplitude = 0.0f;
    float wobblePeriod = 0.0f;
    float wobbleRandomness = 0.0f;
    float gravity = 1.0f;
    float restitution = 0.0f;
    float friction = 0.0f;
    uint32_t flags = kLoop;
    KeyTrack<ParticleKey<2>> lifeTrack;         ///< life factor, speed factor
    KeyTrack<ParticleKey<4>> rateTrack;         ///< size, rotation, amount and gravity factors
    KeyTrack<ParticleKey<4>> ageTrackA;         ///< size A, rotation and speed factors, alpha
    KeyTrack<KeyFloat> ageTrackB;               ///< size B factor
    KeyTrack<KeyFloat> ageTrackC;               ///< gravity factor
    KeyTrack<ParticleKey<3>> startColourTrack;
    KeyTrack<ParticleKey<3>> tintTrack;
    uint32_t spareWord = 0;
    Handle_Z material;                          ///< the drawing material, set by the post-link pass
    Handle_Z materialReference;                 ///< stored as a name key until linked
};

/// Reads one stored emitter: the 76 settings bytes, the tracks life, rate, age A, age B, start
/// colour, tint and age C, then the material reference key. False on short bytes or a bad
/// track count; out is then left as it was.
bool ReadParticleEmitter(ByteReader& cursor, ParticleEmitter& out);
