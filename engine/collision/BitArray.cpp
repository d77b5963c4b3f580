/*
 * Keeps bits packed in 32-bit words and counts, clears and searches them, mostly a word at a time.
 * Inclusive bit ranges become word masks, so counting and clearing agree on where a range ends.
 * Results stop at the bit count, because the last word can hold leftover bits beyond it.
 */
#include "engine/collision/BitArray.h"

#include <bit>

namespace {

int32_t WordCountFor(int32_t bitCount)
{
    return (bitCount + 31) / 32;
}

// Bits from..to (0 to 31, both included) of a word.
uint32_t MaskOf(uint32_t from, uint32_t to)
{
    // Shifting a 32-bit value by 32 is undefined, so bit 31 gets its own case. From 4 to 7 gives
    // 0xFF & ~0xF = 0xF0.
    const uint32_t upTo = to == 31 ? 0xFFFFFFFFu : (1u << (to + 1)) - 1u;
    return upTo & ~((1u << from) - 1u);
}

} // namespace

void BitArray::Resize(int32_t count)
{
    const int32_t kept = bitCount < count ? bitCount : count;
    const uint32_t wordCount = static_cast<uint32_t>(WordCountFor(count < 0 ? 0 : count));
    const uint32_t oldWords = words.GetCount();
    words.SetCount(wordCount, true, 0u);
    // Must be set before the clearing below, which cuts its range at bitCount: growing from 40 to
    // 70 clears bits 40 to 69, and the old count would leave nothing to clear.
    bitCount = count < 0 ? 0 : count;
    // Bits past the old count may hold stale marks; the ones that join the array start clear.
    if (bitCount > kept && oldWords > 0)
        ClearBitRange(bitCount - 1, kept, *this);
}

int32_t BitArray::CountSetUpTo(int32_t index) const
{
    if (index < 0 || bitCount == 0)
        return 0;
    if (index >= bitCount)
        index = bitCount - 1;
    const uint32_t last = Word(index);
    int32_t count = 0;
    for (uint32_t w = 0; w < last; ++w)
        count += std::popcount(words[w]);
    return count + std::popcount(words[last] & MaskOf(0, Bit(index)));
}

int32_t BitArray::CountSet() const
{
    return CountSetUpTo(bitCount - 1);
}

void ClearBitRange(int32_t high, int32_t low, BitArray& array)
{
    if (low < 0)
        low = 0;
    if (high >= array.bitCount)
        high = array.bitCount - 1;
    if (low > high)
        return;
    const uint32_t first = BitArray::Word(low);
    const uint32_t last = BitArray::Word(high);
    // Both ends in one word need a single combined mask; two separate masks would also clear bits
    // outside the range.
    if (first == last) {
        array.words[first] &= ~MaskOf(BitArray::Bit(low), BitArray::Bit(high));
        return;
    }
    array.words[first] &= ~MaskOf(BitArray::Bit(low), 31);
    for (uint32_t w = first + 1; w < last; ++w)
        array.words[w] = 0;
    array.words[last] &= ~MaskOf(0, BitArray::Bit(high));
}

int32_t BitArrayFindNext(int32_t start, bool wanted, const BitArray& array)
{
    const int32_t bitCount = array.GetBitCount();
    if (start < 0)
        start = 0;
    if (start >= bitCount)
        return -1;
    const DynArray_Z<uint32_t, 32>& words = array.GetWords();
    const uint32_t wordCount = static_cast<uint32_t>(WordCountFor(bitCount));
    // Looking for a clear bit is looking for a set bit of the inverted word.
    const uint32_t flip = wanted ? 0u : 0xFFFFFFFFu;
    uint32_t w = static_cast<uint32_t>(start) / 32;
    uint32_t word = (words[w] ^ flip) & ~((1u << (static_cast<uint32_t>(start) % 32)) - 1u);
    while (word == 0) {
        if (++w == wordCount)
            return -1;
        word = words[w] ^ flip;
    }
    const int32_t found = static_cast<int32_t>(w * 32 + static_cast<uint32_t>(std::countr_zero(word)));
    // The hit may lie in the unused tail of the last word, which counts as none.
    return found < bitCount ? found : -1;
}

int32_t BitArrayFindPrevSet(int32_t index, const BitArray& array)
{
    if (index >= array.GetBitCount())
        index = array.GetBitCount() - 1;
    while (index >= 0 && !array.Test(index))
        --index;
    // A negative index would otherwise come back as itself instead of "none".
    return index < 0 ? -1 : index;
}
