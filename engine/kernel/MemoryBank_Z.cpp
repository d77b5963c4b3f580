/*
 * Keeps two views of the free space in step: the list of all blocks in address order, linked
 * through their headers, and the class arrays, which name the free blocks by size. An allocation
 * picks a block from the arrays, takes it out, splits off what it does not need and lists that
 * rest; a free merges the block with its neighbours and lists the result. A block's size is the
 * distance to its next block and the arrays are searched by that size, so a listed block must
 * leave its array before its links change. The class table is enlarged last in each operation,
 * when both views agree again.
 */
#include "engine/kernel/MemoryBank_Z.h"

#include "engine/kernel/EngineCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

uint64_t Round4(uint64_t value)
{
    return (value + 3) & ~uint64_t{3};
}

// The code of the largest power of two that divides the alignment rounded up to 4 (at least 4),
// or a value above 7 when that alignment cannot be encoded.
uint32_t AlignmentCode(uint64_t roundedAlignment)
{
    // An alignment of 24 gives 24 / 4 = 6, whose lowest set bit is bit 1: code 1, 8 bytes. The max
    // turns alignment 0 into code 0, 4 bytes.
    return static_cast<uint32_t>(std::countr_zero(std::max<uint64_t>(roundedAlignment / 4, 1)));
}

constexpr uint32_t kMaxAlignCode = 7;

// An allocation's size rounded to 4, its alignment code, and the bytes a free block needs to
// hold it at any alignment (size, alignment and the header word).
struct SizedRequest {
    uint64_t roundedSize;
    uint32_t code;
    uint64_t needed;
};

SizedRequest SizeRequest(uint32_t size, uint32_t alignment)
{
    const uint64_t roundedSize = Round4(size);
    const uint64_t roundedAlignment = Round4(alignment);
    // Headers lie at multiples of 4, so aligning to 16 costs at most 12 bytes of padding; with the
    // 8-byte header that is 16 + 4. A request for 10 bytes at 16 needs 12 + 16 + 4 = 32. The
    // 64-bit sum cannot wrap for 32-bit arguments.
    return {roundedSize, AlignmentCode(roundedAlignment), roundedSize + roundedAlignment + 4};
}
// Class arrays are grown before they can fill: an operation inserts at most a few blocks
// between two growth checks.
constexpr uint32_t kGrowSlack = 6;

} // namespace

MemoryBank_Z::~MemoryBank_Z()
{
    ReleaseClassTable();
}

// Only a heap table is deleted: one inside the bank lies in the owner's region and goes with it.
// The capacity is left alone, so a bank that is used again must reset it to fit the inline table,
// as Init does.
void MemoryBank_Z::ReleaseClassTable()
{
    if (tableOnHeap)
        delete[] classTable;
    classTable = inlineTable;
    tableOnHeap = false;
    tableInBank = false;
}

bool MemoryBank_Z::Init(void* base, uint32_t size)
{
    size &= ~3u;
    if (base == nullptr || reinterpret_cast<uintptr_t>(base) % 4 != 0 || size > kMaxRegionBytes ||
        size < kReservedBytes + kHeaderBytes)
        return false;
    // Reached only once the arguments are accepted, so a failed Init leaves an earlier region in
    // use.
    ReleaseClassTable();
    begin = static_cast<uint8_t*>(base);
    end = size;
    marker = end;
    classCapacity = kInitialCapacity;
    std::fill_n(classCounts, kClassCount, 0u);
    growing = false;
    growNeeded = false;
    const uint32_t first = FirstBlock();
    SetWord0(first, 0);
    // The single block's next is the region's end, which stops every walk; no header exists at
    // that offset.
    SetWord1(first, end << 1);
    blockCount = 1;
    freeBytes = BlockSize(first);
    InsertFree(first);
    return true;
}

