/*
 * Checks the allocator's free lists and its linked ring on a small heap of eight units. Blocks are
 * named by byte offset from the heap's start, and their links are stored inside the heap itself.
 */
#include "net/SubAlloc.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SubAlloc, UnitsAreTwelveBytes)
{
    const struct {
        uint32_t units, bytes;
    } cases[] = {{0, 0}, {1, 12}, {128, 1536}};
    for (const auto& c : cases)
        EXPECT_EQ(UnitsToBytes(c.units), c.bytes) << c.units;
}

TEST(SubAlloc, FreeListsAreLastInFirstOut)
{
    std::vector<uint8_t> heap(UnitsToBytes(8));
    // A head of 0 means an empty list, so offset 0 can't name a free block; the test uses offsets
    // 24 and 60.
    uint32_t heads[subAlloc::kClassCount] = {};
    const uint32_t a = UnitsToBytes(2), b = UnitsToBytes(5);
    PushFreeBlock(heap.data(), heads, a, 3);
    PushFreeBlock(heap.data(), heads, b, 3);
    EXPECT_EQ(heads[3], b);
    EXPECT_EQ(PopFreeBlock(heap.data(), heads, 3), b);
    EXPECT_EQ(PopFreeBlock(heap.data(), heads, 3), a);
    EXPECT_EQ(heads[3], 0u);
    for (unsigned i = 0; i < subAlloc::kClassCount; ++i)
        EXPECT_EQ(heads[i], 0u);
}

TEST(SubAlloc, LinkingIntoTheRingAndOutRestoresIt)
{
    std::vector<uint8_t> heap(UnitsToBytes(8));
    const uint32_t sentinel = UnitsToBytes(7), a = UnitsToBytes(1), b = UnitsToBytes(3);
    FreeBlock lone;
    // A ring with no other member is a sentinel that points to itself both ways, which lets
    // linking and unlinking work without a case for the empty ring.
    lone.next = lone.previous = sentinel;
    FreeBlock::Store(heap.data(), sentinel, lone);
    FreeBlock::LinkAfter(heap.data(), a, sentinel);
    EXPECT_EQ(FreeBlock::At(heap.data(), sentinel).next, a);
    EXPECT_EQ(FreeBlock::At(heap.data(), sentinel).previous, a);
    EXPECT_EQ(FreeBlock::At(heap.data(), a).next, sentinel);
    EXPECT_EQ(FreeBlock::At(heap.data(), a).previous, sentinel);

    // The ring is now sentinel, b, a. Taking b out must join its two neighbours again.
    FreeBlock::LinkAfter(heap.data(), b, sentinel);
    FreeBlock::Unlink(heap.data(), b);
    EXPECT_EQ(FreeBlock::At(heap.data(), sentinel).next, a);
    EXPECT_EQ(FreeBlock::At(heap.data(), a).previous, sentinel);
    EXPECT_EQ(FreeBlock::At(heap.data(), b).next, a);          // still names its former neighbours
    EXPECT_EQ(FreeBlock::At(heap.data(), b).previous, sentinel);
}
