/*
 * Loads a mesh's geometry block in two stages. Everything is first parsed into local lists, with
 * buffer contents left in the payload, and the indices in the draw records are checked; a failure
 * up to there leaves the object as it was. Only then are the old buffers released, new ones made
 * and filled through the renderer, and the draw records pointed at them. A pool offset of -1 marks
 * an own buffer and decides how it goes back, so the release methods need the renderer that made
 * the buffers.
 */
#include "engine/render/MeshGeometry.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The smallest stored size of each kind of record, used to reject a count before a list is resized
// for it: with 120 bytes left, at most 10 vertex buffers can follow.
constexpr size_t kVertexBufferHeaderBytes = 12;
constexpr size_t kIndexBufferHeaderBytes = 8;
constexpr size_t kDrawRecordBytes = 48;
constexpr size_t kDrawSubEntryBytes = 28;

/// A buffer as stored, its bytes still in the payload.
struct StoredBuffer {
    uint32_t count;
    uint32_t stride;
    uint32_t format;
    uint32_t bytes;
    // Points into the payload, which must stay alive until the buffer has been filled.
    const uint8_t* data;
};

bool Fail(const char* what, const ByteReader& cursor)
{
    LogF(kLogChannel, 0, ">? mesh geometry: %s at byte %zu", what, cursor.Position());
    return false;
}

/// count records of elementBytes each, the count checked against what is left.
bool ReadBufferData(ByteReader& cursor, StoredBuffer& out, uint32_t elementBytes)
{
    // Multiplied in 64 bits: 0x80000000 elements of 4 bytes would wrap to 0 in 32 bits and pass
    // the check.
    const uint64_t bytes = uint64_t{out.count} * elementBytes;
    if (bytes > cursor.Remaining() || bytes > std::numeric_limits<uint32_t>::max())
        return false;
    out.bytes = static_cast<uint32_t>(bytes);
    out.data = cursor.ReadSpan(out.bytes);
    return out.data != nullptr || out.bytes == 0;
}

bool ReadVertexBuffers(ByteReader& cursor, std::vector<StoredBuffer>& out)
{
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed() || count > cursor.Remaining() / kVertexBufferHeaderBytes)
        return false;
    out.resize(count);
    for (StoredBuffer& b : out) {
        b.count = cursor.ReadU32();
        b.stride = cursor.ReadU32();
        b.format = cursor.ReadU32();
        if (cursor.Failed() || !ReadBufferData(cursor, b, b.stride))
            return false;
    }
    return true;
}

bool ReadIndexBuffers(ByteReader& cursor, std::vector<StoredBuffer>& out)
{
    const uint32_t count = cursor.ReadU32();
    if (cursor.Failed() || count > cursor.Remaining() / kIndexBufferHeaderBytes)
        return false;
    out.resize(count);
    for (StoredBuffer& b : out) {
        b.count = cursor.ReadU32();
        b.stride = 2;
        b.format = cursor.ReadU32();
        if (cursor.Failed() || !ReadBufferData(cursor, b, 2))
            return false;
    }
    return true;
}

bool ReadDrawRecords(ByteReader& cursor, std::vector<MeshDrawRecord>& out)
{
    const uint32_t count = cursor.ReadU32();
    // A record takes at least its 48 bytes plus 4 for its sub-entry count, 52 in all.
    if (cursor.Failed() || count > cursor.Remaining() / (kDrawRecordBytes + 4))
        return false;
    out.resize(count);
    for (MeshDrawRecord& record : out) {
        for (uint32_t& word : record.words)
            word = cursor.ReadU32();
        const uint32_t subCount = cursor.ReadU32();
        if (cursor.Failed() || subCount > cursor.Remaining() / kDrawSubEntryBytes)
            return false;
        record.subEntries.resize(subCount);
        for (MeshDrawSubEntry& entry : record.subEntries)
            cursor.ReadBytes(entry.bytes, sizeof(entry.bytes));
    }
    return !cursor.Failed();
}

bool NamesABuffer(uint32_t word, size_t count)
{
    // kNoBuffer passes as a deliberate absence; otherwise the word must be a valid index, so with
    // 3 buffers 2 passes and 3 does not.
    return word == MeshDrawRecord::kNoBuffer || word < count;
}

MeshAdSurface ReadAdSurface(ByteReader& r)
{
    MeshAdSurface s;
    // Four corners, then the normal: 15 floats, the 60 bytes that Read gives as the element size.
    for (Vec3f* v : {&s.corners[0], &s.corners[1], &s.corners[2], &s.corners[3], &s.normal}) {
        v->x = r.ReadF32();
        v->y = r.ReadF32();
        v->z = r.ReadF32();
    }
    return s;
}

