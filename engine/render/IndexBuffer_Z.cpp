/*
 * Fills part of an index buffer by locking the range, copying bytes in and unlocking; a failed
 * lock writes nothing.
 */
#include "engine/render/IndexBuffer_Z.h"

#include <cstring>

IndexBuffer_Z::~IndexBuffer_Z() = default;

void IndexBuffer_Z::SpareHook(uint32_t)
{
}

void IndexBuffer_Z::Fill(uint32_t offset, uint32_t size, const void* source, uint32_t lockFlags)
{
    void* target = Lock(offset, size, lockFlags);
    if (!target)
        return;
    std::memcpy(target, source, size);
    Unlock();
}
