#pragma once

#include "engine/geometry/ParticlesData_Z.h"

class Renderer_Z;
struct ParticleElement;

/// The PC form of a particle system's node data, made for "ParticlesData_Z": it draws the live
/// particles of every emitter as camera-facing quads, four 44-byte vertices a particle, written
/// straight into the renderer's particle ring; consecutive emitters with the same material and
/// batch key share one batch and one draw record. Owned by the class manager; main thread.
class ParticlesDataPC_Z : public ParticlesData_Z {
public:
    /// Floats of one particle vertex: the shown position, the colour, alpha, the two sizes, the
    /// rotation and the corner code.
    static constexpr int kVertexFloats = 11;
    static constexpr int32_t kVerticesPerParticle = 4;
    static constexpr float kFirstCornerCode = 114.0f;
    /// Settings bits of an emitter that take part in its batch key (bit 5 only with bit 1).
    static constexpr uint32_t kKeyAlongCamera = 0x2;
    static constexpr uint32_t kKeyUpright = 0x4;
    static constexpr uint32_t kKeyWithAlong = 0x20;
    static constexpr uint16_t kVertexFormat = 13;
    static constexpr uint8_t kRecordKind = 15;

    /// The settings bits of the batch key.
    static uint32_t BatchKeyBits(uint32_t settings);
    /// Writes the four vertices of one particle at out.
    static void WriteParticle(const ParticleElement& element, float* out);

    /// Draws the node's particles (the record draws itself in the scene pass).
    void HookA(DrawContext& context) override;
};
