#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Packs integer samples into the block grid of sample format 6 (see worldgen/terrain/NoiseBlocks.h):
/// each 4 x 4 block gets base = min(its least sample, 4095) and a delta pattern, 4-bit when every
/// delta is at most 15, else 8-bit; identical patterns are stored once.
class NoiseBlockPacker {
public:
    /// samples: width x height values, row by row, each 0..4350; width and height multiples of 4.
    /// False with a message in error when a block's samples span more than its base allows.
    static bool Pack(int32_t width, int32_t height, const std::vector<uint32_t>& samples, std::vector<uint8_t>& out,
                     std::string& error);
};
