#pragma once

#include <cstdint>
#include <vector>

/// Owns a table of heap blocks that are freed once they have stayed unused for their lifetime.
/// One instance lives in gData.volatileManager from start-up to shutdown; nothing takes blocks
/// from it yet, so its table holds only free entries. Seconds; main thread.
class VolatileMgr_Z {
public:
    static constexpr int kInitialEntries = 1280;
    static constexpr float kLongestStep = 0.05f;

    struct Entry {
        void* data = nullptr;
        uint16_t generation = 1;    ///< raised each time the block is freed; never 0
        uint16_t tag = 0;           ///< cleared when the block is freed
        uint32_t size = 0;
        float lifetime = 0.0f;      ///< idle seconds after which the block is freed
        float idleTime = 0.0f;
        int16_t previous = -1;
        int16_t next = -1;
        int16_t state = 0;          ///< 0: free list, 1: used list
    };

    VolatileMgr_Z();
    virtual ~VolatileMgr_Z();
    VolatileMgr_Z(const VolatileMgr_Z&) = delete;
    VolatileMgr_Z& operator=(const VolatileMgr_Z&) = delete;

    /// Ages every used entry by dt (at most 0.05 s) and frees those idle past their lifetime.
    void Update(float dt);

    int32_t FreeHead() const { return freeHead; }
    int32_t UsedHead() const { return usedHead; }
    const std::vector<Entry>& Entries() const { return entries; }
    /// Counts the entries of a list by walking it from its head.
    int CountList(int32_t head) const;

private:
    void FreeEntry(int index);
    void Unlink(int index);
    void PushFront(int index, int16_t state);

    std::vector<Entry> entries;
    int32_t freeHead = -1;
    int32_t usedHead = -1;
};
