/*
 * Owns one buffer that comes from malloc or, on Linux from 2 MiB up, from an anonymous mapping. No
 * flag records which: Release and Resize work it out from size, so data and size must change
 * together. Resize remaps, copies or reallocates depending on which side of the threshold the old
 * and new sizes lie.
 */
#include "engine/kernel/RemappedBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
constexpr size_t kSystemPage = 4096;

// Rounds up to whole pages: 4096 stays 4096, 4097 becomes 8192.
size_t MappedLength(size_t bytes)
{
    return (bytes + kSystemPage - 1) / kSystemPage * kSystemPage;
}

bool Mapped(size_t bytes)
{
    return bytes >= RemappedBlock::kMappedBytes;
}

void* MapNew(size_t bytes)
{
    void* data = mmap(nullptr, MappedLength(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    return data;
}
#endif

} // namespace

RemappedBlock::~RemappedBlock()
{
    Release();
}

RemappedBlock::RemappedBlock(RemappedBlock&& other) noexcept
{
    // The member initialisers have already made this block empty, so the swap leaves other empty.
    Swap(other);
}

RemappedBlock& RemappedBlock::operator=(RemappedBlock&& other) noexcept
{
    if (this != &other) {
        Release();
        Swap(other);
    }
    return *this;
}

void RemappedBlock::Swap(RemappedBlock& other) noexcept
{
    std::swap(data, other.data);
    std::swap(size, other.size);
}

void RemappedBlock::Release() noexcept
{
#if defined(__linux__)
    if (data != nullptr && Mapped(size))
        munmap(data, MappedLength(size));
    else
#endif
        std::free(data);
    data = nullptr;
    size = 0;
}

void RemappedBlock::Resize(size_t bytes)
{
    if (bytes == size)
        return;
    if (bytes == 0) {
        Release();
        return;
    }
#if defined(__linux__)
    if (Mapped(size) && Mapped(bytes)) {
        const size_t held = MappedLength(size);
        // The mapping may move, so pointers taken from Data() before a resize must be fetched
        // again. On failure the old mapping stays in place and the block is unchanged.
        void* moved = mremap(data, held, MappedLength(bytes), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        data = moved;
        size = bytes;
        return;
    }
    if (Mapped(size) || Mapped(bytes)) {
        // Across the threshold, once: the kept bytes are copied between malloc and a mapping.
        void* moved = Mapped(bytes) ? MapNew(bytes) : std::malloc(bytes);
        if (moved == nullptr)
            throw std::bad_alloc();
        if (size > 0)
            std::memcpy(moved, data, std::min(size, bytes));
        // Runs after the copy and before size changes, because it picks munmap or free from the
        // old size.
        Release();
        data = moved;
        size = bytes;
        return;
    }
#endif
    // With null data this acts as malloc. The separate variable keeps the old block owned if the
    // call fails.
    void* moved = std::realloc(data, bytes);
    if (moved == nullptr)
        throw std::bad_alloc();
    data = moved;
    size = bytes;
}
