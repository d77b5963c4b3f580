#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

class DrawContext;
class IndexBuffer_Z;
class Renderer_Z;
class VertexBuffer_Z;
struct PrimitiveRecord;

/// The base of the effects' large procedural meshes (least form): the kind keeps base instance
/// lists (positions and colours) that it fills during its update; the effects manager copies them
/// into the working lists after every update and draws one instance per working entry. Owned by
/// the effects manager's mesh list. Main thread. The virtual operations keep their slot order.
class SpecialEffectsMesh_G {
public:
    SpecialEffectsMesh_G() = default;
    SpecialEffectsMesh_G(const SpecialEffectsMesh_G&) = delete;
    SpecialEffectsMesh_G& operator=(const SpecialEffectsMesh_G&) = delete;

    /// Frees the four lists.
    virtual ~SpecialEffectsMesh_G();
    /// Empties the kind's pending geometry; called before every draw.
    virtual void Clear();
    virtual void Init(Renderer_Z& renderer);
    virtual void Update(float dt);
    /// Draws the instance placed at working entry index.
    virtual void Draw(DrawContext& context, int32_t index);
    virtual void Spare(int32_t value);
    /// Releases the vertex and index buffers through the renderer.
    virtual void ReleaseBuffers();

    /// The manager's end-of-update step: the working lists become copies of the base lists.
    void CopyBaseToWorking();
    int32_t InstanceCount() const { return static_cast<int32_t>(workingPositions.GetCount()); }

    VertexBuffer_Z* vertexBuffer = nullptr;
    IndexBuffer_Z* indexBuffer = nullptr;
    Renderer_Z* renderer = nullptr;
    PrimitiveRecord* primitiveRecord = nullptr;
    DynArray_Z<Vec3f, 8> basePositions;
    DynArray_Z<Float4, 8> baseColours;
    DynArray_Z<Vec3f, 8> workingPositions;
    DynArray_Z<Float4, 8> workingColours;
    int32_t flags = 0;
};
