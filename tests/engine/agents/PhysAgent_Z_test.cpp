/*
 * Checks how a physics agent sets up its rigid body from text and enters the body in the physics
 * of the world it joins. The text comes from two places, the node's object and the node itself,
 * and is applied by the time AddToWorld returns. A listing registry records which bodies come and
 * go, and a small world hands that registry out or has none to give.
 */
#include "engine/agents/PhysAgent_Z.h"

#include "engine/physics/BodyRegistry.h"
#include "engine/agents/AgentGameLists.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A physics world that lists what is registered.
class ListingRegistry : public BaseObject_Z, public BodyRegistry {
public:
    // Just the address is kept, so a test can check that the very body of the agent was passed.
    void RegisterBody(PhysicObj_Z& body) override { registered.push_back(&body); }
    void UnregisterBody(PhysicObj_Z& body) override { unregistered.push_back(&body); }
    std::vector<PhysicObj_Z*> registered;
    std::vector<PhysicObj_Z*> unregistered;
};

/// A game whose physics world is the registry, when it has one.
class RegistryWorld : public BaseObject_Z, public AgentGameLists {
public:
    void AddAgentObject(Handle_Z) override {}
    void RemoveAgentObject(Handle_Z) override {}
    void AddDrawObject(Handle_Z) override {}
    void RemoveDrawObject(Handle_Z) override {}
    void RemoveGameObject(Handle_Z) override {}
    // dynamic_cast turns a null pointer or an object of another type into null, so a world whose
    // bodies handle was never set reports no physics.
    BodyRegistry* GetBodyRegistry() override { return Get<ListingRegistry>(bodies); }
    template <class T>
    static T* Get(Handle_Z h) { return dynamic_cast<T*>(h.Get()); }
    Handle_Z bodies;
};

class PhysAgentTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        classes->RegisterClass("LodMove_Z", "PhysicObj_Z", &Construct<PhysicObj_Z>);
        classes->RegisterClass("BaseObject_Z", "ListingRegistry", &Construct<ListingRegistry>);
        classes->RegisterClass("BaseObject_Z", "RegistryWorld", &Construct<RegistryWorld>);
    }
    /// An agent moving a rigid body, on a node whose object and node texts are given.
    PhysAgent_Z& Agent(const char* objectText, const char* nodeText)
    {
        auto& agent = NewAgent<PhysAgent_Z>("PhysAgent_Z");
        // The body is attached before the node, and GetBody later answers this same object.
        agent.SetMove(classes->NewObjectAutoName("PhysicObj_Z"));
        Node_Z& node = FlagNode(false);
        Object_Z& object = *node.object;
        object.type = 5;
        auto& objectDefine = *Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        objectDefine.SetText(objectText);
        // The object's text is reached through its datas handle, the node's own text through
        // linkedObject. Mixing the two up would reverse which one overrides the other.
        object.datas = objectDefine.GetHandle();
        auto& nodeDefine = *Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        nodeDefine.SetText(nodeText);
        node.linkedObject = &nodeDefine;
        agent.SetNode(node.GetHandle());
        return agent;
    }
};

} // namespace

TEST_F(PhysAgentTest, TheNodesTextOverridesItsObjectsAndTheBodyJoinsTheWorldsPhysics)
{
    PhysAgent_Z& agent = Agent("MASSEVOLUMIQUE 800\nSPEEDFACTOR 150\n", "massevolumique 1200\n");
    PhysicObj_Z* body = agent.GetBody();
    ASSERT_NE(body, nullptr);
    auto& registry = *Get<ListingRegistry>(classes->NewObjectAutoName("ListingRegistry"));
    auto& world = *Get<RegistryWorld>(classes->NewObjectAutoName("RegistryWorld"));
    world.bodies = registry.GetHandle();

    agent.AddToWorld(world.GetHandle());
    // Both texts give a density and the node's 1200 wins over 800, with the keyword matched
    // regardless of case. The node says nothing about speed, so the object's 150 stays and is
    // stored as 150 / 100 = 1.5.
    EXPECT_FLOAT_EQ(body->density, 1200.0f);
    EXPECT_FLOAT_EQ(body->speedFactor, 1.5f);
    ASSERT_EQ(registry.registered.size(), 1u);
    EXPECT_EQ(registry.registered[0], body);

    // The same body has to leave the registry it entered, although no world is passed in.
    agent.RemoveFromWorld();
    ASSERT_EQ(registry.unregistered.size(), 1u);
    EXPECT_EQ(registry.unregistered[0], body);
}

TEST_F(PhysAgentTest, AWorldWithoutPhysicsTakesTheAgentWithoutRegistering)
{
    // The empty node text overrides nothing, so the object's delay holds: 250 / 1000 = 0.25.
    PhysAgent_Z& agent = Agent("DELAY 250\n", "");
    auto& world = *Get<RegistryWorld>(classes->NewObjectAutoName("RegistryWorld"));
    agent.AddToWorld(world.GetHandle());
    EXPECT_FLOAT_EQ(agent.GetBody()->destroyDelay, 0.25f);
    // Leaving has to cope with the missing registry as well. There is nothing to compare here, so
    // it is enough that the call returns.
    agent.RemoveFromWorld();
}
