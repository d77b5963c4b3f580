#pragma once

#include "engine/geometry/EmitterInstance.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>

class Particles_Z;
class ParticlesManager_Z;

/// A plane that particles bounce on, in world space.
struct DeflectorPlane {
    Vec3f point;
    Vec3f normal;               ///< unit length
};

/// The per-node data of a particle system: one emitter instance (a pool reservation and its
/// particle groups) per emitter of the node's Particles_Z, and the deflector planes placed in
/// world space by the system's bind. Owned by the class manager; main thread.
class ParticlesData_Z : public ObjectDatas_Z {
public:
    /// Flag of the data word: the deflector planes are not rebuilt from the node.
    static constexpr uint32_t kFlagFixedDeflectors = 0x20000;
    /// Bytes of one record of the stored trailing list.
    static constexpr size_t kTrailingRecordBytes = 12;

    ParticlesData_Z() { SetFlags(0x101); }
    /// Gives every instance's reservation back to the pool.
    ~ParticlesData_Z() override;

    /// Reads the flag word, six words, one element count per instance (each instance starts
    /// without a reservation) and a list of 12-byte records. False, logged and unchanged when
    /// the payload is short or a count runs past it.
    bool Load(ByteReader& cursor) override;
    /// A new "ParticlesData_Z" under this name with this data's flags, its instances made from
    /// the owner's emitters.
    void Clone(Handle_Z& out, Handle_Z owner) override;

    /// Takes the bounding sphere of the system, then one instance per emitter with the
    /// emitter's element count, each refreshed in the manager.
    void Setup(const Particles_Z& particles, ParticlesManager_Z* manager);
    /// Releases every instance and empties the list.
    void ReleaseInstances(ParticlesManager_Z* manager);

    float FadeOutDistance() const;
    float FadeInDistance() const;

    Vec3f centre;
    float radius = 1.0f;
    uint32_t words[2] = {0, 0};
    DynArray_Z<EmitterInstance, 8> instances;
    DynArray_Z<DeflectorPlane, 8> deflectorPlanes;
    /// Stored values; the fifth and sixth are the fade-out and fade-in distances.
    uint32_t values[6] = {0, 0, 0, 0, 0, 0};
    /// Stored 12-byte records, kept as they are.
    DynArray_Z<uint8_t, 32> trailing;
};
