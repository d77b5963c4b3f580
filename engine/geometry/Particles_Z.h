#pragma once

#include "engine/geometry/ParticleEmitter.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>
#include <vector>

/// A particle system resource: its emitter definitions and its deflectors (matrices whose
/// translation is a point of a plane and whose Y axis is the plane's normal). Its per-node state
/// lives in the node's ParticlesData_Z; the sprays play it. Read from big files; owned by the
/// class manager; main thread.
class Particles_Z : public NodeObject_Z {
public:
    static constexpr uint32_t kFlagParticles = 0x40;
    static constexpr uint32_t kFlagsCleared = 0x30;
    /// The sphere-test flag of collision queries that particles answer.
    static constexpr uint32_t kQueryParticles = 0x10;
    /// The value that a particle hit carries.
    static constexpr uint32_t kHitValue = 16;

    Particles_Z();

    /// Reads the emitters, the deflector matrices, a stored word and the particle capacity.
    /// False, logged and unchanged when the payload is short or a count runs past it.
    bool Load(ByteReader& cursor) override;
    /// The data key and every emitter's material reference become handles.
    void LinkHandles() override;
    /// Each emitter draws with the material its reference names (directly, or as the target of
    /// a material animation).
    void PostLink() override;
    /// Empties the emitters and the deflectors.
    void Minimize() override;
    /// Marks as an Object_Z, then each emitter's materials.
    bool Mark() override;

    /// The node's bounds become the node's position with radius 1, grown around every particle
    /// group of the data; unless the data keeps them fixed, the deflector planes are placed
    /// through the node's world matrix.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;
    /// A sphere test (flag kQueryParticles in values[0]) meeting the node's bounds hits each
    /// emitter whose material category shares a bit with values[1] and none with values[2] and
    /// one of whose particle groups the sphere overlaps. Returns the number of hits, at most
    /// maximum; each sets the report's hit byte and adds a contact when the report has a list.
    int32_t CollideQueryF(const ObjectTestArgs& args, const Vec3f& direction, float distance, int32_t maximum) override;

    std::vector<ParticleEmitter> emitters;
    DynArray_Z<Mat4x4, 8> deflectors;
    uint32_t storedWord = 0;
    uint16_t capacity = 0;          ///< particles one draw batch of this system makes room for
};
