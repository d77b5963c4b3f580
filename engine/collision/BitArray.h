#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// A growable array of bits for free-slot searches and used-entry marks: bit i lives in word
/// i / 32 at bit i % 32 (least significant first). Words past the bit count may hold anything;
/// every scan stops at the bit count. One thread at a time.
class BitArray {
public:
    /// Makes the array bitCount bits long; bits that were not there before are clear.
    void Resize(int32_t bitCount);
    int32_t GetBitCount() const { return bitCount; }

    /// index must lie in [0, bit count).
    bool Test(int32_t index) const { return (words[Word(index)] >> Bit(index)) & 1u; }
    void Set(int32_t index) { words[Word(index)] |= 1u << Bit(index); }
    void Clear(int32_t index) { words[Word(index)] &= ~(1u << Bit(index)); }

    /// Set bits among 0 to index, both included; 0 for a negative index. An index past the
    /// end counts up to the last bit.
    int32_t CountSetUpTo(int32_t index) const;

    /// Set bits among 0 to bit count - 1.
    int32_t CountSet() const;

    const DynArray_Z<uint32_t, 32>& GetWords() const { return words; }

private:
    static uint32_t Word(int32_t index) { return static_cast<uint32_t>(index) >> 5; }
    static uint32_t Bit(int32_t index) { return static_cast<uint32_t>(index) & 31u; }

    DynArray_Z<uint32_t, 32> words;
    int32_t bitCount = 0;

    friend void ClearBitRange(int32_t high, int32_t low, BitArray& array);
};

/// Clears every bit from low to high, both included; the part of the range outside [0, bit
/// count) is left alone.
void ClearBitRange(int32_t high, int32_t low, BitArray& array);

/// The first bit at or after start that holds wanted (true: set, false: clear) and lies below
/// the bit count, or -1. A negative start searches from 0.
int32_t BitArrayFindNext(int32_t start, bool wanted, const BitArray& array);

/// The highest set bit at or below index, or -1 (also for a negative index). An index past
/// the end searches from the last bit.
int32_t BitArrayFindPrevSet(int32_t index, const BitArray& array);
