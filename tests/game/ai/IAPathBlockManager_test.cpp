// Chains of path blocks built from a course's gates over small road networks: their blocks in
// order, the gates a road arrives at backwards, the sharing of chains by equal options and their
// end with the last cursor.

#include "tests/game/ai/PathChainScene.h"

#include <gtest/gtest.h>

namespace {

const Vec2f kEast{1.0f, 0.0f};

/// A road along z = 0 from x = -200 to 700, a point every 50.
class ChainOnARoad : public ::testing::Test {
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
    // Chain index in the low byte, slot above it: 256 gives chain 0, slot 1. Only ids returned by
    // a successful AddCursor may be passed.
    const PathChain& ChainOf(int32_t id) const { return scene.manager.Chains()[static_cast<size_t>(id & 255)]; }

    PathChainScene scene;
    PathCursor cursor;
};

} // namespace

TEST_F(ChainOnARoad, RunUpStartThenRoadAndCheckpointPerGateThenTheFinish)
{
    SetGates(cursor, {{{0.0f, 0.0f}, kEast}, {{300.0f, 0.0f}, kEast}, {{600.0f, 0.0f}, kEast}});
    const int32_t id = scene.manager.AddCursor(cursor);
    ASSERT_EQ(id, 0);
    const PathChain& chain = ChainOf(id);
    // One letter per block in chain order; the split literals join into a single string, parted
    // here into run-up, course and finish.
    EXPECT_EQ(ChainKinds(chain), "ssssssssss" "crcrc" "f");
    // The run-up walks the road back 10 a block from behind the start gate.
    EXPECT_NEAR(chain.head->start.x, -101.0f, 0.01f);
    const IAPathBlock* start = chain.head;
    // Ten links pass the run-up and land on the start gate. The cast below is unchecked and relies
    // on the eleventh letter being a c.
    for (int32_t i = 0; i < 10; ++i)
        start = start->next;
    EXPECT_EQ(static_cast<const IAPathBlockCheckpoint*>(start)->checkpointIndex, 0);
    EXPECT_EQ(start->start.x, -1.0f);
    EXPECT_EQ(start->width, 10.0f);
    const IAPathBlock* road = start->next;
    // A gate's block reaches 1 to either side of its point, so the road between the gates at 0 and
    // 300 runs from 1 to 299.
    EXPECT_EQ(road->start.x, 1.0f);
    EXPECT_EQ(road->end.x, 299.0f);
    // Four links on from the first road: checkpoint, road, checkpoint, finish.
    const IAPathBlock* finish = road->next->next->next->next;
    EXPECT_EQ(finish->start.x, 601.0f);
    EXPECT_EQ(finish->end.x, 701.0f);
    EXPECT_EQ(chain.routeRequest, 0);
    scene.manager.RemoveCursor(id);
}

TEST_F(ChainOnARoad, OneGateGivesTheRunUpTheStartAndTheFinishOnly)
{
    SetGates(cursor, {{{0.0f, 0.0f}, kEast}});
    const int32_t id = scene.manager.AddCursor(cursor);
    // Without a second gate there is no gap to fill, so no road block appears between start and
    // finish.
    EXPECT_EQ(ChainKinds(ChainOf(id)), "ssssssssss" "c" "f");
    scene.manager.RemoveCursor(id);
}

TEST_F(ChainOnARoad, AGapFarFromEveryRoadIsOneStraightOrCrossCountryBlock)
{
    struct Case { uint8_t straightGaps; const char* kinds; };
    for (const Case& c : {Case{1, "ssssssssss" "csc" "f"}, Case{0, "ssssssssss" "cxc" "f"}}) {
        // Set before AddCursor, which picks or builds the chain by these options.
        cursor.options.straightGaps = c.straightGaps;
        SetGates(cursor, {{{0.0f, 500.0f}, kEast}, {{200.0f, 500.0f}, kEast}});
        const int32_t id = scene.manager.AddCursor(cursor);
        EXPECT_EQ(ChainKinds(ChainOf(id)), c.kinds);
        // A straight gap needs no grid search, while a cross-country one holds a single search
        // until the chain goes with its last cursor.
        EXPECT_EQ(scene.grid.SearchCount(), c.straightGaps != 0 ? 0 : 1);
        scene.manager.RemoveCursor(id);
        EXPECT_EQ(scene.grid.SearchCount(), 0);
    }
}

TEST_F(ChainOnARoad, ARouteArrivingAgainstACheckpointsHeadingFlipsThatCheckpoint)
{
    // The second gate faces west, so by its own heading it would start at 301 and end at 299, but
    // the route comes from the west and meets the 299 side first.
    SetGates(cursor, {{{0.0f, 0.0f}, kEast}, {{300.0f, 0.0f}, {-1.0f, 0.0f}}});
    const int32_t id = scene.manager.AddCursor(cursor);
    const PathChain& chain = ChainOf(id);
    ASSERT_EQ(ChainKinds(chain), "ssssssssss" "crc" "f");
    const IAPathBlock* road = chain.head;
    // Eleven links: the ten run-up blocks and the start gate.
    for (int32_t i = 0; i < 11; ++i)
        road = road->next;
    const IAPathBlock* gate = road->next;
    EXPECT_EQ(gate->start.x, 299.0f);
    EXPECT_EQ(gate->end.x, 301.0f);
    EXPECT_EQ(road->end.x, 299.0f) << "the road block now leads into the flipped start";
    scene.manager.RemoveCursor(id);
}

