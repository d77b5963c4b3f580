/*
 * Follows a world reference from its payload through Insert to Remove, checking the tree links,
 * the world index of each node and the agents in the game's list. The fixture supplies a loaded
 * reference and a piece of three nodes outside any tree. How far a removal goes depends on the
 * class manager's read switch: off, the piece is unhooked whole and keeps its agents; on, its
 * nodes are also parted from each other and their agents leave the list.
 */
#include "engine/world/WorldRef_Z.h"

#include "tests/engine/play/WorldRefFixture.h"

namespace {

class WorldRefTest : public WorldRefFixture {
protected:
    // One test turns the read switch on, so it is turned off here before the fixture is torn down.
    ~WorldRefTest() override { classes->SetBigFileRead(false); }

    // A node counts as in the game when its owner handle is found in the game's agent list.
    bool InGame(const Node_Z& node)
    {
        for (const Handle_Z& agent : game->AgentsA())
            if (agent == node.ownerHandle)
                return true;
        return false;
    }
};

TEST_F(WorldRefTest, LoadsItsPayloadAndLeavesTheRootUnresolvedUntilInserted)
{
    EXPECT_EQ(reference->type, static_cast<uint16_t>(ObjectType::WorldRef));
    EXPECT_EQ(reference->records.GetCount(), 2u);
    EXPECT_EQ(reference->records[1].words[0], 16u);
    EXPECT_EQ(reference->extraValue, 77u);
    EXPECT_EQ(reference->pairs.GetCount(), 1u);
    EXPECT_EQ(reference->name, "Piece of track");
    EXPECT_EQ(reference->nodeKeys.GetCount(), 3u);
    EXPECT_EQ(reference->GetRoot(), nullptr);

    WorldRefContent unnamed = Content("PIECE", "");
    unnamed.name.clear();
    // With an empty name in the payload, the reference takes its own name key, written as a
    // decimal number.
    EXPECT_EQ(LoadReference("OTHER", unnamed).name, std::to_string(NameKeyOf("OTHER")));
}

TEST_F(WorldRefTest, AShortPayloadIsRefusedAndChangesNothing)
{
    // The cut payload names another root, so a root key still equal to PIECE shows that a refused
    // load wrote nothing there. The cuts run from three bytes to a single byte short of the whole.
    const std::vector<uint8_t> bytes = Bytes(Content("OTHER", "x"));
    for (size_t cut : {size_t{3}, size_t{40}, bytes.size() - 8, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        ByteReader reader(bytes.data(), cut);
        EXPECT_FALSE(reference->Load(reader));
        EXPECT_EQ(reference->resources.rootKey, NameKeyOf("PIECE"));
        EXPECT_EQ(reference->nodeKeys.GetCount(), 3u);
        EXPECT_EQ(reference->name, "Piece of track");
    }
}

TEST_F(WorldRefTest, InsertHangsThePieceIntoTheWorldAndSpawnsItsAgents)
{
    EXPECT_TRUE(reference->Insert(refNode->GetHandle()));
    EXPECT_EQ(reference->GetRoot(), piece);
    EXPECT_EQ(piece->parent, refNode);
    EXPECT_EQ(refNode->firstChild, piece);
    for (const Node_Z* node : {piece, p1, p2}) {
        EXPECT_EQ(node->worldIndex, world->GetWorldIndex());
        EXPECT_TRUE(InGame(*node));
    }
    EXPECT_EQ(CountingAgent::Entries().size(), 3u);
}

TEST_F(WorldRefTest, RemovingAReferenceNeverInsertedAnswersFalse)
{
    reference->flags |= WorldRef_Z::kFlagRemovable;
    EXPECT_FALSE(reference->Remove());
    // The node still has its initial index, which differs from the kNoWorld that a real removal
    // leaves.
    EXPECT_EQ(piece->worldIndex, Node_Z::kNewNode);
}

TEST_F(WorldRefTest, WithTheReadSwitchOffRemovalTakesTheNodesOutOfTheWorldButKeepsTheirAgents)
{
    reference->Insert(refNode->GetHandle());
    EXPECT_FALSE(reference->Remove());   // not a removable reference
    EXPECT_EQ(piece->parent, refNode);

    reference->flags |= WorldRef_Z::kFlagRemovable;
    EXPECT_TRUE(reference->Remove());
    EXPECT_EQ(reference->GetRoot(), nullptr);
    EXPECT_EQ(piece->parent, nullptr);
    EXPECT_EQ(refNode->firstChild, nullptr);
    // Only the link between the piece and the attach node is cut; the children stay under the
    // piece.
    EXPECT_EQ(p1->parent, piece);
    for (const Node_Z* node : {piece, p1, p2}) {
        EXPECT_EQ(node->worldIndex, Node_Z::kNoWorld);
        EXPECT_TRUE(InGame(*node));
    }
    // The first removal dropped the root, so a second one finds nothing to take out.
    EXPECT_FALSE(reference->Remove());
}

TEST_F(WorldRefTest, WithTheReadSwitchOnRemovalAlsoDetachesTheNodesAndTakesTheirAgentsOut)
{
    reference->flags |= WorldRef_Z::kFlagRemovable;
    reference->Insert(refNode->GetHandle());
    // Kept from before the removal, so the agent can still be looked up afterwards.
    const Handle_Z p1Agent = p1->ownerHandle;
    classes->SetBigFileRead(true);
    EXPECT_TRUE(reference->Remove());
    EXPECT_EQ(p1->parent, nullptr);
    EXPECT_EQ(piece->firstChild, nullptr);
    EXPECT_EQ(game->AgentsA().GetCount(), 0u);
    // The agent has left the game's list but still exists as an object.
    EXPECT_NE(Get<Agent_Z>(p1Agent), nullptr);
}

TEST_F(WorldRefTest, InsertKeepsTheChildrenTheAttachNodeAlreadyHas)
{
    Node_Z& sign = MakeNode("SIGN", refNode);
    reference->Insert(refNode->GetHandle());
    // The piece is appended after the existing child, and removing it closes the sibling chain
    // behind that child again.
    EXPECT_EQ(refNode->firstChild, &sign);
    EXPECT_EQ(sign.nextSibling, piece);
    EXPECT_EQ(piece->nextSibling, nullptr);
    reference->flags |= WorldRef_Z::kFlagRemovable;
    reference->Remove();
    EXPECT_EQ(refNode->firstChild, &sign);
    EXPECT_EQ(sign.nextSibling, nullptr);
}

} // namespace
