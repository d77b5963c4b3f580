#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Vec3f.h"

#include <cstdint>
#include <vector>

/// One orientation record of a race: a rotation as axis times angle, and 1.0.
struct RaceOrientation {
    Vec3f rotation;
    float w = 1.0f;
};
static_assert(sizeof(RaceOrientation) == 16);

/// The race generator's description of one race, as far as the road network's services fill and
/// read it: the start and end positions, the type and kind words, the checkpoints and their
/// orientations, and two flag bytes. Race generation owns the record and completes it. Records
/// own their arrays: copies are deep (RaceDesc::Copy), moves hand the arrays over.
struct RaceDesc {
    Vec3f startPosition;
    Vec3f endPosition;
    uint32_t type = 0;
    uint32_t kind = 0;
    DynArray_Z<Vec3f, 32> checkpoints;
    DynArray_Z<RaceOrientation, 32> orientations;
    uint8_t flagA = 0;
    uint8_t flagB = 0;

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
