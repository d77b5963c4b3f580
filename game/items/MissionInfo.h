#pragma once

#include "engine/kernel/Handle_Z.h"
#include "worldgen/roads/RaceDesc.h"

#include <cstddef>
#include <cstdint>

/// The result of a race as the race end keeps it (a race holds its last result and the one
/// before). The defaults are those of a race never played: ranks 255, medals 3 (none), no
/// online time (all ones).
struct RaceResultBlock {
    uint8_t played = 0;
    uint8_t spare = 0;
    uint32_t bestScore = 0;
    uint32_t lastScore = 0;
    /// The pause menu's option level, 0 to 5.
    uint8_t optionLevel = 0;
    uint8_t bestRank = 255;
    uint8_t lastRank = 255;
    uint8_t medalPaid[3] = {};
    int32_t bestMedal = 3;
    int32_t lastMedal = 3;
    /// Milliseconds.
    uint64_t bestOnlineTime = ~uint64_t{0};
    uint8_t bestOnlineByte = 0;
};

/// One start option of a race: on, and its start and end values.
struct RaceStartOption {
    uint8_t on = 0;
    float from = 0.0f;
    float to = 0.0f;
};

/// One race of a level's running race list: its description, then what the list keeps of it
/// (result blocks, hub values, gate widths and popping checkpoints, start options, nearest
/// roads, where it came from) and the career state the hubs read. Built by the race list build;
/// owned by the race container's list; main thread. A default record is an initialised one.
struct MissionInfo : RaceDesc {
    static constexpr size_t kNameChars = RaceDesc::kNameBytes;
    /// The race list word of a built race.
    static constexpr int32_t kBuiltListWord = 3;

    RaceResultBlock result;
    RaceResultBlock previousResult;
    /// Values the hub commands set for the races of a hub.
    int32_t hubValues[4] = {-1, -1, -1, -1};
    int32_t hubWord = 16;
    /// The description's check time bonus, kept here by the build (the description's own field
    /// stays 0 in the list).
    float keptCheckTimeBonus = 0.0f;
    /// The hidden level objects of popping checkpoints, one per checkpoint that has one.
    RaceArray<Handle_Z> poppingNodes;
    /// Gate widths of an edited race (metres): start, end and one per checkpoint.
    float startGateWidth = 0.0f;
    float endGateWidth = 0.0f;
    RaceArray<float> checkpointGateWidths;
    uint8_t tornado = 0;
    RaceStartOption fog;
    RaceStartOption cloud;
    RaceStartOption rain;
    RaceStartOption wind;
    RaceStartOption snow;
    RaceStartOption eighthOption;
    RaceStartOption sand;
    /// Fractions of a day.
    RaceStartOption timeOfDay;
    /// Nearest road indices (-1: none) of the start, each checkpoint and the end.
    int32_t startRoad = 0;
    RaceArray<int32_t> checkpointRoads;
    int32_t endRoad = 0;
    /// The level object that defines an edited race.
    Handle_Z levelObject;
    /// The race came from the scripted descriptions.
    uint8_t scripted = 0;
    /// Its number in the list of descriptions.
    int32_t sourceIndex = 0;
    uint8_t hasLaps = 0;
    /// The race is in the list after a build: taken 0, list word 3.
    uint8_t taken = 0;
    int32_t listWord = 0;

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
    /// The career points a win pays at each medal level (0 best .. 2).
    float rewards[3] = {};
    uint8_t unlocked = 0;
    uint8_t revealed = 0;
    /// 1 for a hub tutorial race (set by the hub commands): it skips the race intro.
    uint8_t tutorialFlag = 0;
    /// The race's rank in the career (1 first; 0 for a race outside the career lists).
    uint8_t careerOrder = 0;
    /// Its index in the list, and the text numbers of its title and description (-1: none).
    int32_t ownIndex = -1;
    int32_t displayTextId = -1;
    int32_t descriptionTextId = -1;
};
