#pragma once

#include <cstddef>

/// A block of memory for trivially copyable values that grows without copying them when it is
/// large: from kMappedBytes on it lies in a mapping of its own (Linux), which grows by remapping
/// the pages written, so that they are neither copied nor faulted in again. A smaller block is
/// malloc's. Starts empty; one owner.
class RemappedBlock {
public:
    /// The size from which a block has a mapping of its own.
    static constexpr size_t kMappedBytes = size_t{1} << 21;

    RemappedBlock() = default;
    ~RemappedBlock();
    RemappedBlock(RemappedBlock&& other) noexcept;
    RemappedBlock& operator=(RemappedBlock&& other) noexcept;
    RemappedBlock(const RemappedBlock&) = delete;
    RemappedBlock& operator=(const RemappedBlock&) = delete;

    /// Makes the block bytes long, keeping its first bytes up to the smaller of the two sizes;
    /// the rest is not initialised. Throws std::bad_alloc when the system has no room.
    void Resize(size_t bytes);
    void* Data() const { return data; }
    size_t Bytes() const { return size; }
    void Swap(RemappedBlock& other) noexcept;

private:
    void Release() noexcept;

    void* data = nullptr;
    size_t size = 0;
};