uint32_t MemoryBank_Z::SizeClass(uint32_t size)
{
    // Smaller sizes would make the subtractions below wrap around.
    if (size < kHeaderBytes + 16)
        return 0;
    // A block of 1,000 bytes gives 992, whose highest bit is bit 9, hence class 5. The last class
    // takes everything from 524,296 bytes up.
    const uint32_t log2 = static_cast<uint32_t>(std::bit_width(size - kHeaderBytes)) - 1;
    return std::min(log2 - 4, kClassCount - 1);
}

uint32_t MemoryBank_Z::Word0(uint32_t block) const
{
    uint32_t value;
    std::memcpy(&value, begin + block, sizeof value);
    return value;
}

uint32_t MemoryBank_Z::Word1(uint32_t block) const
{
    uint32_t value;
    std::memcpy(&value, begin + block + 4, sizeof value);
    return value;
}

void MemoryBank_Z::SetWord0(uint32_t block, uint32_t value)
{
    std::memcpy(begin + block, &value, sizeof value);
}

void MemoryBank_Z::SetWord1(uint32_t block, uint32_t value)
{
    std::memcpy(begin + block + 4, &value, sizeof value);
}

void MemoryBank_Z::SetPrev(uint32_t block, uint32_t prev)
{
    // An offset is a multiple of 4, so shifting it by one leaves the three low bits free for the
    // flags. The largest region size, 0x7FFFFFFC, becomes 0xFFFFFFF8 and still fits.
    SetWord0(block, (prev << 1) | Flags(block));
}

void MemoryBank_Z::SetNext(uint32_t block, uint32_t next)
{
    SetWord1(block, (next << 1) | AlignCode(block));
}

void MemoryBank_Z::SetFlag(uint32_t block, uint32_t flag, bool on)
{
    const uint32_t word = Word0(block);
    // The flag argument may combine several bits; all of them are set or cleared together.
    SetWord0(block, on ? word | flag : word & ~flag);
}

void MemoryBank_Z::SetAlignCode(uint32_t block, uint32_t code)
{
    SetWord1(block, (Word1(block) & ~kFlagBits) | code);
}

// Alignment is of the real address, so that the payload suits the hardware whatever the base.
uint32_t MemoryBank_Z::PayloadOffset(uint32_t block, uint32_t alignment) const
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t address = base + block + kHeaderBytes;
    // The mask works only for powers of two, which 4 << code ensures. With the base at address
    // 4,096, block 1,140 has its first payload byte at 5,244; alignment 16 moves it to 5,248,
    // offset 1,152, with 4 bytes of padding.
    const uintptr_t aligned = (address + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    return static_cast<uint32_t>(aligned - base);
}

void MemoryBank_Z::StorePadding(uint32_t block, uint32_t payload)
{
    // Padding is a multiple of 4, so when there is some, its word lies behind the header. Without
    // padding the word before the payload is header word 1, which must stay as it is.
    const uint32_t padding = payload - block - kHeaderBytes;
    if (padding > 0)
        std::memcpy(begin + payload - 4, &padding, sizeof padding);
}

uint32_t MemoryBank_Z::OffsetOf(const void* address) const
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    // The upper bound is inclusive because a payload of 0 bytes in the last block may start right
    // at the end.
    ENGINE_CHECK(begin != nullptr && value >= base + FirstBlock() + kHeaderBytes && value <= base + end,
                 "memory bank payload outside its region");
    return static_cast<uint32_t>(value - base);
}

uint32_t MemoryBank_Z::HeaderOf(const void* payload) const
{
    const uint32_t offset = OffsetOf(payload);
    uint32_t word;
    std::memcpy(&word, begin + offset - 4, sizeof word);
    // For a payload at 1,152 a preceding word of 4 leads back to block 1,140. A word of 2,400 is a
    // header's link to offset 1,200, so the header starts 8 bytes before the payload.
    const uint32_t block = word < kPaddingBound ? offset - word - kHeaderBytes : offset - kHeaderBytes;
    ENGINE_CHECK(block >= FirstBlock() && block % 4 == 0, "memory bank payload without a header");
    return block;
}

