#pragma once

#include <cstdint>

/// The machinery settings of one terrain form: its cell grid (side 2^gridShift over the square box
/// boxMin..boxMax on x and z), its tile window (tile size, jobs per new tile) and the half-size of
/// the square its focus rectangle follows (0: the whole range).
struct TerraFormSettings {
    const char* className;
    int32_t gridShift;
    float boxMin;
    float boxMax;
    float tileSize;
    int32_t jobsPerTile;
    float focusHalfSize;
};

/// The five forms in the order a generation context registers them.
inline constexpr TerraFormSettings kTerraFormSettings[] = {
    {"AGW_TerraRoad", 6, -5000.0f, 5000.0f, 500.0f, 1, 4800.0f},
    {"AGW_TerraBigLake", 6, -35000.0f, 35000.0f, 2000.0f, 1, 0.0f},
    {"AGW_Gulches", 6, -4000.0f, 4000.0f, 500.0f, 1, 8000.0f},
    {"AGW_TerraFlat", 5, -3000.0f, 3000.0f, 450.0f, 1, 0.0f},
    {"AGW_WorkBumps", 6, -2000.0f, 2000.0f, 400.0f, 1, 0.0f},
};

/// The settings of the form of that class name (ASCII case ignored); null for another name.
const TerraFormSettings* FindTerraFormSettings(const char* className);
