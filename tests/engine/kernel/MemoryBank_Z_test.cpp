/*
 * Exercises a memory bank that serves low allocations upward from the start of one region and high
 * ones downward from its end, with a marker at the lowest high block. MakeBank has to run before a
 * test uses the fixture's bank, since it allocates the region and hands it over. Expected
 * addresses and sizes are worked out from a 1,140-byte reserve at the start and an 8-byte header
 * before the payload. Check serves as the consistency test after a series of changes, and the last
 * test compares the bank with a list of live blocks over 10,000 random steps.
 */
#include "engine/kernel/MemoryBank_Z.h"

#include "engine/maths/CRandom.h"
#include "tests/support/ThrowingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMegabyte = 1u << 20;

/// A bank over a region of its own; the region is aligned to 16 bytes plus an offset, so that the
/// tests see the alignment of real addresses and not of offsets.
class MemoryBankTest : public ::testing::Test {
protected:
    // Replaces the region, so a loop may call it again, but payloads of the earlier bank then
    // dangle. The misalignment must fit in the 64 spare bytes that the 8 extra words give. A
    // failed ASSERT leaves only this helper, not the calling test.
    void MakeBank(uint32_t size, uint32_t misalignment = 0)
    {
        storage = std::make_unique<uint64_t[]>(size / 8 + 8);
        base = reinterpret_cast<uint8_t*>(storage.get()) + misalignment;
        ASSERT_TRUE(bank.Init(base, size));
    }
    uintptr_t Address(const void* p) const { return reinterpret_cast<uintptr_t>(p); }
    uint32_t FreeBlocks() const { return bank.CountFree(bank.GetEnd(), 0); }

    // Declared before the bank and so destroyed after it: the region outlives the bank that works
    // in it.
    std::unique_ptr<uint64_t[]> storage;
    uint8_t* base = nullptr;
    MemoryBank_Z bank;
};

TEST_F(MemoryBankTest, InitLeavesTheReservedBytesAndOneFreeBlock)
{
    MakeBank(kMegabyte);
    // The free size includes the block's own 8-byte header, so the first payload starts at 1,140 +
    // 8.
    EXPECT_EQ(bank.LargestFree(), kMegabyte - 1140);
    EXPECT_EQ(bank.GetFreeBytes(), kMegabyte - 1140);
    EXPECT_EQ(bank.GetBlockCount(), 1u);
    EXPECT_EQ(bank.GetMarker(), base + kMegabyte);
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, InitRefusesRegionsItCannotEncode)
{
    alignas(16) static uint8_t region[4096];
    MemoryBank_Z refused;
    EXPECT_FALSE(refused.Init(nullptr, 4096));
    EXPECT_FALSE(refused.Init(region + 2, 4000));
    // Only 4 bytes remain after the reserve, less than one header.
    EXPECT_FALSE(refused.Init(region, 1140 + 4));
    EXPECT_FALSE(refused.Init(region, 0x80000000u));
    EXPECT_EQ(refused.Alloc(4, 4), nullptr);
    EXPECT_TRUE(refused.Check());
}

