/*
 * Computes cache-friendly face and vertex orders for a triangle list by narrowing its indices to
 * 16 bits and passing them to the vertex-cache optimiser. Both entry points fill remap with the
 * identity before they validate anything, so an early exit still leaves a valid permutation there.
 */
#include "platform/device/MeshOptimize.h"

#include "engine/render/VertexCacheOptimizer.h"

#include <cstddef>
#include <vector>

namespace {

// Runs ahead of the argument check, hence its own null test; a negative count writes nothing.
void WriteIdentity(uint32_t* remap, int32_t count)
{
    if (remap == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        remap[i] = static_cast<uint32_t>(i);
}

// The faces as 16-bit indices, each checked against the vertex count; false when one is out of
// range or cannot be named in 16 bits.
bool ReadFaces(const void* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
               std::vector<uint16_t>& out)
{
    const size_t count = static_cast<size_t>(faceCount) * 3;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = indices32 ? static_cast<const uint32_t*>(faces)[i] : static_cast<const uint16_t*>(faces)[i];
        // With 70000 vertices, index 65535 passes and 65536 fails.
        if (index >= static_cast<uint32_t>(vertexCount) || index > 0xFFFFu)
            return false;
        out[i] = static_cast<uint16_t>(index);
    }
    return true;
}

bool ArgumentsValid(const void* faces, int32_t faceCount, int32_t vertexCount, const uint32_t* remap)
{
    return faces != nullptr && remap != nullptr && faceCount >= 0 && vertexCount >= 0;
}

} // namespace

bool OptimizeMeshFaces(const void* faces, int32_t faceCount, int32_t vertexCount, bool indices32, uint32_t* remap)
{
    WriteIdentity(remap, faceCount);
    std::vector<uint16_t> indices;
    // The order matters: a negative faceCount must be rejected before ReadFaces turns it into a
    // huge size_t.
    if (!ArgumentsValid(faces, faceCount, vertexCount, remap) ||
        !ReadFaces(faces, faceCount, vertexCount, indices32, indices))
        return false;
    // Tested after the faces are read, so a small mesh with a bad index still fails.
    if (vertexCount > kOptimizeCacheSize)
        ComputeFaceOrder(indices.data(), faceCount, vertexCount, remap);
    return true;
}

bool OptimizeMeshVertices(const void* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                          uint32_t* remap)
{
    // Here remap needs vertexCount entries, not faceCount.
    WriteIdentity(remap, vertexCount);
    std::vector<uint16_t> indices;
    if (!ArgumentsValid(faces, faceCount, vertexCount, remap) ||
        !ReadFaces(faces, faceCount, vertexCount, indices32, indices))
        return false;
    if (vertexCount > kOptimizeCacheSize)
        ComputeVertexOrder(indices.data(), faceCount, vertexCount, remap);
    return true;
}
