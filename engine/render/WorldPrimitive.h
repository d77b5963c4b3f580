#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/BuildMesh.h"
#include "engine/render/PrimitiveRecord.h"

#include <cstdint>

class Renderer_Z;

/// One built mesh of the generated world's layers: sphere, transform, keys, its packed block until
/// it is uploaded and then its ranges in pooled device buffers. A plain record kept in SlotPools;
/// its three owned blocks (packed block, attached objects, record sub-entries) are freed by Destroy.
struct WorldPrimitive {
    static constexpr uint16_t kNoTexture = 255;

    uint32_t ownerWords[4];
    float sphere[4];                ///< centre x, y, z and radius
    Mat4x4 transform;
    PrimitiveRecord record;
    uint8_t* block;                 ///< packed vertices then 16-bit indices; null when uploaded or empty
    uint32_t attachedCount;         ///< game objects spawned for this primitive, as handle values
    uint32_t* attachedObjects;
    uint16_t layer;
    uint16_t triangleCount;
    uint16_t vertexCount;
    uint16_t listNode;              ///< 0: hidden
    uint16_t vertexFormat;
    uint16_t param;
    uint16_t materialKey;           ///< 0: sorted by texture keys
    uint16_t textureKeys[3];        ///< stages 7, 8 and 9
    uint16_t poolNext;
    uint16_t poolPrev;

    /// Copies everything but the links; the record's sub-entries and the attached objects into
    /// storage of the destination's own, the block pointer as it is.
    static void Copy(WorldPrimitive& destination, const WorldPrimitive& source);
    /// Prepares a slot fresh from the pool: empty record, no block, no attached objects.
    void Reset();
    /// Frees the block, the attached objects and the record's sub-entries.
    void Destroy();
    /// Appends a handle value to the attached objects.
    void AttachObject(uint32_t handle);
};

/// A primitive being built: the primitive's fields and the full mesh of its geometry.
struct PrimitiveBuild {
    WorldPrimitive primitive;
    BuildMesh mesh;

    PrimitiveBuild();
    ~PrimitiveBuild();
    PrimitiveBuild(const PrimitiveBuild&) = delete;
    PrimitiveBuild& operator=(const PrimitiveBuild&) = delete;
    /// Empties the record, block, attached objects, vertex format and both pools.
    void Init();
};

/// Turns a mesh into a finished primitive: layer, material key and format stored, texture keys
/// 255, the packed block built (and optimised through the renderer, when there is one), the
/// build's own pools emptied and the sphere of the mesh's vertices grown by the layer's margin.
void FinishPrimitiveBuild(PrimitiveBuild& build, const BuildMesh& mesh, uint16_t format, uint16_t layer,
                          uint16_t materialKey, Renderer_Z* renderer);
void FinishLightPrimitiveBuild(PrimitiveBuild& build, const LightBuildMesh& mesh, uint16_t format, uint16_t layer,
                               uint16_t materialKey, Renderer_Z* renderer);

/// Centre = the mean of the points (x, y, z of four floats each), radius = the largest distance
/// from it; no points leave out unchanged.
void ComputeBoundingSphere(const float* points, uint32_t count, float* out);
void FullPoolBoundingSphere(const BuildMesh& mesh, float* out);
void LightPoolBoundingSphere(const LightBuildMesh& mesh, float* out);
