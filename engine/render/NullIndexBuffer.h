#pragma once

#include "engine/render/BufferLockStats.h"
#include "engine/render/FakeIndexBuffer_Z.h"

/// The null back end's index buffer: system memory like the fake buffer, with its locks and
/// unlocks counted in the back end's statistics, which must outlive it.
class NullIndexBuffer : public FakeIndexBuffer_Z {
public:
    NullIndexBuffer(uint32_t indexCount, int32_t id, BufferLockStats& stats);

    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    void Unlock() override;

    int32_t GetId() const { return id; }
    int32_t GetLockDepth() const { return lockDepth; }

private:
    int32_t id;
    BufferLockStats& stats;
    int32_t lockDepth = 0;
};
