/*
 * Drives the clip through a fixture game and checks when agents are created, given back, put to
 * sleep or woken as the camera moves. Tests place nodes at chosen distances from kCamera, enter
 * them in the ObjectsGame_Z lists, call Update and read the agents' counters. What decides differs
 * by list: spawned trees gain and lose whole agents, while movers, animated nodes and draw objects
 * keep theirs and are slept or woken. Part of the work is spread over eight phases, so some tests
 * run eight updates before they look.
 */
#include "engine/play/ObjectsGameClip_Z.h"

#include "engine/agents/AnimatedAgent_Z.h"
#include "tests/engine/play/SpawnFixture.h"

namespace {

/// An animated agent that counts how often it is put to sleep and woken.
class CountingAnimatedAgent : public AnimatedAgent_Z {
public:
    void Sleep() override
    {
        // The call is counted and then passed on, so the agent still goes through the real sleep
        // and wake behaviour.
        ++sleeps;
        AnimatedAgent_Z::Sleep();
    }
    void WakeUp() override
    {
        ++wakes;
        AnimatedAgent_Z::WakeUp();
    }

    int sleeps = 0;
    int wakes = 0;
};

class ClipTest : public SpawnFixture {
protected:
    ClipTest()
    {
        clip = Clip();
        lists = game->GetObjectsGame();
        PlaceCamera(kCamera);
    }

    /// A spawned-tree node of that type at distance along x from the camera, drawn last frame.
    Node_Z& DormantTree(const char* name, uint16_t type, float distance)
    {
        Node_Z& node = MakeTyped(name, root, type, kCamera + Vec3f(distance, 0.0f, 0.0f));
        // Update is expected to clear this mark on objects it may clip, so a test that wants a
        // node seen again has to set it again.
        node.flags |= ObjectsGameClip_Z::kNodeDrawn;
        lists->AddSpawned(node.GetHandle());
        return node;
    }

    /// Runs updates until the clip's phase is the given one.
    void RunToPhase(int32_t phase)
    {
        // Does nothing when the phase is already the wanted one. The bound of eight updates, one
        // full cycle, ends the loop if the phase does not come up.
        for (int i = 0; i < 8 && clip->GetPhase() != phase; ++i)
            clip->Update(0.02f);
    }

