/*
 * Writes particle systems and particle data as flat streams in which a count precedes each
 * variable-length list. WriteParticlesPayload passes each emitter to WriteEmitter, which writes
 * the fixed fields and then the key tracks through WriteTrack. Nothing in the stream tags a field,
 * so the order of the calls is the layout.
 */
#include "tools/payloads/ParticlesPayload.h"

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/io/StoredMaths.h"

#include <cstring>

namespace {

// Key must be trivially copyable and consist of 4-byte floats without padding, since its bytes are
// written as floats in member order; a 20-byte key gives five values.
template <class Key>
void WriteTrack(ByteWriter& w, const KeyTrack<Key>& track)
{
    // Only the low 16 bits of the track's flags are stored.
    w.WriteU16(static_cast<uint16_t>(track.flags));
    w.WriteU32(track.keys.GetCount());
    for (const Key& key : track.keys) {
        float values[sizeof(Key) / 4];
        std::memcpy(values, &key, sizeof(Key));
        for (float value : values)
            w.WriteF32(value);
    }
}

void WriteEmitter(ByteWriter& w, const ParticleEmitter& e)
{
    w.WriteU16(e.elementCount);
    w.WriteU16(e.emissionAmount);
    w.WriteU32(e.settingsWord);
    for (float value : {e.speed, e.rotationSpeed, e.firstBaseAngle, e.firstSpread, e.secondBaseAngle, e.secondSpread,
                        e.duration, e.life, e.sizeFactorA, e.sizeFactorB, e.wobbleAmplitude, e.wobblePeriod,
                        e.wobbleRandomness, e.gravity, e.restitution, e.friction})
        w.WriteF32(value);
    w.WriteU32(e.flags);
    // The tracks carry no identifier, so their position alone tells them apart. An empty track
    // still writes its flags and a zero count.
    WriteTrack(w, e.lifeTrack);
    WriteTrack(w, e.rateTrack);
    WriteTrack(w, e.ageTrackA);
    WriteTrack(w, e.ageTrackB);
    WriteTrack(w, e.startColourTrack);
    WriteTrack(w, e.tintTrack);
    WriteTrack(w, e.ageTrackC);
    w.WriteU32(e.materialReference.Value());
}

} // namespace

void WriteParticlesPayload(ByteWriter& w, const Particles_Z& values)
{
    w.WriteU32(static_cast<uint32_t>(values.emitters.size()));
    for (const ParticleEmitter& emitter : values.emitters)
        WriteEmitter(w, emitter);
    w.WriteU32(values.deflectors.GetCount());
    for (const Mat4x4& matrix : values.deflectors)
        WriteMatrix(w, matrix);
    w.WriteU32(values.storedWord);
    w.WriteU16(values.capacity);
}

void WriteParticlesDataPayload(ByteWriter& w, const ParticlesData_Z& values)
{
    w.WriteU32(values.GetFlags());
    for (uint32_t value : values.values)
        w.WriteU32(value);
    w.WriteU32(values.instances.GetCount());
    for (const EmitterInstance& instance : values.instances)
        w.WriteU16(instance.elementCount);
    // The count is in records while the bytes follow whole: 36 bytes of 12-byte records give a
    // count of 3. The array length has to be a multiple of the record size for the two to agree.
    w.WriteU32(values.trailing.GetCount() / static_cast<uint32_t>(ParticlesData_Z::kTrailingRecordBytes));
    w.WriteBytes(values.trailing.GetArray(), values.trailing.GetCount());
}
