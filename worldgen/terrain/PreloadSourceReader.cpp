/*
 * Copies a layer object's identity, levels, mesh data and property text out of the live scene into
 * a plain PreloadSource. The walk goes from the object to its levels, from each PC mesh to its
 * draw records, and from each record to its material and buffers. Whatever cannot be resolved on
 * the way leaves its part empty or its flag false rather than stopping the walk, so the result has
 * to be read together with its flags.
 */
#include "worldgen/terrain/PreloadSourceReader.h"

#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Material_Z.h"

#include <algorithm>
#include <cstring>

namespace {

// Locks a device buffer for reading only.
constexpr uint32_t kPreloadReadLock = 0x10;
// Size of one output vertex, equal to the 36-byte arrays that ReadPreloadVertices fills.
constexpr uint32_t kPreloadVertexBytes = 36;

void ReadPreloadIndices(const MeshIndexBuffer& source, std::vector<uint16_t>& out)
{
    if (source.buffer == nullptr || source.indexCount == 0)
        return;
    // The pool offset counts indices, not bytes: 100 becomes byte 200. A negative offset reads
    // from the buffer's start.
    const uint32_t offset = source.poolOffset >= 0 ? static_cast<uint32_t>(source.poolOffset) * 2u : 0u;
    const auto* data = static_cast<const uint16_t*>(source.buffer->Lock(offset, source.indexCount * 2u, kPreloadReadLock));
    if (data == nullptr)
        return;
    // The copy has to be complete before Unlock, after which the locked pointer may no longer be
    // used. A failed lock returns above, without an Unlock.
    out.assign(data, data + source.indexCount);
    source.buffer->Unlock();
}

void ReadPreloadVertices(const MeshVertexBuffer& source, std::vector<std::array<uint8_t, 36>>& out)
{
    if (source.buffer == nullptr || source.vertexCount == 0 || source.stride == 0)
        return;
    // Here the pool offset counts vertices, so it is scaled by the stride: offset 10 at stride 24
    // is byte 240.
    const uint32_t offset = source.poolOffset >= 0 ? static_cast<uint32_t>(source.poolOffset) * source.stride : 0u;
    const auto* data = static_cast<const uint8_t*>(
        source.buffer->Lock(offset, source.vertexCount * source.stride, kPreloadReadLock));
    if (data == nullptr)
        return;
    // A stored vertex may be narrower than a decor vertex: the bytes past it stay 0.
    const uint32_t bytes = std::min(source.stride, kPreloadVertexBytes);
    out.resize(source.vertexCount);
    for (uint32_t v = 0; v < source.vertexCount; ++v) {
        out[v].fill(0);
        // The source advances by its own stride, the output by 36 bytes. A stride of 24 fills
        // bytes 0 to 23 and leaves 24 to 35 zero; a stride of 48 keeps only the first 36 bytes of
        // each vertex.
        std::memcpy(out[v].data(), data + static_cast<size_t>(v) * source.stride, bytes);
    }
    source.buffer->Unlock();
}

PreloadSource::SubMesh ReadPreloadSubMesh(const MeshPc_Z& mesh, size_t rank)
{
    PreloadSource::SubMesh out;
    const MeshDrawRecord& record = mesh.geometry.draws[rank];
    // A mesh may have fewer materials than draw records; a rank past the end counts as an
    // unresolved material.
    const Material_Z* material = rank < mesh.materials.GetCount()
                                     ? dynamic_cast<const Material_Z*>(mesh.materials[static_cast<uint32_t>(rank)].Get())
                                     : nullptr;
    out.materialResolves = material != nullptr;
    out.textureResolves = material != nullptr && material->GetLayerBitmap(0) != nullptr;
    // Without both material and texture the buffers are not locked at all: the sub-mesh keeps its
    // two flags and no geometry.
    if (!out.materialResolves || !out.textureResolves)
        return out;
    out.materialIdentity = material->GetNameKey();
    const uint32_t vertexIndex = record.words[MeshDrawRecord::kVertexBufferWord];
    const uint32_t indexIndex = record.words[MeshDrawRecord::kIndexBufferWord];
    // The buffer numbers come from the draw record, so each is tested against its array. One out
    // of range leaves that list empty while the other is still read.
    if (indexIndex < mesh.geometry.indexBuffers.GetCount())
        ReadPreloadIndices(mesh.geometry.indexBuffers[indexIndex], out.indices);
    if (vertexIndex < mesh.geometry.vertexBuffers.GetCount())
        ReadPreloadVertices(mesh.geometry.vertexBuffers[vertexIndex], out.vertices);
    return out;
}

PreloadSource::Level ReadPreloadLevel(const BaseObject_Z* object)
{
    PreloadSource::Level level;
    const auto* mesh = dynamic_cast<const Mesh_Z*>(object);
    // Both the class and the stored type have to say mesh. A null object fails the cast and so
    // reads as a level that is not a mesh.
    level.isMesh = mesh != nullptr && mesh->type == static_cast<uint16_t>(ObjectType::Mesh);
    if (!level.isMesh)
        return level;
    // Only the PC form holds device geometry; a neutral mesh has no sub-mesh to copy.
    if (const auto* pc = dynamic_cast<const MeshPc_Z*>(mesh)) {
        // One entry is added per record, even an unresolved one, so a sub-mesh's position stays
        // equal to its draw rank.
        for (size_t rank = 0; rank < pc->geometry.draws.size(); ++rank)
            level.subMeshes.push_back(ReadPreloadSubMesh(*pc, rank));
    }
    return level;
}

} // namespace

PreloadSource ReadPreloadSource(const BaseObject_Z* object)
{
    PreloadSource source;
    const auto* placed = dynamic_cast<const Object_Z*>(object);
    if (placed == nullptr) {
        source.dataType = 0;
        return source;
    }
    source.dataType = placed->type;
    source.nameKey = placed->GetNameKey();
    if (const auto* lod = dynamic_cast<const Lod_Z*>(placed)) {
        // Every level is added, mesh or not, so positions in source.levels match those in the
        // level-of-detail object.
        for (uint32_t i = 0; i < lod->levels.GetCount(); ++i)
            source.levels.push_back(ReadPreloadLevel(lod->levels[i].Get()));
        // A species' property text is the block attached to its level-of-detail object.
        if (const auto* text = dynamic_cast<const Binary_Z*>(lod->attached.Get()); text && text->GetData())
            source.properties.assign(text->GetData(), text->GetData() + text->GetSize());
    }
    return source;
}