/// The vertex formats of the morphing one- and four-bone skins, whose four morph streams are read
/// the same way as the morphing mesh's one.
constexpr uint32_t kMorphSkinFormats[] = {5, 6};

/// The morph streams are read at the base stream's vertex index from the start of their own
/// buffers: a block with a morph-format draw keeps its buffers whole, so that all streams start
/// at 0.
bool HasMorphDraw(const std::vector<MeshDrawRecord>& draws)
{
    for (const MeshDrawRecord& record : draws) {
        // The vertex format is the high half of the word: 0x00080004 gives 8, the morph format.
        const uint32_t format = record.words[MeshDrawRecord::kFormatWord] >> 16;
        if (format == MeshDrawRecord::kMorphFormat ||
            std::find(std::begin(kMorphSkinFormats), std::end(kMorphSkinFormats), format) != std::end(kMorphSkinFormats))
            return true;
    }
    return false;
}

/// A range of the renderer's vertex pool, in the class of the buffer's stride so that every
/// range of a class starts on a whole vertex; an own buffer when pooled is false, when the
/// renderer has no pool or for an empty buffer. Filled either way.
MeshVertexBuffer MakeVertexBuffer(Renderer_Z& renderer, const StoredBuffer& b, bool pooled)
{
    uint32_t offset = 0;
    // A stride of 0 must not reach the pool, since the offset is divided by it below.
    VertexBuffer_Z* buffer = pooled && b.stride != 0 && b.bytes != 0
                                 ? renderer.TakePooledVertexBuffer(MeshVertexBuffer::kPoolClassBase + static_cast<int32_t>(b.stride),
                                                                   b.bytes, offset)
                                 : nullptr;
    int32_t poolOffset = -1;
    // Bytes to whole vertices: offset 640 with stride 32 is vertex 20.
    if (buffer != nullptr)
        poolOffset = static_cast<int32_t>(offset / b.stride);
    else
        buffer = renderer.CreateVertexBuffer(b.bytes, b.format);
    if (buffer && b.bytes > 0)
        buffer->Fill(offset, b.bytes, b.data, kFillLockFlags);
    return MeshVertexBuffer{poolOffset, b.count, b.stride, b.format, buffer};
}

// Works like MakeVertexBuffer, but needs no class per stride because an index always takes 2
// bytes: byte offset 600 becomes index 300. An own buffer is requested by index count here, not by
// bytes.
MeshIndexBuffer MakeIndexBuffer(Renderer_Z& renderer, const StoredBuffer& b, bool pooled)
{
    uint32_t offset = 0;
    IndexBuffer_Z* buffer = pooled && b.bytes != 0 ? renderer.TakePooledIndexBuffer(b.bytes, offset) : nullptr;
    int32_t poolOffset = -1;
    if (buffer != nullptr)
        poolOffset = static_cast<int32_t>(offset / 2);
    else
        buffer = renderer.CreateIndexBuffer(b.count, b.format);
    if (buffer && b.bytes > 0)
        buffer->Fill(offset, b.bytes, b.data, kFillLockFlags);
    return MeshIndexBuffer{poolOffset, b.count, b.format, buffer};
}

} // namespace

