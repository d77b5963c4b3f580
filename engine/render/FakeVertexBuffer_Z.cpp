#include "engine/render/FakeVertexBuffer_Z.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"

#include <cstdlib>

FakeVertexBuffer_Z::FakeVertexBuffer_Z(uint32_t bytes) : size(bytes)
{
    storage = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    ENGINE_CHECK(storage != nullptr, "out of memory for a vertex buffer");
}

FakeVertexBuffer_Z::~FakeVertexBuffer_Z()
{
    std::free(storage);
}

void* FakeVertexBuffer_Z::Lock(uint32_t offset, uint32_t bytes, uint32_t)
{
    // The range is checked so that a wrong lock cannot write past the block.
    if (!storage || offset > size || bytes > size - offset) {
        LogF(kLogChannel, 0, ">? FakeVertexBuffer_Z::Lock: range %u+%u outside a buffer of %u bytes", offset, bytes, size);
        return nullptr;
    }
    return storage + offset;
}

void FakeVertexBuffer_Z::Unlock()
{
}

void FakeVertexBuffer_Z::Release()
{
    std::free(storage);
    storage = nullptr;
}
