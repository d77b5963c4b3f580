/*
 * Reads one stored emitter definition from a byte stream. ReadParticleEmitter works on a local
 * emitter: ReadSettings fills the fixed block, then come the key tracks and last the material's
 * key. The local is moved into the caller's object only once these reads and the key-count check
 * have passed, so a failure part way leaves nothing half filled.
 */
#include "engine/geometry/ParticleEmitter.h"

#include "engine/kernel/ByteReader.h"

#include <utility>

ParticleEmitter::ParticleEmitter()
{
    lifeTrack.flags = rateTrack.flags = ageTrackA.flags = ageTrackB.flags = kNewTrackFlags;
    ageTrackC.flags = startColourTrack.flags = tintTrack.flags = kNewTrackFlags;
}

namespace {

// The stream has no field tags, so these reads must keep the stored order. Two 16-bit counts, a
// word, sixteen floats and the flags take 2 + 2 + 4 + 64 + 4 = 76 bytes, which is kSettingsBytes.
// A short stream is not tested here; the caller asks Failed() afterwards.
void ReadSettings(ByteReader& cursor, ParticleEmitter& e)
{
    e.elementCount = cursor.ReadU16();
    e.emissionAmount = cursor.ReadU16();
    e.settingsWord = cursor.ReadU32();
    for (float* value : {&e.speed, &e.rotationSpeed, &e.firstBaseAngle, &e.firstSpread, &e.secondBaseAngle,
                         &e.secondSpread, &e.duration, &e.life, &e.sizeFactorA, &e.sizeFactorB, &e.wobbleAmplitude,
                         &e.wobblePeriod, &e.wobbleRandomness, &e.gravity, &e.restitution, &e.friction})
        *value = cursor.ReadF32();
    e.flags = cursor.ReadU32();
}

} // namespace

bool ReadParticleEmitter(ByteReader& cursor, ParticleEmitter& out)
{
    ParticleEmitter e;
    ReadSettings(cursor, e);
    if (cursor.Failed())
        return false;
    // The stored order puts age track C after the two colour tracks.
    const bool tracks = ReadKeyTrack(cursor, e.lifeTrack) && ReadKeyTrack(cursor, e.rateTrack) &&
                        ReadKeyTrack(cursor, e.ageTrackA) && ReadKeyTrack(cursor, e.ageTrackB) &&
                        ReadKeyTrack(cursor, e.startColourTrack) && ReadKeyTrack(cursor, e.tintTrack) &&
                        ReadKeyTrack(cursor, e.ageTrackC);
    // The samplers' cursors are 16-bit: a longer track is refused.
    for (uint32_t count : {e.lifeTrack.keys.GetCount(), e.rateTrack.keys.GetCount(), e.ageTrackA.keys.GetCount(),
                           e.ageTrackB.keys.GetCount(), e.startColourTrack.keys.GetCount(),
                           e.tintTrack.keys.GetCount(), e.ageTrackC.keys.GetCount()})
        if (count > kMaxParticleTrackKeys)
            return false;
    if (!tracks)
        return false;
    e.materialReference = Handle_Z(cursor.ReadU32());
    if (cursor.Failed())
        return false;
    out = std::move(e);
    return true;
}
