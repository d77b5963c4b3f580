/*
 * Holds the per-node state of a particle system: loading, cloning, and building its emitter
 * instances. Each instance can hold a reservation in the shared ParticlesManager_Z, so Load, Setup
 * and the destructor all go through ReleaseInstances before the old list is lost. Clone copies the
 * plain values and lets Setup make new instances from the owner's emitters, so that two nodes do
 * not share one reservation.
 */
#include "engine/geometry/ParticlesData_Z.h"

#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

#include <bit>
#include <cstring>

ParticlesData_Z::~ParticlesData_Z()
{
    ReleaseInstances(gData.particlesManager);
}

bool ParticlesData_Z::Load(ByteReader& cursor)
{
    const uint32_t flagWord = cursor.ReadU32();
    uint32_t read[6];
    for (uint32_t& value : read)
        value = cursor.ReadU32();
    const uint32_t stateCount = cursor.ReadU32();
    // The count is checked against the bytes left before anything is allocated. An instance takes
    // two bytes, so with 10 bytes remaining a count of 6 is refused.
    if (cursor.Failed() || stateCount > DynArray_Z<EmitterInstance, 8>::kMaxCount || stateCount > cursor.Remaining() / 2) {
        LogReadFailure("particle data", cursor);
        return false;
    }
    DynArray_Z<EmitterInstance, 8> readInstances;
    readInstances.SetCount(stateCount, false);
    for (EmitterInstance& instance : readInstances) {
        instance = EmitterInstance{};
        instance.elementCount = cursor.ReadU16();
        instance.ClearGroups();
    }
    const uint32_t trailingCount = cursor.ReadU32();
    // Dividing the remaining bytes, rather than multiplying the count first, keeps a huge count
    // from wrapping round; the product is formed only once the count is known to fit.
    if (cursor.Failed() || trailingCount > cursor.Remaining() / kTrailingRecordBytes ||
        trailingCount * kTrailingRecordBytes > DynArray_Z<uint8_t, 32>::kMaxCount) {
        LogReadFailure("particle data", cursor);
        return false;
    }
    DynArray_Z<uint8_t, 32> readTrailing;
    readTrailing.SetCount(static_cast<uint32_t>(trailingCount * kTrailingRecordBytes), false);
    cursor.ReadBytes(readTrailing.GetArray(), readTrailing.GetCount());

    // Nothing in this object has changed up to here. The old reservations go back first, because
    // the move below replaces the instances that name them.
    ReleaseInstances(gData.particlesManager);
    SetFlags(flagWord);
    std::memcpy(values, read, sizeof(values));
    instances = std::move(readInstances);
    trailing = std::move(readTrailing);
    return true;
}

void ParticlesData_Z::Clone(Handle_Z& out, Handle_Z owner)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    out = classes->NewObject(NameKeyOf("ParticlesData_Z"), GetNameKey());
    auto* copy = dynamic_cast<ParticlesData_Z*>(out.Get());
    if (!copy)
        return;
    ObjectDatas_Z::Clone(out, owner);
    copy->centre = centre;
    copy->radius = radius;
    std::memcpy(copy->words, words, sizeof(words));
    std::memcpy(copy->values, values, sizeof(values));
    // Setup replaces the sphere copied above with the owner's own bounds. With an owner of another
    // type the copied sphere stays and no instances are made here.
    if (const auto* particles = dynamic_cast<const Particles_Z*>(owner.Get()))
        copy->Setup(*particles, gData.particlesManager);
}

void ParticlesData_Z::Setup(const Particles_Z& particles, ParticlesManager_Z* manager)
{
    centre = Vec3f(particles.bounds[0], particles.bounds[1], particles.bounds[2]);
    radius = particles.bounds[3];
    ReleaseInstances(manager);
    const uint32_t count = static_cast<uint32_t>(particles.emitters.size());
    instances.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        EmitterInstance& instance = instances[i];
        instance = EmitterInstance{};
        instance.ClearGroups();
        instance.SetCount(particles.emitters[i].elementCount, manager);
    }
}

void ParticlesData_Z::ReleaseInstances(ParticlesManager_Z* manager)
{
    for (EmitterInstance& instance : instances)
        instance.ReleaseReservation(manager);
    instances.Free();
}

// The word holds the bits of a float, so it is reinterpreted and not converted: 0x41200000 reads
// as 10.0.
float ParticlesData_Z::FadeOutDistance() const
{
    return std::bit_cast<float>(values[4]);
}

float ParticlesData_Z::FadeInDistance() const
{
    return std::bit_cast<float>(values[5]);
}
