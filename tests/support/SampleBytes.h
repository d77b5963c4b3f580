#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// Deterministic inputs for packer tests, the same on every machine.

/// Bytes of the classic 15-bit linear congruential generator from the given seed.
inline std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 214013u + 2531011u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

/// Words of a small vocabulary separated by spaces and line breaks, as script and parameter text is.
inline std::vector<uint8_t> TextBytes(size_t size, uint32_t seed)
{
    static constexpr std::string_view kWords[] = {
        "Vehicle", "the", "SetParameter", "road", "0.25", "//", "zone", "Load", "DB:>WORLD>",
        "camera", "speed", "=", "1", "terrain", "ObjectLib", "and", "wheel", "12.5", "TRUE", "of"};
    std::vector<uint8_t> bytes;
    bytes.reserve(size + 16);
    while (bytes.size() < size) {
        seed = seed * 214013u + 2531011u;
        const uint32_t r = (seed >> 16) & 0x7FFF;
        const std::string_view word = kWords[r % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
        bytes.push_back(r % 7 == 0 ? '\n' : ' ');
    }
    bytes.resize(size);
    return bytes;
}

/// The first size bytes (at most 65,536) of a sequence in which no two-byte pair occurs twice,
/// so that an LZ packer finds no match in it at all.
inline std::vector<uint8_t> PairUniqueBytes(size_t size)
{
    // De Bruijn sequence of order 2 over 256 symbols, by the Lyndon-word construction.
    std::vector<uint8_t> bytes;
    bytes.reserve(65536);
    for (int a = 0; a < 256; ++a) {
        bytes.push_back(static_cast<uint8_t>(a));
        for (int b = a + 1; b < 256; ++b) {
            bytes.push_back(static_cast<uint8_t>(a));
            bytes.push_back(static_cast<uint8_t>(b));
        }
    }
    bytes.resize(size);
    return bytes;
}
