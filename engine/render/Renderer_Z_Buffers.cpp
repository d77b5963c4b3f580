/*
 * Creates and destroys the renderer's vertex and index buffers and hands out ranges of them
 * through two pools in gData, primitivePool1 for vertices and primitivePool2 for indices. A
 * request that the pool cannot serve adds one new buffer to it and is tried once more. Returning a
 * range gives it back to the pool only; the buffer itself lives until MinimizePoolBuffer or an
 * explicit release.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/FakeIndexBuffer_Z.h"
#include "engine/render/FakeVertexBuffer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"
#include "engine/render/Renderer_Z.h"

#include <algorithm>

namespace {

template <class Buffer>
bool Unlist(DynArray_Z<Buffer*, 8>& list, Buffer* buffer)
{
    Buffer** end = list.end();
    Buffer** found = std::find(list.begin(), end, buffer);
    if (found == end)
        return false;
    list.RemoveAt(static_cast<uint32_t>(found - list.begin()));
    return true;
}

} // namespace

VertexBuffer_Z* Renderer_Z::CreateVertexBuffer(uint32_t size, uint32_t)
{
    VertexBuffer_Z* buffer = new FakeVertexBuffer_Z(size);
    ListVertexBuffer(buffer);
    return buffer;
}

IndexBuffer_Z* Renderer_Z::CreateIndexBuffer(uint32_t count, uint32_t)
{
    IndexBuffer_Z* buffer = new FakeIndexBuffer_Z(count);
    ListIndexBuffer(buffer);
    return buffer;
}

void Renderer_Z::ReleaseVertexBuffer(VertexBuffer_Z* buffer)
{
    // The list decides what may be deleted. A null or unlisted pointer returns before Release and
    // delete, and the search compares addresses without reading the buffer.
    if (!buffer || !Unlist(vertexBuffers, buffer))
        return;
    buffer->Release();
    delete buffer;
}

void Renderer_Z::ReleaseIndexBuffer(IndexBuffer_Z* buffer)
{
    if (!buffer || !Unlist(indexBuffers, buffer))
        return;
    buffer->Release();
    delete buffer;
}

// Returns null, with no buffer created, when the pool is missing or size is 0. Callers must keep
// both the buffer and the offset, since ReturnPooledVertexBuffer needs the pair.
VertexBuffer_Z* Renderer_Z::TakePooledVertexBuffer(int32_t classOffset, uint32_t size, uint32_t& offset)
{
    PrimitiveBuffersPool_Z* pool = gData.primitivePool1;
    const int32_t poolClass = kPooledClassBase + classOffset;
    void* buffer = nullptr;
    if (!pool || size == 0)
        return nullptr;
    if (pool->Take(poolClass, size, buffer, offset))
        return static_cast<VertexBuffer_Z*>(buffer);
    // The new buffer is at least as large as the request, so one bigger than the class default
    // still fits.
    const uint32_t bytes = std::max(size, pool->GetDefaultSize(poolClass, true));
    pool->AddBuffer(poolClass, CreateVertexBuffer(bytes, kPooledBufferFlags), bytes);
    // Take gives the buffer back as a void pointer, so the cast must name the type that
    // CreateVertexBuffer returned, the base class and not FakeVertexBuffer_Z.
    if (pool->Take(poolClass, size, buffer, offset))
        return static_cast<VertexBuffer_Z*>(buffer);
    return nullptr;
}

IndexBuffer_Z* Renderer_Z::TakePooledIndexBuffer(uint32_t size, uint32_t& offset)
{
    PrimitiveBuffersPool_Z* pool = gData.primitivePool2;
    void* buffer = nullptr;
    if (!pool || size == 0)
        return nullptr;
    if (pool->Take(kPooledClassBase, size, buffer, offset))
        return static_cast<IndexBuffer_Z*>(buffer);
    // An odd request is rounded up to whole indices, so that the pool never counts a byte that
    // the buffer does not have.
    const uint32_t bytes = std::max(size, pool->GetDefaultSize(kPooledClassBase, true));
    // With bytes = 101 this gives 50 + 1 = 51 indices, and the pool is told 102 bytes.
    const uint32_t indexCount = bytes / 2 + (bytes & 1);
    pool->AddBuffer(kPooledClassBase, CreateIndexBuffer(indexCount, kPooledBufferFlags), indexCount * 2);
    if (pool->Take(kPooledClassBase, size, buffer, offset))
        return static_cast<IndexBuffer_Z*>(buffer);
    return nullptr;
}

void Renderer_Z::ReturnPooledVertexBuffer(VertexBuffer_Z* buffer, uint32_t offset)
{
    if (gData.primitivePool1)
        gData.primitivePool1->Release(buffer, offset);
}

void Renderer_Z::ReturnPooledIndexBuffer(IndexBuffer_Z* buffer, uint32_t offset)
{
    if (gData.primitivePool2)
        gData.primitivePool2->Release(buffer, offset);
}

// Empties both pools of idle buffers. Each one taken leaves its pool first and is then unlisted
// and deleted, so the pool cannot hand it out again. The result is true even if nothing was freed.
bool Renderer_Z::MinimizePoolBuffer()
{
    void* buffer = nullptr;
    uint32_t size = 0;
    if (PrimitiveBuffersPool_Z* pool = gData.primitivePool2)
        while (pool->TakeIdleBuffer(buffer, size))
            ReleaseIndexBuffer(static_cast<IndexBuffer_Z*>(buffer));
    if (PrimitiveBuffersPool_Z* pool = gData.primitivePool1)
        while (pool->TakeIdleBuffer(buffer, size))
            ReleaseVertexBuffer(static_cast<VertexBuffer_Z*>(buffer));
    return true;
}
