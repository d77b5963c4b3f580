#pragma once

#include "engine/render/IndexBuffer_Z.h"
#include "platform/host/gfx/GfxIndexBuffer.h"

#include <memory>

/// A buffer of 16-bit indices handed out by the device renderer: the engine's handle over one
/// device buffer, pooled like D3DTnL_VertexBuffer_Z and with the same rules. Main thread.
class D3DTnL_IndexBuffer_Z final : public IndexBuffer_Z {
public:
    ~D3DTnL_IndexBuffer_Z() override = default;
    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    void Unlock() override;
    void Release() override;

    host::GfxIndexBuffer* Buffer() const { return buffer.get(); }

    D3DTnL_IndexBuffer_Z* link = nullptr;
    std::unique_ptr<host::GfxIndexBuffer> buffer;
};
