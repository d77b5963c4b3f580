/*
 * Checks that driving past markers records a race and runs a stopwatch. The fixture moves a player
 * node along a row of markers, and each Update compares the player's place with them. Recorded
 * points gather in the marker container until EndRaceRecord turns them into a race in the race
 * container, while the scripted list holds the race's description. A marker once passed stays
 * passed, so tests that need a fresh one build their own container or keep the order of their
 * drives in mind.
 */
#include "game/gps/MarkerVisibleObject.h"

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "tests/game/gps/RaceServiceFakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Markers on the x axis 100 apart, a player node, the race container and a scripted list.
class MarkerRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        races.ResetRaceList();
        for (int i = 0; i < 3; ++i)
            markers.Add("M" + std::to_string(i), {100.0f * static_cast<float>(i), 0, 0}, Quat());
    }
    void DriveTo(float x, float dt = 1.0f)
    {
        // Update is not handed the player's position, so the move has to come before it for this
        // step to count.
        player.MoveTo({x, 0, 0});
        markers.Update(registry, dt);
    }

    NodeLocalPlayer player;
    VisibleObjectMgr_G registry;
    MarkerVisibleObject markers;
    GeneratedOfflineVisibleObject races;
    RaceDescArray scripted;
};

} // namespace

TEST_F(MarkerRecorderTest, AMarkerIsReachedWithinFiveMetres)
{
    // The limit itself is outside: 4.99 records a point, 5.0 does not. Each distance gets a
    // container of its own, since a marker already passed would not be taken again.
    for (const auto& [distance, reached] : {std::pair{4.99f, true}, std::pair{5.0f, false}}) {
        MarkerVisibleObject one;
        one.Add("M", {0, 0, 0}, Quat());
        one.BeginRaceRecord("r", scripted);
        player.MoveTo({0, 0, distance});
        one.Update(registry, 0.1f);
        EXPECT_EQ(one.recordedPoints, reached ? 1 : 0) << distance;
    }
}

TEST_F(MarkerRecorderTest, RecordingThreeMarkersAppendsAnEditRace)
{
    markers.BeginRaceRecord("myrace", scripted);
    // Four steps give three points, as the second stop at 100 meets a marker already passed. The
    // first point becomes the start, the last the end, and the one between them the only
    // checkpoint.
    for (float x : {0.0f, 100.0f, 100.0f, 200.0f})
        DriveTo(x);
    EXPECT_EQ(markers.recordedPoints, 3) << "a marker counts once";
    markers.EndRaceRecord(&races);
    ASSERT_EQ(races.races.size(), 1u);
    const MissionInfo& race = races.races[0];
    EXPECT_STREQ(race.name, "myrace");
    EXPECT_EQ(race.KindByte(), 28u);
    EXPECT_FLOAT_EQ(race.timer, 1200.0f);
    EXPECT_FLOAT_EQ(race.startPosition.x, 0.0f);
    ASSERT_EQ(race.checkpoints.GetCount(), 1u);
    EXPECT_FLOAT_EQ(race.checkpoints[0].x, 100.0f);
    EXPECT_FLOAT_EQ(race.endPosition.x, 200.0f);
    ASSERT_EQ(race.checkpointKinds.GetCount(), 1u);
    EXPECT_EQ(race.checkpointKinds[0], 2) << "no road near: flags of kind 2";
    EXPECT_EQ(races.gates.Count(), 3) << "registered: start, checkpoint, finish";
    EXPECT_EQ(scripted.size(), 1u) << "the description stays for the next build";
    EXPECT_EQ(markers.recording, 0);

    // A marker stays passed: a later recording does not take it again.
    markers.BeginRaceRecord("again", scripted);
    DriveTo(0.0f);
    EXPECT_EQ(markers.recordedPoints, 0);
}

TEST_F(MarkerRecorderTest, ARecordingOfOneMarkerAppendsNothing)
{
    // A description that is there beforehand shows that only the recording's own one is taken
    // back: the list goes from one to two and back to one.
    scripted.emplace_back();
    markers.BeginRaceRecord("short", scripted);
    DriveTo(0.0f);
    markers.EndRaceRecord(&races);
    EXPECT_TRUE(races.races.empty());
    EXPECT_EQ(scripted.size(), 1u) << "its description is removed, the one before stays";
}

// Time before the first marker is not counted, so the 3 s at x 50 are lost. From there 2 + 1 = 3
// is the running split when the first marker is met again. The next 4 s lead to a new marker,
// which sets the split to 0 and leaves the total at 2 + 1 + 4 = 7.
TEST_F(MarkerRecorderTest, TheStopwatchStartsAtTheFirstMarkerAndSplitsAtEachOther)
{
    markers.ToggleChronometer();
    DriveTo(50.0f, 3.0f);
    DriveTo(0.0f, 1.0f);  // first marker: the stopwatch starts
    EXPECT_FLOAT_EQ(markers.totalTime, 0.0f);
    DriveTo(50.0f, 2.0f);
    DriveTo(0.0f, 1.0f);  // the same marker again: no split
    EXPECT_FLOAT_EQ(markers.splitTime, 3.0f);
    DriveTo(100.0f, 4.0f);
    EXPECT_FLOAT_EQ(markers.splitTime, 0.0f);
    EXPECT_FLOAT_EQ(markers.totalTime, 7.0f);
}

TEST_F(MarkerRecorderTest, MarkersAreReportedAsMarkerEntries)
{
    VisibleObjectMgr_G::VisibleEntryList list;
    markers.Collect(list, 0.0f);
    ASSERT_EQ(list.Count(), 3);
    // The key joins the marker tag with the container's first index. That first marker is M2, the
    // one added last, so the order of the chain is the reverse of the order of adding.
    const VisibleObjectMgr_G::VisibleEntry& first = *list.At(list.FindOrAdd(0xE0000000u | markers.First(), &markers)).entry;
    EXPECT_EQ(first.kind, 17);
    EXPECT_STREQ(first.name, "M2");
}
