/*
 * Moves one node onto another over a set time and checks the path, the end state and the special
 * route for creatures. Start takes the source, the target and a duration; each Step then places
 * the source and moves the clock on. A plain source is moved through its node, while a source
 * owned by a creature is moved through ItemServices, whose calls PlacementServices records in
 * order. The fixture installs these services for the length of each test.
 */
#include "game/items/ObjectTransition.h"

#include "engine/agents/Agent_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/items/ItemServices.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records what the transition asks of a creature's mover.
class PlacementServices : public ItemServices {
public:
    void BeginScriptedPlacement(Agent_Z&) override { calls.push_back("begin"); }
    void EndScriptedPlacement(Agent_Z&) override { calls.push_back("end"); }
    void PlaceCreature(Agent_Z&, const Vec3f& position, const Quat&) override
    {
        // All three calls go into one list, so their order can be checked as well as their number.
        // Only the latest position is kept.
        calls.push_back("place");
        placed = position;
    }
    std::vector<std::string> calls;
    Vec3f placed{0.0f, 0.0f, 0.0f};
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
        ItemServices::Install(&services);
        source = &Place("SOURCE", {0.0f, 0.0f, 0.0f});
        target = &Place("TARGET", {10.0f, 0.0f, 20.0f});
    }
    void TearDown() override
    {
        // The nodes are deleted here and not left to the class manager's destructor, because
        // nodeSlot and nodePool are declared after it and are destroyed first.
        ItemServices::Install(nullptr);
        classes.DeleteAll();
    }
    Node_Z& Place(const char* name, const Vec3f& at)
    {
        Node_Z& node = classes.Make<Node_Z>("Node_Z", name);
        node.SetPosition(at);
        node.Update();
        return node;
    }
    Vec3f At(Node_Z& node)
    {
        // The world matrix is brought up to date before it is read, since a step may have changed
        // only the node's position.
        node.Update();
        return node.GetWorldMatrix().Translation();
    }

    TestClassManager classes;
    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    PlacementServices services;
    Node_Z* source = nullptr;
    Node_Z* target = nullptr;
    ObjectTransition transition;
};

// A step places the source for the time gone by before it and then advances the clock. With a
// duration of 2 s, steps of 1 s therefore give x = 0, 5 and 10, and the third step sets done. A
// fourth step leaves the source at the end.
TEST_F(TransitionTest, TheSourceMovesLinearlyOntoTheTargetAndADurationOfZeroArrivesAtTheFirstStep)
{
    struct Case {
        float duration;
        std::vector<float> xs;      // after each step of 1 s
        std::vector<uint8_t> done;
    };
    const Case cases[] = {
        {0.0f, {10.0f}, {1}},
        {2.0f, {0.0f, 5.0f, 10.0f, 10.0f}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // The previous case left the source on the target, so it has to go back to the origin
        // before the next Start.
        source->SetPosition({0.0f, 0.0f, 0.0f});
        source->Update();
        transition.Start(source->GetHandle(), target->GetHandle(), c.duration);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            transition.Step(1.0f);
            EXPECT_FLOAT_EQ(At(*source).x, c.xs[i]);
            EXPECT_EQ(transition.done, c.done[i]);
        }
        Vec3f position;
        Quat rotation;
        transition.GetCurrent(position, rotation);
        EXPECT_FLOAT_EQ(position.z, 20.0f);
    }
}

// Two steps into 4 s the source has covered one quarter, as the first step places it at the start:
// x = 10 × 1/4 = 2.5. The new Start finishes the old move at the old target, so the source isn't
// left stranded on the way.
TEST_F(TransitionTest, StartingWithoutATargetSnapsARunningTransitionToItsEnd)
{
    transition.Start(source->GetHandle(), target->GetHandle(), 4.0f);
    transition.Step(1.0f);
    transition.Step(1.0f);
    EXPECT_FLOAT_EQ(At(*source).x, 2.5f);

    transition.Start(source->GetHandle(), Handle_Z(), 1.0f);
    EXPECT_FLOAT_EQ(At(*source).x, 10.0f);
    EXPECT_FLOAT_EQ(At(*source).z, 20.0f);
    transition.Step(1.0f);
    EXPECT_FLOAT_EQ(At(*source).x, 10.0f) << "without a target a step does nothing";
}

TEST_F(TransitionTest, ACreatureSourceMovesThroughItsMoversScriptedPlacement)
{
    classes->RegisterClass(nullptr, "Agent_Z", &Construct<Agent_Z>);
    auto& creature = classes.Make<Agent_Z>("Agent_Z", "CRITTER");
    creature.kindFlags |= AgentKindFlags::Creature;
    // The owner decides the route: an agent with the Creature flag is moved by its mover, and the
    // node itself is left alone.
    source->ownerHandle = creature.GetHandle();
    transition.releaseAtEnd = 1;

    transition.Start(source->GetHandle(), target->GetHandle(), 1.0f);
    transition.Step(0.5f);
    transition.Step(0.5f);
    transition.Step(0.5f);
    // Steps of 0.5 over 1 s place the creature at x = 0, 5 and 10, hence three placements. They
    // lie between one begin and one end, the end coming because releaseAtEnd is set.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"begin", "place", "place", "place", "end"}));
    EXPECT_FLOAT_EQ(services.placed.x, 10.0f);
    EXPECT_FLOAT_EQ(At(*source).x, 0.0f) << "never by moving its node";
    EXPECT_EQ(transition.GetCreature(), nullptr) << "released once done";
    // The link is cleared before TearDown deletes the agent, so the node doesn't name it as owner
    // during the deletion.
    source->ownerHandle = Handle_Z();
}

} // namespace
