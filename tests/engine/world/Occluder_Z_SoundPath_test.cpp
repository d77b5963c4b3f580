/*
 * Checks the search for a way that sound can take through the polygons of an occluder, from a
 * start position to a goal polygon. FindSoundPath measures the way through the portals between
 * polygons and stores its length divided by the straight distance, which the caller fills in
 * beforehand, as a factor of at least 1. A failed search resets the record, except when start and
 * goal share a polygon: then the answer is also false but the record is left untouched. Most tests
 * lay out the polygons with OccluderGrid.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/world/Occluder_Z.h"
#include "engine/world/SoundPathRecord.h"
#include "tests/support/OccluderGrid.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>

/// Sound paths through an occluder of square cells of 10 units from the origin.
class SoundPathTest : public ::testing::Test {
protected:
    ~SoundPathTest() override
    {
        // Runs while the members still exist, since a destructor's body comes before their
        // destruction. The zone has to be gone before the live count is checked.
        classes->Delete(handle, false);
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    static Vec3f Centre(int32_t cx, int32_t cz) { return Vec3f(10.0f * cx + 5.0f, 0.0f, 10.0f * cz + 5.0f); }

    // Gives each result field a value that a search would not leave there, so a test can tell an
    // untouched record from a reset one.
    SoundPathRecord Filled() const
    {
        SoundPathRecord record;
        record.firstIndex = 5;
        record.goalPolygon = 6;
        record.startPolygon = 7;
        record.distanceFactor = 3.0f;
        return record;
    }

    TestClassManager classes;
    // The order of the members matters: the class manager must exist before this runs, and the
    // zone reference below needs the finished handle. The class is registered before the object is
    // made.
    Handle_Z handle = [this] {
        classes->RegisterClass(nullptr, "Occluder_Z", &Construct<Occluder_Z>);
        return classes->NewNamedObject(NameKeyOf("Occluder_Z"), NameKeyOf("SOUND"));
    }();
    Occluder_Z& zone = *classes.Get<Occluder_Z>(handle);
};

TEST_F(SoundPathTest, StartInTheGoalPolygonAnswersFalseAndWritesNothing)
{
    OccluderGrid(0.0f, 0.0f, 10.0f, 3, 1).Fill(zone);
    SoundPathRecord record = Filled();
    // Cell (1, 0) is polygon 1 in this single row, so the start already lies in the goal.
    EXPECT_FALSE(zone.FindSoundPath(Centre(1, 0), Centre(1, 0), 1, record));
    EXPECT_EQ(record.firstIndex, 5);
    EXPECT_EQ(record.goalPolygon, 6);
    EXPECT_EQ(record.distanceFactor, 3.0f);
}

TEST_F(SoundPathTest, WayAroundAWallLengthensTheDistance)
{
    // Three columns of three cells; the middle column is walled off from the left one but for
    // its top cell, so the way from the left to the right of the middle row goes round the top.
    OccluderGrid grid(0.0f, 0.0f, 10.0f, 3, 3);
    grid.SetEdge(0, 0, OccluderGrid::kRight, OccluderGrid::kWall);
    grid.SetEdge(0, 1, OccluderGrid::kRight, OccluderGrid::kWall);
    grid.SetEdge(1, 0, OccluderGrid::kRight, OccluderGrid::kWall);
    grid.SetEdge(1, 1, OccluderGrid::kRight, OccluderGrid::kWall);
    grid.Fill(zone);
    SoundPathRecord record;
    // The distance between the centres: 25 - 5 = 20.
    record.straightDistance = 20.0f;
    const Vec3f start = Centre(0, 1);
    const Vec3f goal = Centre(2, 1);
    ASSERT_TRUE(zone.FindSoundPath(start, goal, grid.Polygon(2, 1), record));
    EXPECT_EQ(record.goalPolygon, grid.Polygon(2, 1));
    EXPECT_EQ(record.startPolygon, grid.Polygon(0, 1));
    // Start (5, 15), the portal up (5, 20), the portals right (10, 25) and (20, 25), the portal
    // down (25, 20), the goal (25, 15).
    const float way = 5.0f + std::sqrt(50.0f) + 10.0f + std::sqrt(50.0f) + 5.0f;
    // The way is about 34.14 units long, so the factor is about 1.707.
    EXPECT_NEAR(record.distanceFactor, way / 20.0f, 1e-4f);
    EXPECT_EQ(record.firstIndex, -1);
}

TEST_F(SoundPathTest, ShorterThanStraightKeepsFactorOne)
{
    OccluderGrid grid(0.0f, 0.0f, 10.0f, 2, 1);
    grid.Fill(zone);
    SoundPathRecord record;
    record.straightDistance = 50.0f;
    ASSERT_TRUE(zone.FindSoundPath(Centre(0, 0), Centre(1, 0), 1, record));
    // The way is 10 units and the straight distance is given as 50; the ratio of 0.2 is raised to
    // 1.
    EXPECT_EQ(record.distanceFactor, 1.0f);
}

TEST_F(SoundPathTest, PolygonClosedToSoundBlocksTheOnlyWay)
{
    // Either flag on its own closes the polygon to sound.
    for (const uint16_t closed : {ZonePolygon::kFlagMarkedWall, ZonePolygon::kFlagSoundClosed}) {
        SCOPED_TRACE(closed);
        Occluder_Z& corridor = *classes.Get<Occluder_Z>(classes->NewObject(NameKeyOf("Occluder_Z"), 0));
        OccluderGrid grid(0.0f, 0.0f, 10.0f, 3, 1);
        // The middle of three cells in a row, so there is no way round it.
        grid.SetFlags(1, 0, closed);
        grid.Fill(corridor);
        SoundPathRecord record = Filled();
        record.straightDistance = 20.0f;
        EXPECT_FALSE(corridor.FindSoundPath(Centre(0, 0), Centre(2, 0), 2, record));
        // The failed search overwrites the filled record with factor 1 and -1 for the three
        // indices.
        EXPECT_EQ(record.distanceFactor, 1.0f);
        EXPECT_EQ(record.firstIndex, -1);
        EXPECT_EQ(record.goalPolygon, -1);
        EXPECT_EQ(record.startPolygon, -1);
        // Each pass makes its own occluder and deletes it, so that none is left for the fixture's
        // live count.
        classes->Delete(corridor.GetHandle(), false);
    }
}

TEST_F(SoundPathTest, BadGoalOrStartOutsideFails)
{
    OccluderGrid(0.0f, 0.0f, 10.0f, 2, 1).Fill(zone);
    // With two polygons the valid goals are 0 and 1; these values lie just outside on either side.
    for (const int32_t goal : {-1, 2}) {
        SoundPathRecord record = Filled();
        EXPECT_FALSE(zone.FindSoundPath(Centre(0, 0), Centre(1, 0), goal, record));
        EXPECT_EQ(record.startPolygon, -1);
    }
    SoundPathRecord record = Filled();
    // The goal is valid this time, but x = -50 lies in no polygon, so the search has nowhere to
    // start.
    EXPECT_FALSE(zone.FindSoundPath(Vec3f(-50.0f, 0.0f, 5.0f), Centre(1, 0), 1, record));
    EXPECT_EQ(record.distanceFactor, 1.0f);
}

TEST_F(SoundPathTest, SearchNeedingMoreThanItsNodeLimitFails)
{
    // An open grid: every polygon reached becomes a node. 10 × 10 stays within the limit of 190
    // nodes; 15 × 15 passes it before the search ends, although the goal is reachable.
    struct Case { int32_t size; bool found; };
    for (const Case c : {Case{10, true}, Case{15, false}}) {
        SCOPED_TRACE(c.size);
        Occluder_Z& open = *classes.Get<Occluder_Z>(classes->NewObject(NameKeyOf("Occluder_Z"), 0));
        OccluderGrid grid(0.0f, 0.0f, 10.0f, c.size, c.size);
        grid.Fill(open);
        SoundPathRecord record = Filled();
        record.straightDistance = 1.0f;
        // Start and goal are opposite corners, which makes the search spread over much of the
        // grid: 100 polygons in the small one, 225 in the large one.
        const int32_t far = c.size - 1;
        EXPECT_EQ(open.FindSoundPath(Centre(0, 0), Centre(far, far), grid.Polygon(far, far), record), c.found);
        // Running out of nodes is reported like having no way at all, with the goal index reset to
        // -1.
        EXPECT_EQ(record.goalPolygon, c.found ? grid.Polygon(far, far) : -1);
        classes->Delete(open.GetHandle(), false);
    }
}
