#pragma once

#include "engine/render/VertexBuffer_Z.h"

/// The system-memory vertex buffer that the renderer makes when there is no device: size bytes
/// from the heap. Locks give storage + offset; a range past the end gives nothing.
class FakeVertexBuffer_Z : public VertexBuffer_Z {
public:
    explicit FakeVertexBuffer_Z(uint32_t size);
    ~FakeVertexBuffer_Z() override;
    FakeVertexBuffer_Z(const FakeVertexBuffer_Z&) = delete;
    FakeVertexBuffer_Z& operator=(const FakeVertexBuffer_Z&) = delete;

    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    void Unlock() override;
    void Release() override;

    uint32_t GetSize() const { return size; }
    bool HasStorage() const { return storage != nullptr; }

private:
    unsigned char* storage = nullptr;
    uint32_t size = 0;
};
