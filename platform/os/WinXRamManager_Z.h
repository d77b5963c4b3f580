#pragma once

#include "engine/kernel/XRamManager_Z.h"

#include <cstdint>
#include <memory>

/// Sound memory on the PC: an 8 MiB block of ordinary memory handed out first-fit in blocks of
/// whole 32 bytes, at most 364 at a time, with plain memory copies in and out. A block whose owner
/// has not used it for 11 frames is evicted (its owner drops its copy). Installed in the
/// sound-memory slot by the platform modules. Main thread.
class WinXRamManager_Z : public XRamManager_Z {
public:
    static constexpr uint32_t kPoolBytes = 0x800000;
    static constexpr uint16_t kRecordCount = 364;
    static constexpr uint32_t kGranule = 32;
    static constexpr uint32_t kNeverUsed = 0xFFFFFFFF;
    static constexpr uint32_t kEvictionFrames = 11;

    struct Block {
        uint32_t lastUse = kNeverUsed;
        Handle_Z owner;
        uint32_t tag = 0;
        uint8_t* address = nullptr;
        uint32_t size = 0;
        uint32_t inUse = 0;
        uint16_t prev = kNoRecord;
        uint16_t next = kNoRecord; ///< the used list in address order, or the free chain
    };

    WinXRamManager_Z();
    ~WinXRamManager_Z() override;

    bool Init() override;
    void Shutdown() override;
    void Update(float dt) override;
    uint32_t GetUsedBytes() override { return usedBytes; }
    uint16_t Alloc(uint32_t size, Handle_Z owner, uint32_t tag) override;
    uint8_t* GetAddress(uint16_t record) override;
    uint32_t GetSize(uint16_t record) override;
    void Free(uint16_t record) override;
    void SetLastUse(uint16_t record, uint32_t frame) override;
    uint8_t* CopyOut(uint16_t record) override;
    using XRamManager_Z::Free;
    void CopyToSound(uint8_t* destination, const uint8_t* source, uint32_t size) override;
    void CopyFromSound(const uint8_t* source, uint8_t* destination, uint32_t size) override;

    /// The eviction pass at a given frame number (Update uses the kernel's frame counter).
    void Evict(uint32_t frame);
    const Block& GetBlock(uint16_t record) const { return blocks[record]; }
    uint8_t* PoolBase() const { return pool.get(); }
    uint16_t LowestFreed() const { return lowestFreed; }

private:
    void Link(uint16_t record, uint16_t after, uint16_t before);

    Block blocks[kRecordCount];
    uint16_t usedHead = kNoRecord;
    uint16_t freeHead = 0;
    std::unique_ptr<uint8_t[]> pool;
    uint16_t lowestFreed = kNoRecord;
    uint32_t usedBytes = 0;
};
