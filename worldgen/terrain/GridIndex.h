#pragma once

#include <cstdint>

/// Largest grid or lattice index that a noise query produces. Points further out are answered
/// at this index: far beyond any world, and small enough that index arithmetic (neighbours,
/// reflections, hashes in 32 bits) cannot overflow.
inline constexpr int32_t kGridIndexLimit = 1 << 30;

/// floor(v) as a grid index, held to [-kGridIndexLimit, kGridIndexLimit]; NaN gives 0.
inline int32_t FloorToGridIndex(float v)
{
    const float limit = static_cast<float>(kGridIndexLimit);
    if (!(v > -limit))
        return v != v ? 0 : -kGridIndexLimit;
    if (!(v < limit))
        return kGridIndexLimit;
    // floor without a library call: truncation, one lower for a negative value with a fraction.
    const int32_t truncated = static_cast<int32_t>(v);
    return truncated - (v < static_cast<float>(truncated) ? 1 : 0);
}
