/*
 * Forwards locks to the owned device buffer; without one, Lock gives null and Unlock does nothing.
 */
#include "platform/device/D3DTnL_IndexBuffer_Z.h"

void* D3DTnL_IndexBuffer_Z::Lock(uint32_t offset, uint32_t size, uint32_t)
{
    void* data = nullptr;
    if (!buffer || buffer->Lock(offset, size, data, 0) != host::GfxResult::Ok)
        return nullptr;
    return data;
}

void D3DTnL_IndexBuffer_Z::Unlock()
{
    // Skips an Unlock that follows a refused Lock.
    if (buffer && buffer->IsLocked())
        buffer->Unlock();
}

void D3DTnL_IndexBuffer_Z::Release()
{
    buffer.reset();
}
