#pragma once

#include "engine/geometry/Mesh_Z.h"
#include "engine/render/MeshGeometry.h"

class AnimNameTable;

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

    MeshGeometry geometry;
};
