#pragma once

#include "engine/render/VertexBuffer_Z.h"
#include "platform/host/gfx/GfxVertexBuffer.h"

#include <memory>

/// A vertex buffer handed out by the device renderer: the engine's handle over one device buffer.
/// Wrappers live in the renderer's wrapper pool; `link` chains a free wrapper in its block and is
/// null while the wrapper is handed out. A wrapper whose buffer the device refused has no buffer:
/// its Lock gives null, so Fill copies nothing. Main thread.
class D3DTnL_VertexBuffer_Z final : public VertexBuffer_Z {
public:
    ~D3DTnL_VertexBuffer_Z() override = default;
    /// The whole locked range; every lock is made without lock flags.
    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override;
    void Unlock() override;
    /// Releases the device buffer; the wrapper stays.
    void Release() override;

    host::GfxVertexBuffer* Buffer() const { return buffer.get(); }

    D3DTnL_VertexBuffer_Z* link = nullptr;
    std::unique_ptr<host::GfxVertexBuffer> buffer;
};
