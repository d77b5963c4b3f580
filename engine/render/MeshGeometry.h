#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class ByteReader;
class IndexBuffer_Z;
class Renderer_Z;
class VertexBuffer_Z;

/// A vertex buffer of a mesh: its own device buffer (pool offset -1) or a range of a shared pool,
/// whose offset counts whole vertices.
struct MeshVertexBuffer {
    /// Mesh ranges take the vertex pool's class 34 + this + stride: one class per stride.
    static constexpr int32_t kPoolClassBase = 0x1000;

    int32_t poolOffset;
    uint32_t vertexCount;
    uint32_t stride;                ///< bytes per vertex
    uint32_t format;                ///< passed to the renderer
    VertexBuffer_Z* buffer;
};

/// An index buffer of 16-bit indices of a mesh; a pooled one's offset counts indices.
struct MeshIndexBuffer {
    int32_t poolOffset;
    uint32_t indexCount;
    uint32_t format;
    IndexBuffer_Z* buffer;
};

/// An in-game advertising surface of a mesh: four corners and a normal in the mesh's space.
struct MeshAdSurface {
    Vec3f corners[4];
    Vec3f normal;
};

static_assert(sizeof(MeshAdSurface) == 60);

/// One 28-byte entry of a draw record, kept as stored for the draw code.
struct MeshDrawSubEntry {
    uint8_t bytes[28];
};

/// One draw of a mesh: the 48 stored bytes as twelve words, kept as stored, and what the reader
/// resolved them to.
struct MeshDrawRecord {
    /// Word indices of the stored record.
    static constexpr int kVertexBufferWord = 0;
    static constexpr int kIndexBufferWord = 1;
    static constexpr int kAdSurfaceWord = 3;        ///< 1-based; 0 for none
    static constexpr int kFormatWord = 4;           ///< primitive type, vertex format in the high half
    static constexpr int kFirstIndexWord = 7;
    static constexpr int kBaseVertexWord = 9;
    static constexpr int kStartVertexWord = 10;     ///< of an unindexed draw
    /// The vertex format of draws against a morph target.
    static constexpr uint32_t kMorphFormat = 8;
    /// A buffer index word of this value draws without that buffer.
    static constexpr uint32_t kNoBuffer = 0xFFFFFFFFu;

    uint32_t words[12] = {};
    VertexBuffer_Z* vertexBuffer = nullptr;
    IndexBuffer_Z* indexBuffer = nullptr;
    int32_t adSurface = -1;                         ///< index in the advertising surfaces, -1 for none
    std::vector<MeshDrawSubEntry> subEntries;
};

/// The geometry block of a mesh: its vertex and index buffers (made through the renderer), its
/// advertising surfaces and its draw records. Read by the mesh loader; main thread.
class MeshGeometry {
public:
    MeshGeometry() = default;
    MeshGeometry(const MeshGeometry&) = delete;
    MeshGeometry& operator=(const MeshGeometry&) = delete;
    MeshGeometry(MeshGeometry&&) = default;
    MeshGeometry& operator=(MeshGeometry&&) = default;

    /// Reads the block. Every count, size and buffer index is checked against what is left and
    /// against the lists before any buffer is made; the buffers are then taken from the
    /// renderer's pools (own buffers without pools, and for a block with a morph-format draw),
    /// filled and the draw records resolved, a pooled range's offset added to their first index,
    /// base vertex or unindexed start vertex. False, logged and unchanged on failure.
    /// A block read over a filled one releases the old buffers first.
    bool Read(ByteReader& cursor, Renderer_Z& renderer);
    /// Gives every buffer back: an own one to the renderer, a pooled one to its pool.
    void Release(Renderer_Z& renderer);
    /// Gives the vertex buffers back the same way and forgets them, in the buffer records and in
    /// the draw records that used them; the index buffers and the records stay.
    void ReleaseVertexBuffers(Renderer_Z& renderer);

    /// The advertising surface a draw record refers to, or null.
    const MeshAdSurface* AdSurfaceOf(const MeshDrawRecord& record) const;

    DynArray_Z<MeshVertexBuffer, 8> vertexBuffers;
    DynArray_Z<MeshIndexBuffer, 8> indexBuffers;
    DynArray_Z<MeshAdSurface, 8> adSurfaces;
    std::vector<MeshDrawRecord> draws;
};
