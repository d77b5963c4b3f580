/*
 * Fill copies through the virtual Lock and Unlock; a null lock skips both the copy and the Unlock.
 */
#include "engine/render/VertexBuffer_Z.h"

#include <cstring>

VertexBuffer_Z::~VertexBuffer_Z() = default;

void VertexBuffer_Z::Fill(uint32_t offset, uint32_t size, const void* source, uint32_t lockFlags)
{
    void* target = Lock(offset, size, lockFlags);
    if (!target)
        return;
    std::memcpy(target, source, size);
    Unlock();
}

void VertexBuffer_Z::SpareHook(uint32_t)
{
}
