#pragma once

#include "engine/render/SystemMemoryBuffer.h"
#include "engine/render/VertexBuffer_Z.h"

/// The system-memory vertex buffer that the renderer makes when there is no device: size bytes
/// from the heap. Locks give storage + offset; a range past the end gives nothing.
class FakeVertexBuffer_Z : public SystemMemoryBuffer<VertexBuffer_Z> {
public:
    explicit FakeVertexBuffer_Z(uint32_t size);
};
