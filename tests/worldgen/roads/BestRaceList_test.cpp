// The best race lists of the race generator, the packed point cursor and the generation trace.

#include "worldgen/roads/BestRaceList.h"

#include "worldgen/roads/FormatGenerationMessage.h"
#include "worldgen/roads/RoadPointCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copied into a std::vector so that a whole list can be compared, and printed on failure, in one
// expectation.
std::vector<float> BestScoresOf(const BestRaceList& list)
{
    return std::vector<float>(list.scores.begin(), list.scores.end());
}

std::vector<int32_t> BestValuesOf(const BestRaceList& list)
{
    return std::vector<int32_t>(list.values.begin(), list.values.end());
}

/// A list of three races scored 5, 4 and 3, their values 50, 40 and 30, starting at x = value.
BestRaceList FullListOfThree()
{
    // The values go in as 40, 50, 30, so the order has to come from the insertion and not from the
    // arrival.
    BestRaceList list;
    for (int32_t v : {40, 50, 30})
        InsertBestRace(list, {float(v), 0, 0}, {0, 0, 0}, float(v) / 10.0f, 3, v);
    return list;
}

RaceDesc RaceStartingAt(float x, float z)
{
    RaceDesc race;
    race.startPosition = {x, 0, z};
    return race;
}

} // namespace

TEST(BestRaceLists, RacesStandInDescendingScoreWithTheirValuesAndPoints)
{
    // Races, scores and values are parallel arrays: the same index must name the same race in all
    // three.
    BestRaceList list = FullListOfThree();
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(BestScoresOf(list), (std::vector<float>{5, 4, 3}));
    EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{50, 40, 30}));
    EXPECT_EQ(list.races[0].startPosition.x, 50.0f);
    EXPECT_EQ(list.races[2].startPosition.x, 30.0f);
}

TEST(BestRaceLists, AMaximumOfZeroInsertsNothing)
{
    // Starts from an empty list, where any score would otherwise be good enough to enter.
    BestRaceList list;
    InsertBestRace(list, {}, {}, 100.0f, 0, 1);
    InsertSpacedBestRace(list, RaceStartingAt(0, 0), 100.0f, 0, 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.scores.GetCount(), 0u);
}

TEST(BestRaceLists, AFullListIgnoresScoresAtOrBelowItsLast)
{
    // A score equal to the last one is refused as well, so a full list keeps the race that came
    // first.
    for (float score : {3.0f, 2.0f}) {
        BestRaceList list = FullListOfThree();
        InsertBestRace(list, {99, 0, 0}, {}, score, 3, 99);
        EXPECT_EQ(BestScoresOf(list), (std::vector<float>{5, 4, 3}));
        EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{50, 40, 30}));
    }
}

TEST(BestRaceLists, ABestScoreComesFirstAndTheLastRaceFallsOff)
{
    BestRaceList list = FullListOfThree();
    // The race about to fall off gets a checkpoint, to show further down that the new first race
    // does not inherit it from a reused record.
    list.races[2].checkpoints.Add({1, 2, 3});
    InsertBestRace(list, {1, 2, 3}, {4, 5, 6}, 9.0f, 3, 90);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(BestScoresOf(list), (std::vector<float>{9, 5, 4}));
    EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{90, 50, 40}));
    EXPECT_EQ(list.races[0].startPosition.z, 3.0f);
    EXPECT_EQ(list.races[0].endPosition.x, 4.0f);
    EXPECT_EQ(list.races[0].checkpoints.GetCount(), 0u);
    // The cut arrays keep no spare room.
    EXPECT_EQ(list.scores.GetSpare(), 0u);
    EXPECT_EQ(list.values.GetSpare(), 0u);
}

