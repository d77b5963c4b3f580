#pragma once

#include "engine/kernel/Vec3f.h"

#include <cstddef>
#include <cstdint>

/// One race of a level's running race list, as far as the teleport commands read it: its name
/// (at most 31 characters), its start position and its start orientation as a rotation vector
/// (axis times angle, radians). The race list build fills the rest of the record with the race
/// generation.
struct MissionInfo {
    static constexpr size_t kNameChars = 32;

    char name[kNameChars] = {};
    Vec3f startPosition{0.0f, 0.0f, 0.0f};
    Vec3f startRotation{0.0f, 0.0f, 0.0f};
    /// The progression's mission record the race belongs to (its stable reference; 0: none).
    int32_t missionReference = 0;
    /// Its state bytes; bytes 1 and 7 set mark a race that restarts.
    static constexpr int kStateBytes = 8;
    uint8_t stateBytes[kStateBytes] = {};
};
