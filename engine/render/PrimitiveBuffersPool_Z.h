#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A pool of large buffers from which the drawing code takes small ranges of vertex or index
/// data and to which it gives them back. The kernel creates two, empty (gData.primitivePool1 for
/// vertex data, gData.primitivePool2 for index data), and deletes them at shutdown; the renderer
/// creates and releases the buffers, the pool only keeps their ranges. Buffers are kept as
/// untyped pointers that the pool never dereferences: each pool holds one kind, which its
/// renderer knows. Sizes and offsets in bytes. Main thread, no lock.
///
/// Each pool class (a key of the caller's choice) keeps the free ranges of all its buffers in one
/// weight-balanced tree ordered by size, so that a request finds the smallest range of at least
/// its size in one descent; the ranges handed out are found again through a hash map keyed by
/// (offset, buffer). Blocks, buffer records and tree nodes come from chunked free lists, so the
/// steady traffic of splits and merges stays off the heap.
class PrimitiveBuffersPool_Z {
public:
    static constexpr uint32_t kFirstDefaultSize = 65536;
    static constexpr uint32_t kLargestDefaultSize = 524288;

    PrimitiveBuffersPool_Z();
    ~PrimitiveBuffersPool_Z();
    PrimitiveBuffersPool_Z(const PrimitiveBuffersPool_Z&) = delete;
    PrimitiveBuffersPool_Z& operator=(const PrimitiveBuffersPool_Z&) = delete;

    /// Hands out exactly size bytes from the smallest free range of at least size bytes in the
    /// class (the rest of that range staying free) and gives its buffer and offset; false, buffer
    /// null and offset 0, when the class has none, and for a size of 0.
    bool Take(int32_t poolClass, uint32_t size, void*& buffer, uint32_t& offset);
    /// The index of the class among the pool's classes (in key order); -1 for a missing class
    /// unless create, which adds it with the first default size.
    int32_t FindType(int32_t poolClass, bool create);
    /// The size of the next buffer that the class asks for; 0 for a missing class unless create.
    uint32_t GetDefaultSize(int32_t poolClass, bool create);
    /// Adds a whole free buffer of size bytes to the class (created when missing) and grows the
    /// class default size by half, up to 524,288 bytes.
    void AddBuffer(int32_t poolClass, void* buffer, uint32_t size);
    /// Gives back the range handed out at offset of buffer and merges it with its free
    /// neighbours. A range that is not handed out (given back twice, or never taken) is refused
    /// with a log line: false, the pool unchanged.
    bool Release(const void* buffer, uint32_t offset);
    /// Unlinks one buffer none of whose ranges is handed out and gives it with its size, then
    /// frees the storage chunks that became empty; false when every buffer has a range out.
    bool TakeIdleBuffer(void*& buffer, uint32_t& size);

    uint32_t GetBufferCount() const;
    uint32_t GetUsedRangeCount() const { return mapCount; }
    /// Blocks and buffer records in use now and at most so far.
    uint32_t GetBlockCount() const;
    uint32_t GetBlockPeak() const;
    uint32_t GetBufferRecordPeak() const;
    /// Whether every class's free-range tree holds exactly its free blocks, in size order, with
    /// true subtree counts, and every buffer's blocks cover it.
    bool CheckConsistency() const;
    /// One line per class ("type KEY default SIZE"), then per buffer ("buffer N size SIZE used
    /// BYTES") and per free range ("free START END"), buffers newest first.
    void AppendDescription(std::string& out) const;

    struct Block;
    struct Buffer;
    struct Group;
    struct TreeNode;
    struct MapSlot;
    template <class T, uint32_t N>
    class ChunkStore;

private:
    struct TypeEntry {
        int32_t key;
        uint32_t defaultSize;
        Group* group;
    };

    void MapInsert(void* buffer, uint32_t offset, Buffer* record, Block* block);
    MapSlot* MapFind(const void* buffer, uint32_t offset);
    void MapRebuild(uint32_t capacity);

    DynArray_Z<TypeEntry, 8> types;     ///< sorted by key, found by bisection
    std::unique_ptr<ChunkStore<Block, 256>> blocks;
    std::unique_ptr<ChunkStore<Buffer, 128>> buffers;
    std::unique_ptr<ChunkStore<Group, 8>> groups;
    std::vector<MapSlot> map;           ///< capacity a power of two, empty until the first range
    std::vector<MapSlot> mapScratch;    ///< the rebuild's second table, kept to avoid the heap
    uint32_t mapCount = 0;
    uint32_t mapUnused = 0;             ///< slots never used since the last rebuild
};
