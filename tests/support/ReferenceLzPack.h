/*
 * Packs a byte buffer greedily, group by group: the constructor links positions by byte pair, Pack
 * asks Choose for the next group, and Choose compares Trial runs of up to four modes. A mode
 * trades match length against distance within a 16-bit code. A group is written as a 32-bit
 * control word followed by its literals and codes, and the next one starts where it ended. The
 * input is borrowed and must outlive the packer.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

/// The LZ packer written as plainly as its format allows, for comparing the engine's packer with:
/// every position chained by its first two bytes over the whole input, and every match found by
/// walking that chain from the newest candidate to the edge of the window. Slow on purpose.

namespace reference_lz {

struct TrialGroup {
    uint32_t mode = 0;
    uint32_t covered = 0;
    bool reachedEnd = false;
    std::vector<uint32_t> lengths;   ///< 0 for a literal
    std::vector<uint32_t> distances; ///< the literal byte for a literal
};

class Packer {
public:
    Packer(const uint8_t* input, uint32_t size) : in(input), size(size), older(size, -1)
    {
        std::vector<int32_t> newest(65536, -1);
        // The last byte starts no pair, so its link stays -1.
        for (uint32_t p = 0; p + 1 < size; ++p) {
            const uint32_t key = uint32_t{in[p]} << 8 | in[p + 1];
            older[p] = newest[key];
            newest[key] = static_cast<int32_t>(p);
        }
    }

    std::vector<uint8_t> Pack()
    {
        std::vector<uint8_t> out;
        PutLe32(out, size);
        // Placeholder for the packed size, patched in once the output is complete. That size
        // counts these eight header bytes too, so empty input gives a block of 8.
        PutLe32(out, 0);
        for (uint32_t position = 0; position < size;) {
            const TrialGroup group = Choose(position);
            uint32_t control = group.mode;
            for (size_t i = 0; i < group.lengths.size(); ++i) {
                // Item 0 takes bit 31 and item 29 takes bit 2, which leaves the low two bits for
                // the mode.
                if (group.lengths[i] != 0)
                    control |= 0x80000000u >> i;
            }
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<uint8_t>(control >> shift));
            for (size_t i = 0; i < group.lengths.size(); ++i) {
                if (group.lengths[i] == 0) {
                    out.push_back(static_cast<uint8_t>(group.distances[i]));
                    continue;
                }
                // Length minus 3 sits above distance minus 1. Mode 3, length 5 and distance 10
                // give (2 << 11) + 9 = 4105, written high byte first as 0x10, 0x09.
                const uint32_t code = ((group.lengths[i] - 3) << (14 - group.mode)) + group.distances[i] - 1;
                out.push_back(static_cast<uint8_t>(code >> 8));
                out.push_back(static_cast<uint8_t>(code));
            }
            position += group.covered;
        }
        const auto packed = static_cast<uint32_t>(out.size());
        for (int i = 0; i < 4; ++i)
            out[4 + i] = static_cast<uint8_t>(packed >> (8 * i));
        return out;
    }

private:
    static void PutLe32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    TrialGroup Choose(uint32_t position) const
    {
        const TrialGroup m3 = Trial(3, position);
        // Mode 2 spans at most 30 matches of 18 bytes, 540 in all, so it cannot beat a longer
        // group. The limits 300 and 180 below follow likewise from 10 and 6 bytes a match in modes
        // 1 and 0.
        if (m3.reachedEnd || m3.covered > 540)
            return m3;
        const TrialGroup m2 = Trial(2, position);
        if (m2.reachedEnd)
            return m2;
        TrialGroup best = m2.covered > m3.covered ? m2 : m3;
        if (best.covered > 300)
            return best;
        const TrialGroup m1 = Trial(1, position);
        if (m1.reachedEnd)
            return m1;
        if (m1.covered > best.covered)
            best = m1;
        if (best.covered > 180)
            return best;
        const TrialGroup m0 = Trial(0, position);
        // A tie goes to mode 0 here, whereas the comparisons above keep the higher mode.
        return m0.covered >= best.covered ? m0 : best;
    }

    TrialGroup Trial(uint32_t mode, uint32_t start) const
    {
        const uint32_t shift = mode + 2;
        TrialGroup group;
        group.mode = mode;
        uint32_t position = start;
        while (group.lengths.size() < 30) {
            // Mode 0 allows 6 bytes within a window of 16384, mode 3 allows 34 within 2048. The
            // cap by the remaining input makes position land exactly on size.
            const uint32_t maxLength = std::min((1u << shift) + 2, size - position);
            const uint32_t window = 1u << (16 - shift);
            const int64_t windowStart = position > window ? position - window : 0;
            uint32_t bestLength = 0;
            uint32_t bestDistance = 0;
            if (maxLength > 2) {
                // Links run strictly backwards and -1 lies below any windowStart, so the walk
                // ends.
                for (int32_t n = older[position]; n >= windowStart; n = older[static_cast<uint32_t>(n)]) {
                    const auto candidate = static_cast<uint32_t>(n);
                    if (in[candidate + 2] != in[position + 2])
                        continue;
                    uint32_t length = 3;
                    while (length < maxLength && in[candidate + length] == in[position + length])
                        ++length;
                    // Strictly longer, so the nearest of equally long matches wins.
                    if (length > bestLength) {
                        bestLength = length;
                        bestDistance = position - candidate;
                        if (length == maxLength)
                            break;
                    }
                }
            }
            if (bestLength >= 3) {
                group.lengths.push_back(bestLength);
                group.distances.push_back(bestDistance);
                position += bestLength;
            } else {
                group.lengths.push_back(0);
                group.distances.push_back(in[position]);
                position += 1;
            }
            if (position == size) {
                group.reachedEnd = true;
                break;
            }
        }
        group.covered = position - start;
        return group;
    }

    const uint8_t* in;
    uint32_t size;
    std::vector<int32_t> older; ///< the next older position with the same first two bytes, or -1
};

/// The packed block of size bytes.
inline std::vector<uint8_t> Pack(const uint8_t* input, uint32_t size)
{
    return Packer(input, size).Pack();
}

} // namespace reference_lz
