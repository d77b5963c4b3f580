#pragma once

#include "engine/maths/Sphere.h"

#include <cstdint>

class Renderer_Z;
class VertexBuffer_Z;
struct MeshDamageData;

/// Damage deformation of mesh instances: writes per-vertex offsets into an instance's extra
/// vertex stream for the vertices inside a sphere. Main thread; mesh space.
class MeshDamage {
public:
    /// The engine's current damage set: 0 for none, else only a first damage level of this key
    /// deforms.
    static uint32_t currentDamageSetKey;

    /// Moves the vertices strictly inside the sphere to the first damage level's offsets. The
    /// stream is made through the renderer on first use (vertexCount entries of 12 bytes, every
    /// one at the rest offset 0) and then belongs to the caller. 1 when a vertex was moved, 0
    /// when none was, -1 when the data has no damage level.
    static int32_t Apply(Renderer_Z& renderer, VertexBuffer_Z*& stream, const MeshDamageData& data, const Sphere& sphere);
};
