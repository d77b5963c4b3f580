/*
 * Packs a sample grid into 4 x 4 blocks that share delta patterns. A first pass finds the base and
 * pattern of each block and collects the distinct patterns in two sets; the second writes the
 * header, the 4-bit patterns, the 8-bit patterns and one table word per block. Writing has to wait
 * because the table's place and the 8-bit numbers depend on the final pattern counts.
 */
#include "tools/worldtool/NoiseBlockPacker.h"

#include "engine/kernel/ByteWriter.h"
#include "worldgen/terrain/NoiseBlocks.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using Deltas = std::array<uint8_t, 16>;

// Numbers each distinct pattern in order of first use.
struct PatternSet {
    std::map<Deltas, uint32_t> numbers;
    std::vector<Deltas> order;

    // The next number is the current size of order, so numbers and positions in order agree; a
    // known pattern keeps its first number.
    uint32_t Number(const Deltas& deltas)
    {
        const auto [it, added] = numbers.try_emplace(deltas, static_cast<uint32_t>(order.size()));
        if (added)
            order.push_back(deltas);
        return it->second;
    }
};

struct Block {
    uint32_t base = 0;
    bool nibbles = true;
    uint32_t pattern = 0;   // within its kind
};

} // namespace

bool NoiseBlockPacker::Pack(int32_t width, int32_t height, const std::vector<uint32_t>& samples,
                            std::vector<uint8_t>& out, std::string& error)
{
    using namespace noiseblocks;
    PatternSet nibblePatterns;
    PatternSet bytePatterns;
    std::vector<Block> blocks;
    for (int32_t bz = 0; bz < height / kBlockSide; ++bz) {
        for (int32_t bx = 0; bx < width / kBlockSide; ++bx) {
            uint32_t values[16];
            // k runs through the block row by row: k / 4 is the row and k % 4 the column.
            for (int k = 0; k < 16; ++k)
                values[k] = samples[size_t(bz * kBlockSide + k / 4) * size_t(width) + size_t(bx * kBlockSide + k % 4)];
            Block block;
            // The cap can leave a base below the least sample: with a minimum of 4200 the base is
            // 4095 and the smallest delta 105, which needs the 8-bit kind.
            block.base = std::min(*std::min_element(values, values + 16), kMaxBase);
            const uint32_t most = *std::max_element(values, values + 16) - block.base;
            // Samples from 100 to 400 span 300 and fail here, before the narrowing to a byte could
            // wrap.
            if (most > kMaxByteDelta) {
                error = "block " + std::to_string(bx) + "," + std::to_string(bz) + " spans more than 255 above its base";
                return false;
            }
            Deltas deltas;
            for (int k = 0; k < 16; ++k)
                deltas[k] = static_cast<uint8_t>(values[k] - block.base);
            block.nibbles = most <= kMaxNibbleDelta;
            block.pattern = block.nibbles ? nibblePatterns.Number(deltas) : bytePatterns.Number(deltas);
            blocks.push_back(block);
        }
    }
    const uint32_t n = static_cast<uint32_t>(nibblePatterns.order.size());
    const uint32_t e = static_cast<uint32_t>(bytePatterns.order.size());
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    // With 3 nibble and 1 byte pattern the table follows 8 + 24 + 16 = 48 bytes, so the second
    // word is (48 - 4) / 4 = 11.
    writer.WriteU32(n);
    // The table starts at 4 + 4 T, right behind the patterns.
    writer.WriteU32((kHeaderBytes + kNibblePatternBytes * n + kBytePatternBytes * e - 4) / 4);
    // Two deltas to a byte, the first in the high half: 3 and 10 give 0x3A.
    for (const Deltas& deltas : nibblePatterns.order) {
        for (int k = 0; k < 16; k += 2)
            writer.WriteU8(static_cast<uint8_t>(deltas[k] << 4 | deltas[k + 1]));
    }
    for (const Deltas& deltas : bytePatterns.order)
        writer.WriteBytes(deltas.data(), deltas.size());
    // Table words share one numbering with the 8-bit patterns after the n nibble ones, so with n =
    // 3 byte pattern 0 is number 3. The shift binds before the OR, leaving the base in the low
    // bits.
    for (const Block& block : blocks)
        writer.WriteU32(block.base | (block.nibbles ? block.pattern : n + block.pattern) << kPatternShift);
    // Appends to whatever out already holds, and not at all on failure.
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}