TEST_F(MemoryBankTest, SizeClassesFollowTheLogarithmOfThePayload)
{
    struct Case { uint32_t size; uint32_t sizeClass; };
    // From class 1 up, class c starts at 8 + 2^(c + 4) bytes: 40 = 8 + 32 opens class 1, 72 = 8 +
    // 64 class 2 and 524,296 = 8 + 524,288 class 15. Class 15 is the last and takes the larger
    // sizes too.
    const Case cases[] = {{8, 0}, {39, 0}, {40, 1}, {71, 1}, {72, 2}, {524295, 14}, {524296, 15}, {0x7FFFFFFC, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(MemoryBank_Z::SizeClass(c.size), c.sizeClass);
    }
}

TEST_F(MemoryBankTest, LowAllocationsAscendAndHighOnesComeFromTheTop)
{
    MakeBank(kMegabyte);
    void* first = bank.Alloc(100, 4);
    void* second = bank.Alloc(100, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Address(first), Address(base) + 1140 + 8);
    // 100 payload bytes plus the second block's 8-byte header, with no gap.
    EXPECT_EQ(Address(second), Address(first) + 108);

    void* high = bank.AllocHigh(100, 4);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(Address(high) + 100, Address(base) + kMegabyte);
    EXPECT_EQ(Address(bank.GetMarker()), Address(high) - 8);
    void* higher = bank.AllocHigh(50, 4);
    EXPECT_LT(Address(higher), Address(high));
    EXPECT_EQ(Address(bank.GetMarker()), Address(higher) - 8);
    EXPECT_TRUE(bank.Check());

    // Freeing the marker moves it to the next high block; freeing that one back to the end.
    bank.Free(higher);
    EXPECT_EQ(Address(bank.GetMarker()), Address(high) - 8);
    bank.Free(high);
    EXPECT_EQ(bank.GetMarker(), bank.GetEnd());
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, LowAllocationsStayBelowTheMarker)
{
    MakeBank(64 * 1024);
    void* high = bank.AllocHigh(1000, 4);
    // This block lies below the first high one and holds the marker. Freeing the first therefore
    // leaves the marker in place and opens a hole of 1,008 bytes at the top.
    void* top = bank.AllocHigh(1000, 4);
    bank.Free(high);
    // The hole between the two high blocks is the best fit for 900 bytes, but it lies above the
    // marker: the low allocation takes the large block below instead.
    void* low = bank.Alloc(900, 4);
    EXPECT_LT(Address(low), Address(bank.GetMarker()));
    // A high allocation prefers the hole above the marker.
    void* again = bank.AllocHigh(900, 4);
    EXPECT_GT(Address(again), Address(top));
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, FreeingThreeAdjacentBlocksInAnyOrderLeavesOne)
{
    // next_permutation reaches all six orders only because it starts from the sorted one.
    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        MakeBank(64 * 1024);
        void* blocks[3] = {bank.Alloc(40, 4), bank.Alloc(64, 4), bank.Alloc(200, 4)};
        // The guard keeps the three blocks from merging with the free tail, which would hide
        // whether they merged with each other.
        void* guard = bank.Alloc(16, 4);
        ASSERT_NE(guard, nullptr);
        const uint32_t count = bank.GetBlockCount();
        const uint32_t freeBytes = bank.GetFreeBytes();
        for (int i : order)
            bank.Free(blocks[i]);
        EXPECT_EQ(FreeBlocks(), 2u);    // the three merged, and the tail after the guard
        // Five blocks stood before: the three, the guard and the tail. Merging three into one
        // leaves three, hence minus 2.
        EXPECT_EQ(bank.GetBlockCount(), count - 2);
        // Headers come back with their payloads: 40 + 8, 64 + 8 and 200 + 8.
        EXPECT_EQ(bank.GetFreeBytes(), freeBytes + 48 + 72 + 208);
        EXPECT_TRUE(bank.Check());
        bank.Free(guard);
        EXPECT_EQ(bank.GetBlockCount(), 1u);
        EXPECT_EQ(bank.LargestFree(), 64u * 1024 - 1140);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MemoryBankTest, AlignedPayloadsFindTheirHeaderThroughThePadding)
{
    for (uint32_t misalignment : {0u, 4u, 8u, 12u}) {
        SCOPED_TRACE(misalignment);
        MakeBank(256 * 1024, misalignment);
        std::vector<void*> payloads;
        for (uint32_t alignment : {4u, 8u, 16u, 48u, 64u, 512u}) {
            // Keeps the lowest set bit, the largest power of two that divides the alignment: 48
            // gives 16, and the address is held to that much.
            const uint32_t power = alignment & (~alignment + 1);
            void* low = bank.Alloc(30, alignment);
            void* high = bank.AllocHigh(30, alignment);
            ASSERT_NE(low, nullptr);
            ASSERT_NE(high, nullptr);
            EXPECT_EQ(Address(low) % power, 0u) << alignment;
            EXPECT_EQ(Address(high) % power, 0u) << alignment;
            std::memset(low, 0xA5, 30);
            std::memset(high, 0x5A, 30);
            payloads.push_back(low);
            payloads.push_back(high);
        }
        EXPECT_TRUE(bank.Check());
        for (void* p : payloads)
            bank.Free(p);
        // One block is left only if Free got from each padded payload back to its block and
        // returned the padding as well.
        EXPECT_EQ(bank.GetBlockCount(), 1u);
        EXPECT_TRUE(bank.Check());
    }
}

TEST_F(MemoryBankTest, AlignmentsAboveFiveHundredTwelveAreRefused)
{
    MakeBank(64 * 1024);
    EXPECT_EQ(bank.Alloc(16, 1024), nullptr);
    EXPECT_EQ(bank.AllocHigh(16, 4096), nullptr);
    EXPECT_EQ(bank.Alloc(kMegabyte, 4), nullptr);
    // In 32 bits, 0xFFFFFFFF plus an 8-byte header wraps to 7, so a huge size must not pass for a
    // small one.
    EXPECT_EQ(bank.Alloc(0xFFFFFFFFu, 4), nullptr);
    EXPECT_EQ(bank.GetBlockCount(), 1u);
}

TEST_F(MemoryBankTest, ReallocKeepsThePayloadWhenMovingWouldNotHelp)
{
    MakeBank(64 * 1024);
    void* a = bank.Alloc(100, 4);
    void* b = bank.Alloc(100, 4);
    ASSERT_NE(b, nullptr);
    const uint32_t count = bank.GetBlockCount();
    // Shrinking from 100 to 92 bytes saves 8, no more than a header takes, so nothing is split off
    // and the block count stays the same.
    EXPECT_EQ(bank.Realloc(a, 92), a);
    EXPECT_EQ(bank.GetBlockCount(), count);
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, ReallocMovesAndKeepsTheBytes)
{
    MakeBank(64 * 1024);
    auto* a = static_cast<uint8_t*>(bank.Alloc(64, 16));
    void* guard = bank.Alloc(8, 4);
    ASSERT_NE(guard, nullptr);
    for (int i = 0; i < 64; ++i)
        a[i] = static_cast<uint8_t>(i);
    auto* grown = static_cast<uint8_t*>(bank.Realloc(a, 400));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, a);
    // Realloc is given no alignment, so the 16 asked for in the first Alloc has to carry over to
    // the new block.
    EXPECT_EQ(Address(grown) % 16, 0u);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(grown[i], i);
    auto* shrunk = static_cast<uint8_t*>(bank.Realloc(grown, 20));
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(shrunk[i], i);
    EXPECT_TRUE(bank.Check());
    EXPECT_EQ(bank.Realloc(nullptr, 12) != nullptr, true);
}

