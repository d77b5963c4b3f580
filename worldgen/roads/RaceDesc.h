#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// One orientation record of a race: a rotation as axis times angle, and 1.0.
struct RaceOrientation {
    Vec3f rotation;
    float w = 1.0f;
};
static_assert(sizeof(RaceOrientation) == 16);

/// The description of one race, as the race generator, the road network's services and the race
/// editor fill and read it: the start and end positions, the type and kind words, the checkpoints
/// and their orientations, two flag bytes, and the rules the race editor sets (mode, scenario,
/// timer, laps, AI drivers, vehicle filters, name). Race generation owns the record and completes
/// it. Records own their arrays: copies are deep (RaceDesc::Copy), moves hand the arrays over.
struct RaceDesc {
    static constexpr size_t kNameBytes = 32;

    Vec3f startPosition;
    Vec3f endPosition;
    uint32_t type = 0;
    /// Low byte: the race's state flags (0x1C once the race editor closed it).
    uint32_t kind = 0;
    DynArray_Z<Vec3f, 32> checkpoints;
    DynArray_Z<RaceOrientation, 32> orientations;
    uint8_t flagA = 0;
    uint8_t flagB = 0;

    /// The start and the end are shown.
    uint8_t shown = 1;
    /// -1: derived from the race scenario when written; 0 to 6 otherwise.
    int32_t raceMode = -1;
    RaceOrientation startRotation;
    RaceOrientation endRotation;
    float timer = 0.0f;                   ///< seconds
    float checkTimeBonus = 0.0f;          ///< seconds gained at each checkpoint
    int32_t aiCount = 0;
    int32_t weatherScenario = 0;
    int32_t raceScenario = 0;
    int32_t lapCount = 0;
    /// One gate kind per checkpoint (as long as the kinds were given).
    DynArray_Z<int32_t, 32> checkpointKinds;
    DynArray_Z<float, 32> checkpointTimeBonuses;
    /// Vehicle catalogue indices: the AI drivers' vehicles; those the player may not use; the
    /// forbidden vehicle classes and groups.
    DynArray_Z<int32_t, 32> filterIA;
    DynArray_Z<int32_t, 32> forbiddenVehicles;
    DynArray_Z<int32_t, 32> forbiddenClasses;
    DynArray_Z<int32_t, 32> forbiddenGroups;
    /// Forced start positions (x, z).
    DynArray_Z<Vec2f, 32> forcedStarts;
    char name[kNameBytes] = {};
    float elasticIA[3] = {1.5f, 0.5f, 350.0f};

    /// Makes destination a deep copy of source: its scalars, and each array element by element.
    static void Copy(RaceDesc& destination, const RaceDesc& source);
};

/// A list of race descriptions; grows by 8 records.
using RaceDescArray = std::vector<RaceDesc>;

/// Appends a default race description and returns its index.
uint32_t AppendNewRaceDesc(RaceDescArray& races);
/// Sets the number of records: added ones are default, removed ones released. Without keepSpare
/// the storage holds exactly count records.
void ResizeRaceDescArray(uint32_t count, RaceDescArray& races, bool keepSpare);
/// Makes destination the same points as source.
void CopyVec3DynArray(DynArray_Z<Vec3f, 32>& destination, const DynArray_Z<Vec3f, 32>& source);
void CopyVec4DynArray(DynArray_Z<RaceOrientation, 32>& destination, const DynArray_Z<RaceOrientation, 32>& source);
