#pragma once

#include <cmath>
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
    return static_cast<int32_t>(std::floor(v));
}
