#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

/// The two fixed inputs of about 1 MB on which the packers are measured and their packed bytes
/// pinned: script-like text, and binary resource-like data (vertex records of floats and 16-bit
/// indices). The same bytes on every machine.

namespace packer_corpora {

constexpr size_t kCorpusSize = 1 << 20;

inline uint32_t NextRandom(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

inline std::vector<uint8_t> MakeText()
{
    static constexpr std::string_view kWords[] = {
        "SetParameter", "Vehicle", "road", "camera", "terrain", "wheel", "zone", "LoadObjectLib", "the", "and",
        "DB:>WORLD>LEVEL01>", "//", "=", "TRUE", "FALSE", "0.25", "12.5", "-3", "speed", "grip", "#IF", "#ENDIF"};
    std::vector<uint8_t> text;
    uint32_t state = 1;
    while (text.size() < kCorpusSize) {
        const uint32_t words = 2 + NextRandom(state) % 6;
        for (uint32_t w = 0; w < words; ++w) {
            const std::string_view word = kWords[NextRandom(state) % std::size(kWords)];
            text.insert(text.end(), word.begin(), word.end());
            text.push_back(w + 1 < words ? ' ' : '\n');
        }
    }
    text.resize(kCorpusSize);
    return text;
}

inline std::vector<uint8_t> MakeBinary()
{
    std::vector<uint8_t> bytes;
    uint32_t state = 7;
    auto put = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    while (bytes.size() < kCorpusSize) {
        // A 32 x 32 grid of vertices (position, normal, uv), then the indices of its triangles.
        const float base = static_cast<float>(NextRandom(state) % 100);
        for (int z = 0; z < 32; ++z) {
            for (int x = 0; x < 32; ++x) {
                const float noise = static_cast<float>(NextRandom(state) % 64) / 256.0f;
                const float v[8] = {base + x * 0.5f, std::sin(x * 0.3f) + noise, base + z * 0.5f, 0.0f, 1.0f, 0.0f,
                                    x / 31.0f, z / 31.0f};
                put(v, sizeof v);
            }
        }
        for (uint16_t z = 0; z < 31; ++z) {
            for (uint16_t x = 0; x < 31; ++x) {
                const uint16_t i = static_cast<uint16_t>(z * 32 + x);
                const uint16_t tri[6] = {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 32),
                                         static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 33),
                                         static_cast<uint16_t>(i + 32)};
                put(tri, sizeof tri);
            }
        }
    }
    bytes.resize(kCorpusSize);
    return bytes;
}

} // namespace packer_corpora
