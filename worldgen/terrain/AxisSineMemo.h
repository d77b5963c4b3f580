#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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
        if (entry.Keeps(bits))
            return entry.sines;
        entry.bits = bits;
        entry.filled = true;
        entry.sines = {std::sin(0.002f * c), std::sin(0.05f * c)};
        return entry.sines;
    }

    /// The sines of count coordinates (at most kMostAtOnce), slowOut[i] and fastOut[i] those of
    /// At(c[i]) with the coordinates asked in order, which leave the same entries behind; the sines
    /// the table lacks are found side by side.
    void AtEach(const float* c, int count, float* slowOut, float* fastOut)
    {
        // The slow sines' arguments and then the fast ones', found in one run.
        float sines[2 * kMostAtOnce];
        int missSlot[kMostAtOnce];
        int missAt[kMostAtOnce];
        int misses = 0;
        // Coordinates found in an entry that this query filled: their sines come with its own.
        int lateAt[kMostAtOnce];
        int lateFrom[kMostAtOnce];
        int late = 0;
        for (int i = 0; i < count; ++i) {
            const uint32_t bits = std::bit_cast<uint32_t>(c[i]);
            const int slot = static_cast<int>(Slot(bits));
            Entry& entry = entries[slot];
            if (entry.Keeps(bits)) {
                int m = misses - 1;
                while (m >= 0 && missSlot[m] != slot)
                    --m;
                if (m < 0) {
                    slowOut[i] = entry.sines.slow;
                    fastOut[i] = entry.sines.fast;
                } else {
                    lateAt[late] = i;
                    lateFrom[late++] = m;
                }
                continue;
            }
            entry.bits = bits;
            entry.filled = true;
            missSlot[misses] = slot;
            missAt[misses] = i;
            sines[misses] = 0.002f * c[i];
            sines[kMostAtOnce + misses++] = 0.05f * c[i];
        }
        if (misses == 0)
            return;
        std::memmove(sines + misses, sines + kMostAtOnce, sizeof(float) * static_cast<size_t>(misses));
        SineLanes(sines, sines, 2 * misses);
        const float* slow = sines;
        const float* fast = sines + misses;
        for (int m = 0; m < misses; ++m) {
            entries[missSlot[m]].sines = {slow[m], fast[m]};
            slowOut[missAt[m]] = slow[m];
            fastOut[missAt[m]] = fast[m];
        }
        for (int l = 0; l < late; ++l) {
            slowOut[lateAt[l]] = slow[lateFrom[l]];
            fastOut[lateAt[l]] = fast[lateFrom[l]];
        }
    }

    static constexpr int kMostAtOnce = 64;

    /// Whether c's sines are kept.
    bool Holds(float c) const
    {
        const uint32_t bits = std::bit_cast<uint32_t>(c);
        return entries[Slot(bits)].Keeps(bits);
    }

private:
    struct Entry {
        uint32_t bits = 0;
        bool filled = false;
        Sines sines;

        bool Keeps(uint32_t coordinate) const { return filled && bits == coordinate; }
    };

    static uint32_t Slot(uint32_t bits) { return (bits * 0x9E3779B1u) >> 24; }

    Entry entries[kEntries];
};