TEST_F(ChainOnARoad, EqualOptionsShareAChainAndAnotherProfileColumnBuildsASecond)
{
    SetGates(cursor, {{{0.0f, 0.0f}, kEast}, {{300.0f, 0.0f}, kEast}});
    PathCursor second;
    second.options = cursor.options;
    // A single gate, which on its own would give no road block. The chain's kinds below therefore
    // tell whose gates were used.
    SetGates(second, {{{0.0f, 0.0f}, kEast}});
    PathCursor other;
    other.options = cursor.options;
    // This one differing option is enough for a separate chain, although the gates equal the first
    // cursor's.
    other.options.profileColumn = 1;
    SetGates(other, {{{0.0f, 0.0f}, kEast}, {{300.0f, 0.0f}, kEast}});
    const int32_t a = scene.manager.AddCursor(cursor);
    const int32_t b = scene.manager.AddCursor(second);
    const int32_t c = scene.manager.AddCursor(other);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 256) << "chain 0, slot 1";
    EXPECT_EQ(c, 1);
    EXPECT_EQ(ChainOf(b).cursorCount, 2);
    EXPECT_EQ(ChainKinds(ChainOf(b)), "ssssssssss" "crc" "f") << "built from the first cursor's gates";
    // One request for each chain, not for each of the three cursors.
    EXPECT_EQ(scene.gps.RequestCount(), 2);
    for (int32_t id : {a, b, c})
        scene.manager.RemoveCursor(id);
}

TEST_F(ChainOnARoad, TheLastCursorFreesEveryBlockAndTheGpsRequestAndTheNextBuildsAgain)
{
    SetGates(cursor, {{{0.0f, 0.0f}, kEast}, {{300.0f, 0.0f}, kEast}});
    PathCursor second;
    // This cursor has no gates of its own; equal options alone place it on the first one's chain.
    second.options = cursor.options;
    const int32_t a = scene.manager.AddCursor(cursor);
    const int32_t b = scene.manager.AddCursor(second);
    scene.manager.RemoveCursor(a);
    // The id b still names its chain after a has left, so slots are not renumbered when an earlier
    // one empties.
    EXPECT_NE(ChainOf(b).head, nullptr) << "one cursor still stands on it";
    scene.manager.RemoveCursor(b);
    EXPECT_TRUE(scene.manager.Chains().empty());
    EXPECT_EQ(scene.gps.RequestCount(), 0);
    // The emptied index is used again, so the rebuilt chain gets id 0.
    const int32_t again = scene.manager.AddCursor(cursor);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(ChainKinds(ChainOf(again)), "ssssssssss" "crc" "f");
    scene.manager.RemoveCursor(again);
}

TEST_F(ChainOnARoad, A257thChainIsRefusedAndIdsThatNameNoCursorDoNothing)
{
    // Held by pointer so that each cursor keeps its address while the vector grows, as the manager
    // goes on working with added cursors.
    std::vector<std::unique_ptr<PathCursor>> cursors;
    for (int32_t i = 0; i < 256; ++i) {
        cursors.push_back(std::make_unique<PathCursor>());
        // A different weight for each cursor prevents sharing, so every one opens a new chain in
        // slot 0 and its id equals i.
        cursors.back()->options.gridWeightA = static_cast<float>(i);
        ASSERT_EQ(scene.manager.AddCursor(*cursors.back()), i);
    }
    PathCursor extra;
    // Differs from the weights 0 to 255, so no existing chain can take this cursor in.
    extra.options.gridWeightA = -1.0f;
    EXPECT_EQ(scene.manager.AddCursor(extra), -1);
    // Masked to the low byte, these would all hit live chains: -1 gives 255, 773 gives chain 5
    // with slot 3, and 1 << 20 gives chain 0 with slot 4096. The slot has to be checked too.
    for (int32_t id : {-1, 5 + 256 * 3, 999, 1 << 20}) {
        scene.manager.RemoveCursor(id);
        scene.manager.MoveCursor(id, {0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(scene.manager.GetRemainingDistance(id, nullptr, false), 0.0f);
    }
    EXPECT_EQ(scene.manager.Chains().size(), 256u);
    // Removal from the front works only because the later chains keep their indices as earlier
    // ones are freed.
    for (int32_t i = 0; i < 256; ++i)
        scene.manager.RemoveCursor(i);
    EXPECT_TRUE(scene.manager.Chains().empty());
}
