#pragma once

#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/SystemMemoryBuffer.h"

/// The system-memory index buffer that the renderer makes when there is no device: 2 x count
/// bytes from the heap. Locks give storage + offset; a range past the end gives nothing.
class FakeIndexBuffer_Z : public SystemMemoryBuffer<IndexBuffer_Z> {
public:
    explicit FakeIndexBuffer_Z(uint32_t indexCount);
};