TEST_F(MemoryBankTest, ReallocGrowsInPlaceWhenNothingElseFits)
{
    // The reserve leaves 7,052 bytes, and three blocks of 2,008 leave a tail of 1,028. Once b is
    // free, a and the hole behind it offer 4,016 bytes: enough for 3,000 plus a header, too few
    // for the 6,000 tried last.
    MakeBank(8 * 1024);
    auto* a = static_cast<uint8_t*>(bank.Alloc(2000, 4));
    void* b = bank.Alloc(2000, 4);
    void* c = bank.Alloc(2000, 4);
    ASSERT_NE(c, nullptr);
    std::memset(a, 7, 2000);
    bank.Free(b);
    // 3,000 bytes fit nowhere else: the block absorbs the freed neighbour.
    EXPECT_EQ(bank.Realloc(a, 3000), a);
    EXPECT_EQ(a[1999], 7);
    EXPECT_TRUE(bank.Check());
    EXPECT_EQ(bank.Realloc(a, 6000), nullptr);
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, MarkAndCountUnmarkedFindNewBlocks)
{
    MakeBank(64 * 1024);
    void* old1 = bank.Alloc(10, 4);
    bank.AllocHigh(10, 4);
    bank.Mark(true);
    EXPECT_EQ(bank.CountUnmarked(), 0u);
    // Allocated while old1 is still in use, so it cannot land in that marked block's place.
    void* fresh = bank.Alloc(10, 4);
    bank.AllocHigh(10, 4);
    bank.Free(old1);
    EXPECT_EQ(bank.CountUnmarked(), 2u);
    bank.Free(fresh);
    EXPECT_EQ(bank.CountUnmarked(), 1u);
    bank.Mark(false);
    // Clearing the marks makes the first high block count again, beside the second.
    EXPECT_EQ(bank.CountUnmarked(), 2u);
}

