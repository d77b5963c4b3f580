#pragma once

#include <cstdint>

/// Layout of the packed block grid (sample format 6), the form of every noise image of the
/// generated world. All words little-endian uint32:
///   byte 0          N, the number of 4-bit delta patterns
///   byte 4          T: the block descriptor table starts at byte 4 + 4 T
///   byte 8          N patterns of 8 bytes, 16 deltas of 4 bits; delta k in byte k / 2, high
///                   nibble when k is even, low nibble when odd
///   byte 8 + 8 N    8-bit delta patterns of 16 bytes, delta k in byte k
///   byte 4 + 4 T    one descriptor per 4 x 4 block, row-major, width / 4 blocks per block row
/// A descriptor holds the base (bits 0-11) and the pattern number p (bits 12-31): p < N picks
/// 4-bit pattern p, else 8-bit pattern p - N. Sample (x, z) is base + delta[4 (z % 4) + x % 4].
namespace noiseblocks {

inline constexpr int32_t kBlockSide = 4;
inline constexpr uint32_t kHeaderBytes = 8;
inline constexpr uint32_t kNibblePatternBytes = 8;
inline constexpr uint32_t kBytePatternBytes = 16;
inline constexpr uint32_t kBaseMask = 0xFFFu;
inline constexpr uint32_t kPatternShift = 12;
inline constexpr uint32_t kMaxBase = 4095;
inline constexpr uint32_t kMaxNibbleDelta = 15;
inline constexpr uint32_t kMaxByteDelta = 255;

/// Byte offset of the descriptor table for a stored T.
inline constexpr uint64_t TableOffset(uint32_t t) { return 4 + 4 * uint64_t{t}; }

} // namespace noiseblocks
