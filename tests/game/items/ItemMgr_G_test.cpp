/*
 * Checks how an item manager hands out placed copies of a library object and takes them back. A
 * spawn by name key gives an instance handle, removal hides that instance's node and puts the copy
 * in the game's first pool, and the next spawn of the same key returns the same handle. The
 * fixture creates the object and its library before it gives the manager the game's handle.
 */
#include "game/items/ItemMgr_G.h"

#include "tests/engine/play/SpawnFixture.h"

namespace {

// A library "LIB" whose object BARREL is placed through an item manager of the game.
class ItemManager : public SpawnFixture {
protected:
    ItemManager()
    {
        MakeTyped("BARREL", nullptr, 0);
        AddLibrary("LIB", {NameKeyOf("BARREL")});
        const Handle_Z own = game->GetHandle();
        items.SetGame(&own);
    }
    // Goes from the instance's agent to its node, and gives null when the handle has no agent.
    Node_Z* NodeOf(Handle_Z instance)
    {
        const auto* agent = Get<Agent_Z>(instance);
        return agent != nullptr ? Get<Node_Z>(agent->GetNode()) : nullptr;
    }

    ItemMgr_G items;
};

} // namespace

TEST_F(ItemManager, AnUnknownNameKeyGivesNoInstance)
{
    EXPECT_EQ(items.SpawnNodeUnderObject(NameKeyOf("NO_SUCH_OBJECT")), Handle_Z());
    EXPECT_NE(items.SpawnNodeUnderObject(NameKeyOf("BARREL")), Handle_Z());
}

TEST_F(ItemManager, ASecondRemovalOfOneInstanceDoesNothing)
{
    const Handle_Z instance = items.SpawnNodeUnderObject(NameKeyOf("BARREL"));
    Node_Z* node = NodeOf(instance);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->flags & Node_Z::kHidden, 0u);
    items.RemoveNodeInstance(instance);
    // The node pointer taken before the removal is still read here, because the copy is hidden and
    // pooled, not destroyed.
    EXPECT_NE(node->flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1);
    items.RemoveNodeInstance(instance);
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1) << "the copy waits in the pool once";
    // Placed again from the pool, it is shown again.
    EXPECT_EQ(items.SpawnNodeUnderObject(NameKeyOf("BARREL")), instance);
    EXPECT_EQ(node->flags & Node_Z::kHidden, 0u);
}

TEST_F(ItemManager, ReleasingAnInstanceThatNoPoolRecordHoldsRemovesIt)
{
    const Handle_Z instance = items.SpawnNodeUnderObject(NameKeyOf("BARREL"));
    items.ReleaseByKey(NameKeyOf("BARREL"), instance);
    EXPECT_NE(NodeOf(instance)->flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(game->FirstPool().GetItemCount(), 1);
}

TEST(ItemFrameCounter, IsOneAfterReinitAndTwoAfterAnUpdate)
{
    ItemMgr_G items;
    items.Reinit();
    // The counter is read through the class, so Reinit has to run first to give it a known start.
    EXPECT_EQ(ItemMgr_G::FrameCounter(), 1);
    items.Update(0.016f);
    EXPECT_EQ(ItemMgr_G::FrameCounter(), 2);
}
