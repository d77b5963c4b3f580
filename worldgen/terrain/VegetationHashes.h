#pragma once

#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/SeededPermutation.h"

#include <cstdint>

/// The position hashes that place trees and bushes: a hash argument is computed in single
/// precision, floored, and selects a byte of the generation context's random table, so a plant
/// comes out the same at every visit.
namespace vegetationhash {

constexpr float kHashX = 12.317513f;
constexpr float kHashZ = 10.193578f;
constexpr float kTreeJitterOffset = 33.13f;
constexpr float kBushJitterOffset = 37.82f;

/// The byte of table at floor(v) & 255.
uint8_t Rnd(const Permutation256& table, float v);
inline float Rnd01(const Permutation256& table, float v) { return static_cast<float>(Rnd(table, v)) / 255.0f; }

inline float Jitter(float x, float z, float offset) { return x * kHashX + z * kHashZ + offset; }
inline float Plain(float x, float z) { return x * kHashX + z * kHashZ; }
inline float ScaleArgument(float x, float z) { return (x + 425.23886f) * kHashX + z * kHashZ; }
inline float Chained(float r, float x, float z) { return (r * 931.9283f + x) * kHashX + z * kHashZ; }

/// The four draws of a plant at (x, z): scale mix g, tilt draws r1 and r2 (all in [0, 1]) and
/// the yaw byte r3.
struct PlantDraws {
    float g = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
    uint8_t r3 = 0;
};
PlantDraws DrawPlant(const Permutation256& table, float x, float z);
/// The plant's scale: 6 ((1 - g) size max + g size min).
float PlantScale(const PlantDraws& draws, const cA_DecorPreLoadTree::cA_PropertyData& properties);

} // namespace vegetationhash
