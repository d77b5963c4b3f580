/*
 * Tests the pools where a game keeps released copies of library objects, so that placing the same
 * object again needs no clone. A released copy leaves the tree but stays whole until it is placed
 * again or deleted. Two things delete idle copies: the pools' own marking, which UpdatePools
 * advances, and a full handle check. Time comes from two sources: the frame counter, set by hand,
 * gives a copy's age, while the seconds passed to UpdatePools decide when a marking starts.
 */
#include "tests/engine/play/SpawnFixture.h"
#include "tests/support/TestConsole.h"

namespace {

// A library "LIB" whose object BARREL is a node with a shared object; copies are placed under
// the world's root.
class GamePoolsTest : public SpawnFixture {
protected:
    GamePoolsTest()
    {
        barrel = &MakeTyped("BARREL", nullptr, 0);
        AddLibrary("LIB", {NameKeyOf("BARREL")});
    }
    // The frame counter is global and outlives the fixture, so the value read at construction is
    // put back here.
    ~GamePoolsTest() override { gData.frameCounter = savedFrame; }

    Handle_Z Place() { return game->PlaceObject(NameKeyOf("BARREL"), 0, Handle_Z(), false, -1); }

    Node_Z* NodeOfAgent(Handle_Z agent)
    {
        const auto* a = Get<Agent_Z>(agent);
        return a != nullptr ? Get<Node_Z>(a->GetNode()) : nullptr;
    }

    Node_Z* barrel = nullptr;
    uint32_t savedFrame = gData.frameCounter;
    TestConsole console;
};

TEST_F(GamePoolsTest, ACopyReleasedToThePoolIsPlacedAgainWithoutCloning)
{
    const Handle_Z first = Place();
    Node_Z* copy = NodeOfAgent(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, barrel);
    EXPECT_EQ(copy->parent, root);
    // A clone copies the node but shares the object that hangs on it.
    EXPECT_EQ(copy->object, barrel->object);
    EXPECT_NE(Get<Agent_Z>(first)->GetFlags() & Game_Z::kAgentActive, 0u);

    game->ReleaseObject(first, true);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1);
    // Counted after the release, so an unchanged number after the next placing shows that nothing
    // was cloned.
    const uint32_t live = classes.LiveCount();
    CountingAgent::Entries().clear();

    const Handle_Z again = Place();
    EXPECT_EQ(again, first);
    EXPECT_EQ(NodeOfAgent(again), copy);
    EXPECT_EQ(copy->parent, root);
    EXPECT_EQ(copy->ownerHandle, first);
    EXPECT_EQ(classes.LiveCount(), live);
    // The reused agent is reset once and enters the game once, just as a new one would enter.
    EXPECT_EQ(Get<CountingAgent>(again)->resets, 1);
    ASSERT_EQ(CountingAgent::Entries().size(), 1u);
    EXPECT_TRUE(game->FirstPool().IsEmpty());
}

TEST_F(GamePoolsTest, DuringAnAsynchronousHandleCheckPlacingAlwaysClones)
{
    const Handle_Z first = Place();
    game->ReleaseObject(first, true);
    ASSERT_TRUE(classes->AsynchCheckHandles(*console));
    const Handle_Z second = Place();
    EXPECT_NE(second, first);
    EXPECT_NE(NodeOfAgent(second), NodeOfAgent(first));
    // The pooled copy is left where it is. A handle check deletes pooled copies, so one handed out
    // now could be lost with it.
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1);
}

TEST_F(GamePoolsTest, CopiesPooledForTwoHundredAndOneFramesGoAtTheTwoSecondMarking)
{
    gData.frameCounter = 1000;
    const Handle_Z old = Place();
    const Handle_Z young = Place();
    Node_Z* oldCopy = NodeOfAgent(old);
    ASSERT_NE(oldCopy, nullptr);
    // The handle is kept because the node pointer is no longer valid once the marking has deleted
    // the copy.
    const Handle_Z oldCopyHandle = oldCopy->GetHandle();
    game->ReleaseObject(old, true);
    gData.frameCounter = 1001;
    game->ReleaseObject(young, true);

    // Only every 2 s: 1.9 s pass without a marking.
    gData.frameCounter = 1201;
    game->UpdatePools(1.9f);
    EXPECT_EQ(game->GetPoolStage(), -1);
    EXPECT_NE(Get<Agent_Z>(old), nullptr);

    // The seconds add up over calls: 1.9 + 0.1 reaches the 2 s. With one library the marking also
    // finishes within this call.
    game->UpdatePools(0.1f);
    EXPECT_EQ(Get<Agent_Z>(old), nullptr);
    EXPECT_EQ(Get<Node_Z>(oldCopyHandle), nullptr);
    EXPECT_NE(Get<Agent_Z>(young), nullptr);
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1);
    // What the library holds stays.
    EXPECT_NE(Get<Node_Z>(barrel->GetHandle()), nullptr);
    EXPECT_NE(barrel->object, nullptr);
    EXPECT_NE(Get<NodeObject_Z>(barrel->object->GetHandle()), nullptr);
    EXPECT_NE(Get<Node_Z>(root->GetHandle()), nullptr);
    EXPECT_NE(Get<World_Z>(world->GetHandle()), nullptr);

    // One frame later the young copy has reached 201 frames as well, and the next 2 s bring the
    // marking that deletes it.
    gData.frameCounter = 1202;
    game->UpdatePools(2.0f);
    EXPECT_EQ(Get<Agent_Z>(young), nullptr);
    EXPECT_TRUE(game->FirstPool().IsEmpty());
}

TEST_F(GamePoolsTest, AHandleCheckAbandonsThePoolMarkingAndDeletesTheIdleCopies)
{
    // One stage per library: three libraries make a marking of several frames.
    AddLibrary("LIB2", {});
    AddLibrary("LIB3", {});
    gData.frameCounter = 10;
    const Handle_Z copy = Place();
    game->ReleaseObject(copy, true);
    // The copy has been idle for 400 - 10 = 390 frames, and one call leaves the marking under way,
    // which a stage of 0 or more shows.
    gData.frameCounter = 400;
    game->UpdatePools(2.0f);
    ASSERT_GE(game->GetPoolStage(), 0);

    // The pools do not keep their copies: the check deletes them and writes its own marks.
    classes->CheckHandles();
    EXPECT_EQ(Get<Agent_Z>(copy), nullptr);
    // Far too short a step to start a new marking, so the stage of -1 comes from giving up the old
    // one.
    game->UpdatePools(0.02f);
    EXPECT_EQ(game->GetPoolStage(), -1);
    EXPECT_NE(Get<Node_Z>(root->GetHandle()), nullptr);
    EXPECT_NE(Get<Node_Z>(barrel->GetHandle()), nullptr);

    // The dead copy is dropped when the key is placed again.
    const Handle_Z fresh = Place();
    EXPECT_NE(Get<Agent_Z>(fresh), nullptr);
    EXPECT_TRUE(game->FirstPool().IsEmpty());
}

} // namespace