TEST_F(MemoryBankTest, LinkWritesKeepTheHeaderFlagBits)
{
    MakeBank(64 * 1024);
    const uint32_t a = bank.BlockOf(bank.Alloc(40, 64));
    const uint32_t b = bank.BlockOf(bank.Alloc(40, 16));
    const uint32_t c = bank.BlockOf(bank.Alloc(40, 32));
    bank.Mark(true);
    // Copies the two header words found at a block's offset from the base. The flags compared
    // below are the low three bits of each word.
    auto words = [&](uint32_t block) {
        std::array<uint32_t, 2> w{};
        std::memcpy(w.data(), base + block, sizeof w);
        return w;
    };
    const std::array<uint32_t, 2> before[3] = {words(a), words(b), words(c)};

    bank.UnlinkNextBlock(a);
    EXPECT_EQ(bank.NextBlock(a), c);
    EXPECT_EQ(words(b), before[1]) << "the unlinked block keeps its own links";
    bank.LinkBlockAfter(0, a);
    EXPECT_EQ(bank.NextBlock(a), c) << "no block, no change";
    bank.LinkBlockAfter(b, a);
    EXPECT_EQ(bank.NextBlock(a), b);
    EXPECT_EQ(bank.NextBlock(b), c);
    for (int i = 0; i < 3; ++i) {
        const std::array<uint32_t, 2> now = words(i == 0 ? a : (i == 1 ? b : c));
        EXPECT_EQ(now[0] & 7u, before[i][0] & 7u) << i;
        EXPECT_EQ(now[1] & 7u, before[i][1] & 7u) << i;
    }
    EXPECT_NE(before[0][0] & 2u, 0u) << "the mark bit was there to keep";
    EXPECT_TRUE(bank.Check());
    EXPECT_EQ(bank.CountUnmarked(), 0u);
}

TEST_F(MemoryBankTest, CountFreeCountsBlocksAtOrBelowAnAddress)
{
    MakeBank(64 * 1024);
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(bank.Alloc(100, 4));
    bank.Free(blocks[1]);
    bank.Free(blocks[3]);
    EXPECT_EQ(bank.CountFree(bank.GetEnd(), 0), 3u);
    // A minimum of 200 bytes rules out the two 108-byte holes and leaves the tail.
    EXPECT_EQ(bank.CountFree(bank.GetEnd(), 200), 1u);
    // This is the header address of block 3. The limit is inclusive, so both holes count and the
    // tail does not.
    EXPECT_EQ(bank.CountFree(static_cast<uint8_t*>(blocks[3]) - 8, 0), 2u);
    EXPECT_EQ(bank.CountFree(blocks[0], 0), 0u);
}

TEST_F(MemoryBankTest, ClassTableGrowsIntoTheBank)
{
    MakeBank(256 * 1024);
    std::vector<void*> blocks;
    for (int i = 0; i < 80; ++i)
        blocks.push_back(bank.Alloc(24, 4));
    // Used neighbours keep the 40 freed blocks from merging, so they pile up as separate entries
    // of similar size until the initial capacity is too small.
    for (size_t i = 0; i < blocks.size(); i += 2)
        bank.Free(blocks[i]);
    EXPECT_GT(bank.GetClassCapacity(), MemoryBank_Z::kInitialCapacity);
    EXPECT_TRUE(bank.Check());
    // The table is a used block of the bank: everything else freed leaves it and the free rest.
    for (size_t i = 1; i < blocks.size(); i += 2)
        bank.Free(blocks[i]);
    EXPECT_TRUE(bank.Check());
    EXPECT_EQ(bank.CountUnmarked(), 1u);
}

