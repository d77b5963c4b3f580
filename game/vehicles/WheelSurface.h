#pragma once

#include <cstdint>

class ParameterStore;

/// The number of driving-surface kinds whose shares a wheel keeps: "SP_TARMAC", "SP_FLATDIRTROAD",
/// "SP_ROUGHDIRTROAD", "SP_FLATEARTH", "SP_ROUGHEARTH", "SP_FLATROCK", "SP_ROUGHROCK",
/// "SP_SMALLSTONES", "SP_BIGSTONES", "SP_FLATSAND", "SP_ROUGHSAND", "SP_FLATGRASS", "SP_ROUGHGRASS",
/// "SP_FLATICE", "SP_ROUGHICE", "SP_FLATHARDSNOW", "SP_ROUGHHARDSNOW", "SP_SOFTSNOW".
inline constexpr int32_t kSurfaceKinds = 18;

/// What a wheel's driving surface gives the vehicle: 31 terms, 0 to 7 the dry values of eight
/// properties, 8 to 15 their wet values, 16 to 23 the current mix, 24 to 30 the properties that
/// do not depend on wetness. The mover reads the mix and 24 to 30 through the names below. Until
/// the ground is sampled a wheel holds the default: terms 0, 1, 4, 8, 9, 12, 16, 17 and 20 at 1.
struct WheelSurface {
    static constexpr int32_t kTerms = 31;
    static constexpr int32_t kStaticGrip = 16;
    static constexpr int32_t kSlidingGrip = 17;
    static constexpr int32_t kSaturation = 18;
    static constexpr int32_t kRollingResistance = 19;
    static constexpr int32_t kWeightA = 20;
    static constexpr int32_t kWeightB = 21;
    static constexpr int32_t kSideDrag = 22;
    static constexpr int32_t kDirtWeight = 23;
    static constexpr int32_t kBumpAmplitude = 24;
    static constexpr int32_t kRoughness = 25;
    static constexpr int32_t kBumpHeight = 26;
    static constexpr int32_t kBoostFactor = 27;
    static constexpr int32_t kHardness = 30;

    float terms[kTerms] = {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1};

    float operator[](int32_t i) const { return terms[i]; }
    float& operator[](int32_t i) { return terms[i]; }
};

/// The surface property table: GameParamTable entry base + kind per term; the bases of the terms
/// that have a row, -1 for 5, 13 and the mix (16 to 23).
inline constexpr int32_t kSurfacePropertyBase[WheelSurface::kTerms] = {
    4001, 4020, 4039, 4058, 4077, -1,   4096, 4343, 4115, 4134, 4153, 4172, 4191, -1,   4210, 4362,
    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1,   4229, 4248, 4267, 4286, 4324, 4305, 4381,
};

/// Blends a wheel's surface from its shares: every term with a table row is the share-weighted
/// sum of the kinds' values (kind k of term t at table[base_t + k]), divided by the sum of the
/// positive shares unless that is 0; terms 5 and 13 are 0. Then the mix: 16 + j = (1 - wetness)
/// dry j + wetness wet j for j = 0 to 4, 6 and 7, and 21 = 1 - 20.
void BlendWheelSurface(WheelSurface& out, const float (&shares)[kSurfaceKinds], const ParameterStore* table,
                       float wetness);

/// The wetness of a wheel's ground: clamp(rain + 100 x water depth, 0, 1).
float WheelWetness(float rain, float waterDepth);
