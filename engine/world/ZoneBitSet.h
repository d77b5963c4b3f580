#pragma once

#include <cstdint>
#include <vector>

/// A fixed number of bits over the polygons, edges or points of a zone, cleared in one pass.
/// Main thread.
class ZoneBitSet {
public:
    /// Holds bitCount bits, all clear.
    void Resize(uint32_t bitCount)
    {
        bits = bitCount;
        words.assign((bitCount + 31) / 32, 0u);
    }
    void ClearAll() { words.assign(words.size(), 0u); }
    /// Bits at or past the size are never set and read as clear.
    void Set(uint32_t i)
    {
        if (i < bits)
            words[i >> 5] |= 1u << (i & 31);
    }
    void Clear(uint32_t i)
    {
        if (i < bits)
            words[i >> 5] &= ~(1u << (i & 31));
    }
    bool Test(uint32_t i) const { return i < bits && (words[i >> 5] >> (i & 31) & 1u) != 0; }
    uint32_t Size() const { return bits; }

private:
    uint32_t bits = 0;
    std::vector<uint32_t> words;
};
