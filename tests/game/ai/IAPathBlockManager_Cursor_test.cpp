// Cursors moved along chains: the distance still to drive, the jump to a neighbouring block, the
// head block's hold on points behind it, and the course ahead.

#include "tests/game/ai/PathChainScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Vec2f kCourseEast{1.0f, 0.0f};
const Vec2f kCourseNorth{0.0f, 1.0f};

// Each test sets the gates it wants and adds the cursor itself, because the chain is built from
// them at AddCursor. MoveCursor takes only the id, and its result is read back from this cursor's
// position.
class CursorOnAChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<Vec2f> points;
        for (float x = -200.0f; x <= 700.0f; x += 50.0f)
            points.push_back({x, 0.0f});
        int32_t count = static_cast<int32_t>(points.size());
        scene.store.AddRoad(points.data(), count, 11);
        scene.Bind();
        cursor.options.straightGaps = 1;
    }
    void TearDown() override
    {
        // An id of -1 means there is nothing left to remove. The cursor must leave the manager
        // here, since it is declared after the scene and so is destroyed before it.
        if (id >= 0)
            scene.manager.RemoveCursor(id);
    }
    /// The course along the road: gates at x = 0, 300 and 600.
    void AddRoadCourse()
    {
        SetGates(cursor, {{{0.0f, 0.0f}, kCourseEast}, {{300.0f, 0.0f}, kCourseEast}, {{600.0f, 0.0f}, kCourseEast}});
        id = scene.manager.AddCursor(cursor);
    }
    // The low byte of an id is the chain's index and the bits above it are the slot, so this needs
    // an id that AddCursor accepted: -1 would mask to 255.
    const PathChain& Chain() const { return scene.manager.Chains()[static_cast<size_t>(id & 255)]; }

    PathChainScene scene;
    PathCursor cursor;
    int32_t id = -1;
};

} // namespace

TEST_F(CursorOnAChain, TheRemainingDistanceFallsAlongTheCourseAndNeverUndercutsTheStraightLine)
{
    AddRoadCourse();
    const IAPathBlock* last = Chain().head;
    while (last->next != nullptr)
        last = last->next;
    float previous = 1e9f;
    for (float x = -50.0f; x <= 680.0f; x += 20.0f) {
        SCOPED_TRACE(x);
        const Vec2f p{x, 3.0f};
        // The move comes first so that the distance is measured from a cursor already brought up
        // to p. The last steps run past the gate at 600 onto the finish.
        scene.manager.MoveCursor(id, p, 0.0f);
        const float remaining = scene.manager.GetRemainingDistance(id, &p, true);
        EXPECT_LT(remaining, previous);
        EXPECT_GE(remaining, (last->end - p).Length() - 1e-3f);
        previous = remaining;
    }
    // From the head, ignoring any point: the whole chain.
    EXPECT_GT(scene.manager.GetRemainingDistance(id, nullptr, false), 800.0f);
}

TEST_F(CursorOnAChain, APointBehindTheHeadBlockLeavesTheCursorThere)
{
    AddRoadCourse();
    scene.manager.MoveCursor(id, {-500.0f, 0.0f}, 0.0f);
    EXPECT_EQ(cursor.position.block, Chain().head);
    scene.manager.MoveCursor(id, {-500.0f, 40.0f}, 5.0f);
    EXPECT_EQ(cursor.position.block, Chain().head);
}

