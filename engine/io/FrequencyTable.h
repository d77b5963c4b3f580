#pragma once

#include <cstdint>

/// Rows of 16 increments: row k holds 1 in the lanes above lane k and 0 elsewhere. Counting a symbol
/// adds one of them to a row of running sums.
struct RowIncrements {
    static constexpr int kLanes = 16;
    alignas(64) uint32_t row[kLanes][kLanes];

    static constexpr RowIncrements Make()
    {
        RowIncrements inc{};
        for (int k = 0; k < kLanes; ++k)
            for (int j = 0; j < kLanes; ++j)
                inc.row[k][j] = j > k ? 1u : 0u;
        return inc;
    }
};

inline constexpr RowIncrements kRowIncrements = RowIncrements::Make();

/// Symbol counts of one context of the arithmetic coder: byte values 0 to 255 and the end symbol
/// 256. In an adaptive table the slot of byte value 254 doubles as the escape to the uniform table;
/// counts are never rescaled, so a total must stay at or below 2^29 for the coder's unit to stay 1 or more.
/// The counts are kept as running sums in two levels of 16: for each block of 16 byte values the counts
/// of the byte values below the block, and for each byte value the counts below it within its block.
/// The sums below and up to a symbol are two reads each, finding the symbol that holds a target is a
/// binary search in two rows of 16, and counting a symbol adds a row of increments to two rows, a few
/// vector instructions. The end symbol, last of all, is counted beside the rows: the sum below it is
/// the count of every byte value, and the sum up to it the total.
struct FrequencyTable {
    static constexpr int kSymbolCount = 257;
    static constexpr int kEscapeSymbol = 254;
    static constexpr int kEndSymbol = 256;
    /// Byte values in a block, and blocks.
    static constexpr int kRow = RowIncrements::kLanes;

    /// blocks[b]: counts of the byte values below 16 b; blocks[16] counts all of them and shares a
    /// cache line with the total and its reciprocal.
    alignas(64) uint32_t blocks[kRow + 1];
    uint32_t total;
    /// 2^64 / total rounded up (meaningless below a total of 2, which every reset table has): the
    /// coder divides by the total with one multiplication, and the division that gives it is done
    /// when a count changes, not when the next symbol waits for it.
    uint64_t reciprocal;
    bool uniform;
    /// within[s]: counts of the byte values from 16 (s / 16) up to s - 1. A spare row, always 0, past
    /// the last lets the sum up to any byte value read the next lane.
    alignas(64) uint32_t within[kRow * kRow + kRow];

    /// Only the escape and the end symbol counted once.
    void ResetAdaptive()
    {
        Clear();
        uniform = false;
        Add(kEscapeSymbol);
        Add(kEndSymbol);
    }

    /// Every symbol counted once; never changes afterwards.
    void ResetUniform()
    {
        Clear();
        for (int s = 0; s < kSymbolCount; ++s)
            Add(s);
        uniform = true;
    }

    /// Counts symbol once more.
    void Add(int symbol)
    {
        ++total;
        reciprocal = ~uint64_t{0} / total + 1;
        if (symbol == kEndSymbol)
            return;
        const unsigned block = static_cast<unsigned>(symbol) / kRow;
        AddAbove(blocks, block);
        ++blocks[kRow];
        AddAbove(within + block * kRow, static_cast<unsigned>(symbol) % kRow);
    }

    /// Sum of the counts of the symbols below symbol.
    uint32_t Below(int symbol) const
    {
        return symbol == kEndSymbol ? blocks[kRow] : blocks[static_cast<unsigned>(symbol) / kRow] + within[symbol];
    }

    /// Sum of the counts of the symbols up to symbol.
    uint32_t Above(int symbol) const
    {
        if (symbol == kEndSymbol)
            return total;
        return Above(static_cast<unsigned>(symbol) / kRow, static_cast<unsigned>(symbol) % kRow);
    }

    /// The symbol s with Below(s) <= target < Above(s) (never one counted 0), with Below(s) and
    /// Above(s). target must lie below the total.
    int Find(uint32_t target, uint32_t& below, uint32_t& above) const
    {
        if (blocks[kRow] <= target) {
            below = blocks[kRow];
            above = total;
            return kEndSymbol;
        }
        // Each row starts with 0, so both searches find a lane.
        const unsigned block = LastAtOrBelow(blocks, target);
        const uint32_t blockBelow = blocks[block];
        const uint32_t* row = within + block * kRow;
        const unsigned lane = LastAtOrBelow(row, target - blockBelow);
        below = blockBelow + row[lane];
        above = Above(block, lane);
        return static_cast<int>(block * kRow + lane);
    }

private:
    /// Half a row: one instruction where the processor has 32-byte vectors, two otherwise.
    using HalfRow = uint32_t __attribute__((vector_size(32), may_alias));

    void Clear()
    {
        for (uint32_t& b : blocks)
            b = 0;
        for (uint32_t& w : within)
            w = 0;
        total = 0;
        reciprocal = 0;
    }

    /// Sum up to a lane of a block: the next lane's sum, or the next block's for the last lane.
    uint32_t Above(unsigned block, unsigned lane) const
    {
        // Both read, so that the choice takes no branch.
        const uint32_t inRow = blocks[block] + within[block * kRow + lane + 1];
        const uint32_t nextBlock = blocks[block + 1];
        return lane == kRow - 1 ? nextBlock : inRow;
    }

    /// Adds 1 to the sums of a row above lane.
    static void AddAbove(uint32_t* row, unsigned lane)
    {
        for (int half = 0; half < kRow; half += kRow / 2) {
            *reinterpret_cast<HalfRow*>(row + half) +=
                *reinterpret_cast<const HalfRow*>(kRowIncrements.row[lane] + half);
        }
    }

    /// The last lane of a row of running sums (lane 0 holding 0) whose sum lies at or below target.
    static unsigned LastAtOrBelow(const uint32_t* row, uint32_t target)
    {
        unsigned at = 0;
        for (unsigned step = kRow / 2; step != 0; step /= 2) {
            if (row[at + step] <= target) {
                at += step;
                // Kept a branch, which the processor mostly foresees: a conditional move would put each
                // step's read on the chain from one symbol to the next.
                asm volatile("" : "+r"(at));
            }
        }
        return at;
    }
};