    static constexpr Vec3f kCamera{500.0f, 0.0f, 400.0f};
    ObjectsGameClip_Z* clip = nullptr;
    ObjectsGame_Z* lists = nullptr;
};

TEST_F(ClipTest, AParticleTreeAt900UnitsGetsAnAgentAndAnotherTypeAt300DoesNot)
{
    ASSERT_NE(clip, nullptr);
    Node_Z& spray = DormantTree("SPRAY", static_cast<uint16_t>(ObjectType::Particles), 900.0f);
    Node_Z& rock = DormantTree("ROCK", 0, 300.0f);
    // The four distances bracket the two reaches: a particle tree gets an agent at 900 but not at
    // 1001, another type at 199 but not at 300.
    Node_Z& far = DormantTree("FAR", static_cast<uint16_t>(ObjectType::Particles), 1001.0f);
    Node_Z& near = DormantTree("NEAR", 0, 199.0f);
    clip->Update(0.02f);

    EXPECT_EQ(clip->GetCameraCount(), 1);
    const CountingAgent* sprayAgent = AgentOfNode(spray);
    ASSERT_NE(sprayAgent, nullptr);
    // Release distances are stored squared and lie five units past the reach, so a tree at the
    // edge does not flip between having an agent and losing it.
    EXPECT_FLOAT_EQ(sprayAgent->releaseDistance, 1005.0f * 1005.0f);
    EXPECT_NE(sprayAgent->GetFlags() & Game_Z::kAgentNeverClipped, 0u);
    ASSERT_NE(AgentOfNode(near), nullptr);
    EXPECT_FLOAT_EQ(AgentOfNode(near)->releaseDistance, 205.0f * 205.0f);
    EXPECT_EQ(AgentOfNode(rock), nullptr);
    EXPECT_EQ(AgentOfNode(far), nullptr);
    EXPECT_EQ(lists->GetLiveSpawned().GetCount(), 2u);
    EXPECT_EQ(lists->GetDormantSpawned().GetCount(), 2u);
}

TEST_F(ClipTest, ATreeIsGivenBackPastItsReachPlusFiveInOneFrameOfEight)
{
    struct Case { uint16_t type; float reach; };
    const Case cases[] = {{static_cast<uint16_t>(ObjectType::Particles), 1000.0f}, {0, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The tree starts 10 inside its reach, at 990 or 190. Moving the camera back by 14 puts it
        // at 1004 or 204, still kept; moving it back by 16 puts it at 1006 or 206, past the
        // release distance.
        Node_Z& tree = DormantTree(c.type != 0 ? "SPRAY" : "ROCK", c.type, c.reach - 10.0f);
        clip->Update(0.02f);
        const Handle_Z agent = tree.ownerHandle;
        ASSERT_NE(Get<CountingAgent>(agent), nullptr);
        // Index 0 in the live list matters later: it is the place that ties this tree to phase 0.
        ASSERT_EQ(lists->GetLiveSpawned()[0], tree.GetHandle());

        // Within reach + 5 it stays, through all eight phases.
        PlaceCamera(kCamera - Vec3f(c.reach + 4.0f - (c.reach - 10.0f), 0.0f, 0.0f));
        for (int i = 0; i < 8; ++i)
            clip->Update(0.02f);
        EXPECT_EQ(tree.ownerHandle, agent);

        // Past it, only the phase of the node's place (0) gives it back.
        PlaceCamera(kCamera - Vec3f(c.reach + 6.0f - (c.reach - 10.0f), 0.0f, 0.0f));
        // The phase runs 6, 7, 0, so the next update must still keep the agent and the one after
        // must release it. Phase 0 must not come up on the way to 6, or the tree would be released
        // before the first check.
        RunToPhase(6);
        clip->Update(0.02f);
        EXPECT_EQ(tree.ownerHandle, agent);
        clip->Update(0.02f);
        EXPECT_EQ(clip->GetPhase(), 0);
        EXPECT_EQ(tree.ownerHandle, Handle_Z());
        EXPECT_EQ(lists->GetLiveSpawned().GetCount(), 0u);
        EXPECT_EQ(lists->GetDormantSpawned()[lists->GetDormantSpawned().GetCount() - 1], tree.GetHandle());
        // A released agent waits in the pool instead of being destroyed, which is why the same
        // handle can come back below.
        EXPECT_EQ(game->SecondPool().GetItemCount(), 1);

        // Coming near again takes the same agent back from the pool.
        PlaceCamera(kCamera);
        tree.flags |= ObjectsGameClip_Z::kNodeDrawn;
        clip->Update(0.02f);
        EXPECT_EQ(tree.ownerHandle, agent);
        EXPECT_TRUE(game->SecondPool().IsEmpty());
        // The next case expects its own tree at index 0 of the live list, so this one has to leave
        // the lists first.
        lists->RemoveSpawned(tree.GetHandle());
        game->RemoveAgentHandle(agent, false);
    }
}

TEST_F(ClipTest, MovingObjectsSleepAndWakeByTheirDistancesButFlagFourIsLeftAlone)
{
    struct Case { const char* name; bool drawn; uint32_t flags; float sleep; float wake; int sleeps; int wakes; };
    // Every node is 50 units away, 2500 squared. SEEN wakes although its wake distance is 0,
    // because it was drawn; UNSEEN is beyond both distances and sleeps; NEAR is undrawn but 2500
    // is below 10000, so it wakes. The two KEPT rows get neither call, drawn or not.
    const Case cases[] = {
        {"SEEN", true, 0, 0.0f, 0.0f, 0, 1},
        {"UNSEEN", false, 0, 0.0f, 0.0f, 1, 0},
        {"NEAR", false, 0, 0.0f, 100.0f * 100.0f, 0, 1},
        {"KEPT", true, ObjectsGameClip_Z::kAgentNeverClipped, 0.0f, 0.0f, 0, 0},
        {"KEPT2", false, ObjectsGameClip_Z::kAgentNeverClipped, 0.0f, 0.0f, 0, 0},
    };
    std::vector<CountingAgent*> agents;
    std::vector<Node_Z*> nodes;
    for (const Case& c : cases) {
        Node_Z& node = MakeTyped(c.name, root, 0, kCamera + Vec3f(50.0f, 0.0f, 0.0f));
        if (c.drawn)
            node.flags |= ObjectsGameClip_Z::kNodeDrawn;
        auto* agent = Get<CountingAgent>(classes->NewObjectAutoName("CountingAgent"));
        agent->SetNode(node.GetHandle());
        agent->SetFlags(c.flags);
        agent->sleepDistance = c.sleep;
        agent->wakeDistance = c.wake;
        // The list takes the mover, while sleeps and wakes are counted on the agent; being set on
        // the same node ties the two together.
        auto* move = Get<ObjectMove_Z>(classes->NewObjectAutoName("ObjectMove_Z"));
        move->SetNode(node.GetHandle());
        lists->AddObject(move->GetHandle());
        agents.push_back(agent);
        nodes.push_back(&node);
    }
    clip->Update(0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(agents[i]->sleeps, cases[i].sleeps);
        EXPECT_EQ(agents[i]->wakes, cases[i].wakes);
        const bool drawnKept = (nodes[i]->flags & ObjectsGameClip_Z::kNodeDrawn) != 0;
        // The drawn mark is used up by the pass: SEEN loses it, while KEPT, which the pass leaves
        // alone, still has it.
        EXPECT_EQ(drawnKept, cases[i].drawn && cases[i].flags != 0);
    }
}

TEST_F(ClipTest, AnimatedNodesSleepWhenHiddenUnlessTheirAgentIsNeverClipped)
{
    struct Case { const char* name; uint32_t flags; int sleeps; };
    const Case cases[] = {{"HIDDEN", 0, 1}, {"KEPT", ObjectsGameClip_Z::kAgentNeverClipped, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node_Z& node = MakeTyped(c.name, root, 0, kCamera);
        // The node sits exactly at the camera, so being hidden has to outweigh being as near as
        // possible.
        node.flags |= Node_Z::kHidden;
        ASSERT_TRUE(game->AttachAgent(0, node.GetHandle()));
        CountingAgent* agent = AgentOfNode(node);
        agent->SetFlags(c.flags);
        lists->AddNode(node.GetHandle());
        clip->Update(0.02f);
        EXPECT_EQ(agent->sleeps, c.sleeps);
        EXPECT_EQ(agent->wakes, 0);
        lists->RemoveNode(node.GetHandle());
    }
}

TEST_F(ClipTest, AnimatedNodesRunWhileACameraSeesThemNearerThanTheirAgentsActivationDistance)
{
    struct Case { const char* name; float distance; float activation; int sleeps; int wakes; };
    // The activation distance is squared: 1600 is 40 units. At 30 the square is 900, so the agent
    // wakes; at 50 it is 2500, so it sleeps, unless the reach is 60 units (3600). A negative value
    // is below any square, so even a node one unit away sleeps.
    const Case cases[] = {
        {"NEAR", 30.0f, 1600.0f, 0, 1},
        {"FAR", 50.0f, 1600.0f, 1, 0},
        {"FARTHER_REACH", 50.0f, 60.0f * 60.0f, 0, 1},
        {"NO_REACH", 1.0f, -1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node_Z& node = MakeTyped(c.name, root, 0, kCamera + Vec3f(c.distance, 0.0f, 0.0f));
        ASSERT_TRUE(game->AttachAgent(0, node.GetHandle()));
        CountingAgent* agent = AgentOfNode(node);
        agent->activationDistanceSq = c.activation;
        lists->AddNode(node.GetHandle());
        clip->Update(0.02f);
        EXPECT_EQ(agent->sleeps, c.sleeps);
        EXPECT_EQ(agent->wakes, c.wakes);
        lists->RemoveNode(node.GetHandle());
    }
}

TEST_F(ClipTest, AnAnimatedAgentsNodeIsClippedFromItsEntryIntoTheGameUntilItLeaves)
{
    classes->RegisterClass("Agent_Z", "CountingAnimatedAgent", &Construct<CountingAnimatedAgent>);
    Node_Z& node = MakeTyped("RIDER", root, 0, kCamera + Vec3f(50.0f, 0.0f, 0.0f));
    ASSERT_TRUE(game->AttachAgent(NameKeyOf("CountingAnimatedAgent"), node.GetHandle()));
    auto* agent = Get<CountingAnimatedAgent>(node.ownerHandle);
    ASSERT_NE(agent, nullptr);
    // The handle is copied now because the checks after the removal need it when the agent itself
    // may no longer be used.
    const Handle_Z agentHandle = agent->GetHandle();
    const auto listed = [&] {
        bool found = false;
        for (const Handle_Z& handle : lists->GetNodes())
            found = found || handle == node.GetHandle();
        return found;
    };
    // No AddNode call precedes this: attaching the agent must have entered its node in the list by
    // itself.
    ASSERT_TRUE(listed());

    clip->Update(0.02f);
    EXPECT_EQ(agent->sleeps, 1) << "beyond its 40 units";
    // Moving the camera 20 units towards the node cuts the distance from 50 to 30, inside the 40
    // units.
    PlaceCamera(kCamera + Vec3f(20.0f, 0.0f, 0.0f));
    clip->Update(0.02f);
    EXPECT_EQ(agent->wakes, 1);

    game->RemoveAgentHandle(agentHandle, false);
    EXPECT_FALSE(listed());
    for (const Handle_Z& handle : lists->GetAgents())
        EXPECT_NE(handle, agentHandle);
}

TEST_F(ClipTest, DrawnAgentsWakeWhileSeenEvenWhenNeverClippedAndSleepOnceFadedOut)
{
    struct Case { const char* name; uint32_t flags; bool hidden; float fadeDistance; int sleeps; int wakes; };
    // The nodes are 500 units away. A fade distance of 0 means no fading, so SEEN wakes, while
    // FADED is far past its 1 unit and sleeps. PLACED wakes despite the flag that exempts movers
    // from clipping. HIDDEN and ATTACHED get neither call.
    const Case cases[] = {
        {"SEEN", 0, false, 0.0f, 0, 1},
        {"PLACED", ObjectsGameClip_Z::kAgentNeverClipped, false, 0.0f, 0, 1},
        {"FADED", 0, false, 1.0f, 1, 0},
        {"HIDDEN", 0, true, 0.0f, 0, 0},
        {"ATTACHED", 0x20000, false, 0.0f, 0, 0},
    };
    std::vector<CountingAgent*> agents;
    for (const Case& c : cases) {
        Node_Z& node = MakeTyped(c.name, root, static_cast<uint16_t>(ObjectType::Particles),
                                 kCamera + Vec3f(500.0f, 0.0f, 0.0f));
        node.object->fadeDistance = c.fadeDistance;
        if (c.hidden)
            node.flags |= Node_Z::kHidden;
        ASSERT_TRUE(game->AttachAgent(0, node.GetHandle()));
        CountingAgent* agent = AgentOfNode(node);
        agent->SetFlags(c.flags);
        lists->AddDrawObject(agent->GetHandle());
        agents.push_back(agent);
    }
    // With exactly five records, eight updates visit each one once, which is why the expected
    // counts are 1 and not more. A duplicate record would spoil them.
    ASSERT_EQ(lists->GetDrawObjects().GetCount(), std::size(cases));
    // Each record is looked at in one frame of eight.
    for (int i = 0; i < 8; ++i)
        clip->Update(0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(agents[i]->sleeps, cases[i].sleeps);
        EXPECT_EQ(agents[i]->wakes, cases[i].wakes);
        lists->RemoveDrawObject(agents[i]->GetHandle());
    }
}

TEST_F(ClipTest, SphereInFrustumRejectsASphereWhollyBehindOnePlane)
{
    // All six planes are the same, so one test value decides. With radius 1, a centre at -0.5
    // still reaches across the plane and passes; at -1.5 even the top of the sphere, at -0.5, is
    // outside.
    Plane planes[6];
    for (Plane& plane : planes)
        plane = {0.0f, 1.0f, 0.0f, 0.0f};   // y >= 0 is inside
    EXPECT_TRUE(ObjectsGameClip_Z::SphereInFrustum(planes, {{0.0f, -0.5f, 0.0f}, 1.0f}));
    EXPECT_FALSE(ObjectsGameClip_Z::SphereInFrustum(planes, {{0.0f, -1.5f, 0.0f}, 1.0f}));
}

} // namespace
