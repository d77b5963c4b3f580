#pragma once

#include <cstdint>

/// Symbol counts of one context of the arithmetic coder: byte values 0 to 255 and the end symbol
/// 256. In an adaptive table the slot of byte value 254 doubles as the escape to the uniform table;
/// counts are never rescaled, so a total must stay at or below 2^29 for the coder's unit to stay 1 or more.
/// Beside the plain counts a Fenwick tree over the byte values keeps their running sums, so that the
/// sum below a symbol, the symbol holding a target count and counting a symbol each take at most
/// nine steps, not a walk over 257. The end symbol, last of all, is counted outside the tree: the sum
/// below it is the tree's root.
/// The Fenwick tree nodes that counting a symbol climbs through and that summing below it descends
/// through, worked out at compile time for all 257 symbols. Every climb has nine steps and every
/// descent eight: a climb that ends early (the end symbol's at once) goes on in spare slots (one per
/// step, so that the spare increments do not wait for one another), a descent that ends early goes
/// on at node 0, which holds 0.
struct FenwickPaths {
    static constexpr int kSymbols = 257;
    static constexpr unsigned kNodes = 256;
    static constexpr int kClimbSteps = 9;
    static constexpr int kDescentSteps = 8;

    uint16_t climb[kSymbols][kClimbSteps];
    uint16_t descent[kSymbols][kDescentSteps];

    static constexpr FenwickPaths Make()
    {
        FenwickPaths paths{};
        for (int s = 0; s < kSymbols; ++s) {
            unsigned up = static_cast<unsigned>(s) + 1;
            for (int step = 0; step < kClimbSteps; ++step) {
                paths.climb[s][step] = static_cast<uint16_t>(up <= kNodes ? up : kNodes + 1 + step);
                up = up <= kNodes ? up + (up & (0u - up)) : up;
            }
            unsigned down = static_cast<unsigned>(s);
            for (int step = 0; step < kDescentSteps; ++step) {
                paths.descent[s][step] = static_cast<uint16_t>(down);
                down &= down - 1;
            }
        }
        return paths;
    }
};

inline constexpr FenwickPaths kPaths = FenwickPaths::Make();

struct FrequencyTable {
    static constexpr int kSymbolCount = 257;
    static constexpr int kEscapeSymbol = 254;
    static constexpr int kEndSymbol = 256;
    /// The byte values, a power of two: a search halves it step by step.
    static constexpr int kTreeSize = 256;
    static constexpr int kClimbSteps = FenwickPaths::kClimbSteps;
    static constexpr int kDescentSteps = FenwickPaths::kDescentSteps;

    /// tree[i] holds the counts of byte values i - (i & -i) to i - 1; tree[0] stays 0, tree[256]
    /// holds all of them, and past it one spare slot per step takes the increments of a climb that
    /// ended early. The tree comes first, so that its root shares a cache line with the total: a
    /// table that the order-1 model comes back to costs fewer lines.
    alignas(64) uint32_t tree[kTreeSize + 1 + kClimbSteps];
    uint32_t total;
    bool uniform;
    uint32_t count[kSymbolCount];

    /// Only the escape and the end symbol counted once.
    void ResetAdaptive()
    {
        for (uint32_t& c : count)
            c = 0;
        for (uint32_t& t : tree)
            t = 0;
        total = 0;
        uniform = false;
        Add(kEscapeSymbol);
        Add(kEndSymbol);
    }

    /// Every symbol counted once; never changes afterwards.
    void ResetUniform()
    {
        for (uint32_t& t : tree)
            t = 0;
        total = 0;
        for (int s = 0; s < kSymbolCount; ++s) {
            count[s] = 0;
            Add(s);
        }
        uniform = true;
    }

    /// Counts symbol once more, in the nodes of its precomputed climb: their indices do not wait for
    /// one another, so the nine increments run side by side.
    void Add(int symbol)
    {
        ++count[symbol];
        ++total;
        const uint16_t* climb = kPaths.climb[symbol];
        for (int step = 0; step < kClimbSteps; ++step)
            ++tree[climb[step]];
    }

    /// Sum of the counts of the symbols below symbol, over its precomputed descent.
    uint32_t Below(int symbol) const
    {
        const uint16_t* descent = kPaths.descent[symbol];
        uint32_t sum = 0;
        for (int step = 0; step < kDescentSteps; ++step)
            sum += tree[descent[step]];
        return sum;
    }

    /// The symbol s with Below(s) <= target < Below(s) + count[s] (never one counted 0), and its
    /// Below(s) in below. target must lie below the total.
    int Find(uint32_t target, uint32_t& below) const
    {
        if (tree[kTreeSize] <= target) {
            below = tree[kTreeSize];
            return kEndSymbol;
        }
        unsigned at = 0;
        uint32_t rest = target;
        for (unsigned step = kTreeSize / 2; step != 0; step >>= 1) {
            const uint32_t sum = tree[at + step];
            if (sum <= rest) {
                at += step;
                rest -= sum;
            }
        }
        below = target - rest;
        return static_cast<int>(at);
    }

    /// Find(offset / unit) without the division: a sum s of counts lies at or below the target when
    /// s * unit lies at or below offset. Exact, since offset / unit is below the total and unit times
    /// the total fits 31 bits (the coder's interval), so no product of a partial sum wraps.
    int FindScaled(uint32_t offset, uint32_t unit, uint32_t& below) const
    {
        if (tree[kTreeSize] * unit <= offset) {
            below = tree[kTreeSize];
            return kEndSymbol;
        }
        unsigned at = 0;
        uint32_t sum = 0;
        uint32_t rest = offset;
        for (unsigned step = kTreeSize / 2; step != 0; step >>= 1) {
            const uint32_t node = tree[at + step];
            if (node * unit <= rest) {
                at += step;
                sum += node;
                rest -= node * unit;
            }
        }
        below = sum;
        return static_cast<int>(at);
    }
};
