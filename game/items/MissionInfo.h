#pragma once

#include "engine/maths/Vec3f.h"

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

    /// The career state of the race, which the hubs and the unlock rules read and write; a
    /// rebuild of the list keeps it for a race of the same name. Medal 0 gold, 1 silver, 2 bronze,
    /// 3 none.
    static constexpr uint8_t kNoMedal = 3;
    uint8_t medalState = kNoMedal;
    uint8_t unlocked = 0;
    uint8_t revealed = 0;
    uint8_t tutorialFlag = 0;
    /// The race's rank in the career (1 first; 0 for a race outside the career lists).
    uint8_t careerOrder = 0;
    /// Its index in the list, and the text numbers of its title and description (-1: none).
    int32_t ownIndex = -1;
    int32_t displayTextId = -1;
    int32_t descriptionTextId = -1;
};