uint32_t MemoryBank_Z::FirstSmaller(uint32_t sizeClass, uint32_t size) const
{
    const uint32_t* entries = ClassArray(sizeClass);
    uint32_t low = 0;
    uint32_t high = classCounts[sizeClass];
    // Blocks before low have at least size bytes, blocks from high on have fewer. Sizes come from
    // the headers at each step, so the order holds only while listed blocks keep their links.
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        if (BlockSize(entries[middle]) >= size)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void MemoryBank_Z::InsertFree(uint32_t block)
{
    const uint32_t size = BlockSize(block);
    const uint32_t sizeClass = SizeClass(size);
    uint32_t& count = classCounts[sizeClass];
    ENGINE_CHECK(count < classCapacity, "memory bank size class full");
    // With capacity 16 the request is raised once 10 entries are present. Growing here would
    // change the table in the middle of the caller's operation, so only the flag is set.
    if (count >= classCapacity - kGrowSlack)
        growNeeded = true;
    // The new block goes behind those of equal size, which keeps the array in descending order.
    const uint32_t position = FirstSmaller(sizeClass, size);
    uint32_t* entries = ClassArray(sizeClass);
    std::memmove(entries + position + 1, entries + position, (count - position) * sizeof(uint32_t));
    entries[position] = block;
    ++count;
    SetFlag(block, kFlagFree, true);
}

bool MemoryBank_Z::FindInClass(uint32_t block, uint32_t& index) const
{
    const uint32_t size = BlockSize(block);
    const uint32_t sizeClass = SizeClass(size);
    const uint32_t* entries = ClassArray(sizeClass);
    const uint32_t last = FirstSmaller(sizeClass, size);
    // Equal sizes stand side by side and end just before last, so only that run is compared with
    // the block.
    for (uint32_t i = last; i > 0 && BlockSize(entries[i - 1]) == size; --i) {
        if (entries[i - 1] == block) {
            index = i - 1;
            return true;
        }
    }
    return false;
}

// Must run while the block still has the size it was listed with, or the search looks in the wrong
// place. Leaves freeBytes to the caller.
void MemoryBank_Z::RemoveFree(uint32_t block)
{
    uint32_t index = 0;
    const bool found = FindInClass(block, index);
    ENGINE_CHECK(found, "memory bank free block missing from its class");
    const uint32_t sizeClass = SizeClass(BlockSize(block));
    uint32_t* entries = ClassArray(sizeClass);
    uint32_t& count = classCounts[sizeClass];
    std::memmove(entries + index, entries + index + 1, (count - index - 1) * sizeof(uint32_t));
    --count;
    SetFlag(block, kFlagFree, false);
}

// The blocks that fit are the first ones of each class array (largest first), so each class is
// read from its smallest fitting block upwards.
uint32_t MemoryBank_Z::FindBest(uint32_t size, uint32_t low, uint32_t high, bool preferHigh) const
{
    // Lower classes hold only smaller blocks, and each later class holds larger ones, so the first
    // class with a hit has the best fit. Offset 0 can stand for none because blocks start at
    // 1,140.
    for (uint32_t c = SizeClass(size); c < kClassCount; ++c) {
        const uint32_t* entries = ClassArray(c);
        uint32_t found = 0;
        uint32_t foundSize = 0;
        for (uint32_t i = FirstSmaller(c, size); i > 0; --i) {
            const uint32_t block = entries[i - 1];
            const uint32_t blockSize = BlockSize(block);
            // Sizes grow from here on; only blocks tied with the found size can still win by
            // position.
            if (found != 0 && blockSize != foundSize)
                break;
            if (block <= low || block >= high)
                continue;
            if (found == 0 || (preferHigh ? block > found : block < found)) {
                found = block;
                foundSize = blockSize;
            }
        }
        if (found != 0)
            return found;
    }
    return 0;
}

uint32_t MemoryBank_Z::FindExtreme(uint32_t size, bool highest) const
{
    uint32_t found = 0;
    // Position alone decides, so every fitting block of every class is looked at, without an early
    // end.
    for (uint32_t c = SizeClass(size); c < kClassCount; ++c) {
        const uint32_t* entries = ClassArray(c);
        for (uint32_t i = FirstSmaller(c, size); i > 0; --i) {
            const uint32_t block = entries[i - 1];
            if (found == 0 || (highest ? block > found : block < found))
                found = block;
        }
    }
    return found;
}

void MemoryBank_Z::LinkBlockAfter(uint32_t b, uint32_t a)
{
    if (b == 0)
        return;
    // Read before the link of a changes, as it is the only way to the rest of the list.
    const uint32_t next = Next(a);
    SetPrev(b, a);
    SetNext(b, next);
    if (next != end)
        SetPrev(next, b);
    SetNext(a, b);
}

void MemoryBank_Z::UnlinkNextBlock(uint32_t a)
{
    const uint32_t next = Next(a);
    if (next == end)
        return;
    const uint32_t after = Next(next);
    SetNext(a, after);
    if (after != end)
        SetPrev(after, a);
}

// The block after this one must have left its class array already: its header becomes ordinary
// bytes of the merged block, and an entry naming it would be stale.
void MemoryBank_Z::Absorb(uint32_t block)
{
    UnlinkNextBlock(block);
    --blockCount;
}

void MemoryBank_Z::LinkAfter(uint32_t block, uint32_t split)
{
    // The new header's words hold payload bytes until now: its flags start clear.
    SetWord0(split, 0);
    SetWord1(split, 0);
    LinkBlockAfter(split, block);
    ++blockCount;
}

void MemoryBank_Z::SplitOffFree(uint32_t block, uint32_t rest)
{
    // The block shrinks here, so it must not be listed in a class at this point.
    LinkAfter(block, rest);
    const uint32_t next = Next(rest);
    // Happens when a used block shrinks in front of a free one; two free neighbours must not
    // remain.
    if (next != end && IsFree(next)) {
        RemoveFree(next);
        freeBytes -= BlockSize(next);
        Absorb(rest);
    }
    InsertFree(rest);
    freeBytes += BlockSize(rest);
}

// Expects a block that is in no class array. Merging downwards moves the block's start to prev, so
// the next neighbour is looked up afterwards; the result is listed only at its final size.
uint32_t MemoryBank_Z::ReleaseBlock(uint32_t block)
{
    const uint32_t prev = Prev(block);
    if (prev != 0 && IsFree(prev)) {
        RemoveFree(prev);
        freeBytes -= BlockSize(prev);
        Absorb(prev);
        block = prev;
    }
    const uint32_t next = Next(block);
    if (next != end && IsFree(next)) {
        RemoveFree(next);
        freeBytes -= BlockSize(next);
        Absorb(block);
    }
    SetFlag(block, kFlagMark | kFlagHigh, false);
    InsertFree(block);
    freeBytes += BlockSize(block);
    return block;
}

void* MemoryBank_Z::Alloc(uint32_t size, uint32_t alignment)
{
    const auto [roundedSize, code, needed] = SizeRequest(size, alignment);
    // Comparing the 64-bit sum with the region's size comes before the narrowing below, which
    // could otherwise turn a huge request into a small one.
    if (begin == nullptr || code > kMaxAlignCode || needed > end)
        return nullptr;
    const auto n = static_cast<uint32_t>(needed);
    uint32_t block = FindBest(n, 0, kNoLimit, false);
    // Best fit alone may pick a hole among the high blocks. The search is then repeated below the
    // marker, and if nothing fits there the lowest fitting block is taken.
    if (block != 0 && block >= marker) {
        block = FindBest(n, 0, marker, false);
        if (block == 0)
            block = FindExtreme(n, false);
    }
    if (block == 0)
        return nullptr;
    RemoveFree(block);
    freeBytes -= BlockSize(block);
    SetAlignCode(block, code);
    const uint32_t payload = PayloadOffset(block, 4u << code);
    const uint32_t used = payload - block + static_cast<uint32_t>(roundedSize);
    // A rest under 20 bytes stays with the block as slack. In a fresh region of 4,096 bytes,
    // Alloc(10, 4) uses 8 + 12 = 20 bytes at 1,140 and leaves a free block of 2,936 bytes at
    // 1,160.
    if (BlockSize(block) >= used + kMinSplitRest)
        SplitOffFree(block, block + used);
    SetFlag(block, kFlagMark | kFlagHigh, false);
    StorePadding(block, payload);
    GrowClassTableIfNeeded();
    return begin + payload;
}

void* MemoryBank_Z::AllocHigh(uint32_t size, uint32_t alignment)
{
    const auto [roundedSize, code, needed] = SizeRequest(size, alignment);
    if (begin == nullptr || code > kMaxAlignCode || needed > end)
        return nullptr;
    const auto n = static_cast<uint32_t>(needed);
    // Holes above the marker come first, so that the high area grows downwards only when none of
    // them fits.
    uint32_t block = FindBest(n, marker, kNoLimit, true);
    if (block == 0)
        block = FindExtreme(n, true);
    if (block == 0)
        return nullptr;
    RemoveFree(block);
    freeBytes -= BlockSize(block);
    const uint32_t alignmentBytes = 4u << code;
    uint32_t used = block;
    uint32_t payload = 0;
    if (BlockSize(block) > n + kMinSplitRest) {
        // Carved from the block's end; the front part stays free.
        const uintptr_t base = reinterpret_cast<uintptr_t>(begin);
        const uintptr_t last = base + Next(block) - roundedSize;
        // Rounded down, so the payload ends at or before the block's end. With the base at 4,096
        // and the block ending at offset 4,096, 10 bytes at alignment 16 give 4,084, then payload
        // 4,080 and header 4,072.
        payload = static_cast<uint32_t>((last & ~static_cast<uintptr_t>(alignmentBytes - 1)) - base);
        used = payload - kHeaderBytes;
        // The new header starts with clear flags, so ReleaseBlock sees a used neighbour and does
        // not merge the carved part back into the front.
        LinkAfter(block, used);
        ReleaseBlock(block);
    } else {
        payload = PayloadOffset(block, alignmentBytes);
    }
    SetAlignCode(used, code);
    SetFlag(used, kFlagFree | kFlagMark, false);
    SetFlag(used, kFlagHigh, true);
    StorePadding(used, payload);
    // Keeps the marker at the lowest high block, which Check verifies.
    marker = std::min(marker, used);
    GrowClassTableIfNeeded();
    return begin + payload;
}

void MemoryBank_Z::MoveMarkerPast(uint32_t block)
{
    // No high block lies below the marker, so the next one can only be further up.
    for (uint32_t b = Next(block); b != end; b = Next(b)) {
        if ((Flags(b) & (kFlagFree | kFlagHigh)) == kFlagHigh) {
            marker = b;
            return;
        }
    }
    marker = end;
}

void MemoryBank_Z::Free(void* payload)
{
    if (payload == nullptr)
        return;
    const uint32_t block = HeaderOf(payload);
    ENGINE_CHECK(!IsFree(block), "memory bank block freed twice");
    // Done before the release, while the block is still linked and its high flag is set.
    if ((Flags(block) & kFlagHigh) != 0 && block == marker)
        MoveMarkerPast(block);
    ReleaseBlock(block);
    GrowClassTableIfNeeded();
}

// The size of the free block that would result if this block were released now.
uint32_t MemoryBank_Z::FreeNeighbourhood(uint32_t block) const
{
    uint32_t size = BlockSize(block);
    const uint32_t prev = Prev(block);
    if (prev != 0 && IsFree(prev))
        size += BlockSize(prev);
    const uint32_t next = Next(block);
    if (next != end && IsFree(next))
        size += BlockSize(next);
    return size;
}

void* MemoryBank_Z::Realloc(void* payload, uint32_t size)
{
    if (payload == nullptr)
        return Alloc(size, 4);
    const uint32_t block = HeaderOf(payload);
    ENGINE_CHECK(!IsFree(block), "memory bank block reallocated after its free");
    const uint64_t rounded = Round4(size);
    if (rounded > end)
        return nullptr;
    const auto wanted = static_cast<uint32_t>(rounded);
    const uint32_t offset = OffsetOf(payload);
    // The new block is taken while the old one is still in use, so the two never overlap and a
    // failure costs nothing. The alignment is carried over; a high block that moves becomes an
    // ordinary one.
    void* moved = Alloc(wanted, 4u << AlignCode(block));
    if (moved == nullptr)
        return ReallocInPlace(block, offset, wanted);
    const uint32_t usable = Next(block) - offset;
    // With 40 usable bytes, a wish for 32 passes the size test (32 + 12 >= 40) and one for 24 does
    // not. The old place is then kept if giving up the new one leaves the larger free block.
    if (usable >= wanted && wanted + 12 >= usable &&
        FreeNeighbourhood(block) < FreeNeighbourhood(HeaderOf(moved))) {
        // Almost the same size: moving would only spread the free space.
        Free(moved);
        return payload;
    }
    // The requested size is not stored, so the old payload counts up to the block's end, slack
    // included.
    std::memcpy(moved, payload, std::min(usable, wanted));
    Free(payload);
    return moved;
}

// Used when no free block can hold a copy. The payload keeps its address, so only the space behind
// it can help; when that is too little, nothing has been changed yet.
void* MemoryBank_Z::ReallocInPlace(uint32_t block, uint32_t payload, uint32_t size)
{
    const uint32_t needed = payload - block + size;
    if (BlockSize(block) < needed) {
        const uint32_t next = Next(block);
        if (next == end || !IsFree(next) || BlockSize(block) + BlockSize(next) < needed)
            return nullptr;
        RemoveFree(next);
        freeBytes -= BlockSize(next);
        Absorb(block);
    }
    // Covers shrinking as well as growing: a block of 60 bytes that absorbs 100 and needs 120
    // gives 40 back.
    if (BlockSize(block) >= needed + kMinSplitRest)
        SplitOffFree(block, block + needed);
    GrowClassTableIfNeeded();
    return begin + payload;
}

// The class table lives in the bank itself. When the bank has no room for the larger table it
// goes to the heap rather than let a class array overflow.
void MemoryBank_Z::GrowClassTableIfNeeded()
{
    // The Alloc and Free below end in this function too; the growing flag stops them from starting
    // a second growth.
    if (!growNeeded || growing)
        return;
    growing = true;
    const uint32_t capacity = classCapacity * 3 / 2;
    const uint32_t entries = kClassCount * capacity;
    // From capacity 16 to 24 this asks for 384 entries, 1,536 bytes. The table is a used block
    // like the others, so it appears in the block count and, until marked, in CountUnmarked.
    auto* table = static_cast<uint32_t*>(Alloc(entries * static_cast<uint32_t>(sizeof(uint32_t)), 4));
    const bool onHeap = table == nullptr;
    if (onHeap)
        table = new uint32_t[entries];
    // Copied after the Alloc, which itself edits the old arrays. Each class moves separately
    // because its start depends on the capacity: class 2 goes from entry 32 to entry 48.
    for (uint32_t c = 0; c < kClassCount; ++c)
        std::memcpy(table + c * capacity, ClassArray(c), classCounts[c] * sizeof(uint32_t));
    uint32_t* old = classTable;
    const bool oldInBank = tableInBank;
    const bool oldOnHeap = tableOnHeap;
    classTable = table;
    classCapacity = capacity;
    tableInBank = !onHeap;
    tableOnHeap = onHeap;
    // Cleared before the old table is freed, since that Free may fill a class and ask for another
    // growth, which the next operation then carries out.
    growNeeded = false;
    // The new table must be in place by now: this Free lists a block and would otherwise write
    // into the memory it releases.
    if (oldInBank)
        Free(old);
    if (oldOnHeap)
        delete[] old;
    growing = false;
}

uint32_t MemoryBank_Z::LargestFree() const
{
    for (uint32_t c = kClassCount; c > 0; --c) {
        // Classes ascend by size and each array starts with its largest block, so the first entry
        // found is the answer.
        if (classCounts[c - 1] > 0)
            return BlockSize(ClassArray(c - 1)[0]);
    }
    return 0;
}

uint32_t MemoryBank_Z::CountFree(const void* address, uint32_t minimum) const
{
    const uintptr_t limit = reinterpret_cast<uintptr_t>(address);
    uint32_t count = 0;
    for (uint32_t c = 0; c < kClassCount; ++c) {
        const uint32_t* entries = ClassArray(c);
        for (uint32_t i = 0; i < classCounts[c]; ++i) {
            // The address compared is that of the block's header, not of its payload.
            if (BlockSize(entries[i]) >= minimum && reinterpret_cast<uintptr_t>(begin + entries[i]) <= limit)
                ++count;
        }
    }
    return count;
}

void MemoryBank_Z::Mark(bool flag)
{
    if (begin == nullptr)
        return;
    for (uint32_t b = FirstBlock(); b != end; b = Next(b)) {
        if (!IsFree(b))
            SetFlag(b, kFlagMark, flag);
    }
}

uint32_t MemoryBank_Z::CountUnmarked() const
{
    uint32_t count = 0;
    if (begin == nullptr)
        return 0;
    for (uint32_t b = FirstBlock(); b != end; b = Next(b)) {
        if ((Flags(b) & (kFlagFree | kFlagMark)) == 0)
            ++count;
    }
    return count;
}

// Every entry must be a free block of its class, in order, before the walk may trust them.
bool MemoryBank_Z::CheckClassEntries(uint32_t& entries) const
{
    entries = 0;
    for (uint32_t c = 0; c < kClassCount; ++c) {
        // A larger count would reach into the next class's array.
        if (classCounts[c] > classCapacity)
            return false;
        const uint32_t* array = ClassArray(c);
        for (uint32_t i = 0; i < classCounts[c]; ++i) {
            const uint32_t block = array[i];
            if (block < FirstBlock() || block > end - kHeaderBytes || block % 4 != 0 || !IsFree(block))
                return false;
            const uint32_t next = Next(block);
            // The link is tested before the size derived from it is used, as a next below the
            // block would wrap the subtraction.
            if (next <= block || next > end || SizeClass(next - block) != c)
                return false;
            if (i > 0 && BlockSize(array[i - 1]) < next - block)
                return false;
        }
        entries += classCounts[c];
    }
    return true;
}

bool MemoryBank_Z::CheckBlockLinks(uint32_t block, uint32_t prev) const
{
    if (block < FirstBlock() || block > end - kHeaderBytes || block % 4 != 0 || Prev(block) != prev)
        return false;
    const uint32_t next = Next(block);
    // Each link must lead at least one header further, so a walk over checked links cannot go
    // round in circles.
    return next >= block + kHeaderBytes && next <= end && next % 4 == 0;
}

bool MemoryBank_Z::Check() const
{
    if (begin == nullptr)
        return blockCount == 0;
    uint32_t entries = 0;
    if (!CheckClassEntries(entries))
        return false;
    uint32_t walked = 0;
    uint32_t freeBlocks = 0;
    uint64_t freeSum = 0;
    uint32_t lowestHigh = end;
    bool prevFree = false;
    uint32_t prev = 0;
    for (uint32_t b = FirstBlock(); b != end; prev = b, b = Next(b)) {
        // The block count bounds the walk.
        if (++walked > blockCount || !CheckBlockLinks(b, prev))
            return false;
        if (IsFree(b)) {
            uint32_t index = 0;
            // Two free blocks in a row mean that a merge was missed.
            if (prevFree || !FindInClass(b, index))
                return false;
            ++freeBlocks;
            freeSum += BlockSize(b);
        } else if ((Flags(b) & kFlagHigh) != 0 && lowestHigh == end) {
            lowestHigh = b;
        }
        prevFree = IsFree(b);
    }
    // Each free block was found in its class; equal totals then show that the arrays hold no
    // duplicate or stray entry.
    return walked == blockCount && freeBlocks == entries && freeSum == freeBytes && marker == lowestHigh;
}
