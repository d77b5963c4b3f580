/*
 * Runs flag markers through a small world of real managers and checks that markers of one class
 * share a single animation player. Marker() puts an agent on a node and into the world, which
 * enters it in the shared state of its class; Player() resolves the player handle kept there. That
 * state is reached through a static call and is not owned by the fixture, so SetUp and TearDown
 * both reset it to keep one test from seeing another's markers.
 */
#include "game/agents/BaseSharingPlayAnimAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/CourseMarkers.h"
#include "tests/support/RecordingAnimPlayers.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

class CourseMarkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        // Whatever asks for a PlayAnim_Z by name gets the recorder, which is how Player() can cast
        // to it and read its calls.
        classes->RegisterClass("Manipulator_Z", "PlayAnim_Z", &Construct<RecordingAnimPlayer>);
        scripts.RegisterClasses();
        // Agent_Z is not registered by name in this method, so this line has to follow
        // scripts.RegisterClasses().
        classes->RegisterClass("Agent_Z", "BaseSharingPlayAnimAgent_G", nullptr);
        classes->RegisterClass("BaseSharingPlayAnimAgent_G", "CHECKPOINT_FLAG_LEFT", &Construct<CHECKPOINT_FLAG_LEFT>);
        classes->RegisterClass("BaseSharingPlayAnimAgent_G", "DRAPEAU_SKIN", &Construct<DRAPEAU_SKIN>);
        const int32_t bank = animations.AddBank(NameKeyOf("flag"));
        // The first test expects this handle in player->played. The bank's key is the name
        // Marker() gives its object.
        animations.GetBank(bank)->resource = Handle_Z::Make(5, 1);
        BaseSharingPlayAnimAgent_G::ResetSharedLists();
    }
    void TearDown() override
    {
        BaseSharingPlayAnimAgent_G::ResetSharedLists();
        // The player handles refer to objects of this test's class manager, so they are emptied
        // before those objects are deleted.
        CHECKPOINT_FLAG_LEFT::ClassShared().player = Handle_Z();
        DRAPEAU_SKIN::ClassShared().player = Handle_Z();
        classes.DeleteAll();
        scripts.UnregisterClasses();
    }

    /// A marker of the class in a world, on a node that shows "flag".
    template <class T>
    T& Marker(const char* className)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        T* agent = classes.Get<T>(handle);
        EXPECT_NE(agent, nullptr) << "every marker class has a creator";
        Node_Z& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        node.SetObject(classes.Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("flag"))));
        agent->SetNode(node.GetHandle());
        // The node is set before this call, because the tests expect a player bound to it as soon
        // as Marker() returns.
        agent->AddToWorld(Handle_Z::Make(40, 1));
        return *agent;
    }
    RecordingAnimPlayer* Player(const SharedAnimState& state) { return classes.Get<RecordingAnimPlayer>(state.player); }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    // Members are destroyed in reverse order, so each slot goes before the object it points to.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
};

TEST_F(CourseMarkerTest, OnePlayerPerClassFollowsTheFirstMarkerUntilTheLastLeaves)
{
    auto& first = Marker<CHECKPOINT_FLAG_LEFT>("CHECKPOINT_FLAG_LEFT");
    auto& second = Marker<CHECKPOINT_FLAG_LEFT>("CHECKPOINT_FLAG_LEFT");
    const SharedAnimState& state = CHECKPOINT_FLAG_LEFT::ClassShared();
    ASSERT_EQ(state.nodes.size(), 2u);
    RecordingAnimPlayer* player = Player(state);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->boundNode, first.GetNode());
    EXPECT_EQ(player->played, Handle_Z::Make(5, 1));
    EXPECT_TRUE(player->playLoop);
    EXPECT_TRUE(player->IsActive());
    // Two markers, but one bind and one play: the second marker only added its node to the list.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"bind", "play"}));

    const Handle_Z secondNode = second.GetNode();
    first.RemoveFromWorld();
    ASSERT_EQ(Player(state), player);
    EXPECT_EQ(player->boundNode, secondNode);
    EXPECT_EQ(player->calls.back(), "bind") << "a rebound player does not start again";

    // Copied first, since state is a reference and its handle is emptied by the removal. The copy
    // shows that the player object is gone too.
    const Handle_Z released = state.player;
    second.RemoveFromWorld();
    EXPECT_TRUE(state.nodes.empty());
    EXPECT_EQ(state.player, Handle_Z());
    EXPECT_EQ(released.Get(), nullptr);
}

TEST_F(CourseMarkerTest, TwoClassesNeverShareAPlayer)
{
    auto& left = Marker<CHECKPOINT_FLAG_LEFT>("CHECKPOINT_FLAG_LEFT");
    auto& skin = Marker<DRAPEAU_SKIN>("DRAPEAU_SKIN");
    EXPECT_NE(CHECKPOINT_FLAG_LEFT::ClassShared().player, DRAPEAU_SKIN::ClassShared().player);
    EXPECT_EQ(Player(CHECKPOINT_FLAG_LEFT::ClassShared())->boundNode, left.GetNode());
    EXPECT_EQ(Player(DRAPEAU_SKIN::ClassShared())->boundNode, skin.GetNode());
    EXPECT_EQ(DRAPEAU_SKIN::ClassShared().nodes.size(), 1u);
    // This empties the list of one class, which held a single node, and must leave the other
    // class's player alone.
    skin.RemoveFromWorld();
    EXPECT_NE(Player(CHECKPOINT_FLAG_LEFT::ClassShared()), nullptr);
}

} // namespace
