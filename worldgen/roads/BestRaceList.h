#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "worldgen/roads/RaceDesc.h"

#include <cstdint>

/// The best-scoring races of one kind that the race generator has proposed, best first: the
/// races, their scores in descending order and a value stored with each (never read here), three
/// parallel arrays of the same length. Equal scores keep the order in which they came. Owned by
/// the race generator; main thread.
struct BestRaceList {
    RaceDescArray races;
    DynArray_Z<float, 8> scores;
    DynArray_Z<int32_t, 8> values;

    uint32_t Count() const { return static_cast<uint32_t>(races.size()); }
};

/// Adds a race from first to second at the place of its score; nothing when that place is not
/// below maxCount. The list then holds at most maxCount races: the last one falls off.
void InsertBestRace(BestRaceList& list, const Vec3f& first, const Vec3f& second, float score, int32_t maxCount,
                    int32_t value);
/// Adds a deep copy of race at the place of its score, unless the start of a listed race lies
/// less than 20 units from its own (horizontally) or the place is not below maxCount.
void InsertSpacedBestRace(BestRaceList& list, const RaceDesc& race, float score, int32_t maxCount, int32_t value);
