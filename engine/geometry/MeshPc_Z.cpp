#include "engine/geometry/MeshPc_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"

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
        readGeometry.Release(renderer);
        LogReadFailure("mesh payload after its geometry", cursor);
        return false;
    }
    geometry.Release(renderer);
    geometry = std::move(readGeometry);
    CommitPayload(payload);
    return true;
}
