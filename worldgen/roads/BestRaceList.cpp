#include "worldgen/roads/BestRaceList.h"

#include <cmath>

namespace {

// A spaced race starts at least this far from every listed race.
constexpr float kBestRaceSpacing = 20.0f;

/// The first index whose score is strictly lower than score (the count when there is none).
uint32_t BestRacePlace(const BestRaceList& list, float score)
{
    const uint32_t count = list.scores.GetCount();
    uint32_t i = 0;
    // Four scores a step while four remain, then one at a time; the place is that of a plain scan.
    for (; i + 4 <= count; i += 4) {
        if (list.scores[i] < score || list.scores[i + 1] < score || list.scores[i + 2] < score
            || list.scores[i + 3] < score)
            break;
    }
    for (; i < count; ++i) {
        if (list.scores[i] < score)
            return i;
    }
    return count;
}

/// Opens a default entry at place in the three arrays and cuts every array to maxCount.
void OpenBestRaceSlot(BestRaceList& list, uint32_t place, uint32_t maxCount)
{
    list.races.emplace(list.races.begin() + place);
    list.scores.Insert(0.0f, place);
    list.values.Insert(0, place);
    if (list.races.size() >= maxCount)
        ResizeRaceDescArray(maxCount, list.races, false);
    if (list.scores.GetCount() >= maxCount)
        list.scores.Realloc(maxCount);
    if (list.values.GetCount() >= maxCount)
        list.values.Realloc(maxCount);
}

} // namespace

void InsertBestRace(BestRaceList& list, const Vec3f& first, const Vec3f& second, float score, int32_t maxCount,
                    int32_t value)
{
    const uint32_t place = BestRacePlace(list, score);
    if (maxCount <= 0 || place >= static_cast<uint32_t>(maxCount))
        return;
    OpenBestRaceSlot(list, place, static_cast<uint32_t>(maxCount));
    list.scores[place] = score;
    list.values[place] = value;
    RaceDesc& race = list.races[place];
    race.startPosition = first;
    race.endPosition = second;
}

void InsertSpacedBestRace(BestRaceList& list, const RaceDesc& race, float score, int32_t maxCount, int32_t value)
{
    for (const RaceDesc& listed : list.races) {
        const float dx = listed.startPosition.x - race.startPosition.x;
        const float dz = listed.startPosition.z - race.startPosition.z;
        if (std::sqrt(dx * dx + dz * dz) < kBestRaceSpacing)
            return;
    }
    const uint32_t place = BestRacePlace(list, score);
    if (maxCount <= 0 || place >= static_cast<uint32_t>(maxCount))
        return;
    OpenBestRaceSlot(list, place, static_cast<uint32_t>(maxCount));
    list.scores[place] = score;
    list.values[place] = value;
    RaceDesc::Copy(list.races[place], race);
}
