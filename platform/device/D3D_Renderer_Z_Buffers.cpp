/*
 * Creates, binds and releases vertex and index buffers, and builds the ring buffers that quads and
 * particles are drawn from. Wrappers come from vertexPool and indexPool and go back there on
 * release, while each wrapper's device buffer is made by MakeDeviceBuffer. The renderer remembers
 * what is bound in streamSlots and currentIndexBuffer, so every release or reset must also clear
 * those records, or a reused wrapper would pass for one already bound. Quad rings share a single
 * index pattern, written once by FillQuadIndices.
 */
#include "platform/device/D3D_Renderer_Z.h"

namespace {

// The pool of the creation flags: the lowest of the four pool bits; false when none is set (the
// device would refuse such a buffer, and the layer has no value to pass for it).
bool PoolOfFlags(uint32_t flags, host::GfxPool& pool)
{
    if (flags & D3D_Renderer_Z::kBufferDefaultPool)
        pool = host::GfxPool::Default;
    else if (flags & D3D_Renderer_Z::kBufferManagedPool)
        pool = host::GfxPool::Managed;
    else if (flags & D3D_Renderer_Z::kBufferSystemPool)
        pool = host::GfxPool::SystemMem;
    else if (flags & D3D_Renderer_Z::kBufferScratchPool)
        pool = host::GfxPool::Scratch;
    else
        return false;
    return true;
}

uint32_t UsageOfFlags(uint32_t flags)
{
    uint32_t usage = 0;
    if (flags & D3D_Renderer_Z::kBufferDynamic)
        usage |= host::kGfxUsageDynamic;
    if (flags & D3D_Renderer_Z::kBufferWriteOnly)
        usage |= host::kGfxUsageWriteOnly;
    return usage;
}

// The two overloads differ in the type of the output pointer, which lets the MakeDeviceBuffer
// template pick the right device call from the wrapper's buffer member.
host::GfxResult CreateDeviceBuffer(host::GfxDevice& device, uint32_t size, uint32_t usage, host::GfxPool pool,
                                   std::unique_ptr<host::GfxVertexBuffer>& out)
{
    return device.CreateVertexBuffer(size, usage, pool, out);
}

host::GfxResult CreateDeviceBuffer(host::GfxDevice& device, uint32_t size, uint32_t usage, host::GfxPool pool,
                                   std::unique_ptr<host::GfxIndexBuffer>& out)
{
    return device.CreateIndexBuffer(size, usage, pool, out);
}

} // namespace

// The device's result is not passed on. Without a device or a pool bit no creation is attempted,
// and the callers still hand out the wrapper.
template <class Wrapper>
void D3D_Renderer_Z::MakeDeviceBuffer(Wrapper& wrapper, uint32_t size, uint32_t flags)
{
    host::GfxPool pool = host::GfxPool::Managed;
    if (device && PoolOfFlags(flags, pool))
        CreateDeviceBuffer(*device, size, UsageOfFlags(flags), pool, wrapper.buffer);
}

VertexBuffer_Z* D3D_Renderer_Z::CreateVertexBuffer(uint32_t size, uint32_t flags)
{
    D3DTnL_VertexBuffer_Z* wrapper = vertexPool.Take();
    MakeDeviceBuffer(*wrapper, size, flags);
    return wrapper;
}

// The count is in indices, not bytes: indices are 16 bits wide, so 6 of them ask for 12 bytes.
IndexBuffer_Z* D3D_Renderer_Z::CreateIndexBuffer(uint32_t count, uint32_t flags)
{
    D3DTnL_IndexBuffer_Z* wrapper = indexPool.Take();
    MakeDeviceBuffer(*wrapper, 2 * count, flags);
    return wrapper;
}

void D3D_Renderer_Z::ReleaseVertexBuffer(VertexBuffer_Z* buffer)
{
    if (buffer == nullptr)
        return;
    auto* wrapper = static_cast<D3DTnL_VertexBuffer_Z*>(buffer);
    // A slot that still named this wrapper would make a later user of the same wrapper look bound
    // already.
    for (StreamSlot& slot : streamSlots)
        if (slot.buffer == wrapper)
            slot = StreamSlot{};
    vertexPool.Return(wrapper);
}

void D3D_Renderer_Z::ReleaseIndexBuffer(IndexBuffer_Z* buffer)
{
    if (buffer == nullptr)
        return;
    auto* wrapper = static_cast<D3DTnL_IndexBuffer_Z*>(buffer);
    // The device unbinds a released buffer, so a wrapper handed out again must be bound afresh.
    if (currentIndexBuffer == wrapper)
        currentIndexBuffer = nullptr;
    indexPool.Return(wrapper);
}

void D3D_Renderer_Z::SetVertexStream(VertexBuffer_Z* buffer, uint32_t stride)
{
    auto* wrapper = static_cast<D3DTnL_VertexBuffer_Z*>(buffer);
    // The slot is recorded even without a device. The stride is not part of the record.
    streamSlots[0] = StreamSlot{wrapper, true};
    if (device)
        device->SetStreamSource(0, wrapper != nullptr ? wrapper->Buffer() : nullptr, 0, stride);
}

void D3D_Renderer_Z::SetIndexBuffer(IndexBuffer_Z* buffer)
{
    auto* wrapper = static_cast<D3DTnL_IndexBuffer_Z*>(buffer);
    // Null only forgets the record and leaves the device's indices as they are; the next wrapper
    // set then differs from the record and reaches the device.
    if (wrapper == nullptr) {
        currentIndexBuffer = nullptr;
        return;
    }
    if (wrapper == currentIndexBuffer)
        return;
    currentIndexBuffer = wrapper;
    if (device)
        device->SetIndices(wrapper->Buffer());
}

