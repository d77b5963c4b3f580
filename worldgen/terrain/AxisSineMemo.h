#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/maths/SineLanes.h"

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

    /// The sines of count coordinates (at most kMostAtOnce), out[i] that of At(c[i]) with the
    /// coordinates asked in order, which leave the same entries behind; the sines the table lacks
    /// are found side by side.
    void AtEach(const float* c, int count, Sines* out)
    {
        float slow[kMostAtOnce] = {};
        float fast[kMostAtOnce] = {};
        int missSlots[kMostAtOnce];
        int source[kMostAtOnce];
        int misses = 0;
        for (int i = 0; i < count; ++i) {
            const uint32_t bits = std::bit_cast<uint32_t>(c[i]);
            const int slot = static_cast<int>(Slot(bits));
            Entry& entry = entries[slot];
            source[i] = -1;
            if (entry.filled && entry.bits == bits) {
                // An entry this query filled holds its sines only once they are found.
                for (int m = misses - 1; m >= 0 && source[i] < 0; --m)
                    source[i] = missSlots[m] == slot ? m : -1;
                if (source[i] < 0)
                    out[i] = entry.sines;
                continue;
            }
            entry.bits = bits;
            entry.filled = true;
            missSlots[misses] = slot;
            slow[misses] = 0.002f * c[i];
            fast[misses] = 0.05f * c[i];
            source[i] = misses++;
        }
        SineLanes(slow, slow, misses);
        SineLanes(fast, fast, misses);
        for (int m = 0; m < misses; ++m)
            entries[missSlots[m]].sines = {slow[m], fast[m]};
        for (int i = 0; i < count; ++i) {
            if (source[i] >= 0)
                out[i] = {slow[source[i]], fast[source[i]]};
        }
    }

    static constexpr int kMostAtOnce = 16;

    /// Whether c's sines are kept.
    bool Holds(float c) const
    {
        const uint32_t bits = std::bit_cast<uint32_t>(c);
        const Entry& entry = entries[Slot(bits)];
        return entry.filled && entry.bits == bits;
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