bool MeshGeometry::Read(ByteReader& cursor, Renderer_Z& renderer)
{
    std::vector<StoredBuffer> storedVertices;
    std::vector<StoredBuffer> storedIndices;
    DynArray_Z<MeshAdSurface, 8> readSurfaces;
    std::vector<MeshDrawRecord> readDraws;
    if (!ReadVertexBuffers(cursor, storedVertices))
        return Fail("vertex buffers run past the payload", cursor);
    if (!ReadIndexBuffers(cursor, storedIndices))
        return Fail("index buffers run past the payload", cursor);
    if (!ReadStreamArray(cursor, readSurfaces, sizeof(MeshAdSurface), ReadAdSurface))
        return Fail("advertising surfaces run past the payload", cursor);
    if (!ReadDrawRecords(cursor, readDraws))
        return Fail("draw records run past the payload", cursor);
    // Done before Release, so that a bad record cannot cost the mesh its old buffers. Surface
    // words are 1-based, so a word equal to the surface count is still valid.
    for (const MeshDrawRecord& record : readDraws) {
        if (!NamesABuffer(record.words[MeshDrawRecord::kVertexBufferWord], storedVertices.size()) ||
            !NamesABuffer(record.words[MeshDrawRecord::kIndexBufferWord], storedIndices.size()) ||
            record.words[MeshDrawRecord::kAdSurfaceWord] > readSurfaces.GetCount())
            return Fail("a draw record names no buffer or surface of the block", cursor);
    }

    // Nothing returns false past this point. The old ranges go back before new ones are taken.
    Release(renderer);
    // A single morph draw keeps the whole block out of the pools, its index buffers included.
    const bool pooled = !HasMorphDraw(readDraws);
    vertexBuffers.SetCount(static_cast<uint32_t>(storedVertices.size()), false);
    for (uint32_t i = 0; i < storedVertices.size(); ++i)
        vertexBuffers[i] = MakeVertexBuffer(renderer, storedVertices[i], pooled);
    indexBuffers.SetCount(static_cast<uint32_t>(storedIndices.size()), false);
    for (uint32_t i = 0; i < storedIndices.size(); ++i)
        indexBuffers[i] = MakeIndexBuffer(renderer, storedIndices[i], pooled);
    adSurfaces = std::move(readSurfaces);
    for (MeshDrawRecord& record : readDraws) {
        const uint32_t vertexWord = record.words[MeshDrawRecord::kVertexBufferWord];
        const uint32_t indexWord = record.words[MeshDrawRecord::kIndexBufferWord];
        if (vertexWord != MeshDrawRecord::kNoBuffer) {
            const MeshVertexBuffer& vb = vertexBuffers[vertexWord];
            record.vertexBuffer = vb.buffer;
            // The mesh's vertex 0 now sits at the pool offset: with a range at vertex 20, a base
            // vertex of 5 becomes 25. An own buffer starts at 0 and needs no shift.
            if (vb.poolOffset != -1) {
                // An unindexed draw starts at its start vertex, which moves with the range too.
                const int word = indexWord != MeshDrawRecord::kNoBuffer ? MeshDrawRecord::kBaseVertexWord
                                                                         : MeshDrawRecord::kStartVertexWord;
                record.words[word] += static_cast<uint32_t>(vb.poolOffset);
            }
        }
        if (indexWord != MeshDrawRecord::kNoBuffer) {
            const MeshIndexBuffer& ib = indexBuffers[indexWord];
            record.indexBuffer = ib.buffer;
            // The index values are not rewritten; only the place where reading starts moves, so
            // first index 12 in a range at 300 becomes 312.
            if (ib.poolOffset != -1)
                record.words[MeshDrawRecord::kFirstIndexWord] += static_cast<uint32_t>(ib.poolOffset);
        }
        // From 1-based to 0-based: 3 becomes 2, and 0, for none, becomes -1.
        record.adSurface = static_cast<int32_t>(record.words[MeshDrawRecord::kAdSurfaceWord]) - 1;
    }
    draws = std::move(readDraws);
    return true;
}

void MeshGeometry::ReleaseVertexBuffers(Renderer_Z& renderer)
{
    for (MeshVertexBuffer& vb : vertexBuffers) {
        // Given back by an earlier call or never made; skipping it lets Release follow this
        // method.
        if (vb.buffer == nullptr)
            continue;
        // The pool takes a byte offset, so the vertex offset is turned back into one: 20 * 32 =
        // 640.
        if (vb.poolOffset == -1)
            renderer.ReleaseVertexBuffer(vb.buffer);
        else
            renderer.ReturnPooledVertexBuffer(vb.buffer, static_cast<uint32_t>(vb.poolOffset) * vb.stride);
        vb.buffer = nullptr;
    }
    // A draw record must not keep a buffer that went back.
    for (MeshDrawRecord& draw : draws)
        draw.vertexBuffer = nullptr;
}

void MeshGeometry::Release(Renderer_Z& renderer)
{
    ReleaseVertexBuffers(renderer);
    for (MeshIndexBuffer& ib : indexBuffers) {
        if (ib.poolOffset == -1)
            renderer.ReleaseIndexBuffer(ib.buffer);
        else
            renderer.ReturnPooledIndexBuffer(ib.buffer, static_cast<uint32_t>(ib.poolOffset) * 2u);
        ib.buffer = nullptr;
    }
    // The records can go only now: the loops above needed their offsets and strides to give the
    // buffers back.
    vertexBuffers.Free();
    indexBuffers.Free();
    adSurfaces.Free();
    draws.clear();
    draws.shrink_to_fit();
}

const MeshAdSurface* MeshGeometry::AdSurfaceOf(const MeshDrawRecord& record) const
{
    // Covers -1 for none, and a record copied before a Release, when the list has become empty.
    if (record.adSurface < 0 || static_cast<uint32_t>(record.adSurface) >= adSurfaces.GetCount())
        return nullptr;
    // Points into the surface list, so it holds only until the next successful Read or Release.
    return &adSurfaces[static_cast<uint32_t>(record.adSurface)];
}
