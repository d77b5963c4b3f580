/*
 * Builds small trees of Node_Z objects in memory, each with its own keyword text, and checks what
 * ReadEditedRaces makes of them. The fixture's helpers lay out a course object with a start,
 * checkpoints and an end as children. Read then walks the tree from the root and fills the
 * container's race list, which the tests inspect. Two tests skip that path and call the keyword
 * reader and the gate lookup directly, to pin down input that is incomplete or out of range.
 */
#include "game/gps/EditedRaces.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace {

/// A small level tree built in code: every object is a node with its own parameter text.
class EditedRacesTest : public ::testing::Test {
protected:
    // Appends the node as the last child, so the order of the calls is the order in which the
    // reader meets the objects. The returned reference stays valid through later calls because a
    // deque does not move its elements when it grows at the end.
    Node_Z& Add(Node_Z* parent, const std::string& text, Vec3f at)
    {
        Node_Z& node = nodes.emplace_back();
        UserDefine_Z& params = texts.emplace_back();
        params.SetText(text);
        // An object with empty text gets no linked parameters at all, which is how the root and
        // plain group objects are made.
        if (!text.empty())
            node.linkedObject = &params;
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(at);
        node.SetWorldMatrix(matrix);
        if (parent != nullptr) {
            node.parent = parent;
            // The link is the pointer to fill in, either the parent's firstChild or the last
            // sibling's nextSibling, so an empty and a filled child list need no separate code.
            Node_Z** link = &parent->firstChild;
            Node_Z* previous = nullptr;
            while (*link != nullptr) {
                previous = *link;
                link = &(*link)->nextSibling;
            }
            node.prevSibling = previous;
            *link = &node;
        }
        return node;
    }

    /// A course under the root: start, a checkpoint with its flags, a plain checkpoint, an end.
    Node_Z& Course(const std::string& rules, Vec3f end)
    {
        Node_Z& course = Add(&root, rules, {});
        Add(&course, "editRaceStart", {10, 0, 10});
        Node_Z& flagged = Add(&course, "editRaceCheck", {50, 0, 10});
        Add(&flagged, "CP_LEFT", {50, 0, 4});
        // The flags differ in height as well as in z, so the expected midpoint is (50, 1, 10), not
        // the checkpoint's own (50, 0, 10).
        Add(&flagged, "CP_RIGHT", {50, 2, 16});
        Add(&course, "editRaceCheck", {80, 0, 40});
        Add(&course, "editRaceEnd", end);
        return course;
    }

    void Read() { ReadEditedRaces(container, root, roads); }

    // Members are initialised in this order. The initialiser of root calls Add, which uses nodes
    // and texts, so root must stay below them.
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    std::deque<Node_Z> nodes;
    std::deque<UserDefine_Z> texts;
    Node_Z& root = Add(nullptr, "", {});
    StockRoads roads;
    GeneratedOfflineVisibleObject container;
};

} // namespace

