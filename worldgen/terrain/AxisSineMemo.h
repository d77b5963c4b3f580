#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

/// The two sines of one world coordinate that the dune pattern reads, sin(0.002 c) and sin(0.05 c),
/// kept in a small table by the coordinate's bits. A camera's ground and a height grid come back to
/// the same rows and columns, whose sines are then read rather than computed again; the values are
/// those of the sines themselves, whatever the order of the queries. One thread at a time.
class AxisSineMemo {
public:
    static constexpr int kEntries = 256;

    struct Sines {
        float slow = 0.0f;   ///< sin(0.002 c)
        float fast = 0.0f;   ///< sin(0.05 c)
    };

    Sines At(float c)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(c);
        Entry& entry = entries[Slot(bits)];
        if (entry.filled && entry.bits == bits)
            return entry.sines;
        entry.bits = bits;
        entry.filled = true;
        entry.sines = {std::sin(0.002f * c), std::sin(0.05f * c)};
        return entry.sines;
    }

private:
    struct Entry {
        uint32_t bits = 0;
        bool filled = false;
        Sines sines;
    };

    static uint32_t Slot(uint32_t bits) { return (bits * 0x9E3779B1u) >> 24; }

    Entry entries[kEntries];
};
