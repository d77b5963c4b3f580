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

/// A growable array of a race record that copies its elements when the record is copied.
template <class T>
class RaceArray : public DynArray_Z<T, 32> {
public:
    RaceArray() = default;
    RaceArray(const RaceArray& other) : DynArray_Z<T, 32>() { CopyFrom(other); }
    RaceArray& operator=(const RaceArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    RaceArray(RaceArray&&) noexcept = default;
    RaceArray& operator=(RaceArray&&) noexcept = default;

private:
    void CopyFrom(const RaceArray& other)
    {
        this->SetCount(0, false);
        this->SetCount(other.GetCount(), false);
        for (uint32_t i = 0; i < other.GetCount(); ++i)
            (*this)[i] = other[i];
    }
};

/// The description of one race, as the race generator, the road network's services, the race
/// editor and the race list build fill and read it: the start and end positions, the type word
/// (`kind`: low byte the race kind, an index into the kind names; bits 8 and up the sub-type),
/// the checkpoints with their orientations, gate kinds and time bonuses, the rules (mode,
/// scenario, timer, laps, AI drivers and their times, vehicle filters, start options, name), and
/// the generator's marks. Race generation owns the record and completes it. Records own their
/// arrays: copies are deep and leave out the three spare words, moves hand the arrays over.
struct RaceDesc {
    static constexpr size_t kNameBytes = 32;
    /// Race kinds: kind 27 is a Baja race, 28 an edited race of the editor commands, 29 a race
    /// placed in a level (MISSION_COURSE).
    static constexpr uint32_t kKindCount = 30;
    static constexpr uint32_t kBajaKind = 27;
    static constexpr uint32_t kLevelRaceKind = 29;

    RaceDesc() = default;
    RaceDesc(const RaceDesc& other) { Copy(*this, other); }
    RaceDesc& operator=(const RaceDesc& other)
    {
        Copy(*this, other);
        return *this;
    }
    RaceDesc(RaceDesc&&) noexcept = default;
    RaceDesc& operator=(RaceDesc&&) noexcept = default;
    ~RaceDesc() = default;

    Vec3f startPosition;
    Vec3f endPosition;
    /// The generator's own race type (7 for its Baja races).
    uint32_t type = 0;
    /// The type word: low byte the race kind (0x1C once the race editor closed it), bits 8 and up
    /// the sub-type.
    uint32_t kind = 0;
    DynArray_Z<Vec3f, 32> checkpoints;
    DynArray_Z<RaceOrientation, 32> orientations;
    /// Set by the generator's scenario set-up for races that get checkpoints along the route.
    uint8_t needsCheckpoints = 0;
    /// The generator sets the orientations only of races that have it.
    uint8_t orientationFlag = 1;

    /// The flag byte copied into the race list: the start and the end are shown (0 for races
    /// placed in a level).
    uint8_t shown = 1;
    /// -1: derived from the race scenario when written; 0 to 6 otherwise.
    int32_t raceMode = -1;
    RaceOrientation startRotation;
    RaceOrientation endRotation;
    float length = 0.0f;                  ///< metres
    float timer = 0.0f;                   ///< seconds
    float checkTimeBonus = 0.0f;          ///< seconds gained at each checkpoint
    int32_t aiCount = 0;
    /// The start-option flag word (tornado, time of day, rain, cloud, race weather, fog bits).
    int32_t weatherScenario = 0;
    int32_t raceScenario = 0;
    int32_t lapCount = 0;
    /// One gate kind per checkpoint (as long as the kinds were given).
    DynArray_Z<int32_t, 32> checkpointKinds;
    DynArray_Z<float, 32> checkpointTimeBonuses;
    /// The AI drivers' target times per difficulty level 0, 1 and 2 (seconds), and two values
    /// handed to every AI driver's skill set-up.
    float aiTimes[3] = {};
    float aiValues[2] = {-1.0f, -1.0f};
    /// Kept 0; never copied.
    uint32_t spareWords[3] = {};
    /// Indices of the map zones the race crosses.
    DynArray_Z<int32_t, 32> zoneCrossIdx;
    /// Vehicle catalogue indices: the AI drivers' vehicles; those the player may not use; the
    /// forbidden vehicle classes and groups (the player's forbidden-level filter).
    DynArray_Z<int32_t, 32> filterIA;
    DynArray_Z<int32_t, 32> forbiddenVehicles;
    DynArray_Z<int32_t, 32> forbiddenClasses;
    DynArray_Z<int32_t, 32> forbiddenGroups;
    /// Vehicle catalogue indices that pass the race's second vehicle check.
    DynArray_Z<int32_t, 32> furtherVehicles;
    /// Forced start positions (x, z): the record's point pairs.
    DynArray_Z<Vec2f, 32> forcedStarts;
    char name[kNameBytes] = {};
    float score = 0.0f;
    float elasticIA[3] = {1.5f, 0.5f, 350.0f};

    uint32_t KindByte() const { return kind & 0xFFu; }
    uint32_t SubType() const { return kind >> 8; }

    /// Makes destination a deep copy of source: its scalars, and each array element by element;
    /// the spare words stay as they were.
    static void Copy(RaceDesc& destination, const RaceDesc& source);
};

/// The name of a race kind (30 of them, "downhill" to "tornado bis"); "" beyond them.
const char* RaceKindName(uint32_t kind);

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
