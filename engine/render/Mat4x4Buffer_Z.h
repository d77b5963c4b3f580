#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"

#include <cstdint>
#include <memory>
#include <vector>

/// A pool of 4×4 matrices in 64-byte slots, addressed by 16-bit matrix ids. Each id has one
/// slot per frame buffer (two buffers); bufferIndex says which one the current frame uses.
/// Matrices live in blocks of 1024 that never move, so a matrix address stays valid while its
/// slot is held. Slot 0 and id 0 belong to the pool itself and mean "none" elsewhere.
/// The engine has two pools (gData.matrixBuffer1: node pool, gData.matrixBuffer2: frame pool),
/// created at kernel start-up and deleted at shutdown. Main thread.
class Mat4x4Buffer_Z {
public:
    static constexpr uint32_t kBlockSize = 1024;
    static constexpr uint32_t kBlockShift = 10;
    static constexpr uint32_t kSlotMask = 0x3FF;
    static constexpr uint32_t kMaxBlocks = 64;          ///< 16-bit slots: at most 65,536 matrices
    static constexpr uint32_t kMaxIds = 65536;
    static constexpr uint32_t kBlockEntryStep = 16;

    /// Slots of one matrix id: the slot used in buffer 0 and in buffer 1; 0 = none.
    struct IdSlots {
        uint16_t slot[2];
    };

    /// The free slot numbers of one block, a stack whose top is the last used entry.
    struct FreeChunk {
        int32_t count;
        uint16_t slots[kBlockSize];
    };

    Mat4x4Buffer_Z();
    virtual ~Mat4x4Buffer_Z();
    Mat4x4Buffer_Z(const Mat4x4Buffer_Z&) = delete;
    Mat4x4Buffer_Z& operator=(const Mat4x4Buffer_Z&) = delete;

    /// Takes a free slot set to the identity; 0 (with a ">?" log line) when the pool already
    /// holds 65,536 matrices.
    uint16_t Alloc();
    /// Takes a slot and a matrix id, binds the slot to the id in the current buffer; 0 when the
    /// pool has no slot or no id left.
    uint16_t AllocGrow();
    /// The id's matrix in the current buffer, taking a slot (identity) on first use there;
    /// null when the pool is full.
    Mat4x4* GetMatrix(uint16_t id) { return GetMatrixInBuffer(id, bufferIndex); }
    Mat4x4* GetMatrixInBuffer(uint16_t id, int32_t buffer);
    /// Returns both slots of the id (when set) and the id. Id 0 and an id already free are left alone.
    void Free(uint16_t id);
    /// Returns one slot to its chunk; slot 0 is the pool's own and is left alone.
    void FreeSlot(uint16_t slot);
    void Swap() { bufferIndex = 1 - bufferIndex; }
    /// 2 when the id has a slot in both buffers, else 1.
    int32_t SlotsOfId(uint16_t id) const;
    /// Releases the trailing blocks whose slots are all free (never the first) and trims the tables.
    void Shrink();

    Mat4x4* SlotAddress(uint16_t slot) const { return &blocks[slot >> kBlockShift][slot & kSlotMask]; }
    static Mat4x4* MatrixAt(Mat4x4* matrices, int32_t index) { return matrices + index; }

    /// Run when the pool refuses to grow, before its log line: the scene side reports who holds the
    /// matrices (the pool itself knows nothing of nodes).
    void (*onExhausted)() = nullptr;

    int32_t GetBufferIndex() const { return bufferIndex; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetFreeSlotCount() const { return freeSlotCount; }
    int32_t GetFreeIdCount() const { return freeIdCount; }
    int32_t GetPeakUse() const { return peakUse; }
    uint32_t GetBlockCount() const { return static_cast<uint32_t>(blocks.size()); }
    uint32_t GetIdCount() const { return idTable.GetCount(); }
    const IdSlots& GetIdSlots(uint16_t id) const { return idTable[id]; }

private:
    bool Grow();
    bool ExtendIds();
    void PushFreeId(uint16_t id);
    uint16_t PopFreeId();
    void ReturnSlot(uint16_t slot);

    int32_t bufferIndex = 0;
    DynArray_Z<IdSlots, 32> idTable;
    int32_t freeIdCount = 0;
    DynArray_Z<uint16_t, 32> freeIds;
    std::vector<std::unique_ptr<Mat4x4[]>> blocks;
    DynArray_Z<FreeChunk, 8> freeChunks;
    int32_t freeSlotCount = 0;
    uint16_t chunkShift = kBlockShift;
    int32_t capacity = 0;
    int32_t peakUse = 0;
};
