// The kinds of path block on their own: how a cursor's point is tracked over them, the samples
// they lay ahead of it, the finish lanes, a held gate, a road block's route and a cross-country
// block too long for the grid search.

#include "tests/game/ai/PathChainScene.h"

#include <gtest/gtest.h>

namespace {

// Capacity of both arrays in Samples and the limit handed to Advance in these tests; raise it
// here, not at the calls, if a case needs more than 16 samples.
constexpr int32_t kRoom = 16;

// Output of one Advance call: points[i] and widths[i] belong to the same sample. The widths have
// no initialiser, so read only the entries below the count that Advance returned.
struct Samples {
    Vec2f points[kRoom];
    float widths[kRoom][2];
};

void Place(PathBlockPosition& at, IAPathBlock& block)
{
    // Reset goes before StepOnto because some tests reuse one position for a second block, and
    // nothing of the first block may carry over into the next.
    at.Reset();
    at.StepOnto(&block, true);
}

} // namespace

TEST(IAPathBlock, AStraightBlockAnswersByWhereThePointProjectsUnlessTheTravelCarriesPastItsEnd)
{
    IAPathBlock block;
    block.start = {0.0f, 0.0f};
    block.end = {20.0f, 0.0f};
    block.width = 7.0f;
    PathCursor cursor;
    struct Case { Vec2f point; float travel; int32_t answer; float x; };
    // Each case gives the point, the travel, the expected answer and the expected x. The answer is
    // -1 before the start, 0 on the block and 1 past its end; with -1 or 1 the position stays at x
    // = 0, where Place put it. A travel of 50 exceeds the block's 20 and gives 1 wherever the
    // point lies. A travel of 15 still gives 0 at x = 8, although only 12 are left there, so
    // travel is not measured from the projected point.
    const Case cases[] = {
        {{-50.0f, 0.0f}, 50.0f, 1, 0.0f}, {{10.0f, 5.0f}, 50.0f, 1, 0.0f}, {{100.0f, 0.0f}, 50.0f, 1, 0.0f},
        {{-5.0f, 3.0f}, 0.0f, -1, 0.0f},  {{25.0f, -2.0f}, 0.0f, 1, 0.0f}, {{8.0f, 4.0f}, 0.0f, 0, 8.0f},
        {{8.0f, 4.0f}, 15.0f, 0, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " travel " << c.travel);
        PathBlockPosition at;
        Place(at, block);
        // Track takes the travel by reference and may change it, so it works on a copy of the
        // case's value.
        float travel = c.travel;
        EXPECT_EQ(block.Track(cursor, at, c.point, travel), c.answer);
        EXPECT_EQ(at.position.x, c.x);
        EXPECT_EQ(at.position.y, 0.0f);
        if (c.answer == 0) {
            EXPECT_EQ(at.widths[1], 7.0f);
        }
    }
}

TEST(IAPathBlock, AStraightBlockSamplesFromThePositionSpacingApartAndStopsAtItsEnd)
{
    IAPathBlock block;
    block.start = {0.0f, 0.0f};
    block.end = {20.0f, 0.0f};
    PathCursor cursor;
    PathBlockPosition at;
    Place(at, block);
    Samples s;
    float budget = 100.0f;
    // From x = 0 the samples fall at 0, 5, 10, 15 and 20, which makes five, and the 20 covered are
    // taken from the budget of 100.
    const int32_t n = block.Advance(cursor, at, budget, 5.0f, s.points, s.widths, kRoom);
    ASSERT_EQ(n, 5);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(s.points[i].x, 5.0f * static_cast<float>(i));
    EXPECT_EQ(budget, 80.0f);
    // Less than the spacing left: the end is the last sample, and the budget left goes on.
    at.position = {18.0f, 0.0f};
    budget = 100.0f;
    EXPECT_EQ(block.Advance(cursor, at, budget, 5.0f, s.points, s.widths, kRoom), 1);
    EXPECT_EQ(budget, 98.0f);
    IAPathBlock tiny;
    tiny.end = {0.005f, 0.0f};
    // The position still stands on the first block, so it has to step onto the tiny one before
    // that block is advanced.
    Place(at, tiny);
    EXPECT_EQ(tiny.Advance(cursor, at, budget, 5.0f, s.points, s.widths, kRoom), 0) << "shorter than 0.01";
}

