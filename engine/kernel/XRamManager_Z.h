#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// The sound-memory service's base: the generic manager that the kernel puts in gData.xramManager
/// when the platform gave none; it holds no extra memory, so every allocation is refused. Resources
/// may keep a copy of their data in sound memory in blocks addressed by 16-bit record indices
/// (kNoRecord for none). Lives from start-up to shutdown. Main thread; dt in seconds.
class XRamManager_Z {
public:
    static constexpr uint16_t kNoRecord = 0xFFFF;

    XRamManager_Z() = default;
    virtual ~XRamManager_Z();
    XRamManager_Z(const XRamManager_Z&) = delete;
    XRamManager_Z& operator=(const XRamManager_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    /// Once a frame: evicts blocks unused for a while.
    virtual void Update(float dt);
    virtual uint32_t GetUsedBytes();
    /// A block of at least size bytes for owner, or kNoRecord.
    virtual uint16_t Alloc(uint32_t size, Handle_Z owner, uint32_t tag);
    virtual uint8_t* GetAddress(uint16_t record);
    virtual uint32_t GetSize(uint16_t record);
    /// Frees a record's block; the handle table calls it when an entry holding one is released.
    virtual void Free(uint16_t record);
    /// Stamps the block as used in that frame (kNoRecord is ignored).
    virtual void SetLastUse(uint16_t record, uint32_t frame);
    /// New memory (freed with Free(void*)) holding a copy of the block; null when memory is short.
    virtual uint8_t* CopyOut(uint16_t record);
    /// Frees a block with the C library.
    virtual void Free(void* block);
    virtual void CopyToSound(uint8_t* destination, const uint8_t* source, uint32_t size);
    virtual void CopyFromSound(const uint8_t* source, uint8_t* destination, uint32_t size);
};
