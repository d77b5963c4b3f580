#include "engine/render/FakeIndexBuffer_Z.h"

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"

#include <cstdlib>

FakeIndexBuffer_Z::FakeIndexBuffer_Z(uint32_t indexCount) : size(indexCount * 2u)
{
    ENGINE_CHECK(indexCount <= 0x7FFFFFFFu, "an index buffer of more than 2^31 indices");
    storage = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    ENGINE_CHECK(storage != nullptr, "out of memory for an index buffer");
}

FakeIndexBuffer_Z::~FakeIndexBuffer_Z()
{
    std::free(storage);
}

void* FakeIndexBuffer_Z::Lock(uint32_t offset, uint32_t bytes, uint32_t)
{
    // The range is checked so that a wrong lock cannot write past the block.
    if (!storage || offset > size || bytes > size - offset) {
        LogF(kLogChannel, 0, ">? FakeIndexBuffer_Z::Lock: range %u+%u outside a buffer of %u bytes", offset, bytes, size);
        return nullptr;
    }
    return storage + offset;
}

void FakeIndexBuffer_Z::Unlock()
{
}

void FakeIndexBuffer_Z::Release()
{
    std::free(storage);
    storage = nullptr;
}