TEST(IAPathBlock, FinishLanesAimSixToEitherSideOrOnTheLine)
{
    IAPathBlockFinish finish;
    finish.start = {0.0f, 0.0f};
    finish.end = {0.0f, 100.0f};
    PathCursor cursor;
    struct Case { int32_t lane; Vec2f target; };
    // Heading +z: turned by +90 degrees it points to -x.
    const Case cases[] = {{2, {-6.0f, 50.0f}}, {3, {6.0f, 50.0f}}, {-1, {0.0f, 50.0f}}, {-3, {6.0f, 50.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        cursor.finishLane = c.lane;
        // The cursor is shared by the cases and the flag stays at 1 after a target is reached, so
        // it is cleared before the check that a far point leaves it at 0.
        cursor.finishReached = 0;
        const Vec2f target = finish.Target(cursor);
        EXPECT_NEAR(target.x, c.target.x, 1e-5f);
        EXPECT_NEAR(target.y, c.target.y, 1e-5f);
        PathBlockPosition at;
        Place(at, finish);
        float travel = 30.0f;
        // The point (0, 20) is at least 30 from each target: the block keeps the cursor and uses
        // up the travel, but the finish does not count as reached.
        EXPECT_EQ(finish.Track(cursor, at, {0.0f, 20.0f}, travel), 0);
        EXPECT_EQ(travel, 0.0f);
        EXPECT_EQ(cursor.finishReached, 0);
        EXPECT_EQ(finish.Track(cursor, at, target + Vec2f{0.0f, -3.0f}, travel), 0);
        EXPECT_EQ(cursor.finishReached, 1) << "within 5 of the target";
    }
}

TEST(IAPathBlock, AHeldCheckpointKeepsTheCursorOnItsGateAndAPassedOneIsNoted)
{
    IAPathBlockCheckpoint gate;
    gate.start = {-1.0f, 0.0f};
    gate.gatePoint = {0.0f, 0.0f};
    gate.end = {1.0f, 0.0f};
    gate.checkpointIndex = 3;
    PathCursor cursor;
    cursor.holdAtPoint = 1;
    // The hold point is 5 away from the gate point, not on it. While the hold is on, the cursor
    // stands on the gate point and the travel of 40 is swallowed, even with the racer far past the
    // gate.
    cursor.holdPoint = {3.0f, 4.0f};
    PathBlockPosition at;
    Place(at, gate);
    float travel = 40.0f;
    EXPECT_EQ(gate.Track(cursor, at, {30.0f, 0.0f}, travel), 0);
    EXPECT_EQ(at.position.x, 0.0f);
    EXPECT_EQ(travel, 0.0f);
    EXPECT_EQ(cursor.gatePassed, 0);
    cursor.holdAtPoint = 0;
    // The first Track set the travel to 0, so it is filled again to repeat the same call with only
    // the hold switched off.
    travel = 40.0f;
    EXPECT_EQ(gate.Track(cursor, at, {30.0f, 0.0f}, travel), 1);
    EXPECT_EQ(cursor.gatePassed, 1);
    EXPECT_EQ(cursor.lastCheckpoint, 3);
}

TEST(IAPathBlock, IsSameAsWantsTheSameKindAndBothEndsWithinOne)
{
    IAPathBlock a;
    a.end = {50.0f, 0.0f};
    IAPathBlock b;
    // The starts are about 0.71 apart and the ends 0.9, both under 1. The end at x = 51 further
    // down is exactly 1 away and already counts as different.
    b.start = {0.5f, 0.5f};
    b.end = {50.0f, 0.9f};
    EXPECT_TRUE(a.IsSameAs(b));
    b.end = {51.0f, 0.0f};
    EXPECT_FALSE(a.IsSameAs(b));
    IAPathBlockFinish finish;
    // With equal ends, only the kind is left to tell the two blocks apart.
    finish.end = a.end;
    EXPECT_FALSE(a.IsSameAs(finish));
}

TEST(IAPathBlock, ARoadBlockFollowsItsRouteAndSamplesOnePointOnANoughtBudget)
{
    PathChainScene scene;
    scene.AddRoad({{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 50.0f}});
    scene.Bind();
    PathChain chain;
    chain.services = scene.Services();
    // BuildPath routes through the chain's services and its request, so both are set, with the
    // request's profile and variant, before the road block is built.
    chain.routeRequest = scene.gps.NewRequest();
    scene.gps.SetRequestProfile(chain.routeRequest, 6);
    scene.gps.SetRequestVariant(chain.routeRequest, 0);
    IAPathBlockRoad road;
    road.start = {20.0f, 0.0f};
    road.end = {150.0f, 25.0f};
    ASSERT_TRUE(road.BuildPath(chain));
    // The route runs 80 from x = 20 to the bend at x = 100, then (50, 25) along the second leg,
    // which is about 55.9.
    EXPECT_NEAR(road.routeLength, 80.0f + 55.9017f, 0.05f);
    PathCursor cursor;
    PathBlockPosition at;
    Place(at, road);
    Samples s;
    float budget = 0.0f;
    EXPECT_EQ(road.Advance(cursor, at, budget, 5.0f, s.points, s.widths, kRoom), 1);
    EXPECT_NEAR(s.points[0].x, 20.0f, 1e-3f);
    // The racer beside the road halfway along: the cursor is on the road, with the road's widths.
    float travel = 0.0f;
    // The point 8 beside the road is projected onto it at x = 60, which is 40 along from the
    // block's start at x = 20; DistanceToEnd then gives the route length less 40.
    EXPECT_EQ(road.Track(cursor, at, {60.0f, 8.0f}, travel), 0);
    EXPECT_NEAR(at.position.x, 60.0f, 1e-3f);
    EXPECT_NEAR(at.position.y, 0.0f, 1e-3f);
    EXPECT_GT(at.widths[0], 0.0f);
    EXPECT_NEAR(road.DistanceToEnd(at), road.routeLength - 40.0f, 0.05f);
    EXPECT_EQ(road.Track(cursor, at, {180.0f, 40.0f}, travel), 1) << "beyond the route's end";
    Place(at, road);
    EXPECT_EQ(road.Track(cursor, at, {5.0f, 0.0f}, travel), -1) << "behind its start";
    chain.services.gps->DeleteRequest(chain.routeRequest);
}

TEST(IAPathBlock, ACrossCountryBlockOf800BehavesAsAStraightBlock)
{
    PathChainScene scene;
    scene.Bind();
    PathChain chain;
    chain.services = scene.Services();
    IAPathBlock straight;
    IAPathBlockBrindel across;
    // The cast gives both list entries one pointer type, which the braced list needs. Both blocks
    // get the same ends, so any difference in the results comes from the kind.
    for (IAPathBlock* b : {&straight, static_cast<IAPathBlock*>(&across)}) {
        b->start = {0.0f, 0.0f};
        b->end = {800.0f, 0.0f};
        ASSERT_TRUE(b->BuildPath(chain));
    }
    // A finder id of -1 and an empty grid show that no search was started for 800, so the block
    // has to answer by its straight line.
    EXPECT_EQ(across.finderId, -1);
    EXPECT_EQ(scene.grid.SearchCount(), 0);
    PathCursor cursor;
    for (const Vec2f& point : {Vec2f{-10.0f, 0.0f}, Vec2f{300.0f, 20.0f}, Vec2f{900.0f, 0.0f}}) {
        PathBlockPosition a;
        PathBlockPosition b;
        Place(a, straight);
        Place(b, across);
        // Each block gets its own travel and later its own budget, since the calls take them by
        // reference and one block's use must not affect the other.
        float ta = 0.0f;
        float tb = 0.0f;
        EXPECT_EQ(straight.Track(cursor, a, point, ta), across.Track(cursor, b, point, tb));
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(straight.DistanceToEnd(a), across.DistanceToEnd(b));
        Samples sa;
        Samples sb;
        float ba = 40.0f;
        float bb = 40.0f;
        const int32_t n = straight.Advance(cursor, a, ba, 10.0f, sa.points, sa.widths, kRoom);
        ASSERT_EQ(across.Advance(cursor, b, bb, 10.0f, sb.points, sb.widths, kRoom), n);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(sa.points[i].x, sb.points[i].x);
    }
}

TEST(IAPathBlock, AShortCrossCountryBlockTakesItsSamplesFromTheGridSearch)
{
    PathChainScene scene;
    scene.Bind();
    PathChain chain;
    chain.services = scene.Services();
    IAPathBlockBrindel across;
    across.start = {0.0f, 0.0f};
    across.end = {100.0f, 0.0f};
    ASSERT_TRUE(across.BuildPath(chain));
    ASSERT_GE(across.finderId, 0);
    // The grid is given 60 frames to work on the search before any samples are asked for.
    for (int32_t frame = 0; frame < 60; ++frame)
        scene.grid.RunFrame();
    PathCursor cursor;
    PathBlockPosition at;
    Place(at, across);
    Samples s;
    float budget = 200.0f;
    const int32_t n = across.Advance(cursor, at, budget, 5.0f, s.points, s.widths, kRoom);
    ASSERT_GE(n, 3);
    EXPECT_EQ(s.points[0].x, 0.0f);
    EXPECT_EQ(s.points[n - 1].x, 100.0f);
    EXPECT_EQ(s.points[1].x, 10.0f) << "grid cells 10 apart";
    // Each sample costs 10, the first one included: eleven samples would take 110 and leave 90.
    // The spacing of 5 passed in does not set the distance here.
    EXPECT_EQ(budget, 200.0f - 10.0f * static_cast<float>(n));
    // ReleasePath gives the search back to the grid, which must hold none afterwards.
    across.ReleasePath();
    EXPECT_EQ(scene.grid.SearchCount(), 0);
}