TEST(BestRaceLists, EqualScoresKeepTheirArrivalOrder)
{
    BestRaceList list;
    InsertBestRace(list, {}, {}, 2.0f, 8, 1);
    InsertBestRace(list, {}, {}, 2.0f, 8, 2);
    InsertBestRace(list, {}, {}, 3.0f, 8, 3);
    InsertBestRace(list, {}, {}, 2.0f, 8, 4);
    // Seven more races bring the list to eleven, and the maximum rises to 16 because twelve will
    // not fit in 8.
    for (int32_t v = 5; v < 12; ++v)   // past the four-at-a-time search
        InsertBestRace(list, {}, {}, 1.0f, 16, v);
    // This search passes eleven entries, two full groups of four and a rest of three, and must
    // still land behind the last equal score.
    InsertBestRace(list, {}, {}, 1.0f, 16, 12);
    EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(BestRaceLists, SpacedRacesStartAtLeast20UnitsApart)
{
    BestRaceList list;
    InsertSpacedBestRace(list, RaceStartingAt(0, 0), 1.0f, 4, 1);
    // Too close at 19.9 units, the race is refused although its score is ten times that of the one
    // it crowds.
    InsertSpacedBestRace(list, RaceStartingAt(19.9f, 0), 10.0f, 4, 2);
    EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{1}));
    // The distance from the first race is exactly 20, since 12^2 + 16^2 = 400, and that is enough.
    // It is only about 17.8 from the refused race, which therefore must not count.
    InsertSpacedBestRace(list, RaceStartingAt(12.0f, 16.0f), 10.0f, 4, 3);
    EXPECT_EQ(BestValuesOf(list), (std::vector<int32_t>{3, 1}));
}

TEST(BestRaceLists, SpacedRacesAreDeepCopies)
{
    BestRaceList list;
    RaceDesc race = RaceStartingAt(100, 0);
    race.type = 7;
    race.kind = 27;
    race.checkpoints.Add({1, 2, 3});
    race.orientations.Add({{0, 1, 0}, 1.0f});
    InsertSpacedBestRace(list, race, 1.0f, 4, 1);
    // Written before the Add below, which may move the source to a new array; done the other way
    // round, a shared array could go unnoticed.
    race.checkpoints[0] = {9, 9, 9};
    race.checkpoints.Add({4, 5, 6});
    const RaceDesc& kept = list.races[0];
    EXPECT_EQ(kept.type, 7u);
    EXPECT_EQ(kept.kind, 27u);
    ASSERT_EQ(kept.checkpoints.GetCount(), 1u);
    EXPECT_EQ(kept.checkpoints[0].x, 1.0f);
    ASSERT_EQ(kept.orientations.GetCount(), 1u);
    EXPECT_EQ(kept.orientations[0].rotation.y, 1.0f);
    EXPECT_NE(kept.checkpoints.GetArray(), race.checkpoints.GetArray());
}

TEST(RaceDescs, AppendAndResizeConstructAndReleaseRecords)
{
    RaceDescArray races;
    // The result is the new record's index, and the first append already makes room for 8.
    EXPECT_EQ(AppendNewRaceDesc(races), 0u);
    EXPECT_EQ(races.capacity(), 8u);
    races[0].checkpoints.Add({1, 1, 1});
    EXPECT_EQ(AppendNewRaceDesc(races), 1u);
    // Growing fills the gap with empty records, and shrinking afterwards must leave the first race
    // and its checkpoint as they were.
    ResizeRaceDescArray(4, races, true);
    EXPECT_EQ(races.size(), 4u);
    EXPECT_EQ(races[3].checkpoints.GetCount(), 0u);
    ResizeRaceDescArray(1, races, false);
    EXPECT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].checkpoints.GetCount(), 1u);
}

TEST(RoadPointCursors, DecodesAPackedPointAgainstTheScaledMinimum)
{
    const uint8_t bytes[] = {0x00, 0x60, 0x04};
    RoadPointCursor cursor{bytes, bytes + 3, 80, -24};
    float x = 0.0f;
    float z = 0.0f;
    cursor.GetPoint(x, z);
    // Both expected values are exact in binary floating point, so no tolerance is needed.
    EXPECT_EQ(x, 21.5f);
    EXPECT_EQ(z, -5.0f);
}

TEST(GenerationMessages, ALongMessageIsCutToTheBuffer)
{
    // Getting back from the call is the whole check: the text is cut and nothing is read back.
    const std::string longWord(4000, 'x');
    FormatGenerationMessage("Generate baja %d/%d %s", 1, 50, longWord.c_str());
    SUCCEED();
}
