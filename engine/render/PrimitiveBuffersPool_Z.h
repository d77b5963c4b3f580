#pragma once

#include <cstdint>
#include <map>
#include <vector>

/// A pool of large buffers from which the drawing code takes small ranges of vertex or index
/// data and to which it gives them back. The kernel creates two, empty (gData.primitivePool1 for
/// vertex data, gData.primitivePool2 for index data), and deletes them at shutdown; the renderer
/// creates and releases the buffers, the pool only keeps their ranges. Buffers are kept as
/// untyped pointers that the pool never dereferences: each pool holds one kind, which its
/// renderer knows. Sizes and offsets in bytes. Main thread.
class PrimitiveBuffersPool_Z {
public:
    static constexpr uint32_t kFirstDefaultSize = 65536;
    static constexpr uint32_t kLargestDefaultSize = 524288;

    PrimitiveBuffersPool_Z() = default;
    ~PrimitiveBuffersPool_Z();
    PrimitiveBuffersPool_Z(const PrimitiveBuffersPool_Z&) = delete;
    PrimitiveBuffersPool_Z& operator=(const PrimitiveBuffersPool_Z&) = delete;

    /// Marks a free range of at least size bytes in the class used (the smallest that fits, the
    /// rest staying free) and gives its buffer and offset; false when the class has none, and
    /// for a size of 0.
    bool Take(int32_t poolClass, uint32_t size, void*& buffer, uint32_t& offset);
    /// The size of the next buffer that the class asks for; 0 for a missing class unless create.
    uint32_t GetDefaultSize(int32_t poolClass, bool create);
    /// Adds a whole free buffer of size bytes to the class (created when missing) and grows the
    /// class default size to 3 x size / 2, at most 524,288 bytes.
    void AddBuffer(int32_t poolClass, void* buffer, uint32_t size);
    /// Marks the used range at offset free and merges it with its free neighbours; false when
    /// the pool holds no such used range.
    bool Release(const void* buffer, uint32_t offset);
    /// Unlinks one buffer none of whose ranges is used and gives it with its size; false when
    /// every buffer has a range in use.
    bool TakeIdleBuffer(void*& buffer, uint32_t& size);

    uint32_t GetBufferCount() const;
    uint32_t GetUsedRangeCount() const;

private:
    struct Buffer {
        void* buffer = nullptr;
        uint32_t size = 0;
        std::map<uint32_t, uint32_t> freeRanges;   ///< offset -> size, never two adjacent
        std::map<uint32_t, uint32_t> usedRanges;   ///< offset -> size
    };
    struct PoolClass {
        int32_t key = 0;
        uint32_t defaultSize = kFirstDefaultSize;
        std::vector<Buffer> buffers;
    };

    PoolClass* FindClass(int32_t poolClass, bool create);

    std::vector<PoolClass> classes;                 ///< sorted by key, found by bisection
};
