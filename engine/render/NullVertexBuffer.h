#pragma once

#include "engine/render/FakeVertexBuffer_Z.h"
#include "engine/render/LockCountedBuffer.h"

/// The null back end's vertex buffer: system memory like the fake buffer, with its locks and
/// unlocks counted in the back end's statistics, which must outlive it. Built from a byte size.
class NullVertexBuffer : public LockCountedBuffer<FakeVertexBuffer_Z> {
public:
    using LockCountedBuffer::LockCountedBuffer;
};
