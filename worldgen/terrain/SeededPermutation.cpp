#include "worldgen/terrain/SeededPermutation.h"

namespace {

// The table opens with the eight values that worlds made from it have always started with. The
// other 248 follow the walk v(k) = (167 k + 89) mod 256 for k = 0, 1, ..., 255, skipping those
// eight: 167 is odd, so the walk meets every byte value once, and its large stride scatters
// neighbouring indices across the range. A test freezes the whole table: changing it changes
// every generated world.
constexpr uint8_t kOpening[8] = {232, 186, 227, 20, 79, 131, 160, 169};

constexpr bool IsOpening(uint32_t value)
{
    for (const uint8_t v : kOpening) {
        if (v == value)
            return true;
    }
    return false;
}

constexpr Permutation256 MakeBase()
{
    Permutation256 table{};
    std::size_t next = 0;
    for (const uint8_t v : kOpening)
        table[next++] = v;
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t value = (167u * k + 89u) & 255u;
        if (!IsOpening(value))
            table[next++] = static_cast<uint8_t>(value);
    }
    return table;
}

constexpr Permutation256 kBase = MakeBase();

} // namespace

namespace seededpermutation {

const Permutation256& Base() { return kBase; }

Permutation256 Build(int32_t seed)
{
    const uint32_t bits = static_cast<uint32_t>(seed);
    const uint32_t s0 = bits & 255u;
    const uint32_t s1 = (bits >> 8) & 255u;
    const uint32_t s2 = (bits >> 16) & 255u;
    const uint32_t s3 = (bits >> 24) & 255u;
    bool taken[256] = {};
    Permutation256 out{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t k = kBase[(i + s0) & 255u];
        k = kBase[(k + i + s1) & 255u];
        k = kBase[(k + i + s2) & 255u];
        k = (k + i + s3) & 255u;
        // 256 entries and 256 slots: some slot from k on is always free.
        for (uint32_t probe = 0; probe < 256; ++probe) {
            const uint32_t slot = (k + probe) & 255u;
            if (!taken[slot]) {
                taken[slot] = true;
                out[i] = kBase[slot];
                break;
            }
        }
    }
    return out;
}

} // namespace seededpermutation