// Brings record and device back into agreement: all slots are cleared, stream 0 is unbound on the
// device, and slot 0 is then marked known, meaning that it is known to hold no buffer.
void D3D_Renderer_Z::ForgetStreamBindings()
{
    currentIndexBuffer = nullptr;
    for (StreamSlot& slot : streamSlots)
        slot = StreamSlot{};
    if (device)
        device->SetStreamSource(0, nullptr, 0, 0);
    streamSlots[0].known = true;
}

// The bindings are cleared before the pools let go of the wrappers they point to.
void D3D_Renderer_Z::ReleaseAllBuffers()
{
    currentIndexBuffer = nullptr;
    for (StreamSlot& slot : streamSlots)
        slot = StreamSlot{};
    indexPool.ReleaseAll();
    vertexPool.ReleaseAll();
}

void D3D_Renderer_Z::CreateRingBuffers()
{
    MakeQuadRing(secondRing, kRingVertexBytes);
}

// Each bank starts with one buffer; a bank grows when a frame's particles need more.
void D3D_Renderer_Z::CreateParticleRingBuffers()
{
    // A filled first bank means the ring exists already; going on would add a second buffer to
    // each bank and replace the index buffer.
    if (particleRing.lists[0].GetCount() > 0)
        return;
    for (auto& list : particleRing.lists)
        list.Add(CreateVertexBuffer(kParticleRingVertexBytes, kRingBufferFlags));
    particleRing.quadIndices = CreateIndexBuffer(kQuadIndexCount, kRingBufferFlags);
    FillQuadIndices(*particleRing.quadIndices);
}

void D3D_Renderer_Z::ReleaseRingBuffers()
{
    ReleaseQuadRing(secondRing);
}

void D3D_Renderer_Z::ReleaseParticleRingBuffers()
{
    // An open batch is unlocked while the ring still knows its buffer, thus before Forget.
    particleRing.Unlock();
    if (particleRing.quadIndices != nullptr)
        particleRing.quadIndices->Release();
    particleRing.Forget();
}

float* D3D_Renderer_Z::BeginParticleBatch(const ParticleBatchRequest& request)
{
    // Without the quad indices the ring has not been created, or has been released, and the caller
    // gets null instead of a place to write.
    if (particleRing.quadIndices == nullptr)
        return nullptr;
    return particleRing.Begin(*this, request);
}

void D3D_Renderer_Z::CloseParticleBatch(int32_t written)
{
    particleRing.Close(*this, written);
}

void D3D_Renderer_Z::MakeQuadRing(QuadRingBuffers& ring, uint32_t vertexBytes)
{
    if (ring.lists[0].GetCount() > 0)
        return;
    for (auto& list : ring.lists)
        list.Add(static_cast<D3DTnL_VertexBuffer_Z*>(CreateVertexBuffer(vertexBytes, kRingBufferFlags)));
    ring.quadIndices = static_cast<D3DTnL_IndexBuffer_Z*>(CreateIndexBuffer(kQuadIndexCount, kRingBufferFlags));
    FillQuadIndices(*ring.quadIndices);
}

// Quad q of four consecutive vertices from v = 4q is the two triangles (v, v+1, v+2), (v+2, v+3, v).
void D3D_Renderer_Z::FillQuadIndices(IndexBuffer_Z& buffer)
{
    // Lock takes bytes, hence two for each index. If it fails, the buffer keeps whatever it held.
    auto* indices = static_cast<uint16_t*>(buffer.Lock(0, kQuadIndexCount * 2, 0));
    if (indices == nullptr)
        return;
    // For q = 1, v is 4, and indices 6 to 11 become 4, 5, 6, 6, 7, 4.
    for (uint32_t q = 0; q < kQuadIndexCount / 6; ++q) {
        const auto v = static_cast<uint16_t>(4 * q);
        uint16_t* quad = indices + 6 * q;
        quad[0] = v;
        quad[1] = static_cast<uint16_t>(v + 1);
        quad[2] = static_cast<uint16_t>(v + 2);
        quad[3] = static_cast<uint16_t>(v + 2);
        quad[4] = static_cast<uint16_t>(v + 3);
        quad[5] = v;
    }
    buffer.Unlock();
}

// The vertex-buffer wrappers stay handed out until ReleaseAllBuffers: only the lists go here.
void D3D_Renderer_Z::ReleaseQuadRing(QuadRingBuffers& ring)
{
    // The open buffer has to be unlocked before openBuffer and the lists are reset, since they are
    // the way to find it. The range check covers a ring whose lists are already empty.
    if (ring.openBuffer >= 0 && static_cast<uint32_t>(ring.openBuffer) < ring.lists[ring.bank].GetCount())
        ring.lists[ring.bank][static_cast<uint32_t>(ring.openBuffer)]->Unlock();
    ring.openBuffer = -1;
    ring.secondIndex = -1;
    ring.writePosition = 0;
    for (auto& list : ring.lists)
        list.Realloc(0);
    if (ring.quadIndices != nullptr)
        ring.quadIndices->Release();
    ring.quadIndices = nullptr;
}

bool D3D_Renderer_Z::MinimizePoolBuffer()
{
    // The base class does its part before rendererLock is taken; the renderer's own tables are
    // trimmed under the lock.
    Renderer_Z::MinimizePoolBuffer();
    const std::lock_guard<std::mutex> lock(rendererLock);
    textureTable.Minimize();
    for (auto& list : secondRing.lists)
        list.ShrinkToFit();
    for (auto& list : particleRing.lists)
        list.ShrinkToFit();
    for (auto& list : screenRing.lists)
        list.ShrinkToFit();
    return false;
}
