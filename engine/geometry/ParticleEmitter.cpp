#include "engine/geometry/ParticleEmitter.h"

#include "engine/kernel/ByteReader.h"

#include <utility>

ParticleEmitter::ParticleEmitter()
{
    lifeTrack.flags = rateTrack.flags = ageTrackA.flags = ageTrackB.flags = kNewTrackFlags;
    ageTrackC.flags = startColourTrack.flags = tintTrack.flags = kNewTrackFlags;
}

namespace {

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
    const bool tracks = ReadParticleTrack(cursor, e.lifeTrack) && ReadParticleTrack(cursor, e.rateTrack) &&
                        ReadParticleTrack(cursor, e.ageTrackA) && ReadParticleTrack(cursor, e.ageTrackB) &&
                        ReadParticleTrack(cursor, e.startColourTrack) && ReadParticleTrack(cursor, e.tintTrack) &&
                        ReadParticleTrack(cursor, e.ageTrackC);
    if (!tracks)
        return false;
    e.materialReference = Handle_Z(cursor.ReadU32());
    if (cursor.Failed())
        return false;
    out = std::move(e);
    return true;
}
