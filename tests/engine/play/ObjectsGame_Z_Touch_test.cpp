/*
 * Checks the pass that finds overlapping touch spheres between watched nodes, writes records to
 * the animation manager and posts a message to the agents involved. The fixture installs its own
 * AnimationManager_Z in the global slot, so the records can be read back after TouchPass. A node
 * takes part when it has been given to WatchTouches and its agent carries the touch flag; its
 * bounding sphere then has to overlap the other node's before single spheres count.
 */
#include "engine/agents/AgentMessage.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/play/ObjectsGame_Z.h"

#include "tests/engine/play/GameFixture.h"

namespace {

/// An agent whose posted messages the test reads.
class TouchAgent : public LodAgent_Z {
public:
    const AgentMessage* Posted() const { return nextHead; }
};

class TouchPassTest : public GameFixture {
protected:
    TouchPassTest()
    {
        classes->RegisterClass("LodAgent_Z", "TouchAgent", &Construct<TouchAgent>);
        lists = Get<ObjectsGame_Z>(classes->NewObjectAutoName("ObjectsGame_Z"));
    }

    /// A node at x with a world bounding sphere of radius 2, owned by an agent with the touch flag.
    Node_Z& Watched(const char* name, float x, TouchAgent*& agent)
    {
        Node_Z& node = MakeNode(name, nullptr, Vec3f(x, 0, 0));
        node.bounds = Sphere{Vec3f(x, 0, 0), 2.0f};
        agent = Get<TouchAgent>(classes->NewObjectAutoName("TouchAgent"));
        agent->SetFlags(ObjectsGame_Z::kAgentTouches);
        node.ownerHandle = agent->GetHandle();
        return node;
    }

    AnimationManager_Z animations;
    // Declared after animations, so it is destroyed before the manager it refers to.
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    ObjectsGame_Z* lists = nullptr;
};

} // namespace

TEST_F(TouchPassTest, OverlappingSpheresMakeOneRecordPerSetSideBitAndMessageTheOtherAgent)
{
    // A's sphere 1 (side bit) touches B's sphere 0 (no side bit) and B's sphere 1 (side bit);
    // A's sphere 0 is switched off.
    const TouchSphereSet a{{{{0.5f, 0, 0}, 1.0f}, 10, TouchSphere::kDisabled, 5},
                           {{{0.5f, 0, 0}, 1.0f}, 11, TouchSphere::kSide, 6}};
    const TouchSphereSet b{{{{-0.5f, 0, 0}, 1.0f}, 20, 0, 7}, {{{-0.5f, 0, 0.5f}, 1.0f}, 21, TouchSphere::kSide, 8}};
    TouchAgent* agentA = nullptr;
    TouchAgent* agentB = nullptr;
    Node_Z& nodeA = Watched("A", 0.0f, agentA);
    Node_Z& nodeB = Watched("B", 1.5f, agentB);
    lists->WatchTouches(nodeA.GetHandle(), &a, 40);
    lists->WatchTouches(nodeB.GetHandle(), &b);
    lists->TouchPass();

    // A's sphere 1 has the side bit and meets both spheres of B, giving two records for A. B's
    // sphere 1 has it too and meets A's sphere 1, giving one for B. B's sphere 0 has no side bit
    // and adds none.
    const std::vector<TouchRecord>& records = animations.TouchRecords();
    ASSERT_EQ(records.size(), 3u) << "two pairs for A's side, one for B's";
    int32_t forA = 0;
    for (const TouchRecord& r : records)
        forA += r.node == nodeA.GetHandle() ? 1 : 0;
    EXPECT_EQ(forA, 2);
    ASSERT_NE(agentA->Posted(), nullptr);
    ASSERT_NE(agentB->Posted(), nullptr);
    EXPECT_EQ(agentA->Posted()->key, ObjectsGame_Z::kFirstTouchMessage) << "B's key reaches A";
    EXPECT_EQ(agentA->Posted()->GetSender(), agentB->GetHandle());
    EXPECT_EQ(agentB->Posted()->key, 40) << "A's key reaches B";
    // The message carries an index into the records, pointing at the first one of the sender's
    // node.
    const int32_t firstOfA = static_cast<int32_t>(agentB->Posted()->value);
    EXPECT_EQ(records[static_cast<size_t>(firstOfA)].node, nodeA.GetHandle());
    EXPECT_EQ(records[static_cast<size_t>(firstOfA)].value, 11u);
    EXPECT_EQ(records[static_cast<size_t>(firstOfA)].otherBone, 7u);

    // Apart, the nodes record nothing; an agent without the flag takes no part.
    nodeB.bounds.centre = Vec3f(10, 0, 0);
    // The bounding spheres are now 10 apart with radii adding up to 4. The earlier three records
    // must be gone as well, so a pass starts from an empty list.
    lists->TouchPass();
    EXPECT_TRUE(animations.TouchRecords().empty());
    nodeB.bounds.centre = Vec3f(1.5f, 0, 0);
    agentA->ClearFlags(ObjectsGame_Z::kAgentTouches);
    lists->TouchPass();
    EXPECT_TRUE(animations.TouchRecords().empty());
}

TEST_F(TouchPassTest, ANodePairRecordsAtMostThirtyTwoPairs)
{
    // 40 by 40 overlapping spheres would make 1600 pairs, but the pass stops at 32. Both sides
    // carry the side bit, so each pair writes two records, 64 in total.
    TouchSphereSet many(40, TouchSphere{{{0, 0, 0}, 1.0f}, 0, TouchSphere::kSide, 0});
    TouchAgent* agentA = nullptr;
    TouchAgent* agentB = nullptr;
    Node_Z& nodeA = Watched("A", 0.0f, agentA);
    Node_Z& nodeB = Watched("B", 0.5f, agentB);
    lists->WatchTouches(nodeA.GetHandle(), &many);
    lists->WatchTouches(nodeB.GetHandle(), &many);
    lists->TouchPass();
    EXPECT_EQ(animations.TouchRecords().size(), 2u * ObjectsGame_Z::kTouchPairsPerNodePair);
}
