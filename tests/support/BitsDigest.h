#pragma once

#include <bit>
#include <cstdint>

// FNV-1a 64 over 32-bit words, their bytes low first: the digest the tests pin exact outputs with
// (heights, relaxed points, face orders, routes), so that a faster version must give every bit.
class BitsDigest {
public:
    void Add(uint32_t word)
    {
        for (int b = 0; b < 4; ++b) {
            hash ^= (word >> (8 * b)) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    }
    /// The float's bits.
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xCBF29CE484222325ull;
};
