// The packet pools after warm-up, measured at the allocator: this executable replaces the global
// operator new and delete with counting ones (malloc and free underneath), so every heap block
// that any code of the frame takes is seen, not only those the pools count themselves.

#include "platform/device/PacketManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> heapBlocks{0};

void* CountedBlock(std::size_t size) noexcept
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAlignedBlock(std::size_t size, std::align_val_t alignment) noexcept
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

void* ThrowingBlock(void* block)
{
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t size)
{
    return ThrowingBlock(CountedBlock(size));
}
void* operator new[](std::size_t size)
{
    return ThrowingBlock(CountedBlock(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedBlock(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedBlock(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return ThrowingBlock(CountedAlignedBlock(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return ThrowingBlock(CountedAlignedBlock(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAlignedBlock(size, alignment);
}
// The replaced operators hand every block of the counting allocation back to free, which g++ takes
// for a mismatch once it sees the free inside an operator delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(PacketPoolsHeap, AfterWarmUpAFrameTakesNothingFromTheHeap)
{
    PacketManager manager;
    PacketStateBlock templateBlock;
    PacketStateBlock appliedBlock;
    auto frame = [&] {
        manager.ResetFrame(templateBlock, appliedBlock, 0.02f, 0.0f);
        for (int i = 0; i < 2000; ++i) {
            manager.Alloc(static_cast<PacketType>(i % kPacketTypeCount));
            manager.Alloc(PacketType::ObjectMatrix);
        }
    };
    const uint64_t start = heapBlocks.load();
    frame();
    const uint64_t warm = heapBlocks.load();
    ASSERT_GT(warm, start) << "the counting allocator sees the pools' first blocks";
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(heapBlocks.load(), warm);
}
