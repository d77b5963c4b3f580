#pragma once

#include "engine/geometry/Mesh_Z.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/PrimitiveRecord.h"

#include <cstddef>
#include <vector>

class AnimNameTable;
class Material_Z;

/// The PC form of a mesh: it reads the whole payload, its geometry block into device buffers
/// made through the renderer, and gives them back when minimised or deleted. Created for
/// "Mesh_Z" by the platform's class registration; owned by the class manager; main thread.
class MeshPc_Z : public Mesh_Z {
public:
    ~MeshPc_Z() override;

    /// Reads the payload through the renderer of gData (the buffers need one): false, logged
    /// and unchanged without a renderer or on any failure.
    bool Load(ByteReader& cursor) override;
    /// Empties the payload lists and gives the buffers back.
    void Minimize() override;
    /// Gives the geometry's vertex buffers back; the rest of the payload stays.
    void ReleaseVertexBuffers(Renderer_Z& renderer) override;

    /// The payload: the lists before the geometry block, the geometry block, then the channel
    /// block (its names registered in the table when one is given) and the packed points. Only
    /// a payload read whole replaces the mesh's; buffers made for a payload that then fails
    /// are given back at once.
    bool LoadPayload(ByteReader& cursor, Renderer_Z& renderer, AnimNameTable* names);

    /// Queues the mesh for the context's node on gData.renderer: one draw record per primitive
    /// (two for a fading translucent one), its record kind and state chosen by the primitive's
    /// material type, sorted at the context's distance (its two terms, or the exact distance
    /// when its flag byte asks). With the context's override mode on a node that accepts it, the
    /// override material stands for the mesh's own (an instance's bound material still wins).
    /// Nothing is queued while the payload is absent (it is asked for; the placeholder may stand
    /// in), for a fade below 0.01, for primitives of a hidden material and for morph-format
    /// primitives of a mesh without morph target (the others get the morph packet of the
    /// instance or of the mesh's first target).
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;
    /// Queues the mesh as one chained run of shadow-volume records (kind 14, default material),
    /// every primitive whatever its format or material, after a volume packet with the extrusion
    /// length and the direction of the lights that cast the node's shadow. No payload is asked
    /// for: without one only the volume packet is queued.
    void DrawShadowVolume(DrawContext& context, ObjectDatas_Z* datas) override;

    /// Display flag (the low debug-flag word): a mesh whose payload is absent draws the
    /// context's placeholder node's object in its place.
    static constexpr uint32_t kDisplayPlaceholders = 0x2;
    /// Material flag bits read by the draw.
    static constexpr uint32_t kMaterialBlended = 0x20;
    static constexpr uint32_t kMaterialHidden = 0x80;
    /// Object flag: the mesh goes through the shadow and blended path.
    static constexpr uint32_t kFlagShadowPath = 0x200;
    /// The vertex format of primitives drawn against a morph target.
    static constexpr uint16_t kMorphFormat = 8;

    MeshGeometry geometry;
    /// The geometry's draw records as the renderer's primitive records, in stored order; made
    /// with every payload read and emptied with it.
    std::vector<PrimitiveRecord> primitives;

private:
    /// Queues one primitive by the type of its material's flag word f.
    void QueuePrimitive(Renderer_Z& renderer, PrimitiveRecord& primitive, uint32_t f, bool fading, float distance,
                        float sortDistance) const;
    /// The material of a primitive: the instance's bound material at that index when it resolves,
    /// else the mesh's own; null when neither resolves.
    /// The impression of the primitive's advertising surface, when it has one; true when the
    /// advertisement became texture override 1.
    bool MeasureAdvert(Renderer_Z& renderer, const DrawContext& context, size_t primitive) const;
    Material_Z* MaterialAt(int32_t index, ObjectDatas_Z* datas) const;
    /// The instance's bound material at that index; null when none resolves.
    Material_Z* BoundMaterialAt(int32_t index, ObjectDatas_Z* datas) const;
    /// With the placeholder display flag, the placeholder node's object is drawn at fade 1 with
    /// the same context, once its own payload is present.
    void DrawPlaceholder(DrawContext& context, ObjectDatas_Z* datas);
};
