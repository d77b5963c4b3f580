#pragma once

#include <cstdint>

/// The lock flags with which prepared blocks are copied whole into device buffers.
inline constexpr uint32_t kFillLockFlags = 0x20000;

/// A vertex buffer created through the renderer: the system-memory form when there is no device,
/// a device buffer in a back end. Main thread. Offsets and sizes in bytes.
class VertexBuffer_Z {
public:
    virtual ~VertexBuffer_Z();
    /// Write access to the range; null when the buffer cannot give it.
    virtual void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) = 0;
    /// Lock, copy size bytes from source, Unlock; nothing is copied when the lock gives nothing.
    virtual void Fill(uint32_t offset, uint32_t size, const void* source, uint32_t lockFlags);
    virtual void Unlock() = 0;
    /// Frees the buffer's storage.
    virtual void Release() = 0;
    virtual void SpareHook(uint32_t argument);
};
