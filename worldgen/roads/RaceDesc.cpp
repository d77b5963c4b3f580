/*
 * Deep-copies race records, looks up race kind names and sizes lists of records. The copy
 * constructor and copy assignment of RaceDesc both end in RaceDesc::Copy, which assigns field by
 * field and hands its arrays to one element-wise helper. The list functions work on a std::vector;
 * when it reallocates, it moves the records, so that copy does not run. The only state held here
 * is a constant name table.
 */
#include "worldgen/roads/RaceDesc.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Race lists grow by this many records at a time.
constexpr size_t kRaceDescGrowth = 8;

// The two arrays must be different objects: source's count is read after destination has been
// emptied, so an array copied onto itself would end up empty.
template <class T>
void CopyRaceArray(DynArray_Z<T, 32>& destination, const DynArray_Z<T, 32>& source)
{
    destination.SetCount(0, false);
    destination.SetCount(source.GetCount(), false);
    for (uint32_t i = 0; i < source.GetCount(); ++i)
        destination[i] = source[i];
}

// The kind names are stored as 30 characters each, NUL-padded.
constexpr char kRaceKindNames[RaceDesc::kKindCount][30] = {
    "downhill",      "tarmac curves", "dirt curves",      "trail",          "big trail",      "dirt road",
    "road",          "unknown",       "forest",           "cliff",          "uphill",         "rocks",
    "best of",       "ridge",         "canyon",           "tarmac speedrace", "dirt speedrace", "tornado race",
    "smuggling",     "catch IA",      "run away",         "circuit race",   "canyon circuit", "cliff circuit",
    "tarmac circuit", "dirt circuit", "dirt track",       "Baja race",      "Edit race",      "tornado bis",
};

} // namespace

// Takes the bare kind, not the whole type word: for the word 0x21B, KindByte() gives 27 and "Baja
// race", while the word itself (539) fails the range check and gives "".
const char* RaceKindName(uint32_t kind)
{
    return kind < RaceDesc::kKindCount ? kRaceKindNames[kind] : "";
}

// Fields are listed by hand, so one added to RaceDesc must be added here too, or copies silently
// keep the destination's value.
void RaceDesc::Copy(RaceDesc& destination, const RaceDesc& source)
{
    // Without this return, self-assignment would empty the record's arrays through CopyRaceArray.
    if (&destination == &source)
        return;
    destination.startPosition = source.startPosition;
    destination.endPosition = source.endPosition;
    destination.type = source.type;
    destination.kind = source.kind;
    CopyVec3DynArray(destination.checkpoints, source.checkpoints);
    CopyVec4DynArray(destination.orientations, source.orientations);
    destination.needsCheckpoints = source.needsCheckpoints;
    destination.orientationFlag = source.orientationFlag;
    destination.shown = source.shown;
    destination.raceMode = source.raceMode;
    destination.startRotation = source.startRotation;
    destination.endRotation = source.endRotation;
    destination.length = source.length;
    destination.timer = source.timer;
    destination.checkTimeBonus = source.checkTimeBonus;
    destination.aiCount = source.aiCount;
    destination.weatherScenario = source.weatherScenario;
    destination.raceScenario = source.raceScenario;
    destination.lapCount = source.lapCount;
    CopyRaceArray(destination.checkpointKinds, source.checkpointKinds);
    CopyRaceArray(destination.checkpointTimeBonuses, source.checkpointTimeBonuses);
    std::copy(std::begin(source.aiTimes), std::end(source.aiTimes), std::begin(destination.aiTimes));
    std::copy(std::begin(source.aiValues), std::end(source.aiValues), std::begin(destination.aiValues));
    CopyRaceArray(destination.zoneCrossIdx, source.zoneCrossIdx);
    CopyRaceArray(destination.filterIA, source.filterIA);
    CopyRaceArray(destination.forbiddenVehicles, source.forbiddenVehicles);
    CopyRaceArray(destination.forbiddenClasses, source.forbiddenClasses);
    CopyRaceArray(destination.forbiddenGroups, source.forbiddenGroups);
    CopyRaceArray(destination.furtherVehicles, source.furtherVehicles);
    CopyRaceArray(destination.forcedStarts, source.forcedStarts);
    // All 32 bytes are copied as they are; no terminator is added.
    std::memcpy(destination.name, source.name, sizeof(destination.name));
    destination.score = source.score;
    std::copy(std::begin(source.elasticIA), std::end(source.elasticIA), std::begin(destination.elasticIA));
}

uint32_t AppendNewRaceDesc(RaceDescArray& races)
{
    // A full list of 8 gets room for at least 16. Growing moves the records, so references into
    // the list go stale, while returned indices stay valid.
    if (races.size() == races.capacity())
        races.reserve(races.size() + kRaceDescGrowth);
    races.emplace_back();
    return static_cast<uint32_t>(races.size() - 1);
}

void ResizeRaceDescArray(uint32_t count, RaceDescArray& races, bool keepSpare)
{
    // Shrinking destroys the records at the end but leaves the capacity alone, hence the separate
    // step below.
    races.resize(count);
    if (!keepSpare)
        races.shrink_to_fit();
}

// As in CopyRaceArray, destination must not be source.
void CopyVec3DynArray(DynArray_Z<Vec3f, 32>& destination, const DynArray_Z<Vec3f, 32>& source)
{
    CopyRaceArray(destination, source);
}

void CopyVec4DynArray(DynArray_Z<RaceOrientation, 32>& destination, const DynArray_Z<RaceOrientation, 32>& source)
{
    CopyRaceArray(destination, source);
}