TEST_F(MemoryBankTest, ClassTableStillGrowsWhenTheBankIsFull)
{
    MakeBank(4096);
    std::vector<void*> blocks;
    while (void* p = bank.Alloc(12, 4))
        blocks.push_back(p);
    // These frees leave only small, separate holes, so the table has to grow with no large free
    // block at hand.
    for (size_t i = 0; i < blocks.size(); i += 2)
        bank.Free(blocks[i]);
    EXPECT_GT(bank.GetClassCapacity(), MemoryBank_Z::kInitialCapacity);
    EXPECT_TRUE(bank.Check());
    for (size_t i = 1; i < blocks.size(); i += 2)
        bank.Free(blocks[i]);
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, BrokenFreesStopTheProgram)
{
    ThrowingChecks checks;
    MakeBank(64 * 1024);
    void* p = bank.Alloc(32, 4);
    // Keeps the freed block apart from the tail, so the second Free meets it as a hole of its own.
    bank.Alloc(32, 4);
    bank.Free(p);
    EXPECT_THROW(bank.Free(p), CheckFailed);
    int outside = 0;
    EXPECT_THROW(bank.Free(&outside), CheckFailed);
    bank.Free(nullptr);
    EXPECT_TRUE(bank.Check());
}

TEST_F(MemoryBankTest, CheckPassesAfterTenThousandRandomOperations)
{
    MakeBank(kMegabyte);
    struct Live {
        uint8_t* payload;
        uint32_t size;
        uint8_t fill;
    };
    std::vector<Live> live;
    CRandom random;
    random.Seed(12345);
    // The cast comes before the remainder, so the result lies in 0 to bound - 1 even for a
    // negative random value. The bound must not be 0; the empty-list test below sees to that.
    auto next = [&random](size_t bound) { return static_cast<uint32_t>(random.Next()) % static_cast<uint32_t>(bound); };
    auto verify = [](const Live& block) {
        for (uint32_t i = 0; i < block.size; ++i)
            if (block.payload[i] != block.fill)
                return false;
        return true;
    };
    for (int step = 0; step < 10000; ++step) {
        const uint32_t choice = next(10);
        // Choice 0 leads to the low Alloc, so sizes up to 20,000 occur there alone; other steps
        // ask for 600 at most.
        const uint32_t size = 1 + next(choice == 0 ? 20000 : 600);
        const uint32_t alignment = 4u << next(5);
        const auto fill = static_cast<uint8_t>(step);
        if (choice < 4 || live.empty()) {
            void* p = choice % 2 ? bank.AllocHigh(size, alignment) : bank.Alloc(size, alignment);
            if (p) {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
                std::memset(p, fill, size);
                live.push_back({static_cast<uint8_t*>(p), size, fill});
            }
        } else if (choice < 8) {
            const size_t index = next(live.size());
            ASSERT_TRUE(verify(live[index])) << step;
            bank.Free(live[index].payload);
            // The last entry fills the gap, as the order of the list does not matter.
            live[index] = live.back();
            live.pop_back();
        } else {
            Live& block = live[next(live.size())];
            ASSERT_TRUE(verify(block)) << step;
            // A null answer leaves the entry as it was, and the old payload is still verified
            // later. On success only the bytes common to both sizes must hold the old fill, so the
            // size is cut for that check before the new fill is written.
            if (void* p = bank.Realloc(block.payload, size)) {
                block.payload = static_cast<uint8_t*>(p);
                block.size = std::min(block.size, size);
                ASSERT_TRUE(verify(block)) << step;
                std::memset(p, fill, size);
                block = {static_cast<uint8_t*>(p), size, fill};
            }
        }
        if (step % 16 == 0) {
            ASSERT_TRUE(bank.Check()) << step;
        }
    }
    EXPECT_TRUE(bank.Check());
    for (const Live& block : live) {
        ASSERT_TRUE(verify(block));
        bank.Free(block.payload);
    }
    EXPECT_TRUE(bank.Check());
    // With the live blocks freed, the one used block that can remain is the class table, and only
    // if it has grown.
    EXPECT_EQ(bank.CountUnmarked(), bank.GetClassCapacity() > MemoryBank_Z::kInitialCapacity ? 1u : 0u);
}

} // namespace
