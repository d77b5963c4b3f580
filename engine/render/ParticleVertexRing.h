#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/render/PrimitiveRecord.h"

#include <cstdint>
#include <deque>

class IndexBuffer_Z;
class Renderer_Z;
class VertexBuffer_Z;

/// What one particle batch asks of the particle ring: room for vertexCount vertices, the flag
/// word of the batch's material (which chooses the record's state), the primitive kind (4 list, 5 strip, 200
/// quads drawn through the ring's quad index buffer), the record kind of an opaque batch and the
/// vertex format code.
struct ParticleBatchRequest {
    int32_t vertexCount = 0;
    bool blended = true;
    uint32_t materialFlags = 0;
    uint16_t primitiveKind = 200;
    uint8_t recordKind = 15;
    uint16_t vertexFormat = 13;
};

/// The ring of dynamic vertex buffers that particles are written into, one list of buffers per
/// bank. It is made with the renderer's device and lives as long as it; each frame opening
/// switches to the other bank, so a bank's buffers are written again only after the frame that
/// drew them has gone. Within a frame the batches take the bank's buffers in order (a batch
/// that does not fit what is left of the buffer takes the next, created when the bank has no
/// more), so no batch overwrites vertices that an earlier record still draws. A bank's list
/// grows by one buffer when a frame needs more and keeps its buffers. The primitive records of
/// a bank's batches stay until the bank comes round again. Main thread.
class ParticleVertexRing {
public:
    static constexpr uint32_t kBufferBytes = 0x58000;
    static constexpr uint32_t kVertexBytes = 44;
    static constexpr int32_t kBufferVertices = static_cast<int32_t>(kBufferBytes / kVertexBytes);
    static constexpr uint32_t kBufferFlags = 34;
    static constexpr uint16_t kQuads = 200;
    static constexpr uint32_t kQuadIndexCount = kBufferVertices / 4 * 6;

    /// The next frame: the other bank, from its first buffer; its old records are dropped.
    void OpenFrame();
    /// A new batch: the write pointer of request.vertexCount vertices (at most one buffer: a
    /// larger count is cut to kBufferVertices, and the caller begins again when it is full), its
    /// record made on the buffer and the renderer's draw state set for it. The open batch, if
    /// any, is closed first. Null when the count is not positive or no buffer can be had.
    float* Begin(Renderer_Z& renderer, const ParticleBatchRequest& request);
    /// Closes the open batch after written vertices: the record loses the unwritten ones and is
    /// queued when triangles remain; the unwritten vertices go back to the buffer.
    void Close(Renderer_Z& renderer, int32_t written);
    /// Unlocks the buffer in use (the end of a viewport or of the frame): the next batch takes
    /// the next buffer. A batch still open is dropped unqueued: its writer closes it first.
    void Unlock();
    /// Forgets the buffers (their owner releases them) and the records.
    void Forget();

    int32_t OpenCount() const { return reserved; }
    bool IsOpen() const { return record != nullptr; }
    uint32_t BufferCount(uint8_t whichBank) const { return lists[whichBank].GetCount(); }

    DynArray_Z<VertexBuffer_Z*, 8> lists[2];
    IndexBuffer_Z* quadIndices = nullptr;
    uint8_t bank = 0;
    int32_t openBuffer = -1;        ///< the locked buffer's index in the bank's list, -1 for none
    int32_t usedBuffers = 0;        ///< buffers of the bank taken this frame
    int32_t verticesLeft = 0;       ///< in the locked buffer
    uint32_t totalWritten = 0;      ///< vertices reserved this frame
    uint32_t writtenBytes = 0;

private:
    bool TakeBuffer(Renderer_Z& renderer);

    uint8_t* writePointer = nullptr;
    PrimitiveRecord* record = nullptr;
    int32_t reserved = 0;
    uint16_t kind = kQuads;
    std::deque<PrimitiveRecord> records[2];
};
