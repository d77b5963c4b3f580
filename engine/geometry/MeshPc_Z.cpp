/*
 * Reads a mesh payload into device buffers and keeps the draw records that the renderer takes.
 * LoadPayload reads the head, the geometry and the tail in stream order into locals, then swaps
 * them in together. The buffers belong to the geometry and need a renderer to be released, so
 * every path that drops them goes through gData.renderer or a renderer passed in.
 */
#include "engine/geometry/MeshPc_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"

namespace {

uint16_t LowHalfOfMeshWord(uint32_t word)
{
    return static_cast<uint16_t>(word & 0xFFFFu);
}

uint16_t HighHalfOfMeshWord(uint32_t word)
{
    return static_cast<uint16_t>(word >> 16);
}

/// The stored 48 bytes of a mesh draw, as resolved by the geometry reader, in the renderer's
/// record: indexed draws start at the base vertex, plain ones at the start vertex.
PrimitiveRecord PrimitiveOfMeshDraw(const MeshDrawRecord& draw)
{
    const uint32_t* w = draw.words;
    PrimitiveRecord primitive;
    primitive.vertexBuffer = draw.vertexBuffer;
    primitive.indexBuffer = draw.indexBuffer;
    // A word of 0x00080004 gives primitive type 4 and declaration 8.
    primitive.primitiveType = LowHalfOfMeshWord(w[4]);
    primitive.declaration = HighHalfOfMeshWord(w[4]);
    primitive.minIndex = LowHalfOfMeshWord(w[5]);
    primitive.vertexCount = w[6];
    primitive.indexStart = w[MeshDrawRecord::kFirstIndexWord];
    primitive.primitiveCount = w[8];
    primitive.vertexStart = draw.indexBuffer != nullptr ? w[MeshDrawRecord::kBaseVertexWord] : w[10];
    primitive.extra = w[10];
    primitive.stride = LowHalfOfMeshWord(w[11]);
    // The cast keeps the sign: a stored 0xFFFF becomes -1, an index for which no material is
    // looked up.
    primitive.materialIndex = static_cast<int16_t>(HighHalfOfMeshWord(w[11]));
    return primitive;
}

} // namespace

MeshPc_Z::~MeshPc_Z()
{
    if (Renderer_Z* renderer = gData.renderer)
        geometry.Release(*renderer);
}

bool MeshPc_Z::Load(ByteReader& cursor)
{
    Renderer_Z* renderer = gData.renderer;
    if (!renderer) {
        LogReadFailure("mesh payload without a renderer", cursor);
        return false;
    }
    return LoadPayload(cursor, *renderer, gData.animChannelNames);
}

void MeshPc_Z::Minimize()
{
    Mesh_Z::Minimize();
    // The primitives hold plain pointers to the geometry's buffers, so they go before the buffers
    // do.
    primitives.clear();
    if (Renderer_Z* renderer = gData.renderer)
        geometry.Release(*renderer);
}

void MeshPc_Z::ReleaseVertexBuffers(Renderer_Z& renderer)
{
    geometry.ReleaseVertexBuffers(renderer);
}

bool MeshPc_Z::LoadPayload(ByteReader& cursor, Renderer_Z& renderer, AnimNameTable* names)
{
    Payload payload;
    if (!ReadPayloadHead(cursor, payload)) {
        LogReadFailure("mesh payload", cursor);
        return false;
    }
    MeshGeometry readGeometry;
    if (!readGeometry.Read(cursor, renderer))
        return false;
    if (!ReadPayloadTail(cursor, payload, names)) {
        // The geometry has already made its buffers, so a failing tail has to give them back here.
        readGeometry.Release(renderer);
        LogReadFailure("mesh payload after its geometry", cursor);
        return false;
    }
    // No step from here on reports failure. The old buffers are released before the move replaces
    // the geometry that names them.
    geometry.Release(renderer);
    geometry = std::move(readGeometry);
    // Rebuilt one per draw in the same order, so an index into primitives is also an index into
    // geometry.draws.
    primitives.clear();
    primitives.reserve(geometry.draws.size());
    for (const MeshDrawRecord& draw : geometry.draws)
        primitives.push_back(PrimitiveOfMeshDraw(draw));
    CommitPayload(payload);
    return true;
}
