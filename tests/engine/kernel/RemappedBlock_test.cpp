/*
 * Takes a resizable memory block through growth, shrinking, swapping and moving. A fill pattern
 * derives each word from its index, so bytes that were lost or displaced show up as the first
 * wrong index. FillFrom and FirstWrongWord must use the same formula.
 */
#include "engine/kernel/RemappedBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

// Leaves the words before first alone, so they still show what Resize carried over. The multiplier
// is odd, so different 32-bit indexes give different words and a shifted copy cannot pass.
void FillFrom(RemappedBlock& block, size_t first, size_t last)
{
    auto* words = static_cast<uint32_t*>(block.Data());
    for (size_t k = first; k < last; ++k)
        words[k] = static_cast<uint32_t>(k * 2654435761u);
}

/// The first index in [0, count) whose word FillFrom did not write, count when none.
size_t FirstWrongWord(const RemappedBlock& block, size_t count)
{
    const auto* words = static_cast<const uint32_t*>(block.Data());
    for (size_t k = 0; k < count; ++k) {
        if (words[k] != static_cast<uint32_t>(k * 2654435761u))
            return k;
    }
    return count;
}

} // namespace

// Sizes below, across and beyond the size from which the block has a mapping of its own, and back.
TEST(RemappedBlock, KeepsItsBytesThroughEveryGrowthAndShrink)
{
    RemappedBlock block;
    EXPECT_EQ(block.Data(), nullptr);
    constexpr size_t kWordsMapped = RemappedBlock::kMappedBytes / sizeof(uint32_t);
    const size_t words[] = {16, 1000, kWordsMapped - 1, kWordsMapped, kWordsMapped + 1, 3 * kWordsMapped + 77};
    size_t held = 0;
    for (const size_t count : words) {
        SCOPED_TRACE(count);
        block.Resize(count * sizeof(uint32_t));
        ASSERT_EQ(block.Bytes(), count * sizeof(uint32_t));
        // Compared before the new part is filled: only the words from earlier passes count. On the
        // first pass held is 0 and nothing is read.
        EXPECT_EQ(FirstWrongWord(block, held), held);
        FillFrom(block, held, count);
        held = count;
    }
    // Nothing is refilled while shrinking, so the words compared are those written during growth.
    for (const size_t count : {2 * kWordsMapped, size_t{100}}) {
        SCOPED_TRACE(count);
        block.Resize(count * sizeof(uint32_t));
        EXPECT_EQ(FirstWrongWord(block, count), count);
    }
    block.Resize(0);
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Bytes(), 0u);
}

TEST(RemappedBlock, SwapAndMoveHandOverTheMemory)
{
    RemappedBlock small;
    small.Resize(64);
    FillFrom(small, 0, 16);
    RemappedBlock large;
    large.Resize(RemappedBlock::kMappedBytes + 4);
    // The address is kept to show that Swap and the moves hand over the pointer instead of copying
    // bytes.
    const void* largeData = large.Data();
    small.Swap(large);
    EXPECT_EQ(small.Data(), largeData);
    EXPECT_EQ(large.Bytes(), 64u);
    EXPECT_EQ(FirstWrongWord(large, 16), 16u);

    RemappedBlock moved(std::move(large));
    EXPECT_EQ(large.Data(), nullptr);
    EXPECT_EQ(FirstWrongWord(moved, 16), 16u);
    moved = std::move(small);
    EXPECT_EQ(moved.Data(), largeData);
    EXPECT_EQ(moved.Bytes(), RemappedBlock::kMappedBytes + 4);
}