TEST_F(CursorOnAChain, ACursorFarFromItsPositionJumpsToANeighbourOnlyWhenThatIsMoreThanOneCloser)
{
    // Gates on open ground, kept as they are without run-up and finish: a straight gap along x to
    // the gate at (100, 0), then one along x = 101 northwards.
    cursor.fixedGates = 0;
    struct Case { float x; bool jumps; };
    for (const Case& c : {Case{66.0f, false}, Case{67.0f, true}}) {
        SCOPED_TRACE(c.x);
        // The gap eastwards ends at the gate around (100, 500), and the next one climbs along x =
        // 101.
        SetGates(cursor, {{{0.0f, 500.0f}, kCourseEast}, {{100.0f, 500.0f}, kCourseEast}, {{101.0f, 600.0f}, kCourseNorth}});
        id = scene.manager.AddCursor(cursor);
        ASSERT_EQ(ChainKinds(Chain()), "cscsc");
        // Puts the cursor on the first gap, so that both cases start the second move from the same
        // block.
        scene.manager.MoveCursor(id, {50.0f, 500.0f}, 0.0f);
        const IAPathBlock* gap = Chain().head->next;
        ASSERT_EQ(cursor.position.block, gap);
        // 35 beside the gap; the northward gap lies 101 - x away.
        scene.manager.MoveCursor(id, {c.x, 535.0f}, 0.0f);
        // The neighbour is two links on because the gate's own block lies between the gaps. The
        // position is the point dropped onto the chosen block, hence x = 101 after a jump.
        EXPECT_EQ(cursor.position.block, c.jumps ? gap->next->next : gap);
        EXPECT_EQ(cursor.position.position.x, c.jumps ? 101.0f : c.x);
        scene.manager.RemoveCursor(id);
        // Keeps TearDown from removing the same id again; after a failed assertion above, the id
        // is still set and TearDown does remove it.
        id = -1;
    }
}

TEST_F(CursorOnAChain, ThePathAheadStopsAtTheNextGateWithWidthsGrowingSlowlyAndThePointAheadIsItsSecond)
{
    AddRoadCourse();
    scene.manager.MoveCursor(id, {50.0f, 2.0f}, 0.0f);
    Vec2f points[100];
    float widths[100][2];
    // Asks for 1000 but only 250 remain to the gate at 300, about 25 steps of 10, which fits the
    // 100 entries.
    const int32_t n = scene.manager.GetPathAhead(id, 1000.0f, 10.0f, points, widths, 100, true);
    ASSERT_GE(n, 20);
    EXPECT_NEAR(points[n - 1].x, 300.0f, 1e-3f) << "ends on the next gate";
    EXPECT_NEAR(points[0].x, 50.0f, 1e-3f);
    for (int32_t i = 1; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(points[i].x, points[i - 1].x);
        // The limit follows the real spacing: over a full step of 10, either side may change by at
        // most 2.
        const float step = (points[i] - points[i - 1]).Length();
        for (int32_t side = 0; side < 2; ++side)
            EXPECT_LE(std::fabs(widths[i][side] - widths[i - 1][side]), 0.2f * step + 1e-4f);
    }
    Vec2f ahead;
    ASSERT_TRUE(scene.manager.GetPointAhead(id, ahead));
    const int32_t m = scene.manager.GetPathAhead(id, 30.0f, 30.0f, points, widths, 20, false);
    // With fewer than two points, points[1] would still hold a value from the first call.
    ASSERT_GE(m, 2);
    EXPECT_EQ(ahead.x, points[1].x);
    EXPECT_EQ(ahead.y, points[1].y);
    EXPECT_NEAR(ahead.x, 65.0f, 1e-3f) << "15 on: half the step of 30";
}

TEST_F(CursorOnAChain, ProbingAheadFromAPointLeavesTheCursorWhereItWas)
{
    AddRoadCourse();
    scene.manager.MoveCursor(id, {50.0f, 0.0f}, 0.0f);
    // A copy, so a probe that moved the cursor would show up against it.
    const PathBlockPosition before = cursor.position;
    // The probe is passed no capacity, so both arrays take their size from the manager's constant.
    Vec2f points[IAPathBlockManager::kProbePoints];
    float widths[IAPathBlockManager::kProbePoints][2];
    // The point at 400 lies beyond the gate at 300, while the cursor stands at 50 on the stretch
    // before it.
    const int32_t n = scene.manager.ProbePathAhead(id, {400.0f, 0.0f}, 100.0f, points, widths);
    ASSERT_GE(n, 5);
    EXPECT_NEAR(points[0].x, 400.0f, 1e-3f);
    EXPECT_EQ(cursor.position.block, before.block);
    EXPECT_EQ(cursor.position.position.x, before.position.x);
}
