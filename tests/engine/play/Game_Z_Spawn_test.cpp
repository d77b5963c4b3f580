/*
 * Tests how a game gives agents to nodes: the tree walk of SpawnTree, the choice of the agent
 * class, the agents that a world's own nodes name, and the removal of an agent from the game's
 * list. CountingAgent logs each entry into a game together with the length of the agent list at
 * that moment, which lets the tests check order and timing. That log and the default agent class
 * are static, so tests clear the one and set the other before the step that they examine.
 */
#include "tests/engine/play/SpawnFixture.h"

#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <cstdio>
#include <string>

namespace {

using SpawnTreeTest = SpawnFixture;

TEST_F(SpawnTreeTest, TellsEveryNewAgentOnceAfterTheWalkInListOrderChildrenBeforeSiblings)
{
    // R has children A (with A1) and B, and a later sibling S; a node with an agent keeps it.
    Node_Z& r = MakeTyped("R", root, 0);
    Node_Z& s = MakeTyped("S", root, 0);
    // A newly attached child goes to the front of its parent's list. Attaching R again puts it
    // before S, and for the same reason B is made before A.
    Node_Z::AttachTo(r.GetHandle(), *root, false);
    Node_Z& b = MakeTyped("B", &r, 0);
    Node_Z& a = MakeTyped("A", &r, 0);
    Node_Z& a1 = MakeTyped("A1", &a, 0);
    ASSERT_EQ(r.nextSibling, &s);
    // B gets its agent beforehand, so the walk has to pass over it and leave that agent in place.
    ASSERT_TRUE(game->AttachAgent(0, b.GetHandle()));
    CountingAgent* bAgent = AgentOfNode(b);
    const uint32_t before = game->AgentsA().GetCount();
    CountingAgent::Entries().clear();

    game->SpawnTree(r.GetHandle());

    // The walk covers the start node's later siblings too, so S is reached from R. Children come
    // first, hence A and A1 before S, and B is missing because it already has an agent.
    const std::vector<Node_Z*> order = {&r, &a, &a1, &s};
    ASSERT_EQ(game->AgentsA().GetCount(), before + order.size());
    ASSERT_EQ(CountingAgent::Entries().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const Handle_Z agent = game->AgentsA()[static_cast<uint32_t>(before + i)];
        EXPECT_EQ(agent, order[i]->ownerHandle);
        EXPECT_EQ(CountingAgent::Entries()[i].agent, agent);
        // Each agent sees the full list length, even the first one told. This shows that the whole
        // walk adds its agents before any of them is notified.
        EXPECT_EQ(CountingAgent::Entries()[i].listLength, before + order.size());
    }
    EXPECT_EQ(AgentOfNode(b), bAgent);

    CountingAgent::Entries().clear();
    // By now each node has its agent, so a second walk adds and tells none.
    game->SpawnTree(r.GetHandle());
    EXPECT_TRUE(CountingAgent::Entries().empty());
}

TEST_F(SpawnTreeTest, ItsStackGrowsPastFiveHundredPendingNodes)
{
    // Each level leaves its leaf sibling pending under the next level: 600 nodes wait at once.
    constexpr int kLevels = 600;
    Node_Z* level = &MakeTyped("C0", root, 0);
    std::vector<Node_Z*> nodes{level};
    char name[32];
    for (int i = 1; i <= kLevels; ++i) {
        std::snprintf(name, sizeof(name), "L%d", i);
        nodes.push_back(&MakeTyped(name, level, 0));
        std::snprintf(name, sizeof(name), "C%d", i);
        // Made after its leaf sibling and therefore placed before it, so the walk goes down here
        // first and leaves the leaf waiting.
        level = &MakeTyped(name, level, 0);
        nodes.push_back(level);
    }
    game->SpawnTree(nodes[0]->GetHandle());
    for (const Node_Z* node : nodes)
        ASSERT_NE(AgentOfNode(*node), nullptr) << node->GetNameKey();
    // One start node and two for each level make 1 + 2 × 600 = 1201 entries.
    EXPECT_EQ(CountingAgent::Entries().size(), nodes.size());
}

TEST_F(SpawnTreeTest, TheClassComesFromTheObjectTypeWithoutADefaultClass)
{
    // With no default class, the type of the node's object is all that is left to choose by.
    Game_Z::SetDefaultAgentClass(0);
    Node_Z& plain = MakeTyped("PLAIN", root, 0);
    Node_Z& shape = MakeTyped("SHAPE", root, static_cast<uint16_t>(ObjectType::RotShape));
    EXPECT_EQ(Game_Z::ChooseAgentClass(plain), 0u);
    EXPECT_EQ(Game_Z::ChooseAgentClass(shape), NameKeyOf("Agent_Z"));
    EXPECT_EQ(Game_Z::ChooseAgentClass(MakeTyped("SPRAY", nullptr, 18)), NameKeyOf("ParticlesAgent_Z"));
    // A class key of 0 lets the game choose. Nothing is chosen for the plain node, so no agent is
    // made and the call answers false.
    EXPECT_FALSE(game->AttachAgent(0, plain.GetHandle()));
    EXPECT_TRUE(game->AttachAgent(0, shape.GetHandle()));
    EXPECT_NE(Get<Agent_Z>(shape.ownerHandle), nullptr);
    // Refused because the node already has its agent.
    EXPECT_FALSE(game->AttachAgent(0, shape.GetHandle()));
}

TEST_F(SpawnTreeTest, ACollisionVolumeGetsTheAgentClassItNamesOrThePlainTriggerVolume)
{
    classes->RegisterClass("ResourceObject_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
    const auto volumeNode = [this](const char* name, const char* agentClass) -> Node_Z& {
        Node_Z& node = MakeNode(name, root);
        auto* volume = Get<CollisionVol_Z>(classes->NewObjectAutoName("CollisionVol_Z"));
        // The volume names its agent class by key in this word, and 0 means that it names none.
        volume->GetData().idWord = agentClass != nullptr ? NameKeyOf(agentClass) : 0u;
        node.SetObject(volume);
        return node;
    };
    struct Case {
        const char* what;
        const char* named;       // the class the volume names, or none
        NameKey_Z defaultClass;
        NameKey_Z chosen;
    };
    const NameKey_Z counting = NameKeyOf("CountingAgent");
    // The named class comes first, with two exceptions. A name that is no agent class gives 0
    // rather than falling back, and naming the default class itself gives the plain VolumeAgent_Z.
    // A volume that names nothing takes the default class if there is one, and VolumeAgent_Z
    // otherwise.
    const Case cases[] = {
        {"a named agent class", "CountingAgent", 0, counting},
        {"a named class that is no agent class", "Node_Z", 0, 0},
        {"none named, no default class", nullptr, 0, NameKeyOf("VolumeAgent_Z")},
        {"the default class named", "CountingAgent", counting, NameKeyOf("VolumeAgent_Z")},
        {"none named beside a default class", nullptr, counting, counting},
    };
    int32_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game_Z::SetDefaultAgentClass(c.defaultClass);
        const std::string name = "VOLUME" + std::to_string(++made);
        EXPECT_EQ(Game_Z::ChooseAgentClass(volumeNode(name.c_str(), c.named)), c.chosen);
    }
}

TEST_F(SpawnTreeTest, TheWorldsOwnNodesThatNameTheirAgentClassGetItAwakeWhenAGameIsMadeOnTheWorld)
{
    // A second world: a node whose text names its class, one naming a class that is no agent
    // class, and a plain node, which the default class does not reach in the world's own tree.
    classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
    const auto text = [this](const char* line) {
        auto* made = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        made->SetText(line);
        return made;
    };
    Node_Z& otherRoot = MakeNode("OTHER_ROOT");
    Node_Z& named = MakeTyped("NAMED", &otherRoot, static_cast<uint16_t>(ObjectType::RotShape));
    Node_Z& wrong = MakeTyped("WRONG", &otherRoot, 0);
    Node_Z& plain = MakeTyped("PLAIN", &otherRoot, 0);
    // The class is named on the second line, in lower case and after two spaces, while the other
    // node writes AGENT in capitals. The parser has to find the word on any line and in either
    // case.
    named.linkedObject = text("SPEEDFACTOR 50\nagent  CountingAgent\n");
    wrong.linkedObject = text("AGENT Node_Z\n");
    World_Z& other = LoadWorld("OTHER", "OTHER_ROOT");
    // Cleared just before the game is made, so that the log holds only what AddGame causes.
    CountingAgent::Entries().clear();

    const int32_t index = games->AddGame(other.GetHandle(), "OTHER", 1, false, NameKeyOf("CameraAgent_Z"));

    Game_Z* made = games->GetGame(index);
    ASSERT_NE(made, nullptr);
    CountingAgent* agent = AgentOfNode(named);
    ASSERT_NE(agent, nullptr);
    // One entry in all, so neither the wrong nor the plain node brought an agent into the game.
    ASSERT_EQ(CountingAgent::Entries().size(), 1u);
    EXPECT_EQ(CountingAgent::Entries()[0].agent, agent->GetHandle()) << "entered the new game once";
    EXPECT_EQ(agent->GetWorld(), made->GetHandle());
    EXPECT_NE(agent->GetFlags() & Game_Z::kAgentActive, 0u);
    EXPECT_EQ(agent->wakes, 1);
    EXPECT_EQ(wrong.ownerHandle.Get(), nullptr);
    EXPECT_EQ(plain.ownerHandle.Get(), nullptr);
    // The class that a node names comes before the one its object's type asks for.
    Game_Z::SetDefaultAgentClass(0);
    // The node's object is a RotShape, which on its own would ask for Agent_Z.
    EXPECT_EQ(Game_Z::ChooseAgentClass(named), NameKeyOf("CountingAgent"));
    // A named class that is no agent class ends the choice with 0.
    EXPECT_EQ(Game_Z::ChooseAgentClass(wrong), 0u);
}

TEST_F(SpawnTreeTest, RemovingAnUnlistedHandleAnswersFalseAndADeadOneTrue)
{
    Node_Z& node = MakeTyped("N", root, 0);
    ASSERT_TRUE(game->AttachAgent(0, node.GetHandle()));
    const Handle_Z agent = node.ownerHandle;
    // Of the right class and alive, but never entered in this game's list.
    const Handle_Z stranger = classes->NewObjectAutoName("CountingAgent");
    EXPECT_FALSE(game->RemoveAgentHandle(stranger, false));
    EXPECT_TRUE(game->RemoveAgentHandle(agent, false));
    // The agent is still alive but has left the list, so the second removal answers false.
    EXPECT_FALSE(game->RemoveAgentHandle(agent, false));
    classes->Delete(agent, false);
    // The same handle answers true once its object is deleted, although it is no longer listed: a
    // dead agent counts as removed.
    EXPECT_TRUE(game->RemoveAgentHandle(agent, false));
}

} // namespace
