#pragma once

#include "engine/render/IndexBuffer_Z.h"

/// The system-memory index buffer that the renderer makes when there is no device: 2 x count
/// bytes from the heap. Locks give storage + offset; a range past the end gives nothing.
class FakeIndexBuffer_Z : public IndexBuffer_Z {
public:
    explicit FakeIndexBuffer_Z(uint32_t indexCount);
    ~FakeIndexBuffer_Z() override;
    FakeIndexBuffer_Z(const FakeIndexBuffer_Z&) = delete;
    FakeIndexBuffer_Z& operator=(const FakeIndexBuffer_Z&) = delete;

    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    void Unlock() override;
    void Release() override;

    uint32_t GetSize() const { return size; }
    bool HasStorage() const { return storage != nullptr; }

private:
    unsigned char* storage = nullptr;
    uint32_t size = 0;
};
