#pragma once

#include <cstdint>

/// A road point packed in 3 bytes: a 24-bit big-endian value whose bits 12-23 are the x offset and
/// bits 0-11 the z offset, in quarter units from the road's box minimum (8 quarter units per box
/// unit). So a point lies at most 4095 quarter units (1023.75 units) from the minimum on each axis.
namespace packedroadpoint {

constexpr int32_t kMaxOffset = 0xFFF;
constexpr int32_t kBytes = 3;

inline void Write(uint8_t* out, int32_t dx, int32_t dz)
{
    const uint32_t v = (static_cast<uint32_t>(dx) << 12) | static_cast<uint32_t>(dz);
    out[0] = static_cast<uint8_t>(v >> 16);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v);
}

inline uint32_t Read(const uint8_t* in)
{
    return (static_cast<uint32_t>(in[0]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[2];
}

inline int32_t OffsetX(uint32_t v) { return static_cast<int32_t>(v >> 12); }
inline int32_t OffsetZ(uint32_t v) { return static_cast<int32_t>(v & 0xFFFu); }

} // namespace packedroadpoint

/// A point in quarter units (1 = 0.25 world units).
struct QuarterPoint {
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const QuarterPoint&) const = default;
};

/// The quarter unit nearest to a world coordinate, halves upward (toward +infinity) as the store rounds:
/// 4v + 0.5 truncated for v >= 0, 4v - 0.499999 truncated below. The caller keeps v finite and
/// within the store's range.
inline int32_t ToQuarterUnits(float v)
{
    const float q = 4.0f * v;
    return static_cast<int32_t>(v >= 0.0f ? q + 0.5f : q - 0.499999f);
}