TEST_F(EditedRacesTest, ACourseObjectBecomesAnEditedRaceWithItsPlacesAndGates)
{
    Course("MISSION_COURSE\neditRaceName Quarry loop\neditRaceNbIA 4\neditRaceScenario 6\neditRaceTimer 90.5", {30, 0, 10});
    container.ResetRaceList();
    Read();
    ASSERT_EQ(container.races.size(), 1u);
    const MissionInfo& race = container.races[0];
    EXPECT_STREQ(race.name, "Quarry") << "a name is one word of the line";
    EXPECT_EQ(race.KindByte(), 29u);
    EXPECT_EQ(race.shown, 0);
    EXPECT_EQ(race.aiCount, 4);
    EXPECT_EQ(race.raceScenario, 6);
    EXPECT_FLOAT_EQ(race.timer, 90.5f);
    EXPECT_FLOAT_EQ(race.startPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(race.endPosition.x, 30.0f);
    ASSERT_EQ(race.checkpoints.GetCount(), 2u);
    EXPECT_FLOAT_EQ(race.checkpoints[0].y, 1.0f) << "the midpoint of the flags";
    EXPECT_FLOAT_EQ(race.checkpoints[0].z, 10.0f);
    // The flags lie 12 apart in z, which gives a half width of 6. Their height difference of 2 is
    // left out: with it the result would be about 6.08.
    EXPECT_FLOAT_EQ(race.checkpointGateWidths[0], 6.0f);
    EXPECT_FLOAT_EQ(race.checkpoints[1].x, 80.0f);
    EXPECT_FLOAT_EQ(race.checkpointGateWidths[1], 0.0f) << "no flags, no box";
    EXPECT_EQ(race.checkpointKinds[0], 0);
    // The fixture's road store is empty, so no road can be assigned.
    EXPECT_EQ(race.checkpointRoads[0], -1);
    // Left to right runs along +z: a quarter turn about the vertical axis.
    EXPECT_NEAR(std::fabs(race.orientations[0].rotation.y), 1.5707964f, 1e-5f);
    EXPECT_EQ(race.poppingNodes.GetCount(), 0u);
}

TEST_F(EditedRacesTest, AnEndHalfAUnitFromTheStartClosesTheLoopAndOneExactlyOnItStays)
{
    // The start is at x 10, so these ends lie 0.5, 0 and 1.1 away. The first is moved onto the
    // start and the last keeps its place.
    Course("MISSION_COURSE", {10.5f, 0, 10});
    Course("MISSION_COURSE", {10, 0, 10});
    Course("MISSION_COURSE", {11.1f, 0, 10});
    Read();
    ASSERT_EQ(container.races.size(), 3u);
    EXPECT_FLOAT_EQ(container.races[0].endPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(container.races[1].endPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(container.races[2].endPosition.x, 11.1f);
}

TEST_F(EditedRacesTest, PoppingCheckpointsAreKeptAndHiddenWithTheirFlags)
{
    Node_Z& course = Course("MISSION_COURSE\nEditRacePoppingCheckpoint", {30, 0, 10});
    Read();
    ASSERT_EQ(container.races.size(), 1u);
    EXPECT_EQ(container.races[0].poppingNodes.GetCount(), 2u);
    // The children are linked as start, flagged checkpoint, plain checkpoint, end, so the start's
    // next sibling is the one with flags below it.
    Node_Z& flagged = *course.firstChild->nextSibling;
    EXPECT_NE(flagged.GetFlags() & Node_Z::kHidden, 0u);
    EXPECT_NE(flagged.firstChild->GetFlags() & Node_Z::kHidden, 0u);
    EXPECT_EQ(course.firstChild->GetFlags() & Node_Z::kHidden, 0u) << "the start stays";
}

TEST_F(EditedRacesTest, CoursesAreFoundAmongSiblingsAndBelowOtherObjects)
{
    Node_Z& group = Add(&root, "", {});
    Add(&group, "MISSION_COURSE\neditRaceName Inner", {});
    Add(&root, "MISSION_COURSE\neditRaceName Outer", {});
    Read();
    ASSERT_EQ(container.races.size(), 2u);
    // The tree is read depth first: the course inside the group comes before the group's next
    // sibling.
    EXPECT_STREQ(container.races[0].name, "Inner");
    EXPECT_STREQ(container.races[1].name, "Outer");
}

TEST_F(EditedRacesTest, KeywordsAreReadInTheirOrderAndHalfGivenPairsSetNothing)
{
    struct Case {
        const char* text;
        int32_t laps;
        int32_t mode;
        uint8_t fog;
        uint8_t timeOn;
        float timeFrom;
    };
    // Of two lap keywords the 3 stands, mode 7 is refused while 6 is taken, and fog or time with
    // one value stays off. In "6h30" the 30 counts as seconds, 6 * 3600 + 30 = 21630; "6h30m0s"
    // gives 6 * 3600 + 30 * 60 = 23400. Times are stored as a fraction of the 86400 seconds of a
    // day.
    const Case cases[] = {
        {"editRaceNbLap 3\neditRaceNbLoop 2", 3, -1, 0, 0, 0.0f},
        {"editRaceMode 7\nEditRaceFog 0.5", 0, -1, 0, 0, 0.0f},
        {"editRaceMode 6\nEditRaceFog 0.5 0.75", 0, 6, 1, 0, 0.0f},
        {"EditRaceTime 6h30", 0, -1, 0, 0, 0.0f},
        {"EditRaceTime 6h30 7h", 0, -1, 0, 1, 21630.0f / 86400.0f},
        {"EditRaceTime 6h30m0s 7h", 0, -1, 0, 1, 23400.0f / 86400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserDefine_Z text;
        text.SetText(c.text);
        MissionInfo race;
        ReadEditedRaceKeywords(&text, nullptr, race);
        EXPECT_EQ(race.lapCount, c.laps);
        EXPECT_EQ(race.hasLaps, c.laps != 0 ? 1 : 0);
        EXPECT_EQ(race.raceMode, c.mode);
        EXPECT_EQ(race.fog.on, c.fog);
        EXPECT_EQ(race.timeOfDay.on, c.timeOn);
        EXPECT_FLOAT_EQ(race.timeOfDay.from, c.timeFrom);
    }
}

TEST_F(EditedRacesTest, AGateIsLookedForBelowItsOwnCheckpointOnly)
{
    Node_Z& plain = Add(&root, "editRaceCheck", {0, 0, 0});
    Node_Z& flagged = Add(&root, "editRaceCheck", {9, 0, 9});
    Add(&flagged, "CP_LEFT", {0, 0, 0});
    Add(&flagged, "CP_RIGHT", {0, 0, 8});
    Vec3f position;
    RaceOrientation orientation;
    // No real half width is negative, so a value still at -1 shows that a failed lookup leaves its
    // output alone.
    float halfWidth = -1.0f;
    EXPECT_FALSE(GetCheckpointGate(plain, position, orientation, halfWidth));
    EXPECT_FLOAT_EQ(halfWidth, -1.0f);
    ASSERT_TRUE(GetCheckpointGate(flagged, position, orientation, halfWidth));
    EXPECT_FLOAT_EQ(halfWidth, 4.0f);
    // The position comes from the flags at z 0 and 8, not from the checkpoint at z 9.
    EXPECT_FLOAT_EQ(position.z, 4.0f);
    EXPECT_EQ(FindObjectWithParam(&root, "CP_RIGHT"), flagged.firstChild->nextSibling);
}
