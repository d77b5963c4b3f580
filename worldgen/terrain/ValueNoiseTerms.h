#pragma once

#include <cstdint>

// The value noise's fixed terms, shared by its one-point and its lanes queries.
namespace valuenoise {

/// Lattice hash multipliers of the coarse corners.
inline constexpr uint32_t kLatticeStepX = 267587;
inline constexpr uint32_t kLatticeStepZ = 291857;
/// Corner values and the spread weights of the displacements, the same for every generator.
inline constexpr float kCornerScale = 1.0f / 255.0f;
inline constexpr float kCentreSlopeWeight = 1.0f / 255.0f;
inline constexpr float kEdgeSlopeWeight = 1.0f / 510.0f;

} // namespace valuenoise
