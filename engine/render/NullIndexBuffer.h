#pragma once

#include "engine/render/FakeIndexBuffer_Z.h"
#include "engine/render/LockCountedBuffer.h"

/// The null back end's index buffer: system memory like the fake buffer, with its locks and
/// unlocks counted in the back end's statistics, which must outlive it. Built from an index count.
class NullIndexBuffer : public LockCountedBuffer<FakeIndexBuffer_Z> {
public:
    using LockCountedBuffer::LockCountedBuffer;
};
