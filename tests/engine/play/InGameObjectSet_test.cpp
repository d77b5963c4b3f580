/*
 * Builds object sets from a description and checks what they hold: a drawing object, a root node,
 * a clone of a named scene node and, on request, an agent bound to the clone. The fixture
 * registers the classes these sets are built from and prepares the source node; every test then
 * loads a set and looks at its handles, lights or visibility. Loading comes first because lights
 * and visibility work on the root it makes.
 */
#include "engine/play/InGameObjectSet.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/play/InGameObjects_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/Omni_Z.h"
#include "tests/engine/play/SceneLinks.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/RecordingAnimPlayers.h"

#include <gtest/gtest.h>

namespace {

class ObjectSetTest : public SceneTest {
protected:
    ObjectSetTest()
    {
        classes.RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForTest<Camera_Z>);
        classes.RegisterClass("ResourceObject_Z", "Omni_Z", &ConstructForTest<Omni_Z>);
        classes.RegisterClass("ResourceObject_Z", "Light_Z", &ConstructForTest<Light_Z>);
        classes.RegisterClass("ResourceObject_Z", "InGameObjects_Z", &ConstructForTest<InGameObjects_Z>);
        classes.RegisterClass("ResourceObject_Z", "PlayAnim_Z", &ConstructForTest<RecordingAnimPlayer>);
        classes.RegisterClass("ResourceObject_Z", "SequenceMixAnim_Z", &ConstructForTest<RecordingSequenceMixer>);
        scripts.RegisterClasses();
        links.Attach(renderer);
        renderer.Init(640, 480);
        // The source is built by its member initialiser, so it exists before this body runs and
        // can be given its flag and object here.
        source.flags |= AnimatedAgent_Z::kNodeAnimated;
        source.SetObject(&MakeObject("BUGGY_OBJ", 1.0f));
        // This is the name of the source node, not of the object it carries.
        description.objectName = "BUGGY";
        description.position = {1.0f, 2.0f, 3.0f};
        description.scale = 2.0f;
    }
    void TearDown() override
    {
        // The objects go while the renderer and the scheduler are still alive; both are members
        // and are destroyed only after this.
        classes.CheckHandles();
        scripts.UnregisterClasses();
    }

    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    SceneLinks links;
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ABC_ScriptManager scripts;
    Node_Z& source = MakeNode("BUGGY");
    InGameObjectSet::Description description;
    InGameObjectSet set;
};

TEST_F(ObjectSetTest, LoadBuildsTheRootTheCloneAndTheAskedAgent)
{
    description.wantsAgent = 1;
    ASSERT_TRUE(InGameObjectSet::Load(description, set));
    auto* draw = dynamic_cast<InGameObjects_Z*>(set.draw.Get());
    auto* root = dynamic_cast<Node_Z*>(set.root.Get());
    auto* clone = dynamic_cast<Node_Z*>(set.clone.Get());
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &source);
    EXPECT_EQ(draw->GetRoot(), set.root);
    EXPECT_NE(root->flags & 0x80u, 0u);
    EXPECT_EQ(clone->parent, root);
    EXPECT_FLOAT_EQ(clone->localPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(clone->localScale, 2.0f);
    auto* agent = dynamic_cast<AnimatedAgent_Z*>(set.agent.Get());
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->GetNode(), set.clone);
    auto* player = dynamic_cast<RecordingAnimPlayer*>(agent->GetPlayer().Get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetGroup(), 0);

    // A second set from the same description shows that the agent is optional: its handle stays
    // empty when it is not asked for.
    InGameObjectSet plain;
    description.wantsAgent = 0;
    ASSERT_TRUE(InGameObjectSet::Load(description, plain));
    EXPECT_EQ(plain.agent, Handle_Z());
}

TEST_F(ObjectSetTest, UnknownObjectStopsAfterTheRoot)
{
    // The root is made before the name is looked up, so a failed load leaves a partly filled set:
    // root present, clone empty.
    description.objectName = "NOWHERE";
    EXPECT_FALSE(InGameObjectSet::Load(description, set));
    EXPECT_NE(set.root.Get(), nullptr);
    EXPECT_EQ(set.clone, Handle_Z());
}

TEST_F(ObjectSetTest, AFourthOmniIsRefusedAndASecondLightDoesNothing)
{
    ASSERT_TRUE(InGameObjectSet::Load(description, set));
    InGameObjectSet::LightDescription light;
    // The length is 4 on purpose: the light must store the unit direction, so z = -4 comes back as
    // -1.
    light.direction = {0.0f, 0.0f, -4.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(InGameObjectSet::AddOmni(light, set));
    // The nodes fill from index 0, so the refused fourth call leaves the count at 3 and index 2 as
    // the last one used.
    EXPECT_FALSE(InGameObjectSet::AddOmni(light, set));
    EXPECT_EQ(set.omniCount, 3);
    EXPECT_EQ(dynamic_cast<Node_Z*>(set.omniNodes[2].Get())->parent, set.root.Get());

    InGameObjectSet::AddLight(light, set);
    const Handle_Z first = set.light;
    ASSERT_NE(dynamic_cast<Light_Z*>(first.Get()), nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<Light_Z*>(first.Get())->direction.z, -1.0f);
    InGameObjectSet::AddLight(light, set);
    EXPECT_EQ(set.light, first);
    EXPECT_EQ(set.lightCount, 1);
}

TEST_F(ObjectSetTest, ShowAndHideLinkAndUnlinkTheRoot)
{
    ASSERT_TRUE(InGameObjectSet::Load(description, set));
    auto& root = *dynamic_cast<Node_Z*>(set.root.Get());
    auto& draw = *dynamic_cast<InGameObjects_Z*>(set.draw.Get());
    // Show changes two things together: the drawing object's activity and the root's hidden flag.
    InGameObjectSet::Show(set, true);
    EXPECT_TRUE(draw.IsActive());
    EXPECT_EQ(root.flags & Node_Z::kHidden, 0u);
    InGameObjectSet::Show(set, false);
    EXPECT_FALSE(draw.IsActive());
    EXPECT_NE(root.flags & Node_Z::kHidden, 0u);
}

} // namespace
