/*
 * Checks how volumes notice agents that enter, stay and leave, and which hooks and messages
 * follow. Present hands the nodes a mover is in to VolumePresence::Update, which compares them
 * with the inside list kept from the call before; scripts.Update then lets the agents read their
 * messages. Volumes and witnesses write to the shared AgentEvents log, which TakeEvents empties,
 * so a test sees the events since its last take. The tests with a player sort the events, so order
 * does not count there. The last test exercises the volume list alone, without a fixture.
 */
#include "engine/agents/VolumeAgent_Z.h"

#include "engine/agents/VolumeClassList.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/VolumePresence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// The keys the recording agents read.
constexpr int32_t kVolumeTestKeys[] = {42, 43, 58, 59, 60, 109, 110};

// The log follows the order of kVolumeTestKeys and not the order of arrival: an agent that holds
// 60 and 42 in one run logs 42 first. A key missing from the array is not logged.
void RecordVolumeTestKeys(ABC_Agent& agent, const std::string& label)
{
    for (const int32_t key : kVolumeTestKeys)
        if (agent.GetMsg(key))
            AgentEvents().push_back(label + ":" + std::to_string(key));
}

// A volume that records its hooks, its deactivations and the messages it reads.
class HookVolume : public OwnBehaviorTable<HookVolume, VolumeAgent_Z> {
public:
    // The four hooks only log; the base versions are not called.
    void OnEnter(Handle_Z mover) override { Hook("enter", mover); }
    void OnReenter(Handle_Z mover) override { Hook("reenter", mover); }
    void OnLeave(Handle_Z mover) override { Hook("leave", mover); }
    void OnInside(Handle_Z mover) override { Hook("inside", mover); }
    void Deactivate() override
    {
        ++deactivations;
        VolumeAgent_Z::Deactivate();
    }

    // Static because a BehaviorEntry holds the address of a plain function; the agent arrives as
    // self and is cast back. The cast holds only for a HookVolume, so the entry belongs in this
    // class's own table.
    static int32_t Listen(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        auto& volume = static_cast<HookVolume&>(self);
        switch (code) {
        case BehaviorCode::DeclareKeys:
            volume.DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::StateTest0:
            // Answers yes each time it is asked, so the action polls the keys even when no message
            // has come; GetMsg decides what is logged.
            return 1;
        case BehaviorCode::StateAction0:
            RecordVolumeTestKeys(volume, volume.label);
            return 1;
        default:
            return volume.AnswerCommonCode(kListen, code, instance);
        }
    }
    static constexpr BehaviorEntry kListen{&Listen};
    static void DeclareBehaviors(ABC_Agent& prototype) { RegisterMsgReactions(prototype, kListen); }

    std::string label = "volume";
    int32_t deactivations = 0;

private:
    void Hook(const char* what, Handle_Z mover)
    {
        EXPECT_NE(dynamic_cast<Agent_Z*>(mover.Get()), nullptr) << "hooks get the live mover's handle";
        AgentEvents().push_back(label + ":" + what);
    }
};

// A moving agent or an agent under a volume node: records what it reads; answers the volumes
// as a player does when asked to.
class VolumeWitness : public OwnTableAgent<VolumeWitness> {
public:
    static int32_t Listen(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        auto& witness = static_cast<VolumeWitness&>(self);
        switch (code) {
        case BehaviorCode::DeclareKeys:
            witness.DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::StateTest0:
            return 1;
        case BehaviorCode::StateAction0:
            RecordVolumeTestKeys(witness, witness.label);
            return 1;
        default:
            return witness.AnswerCommonCode(kListen, code, instance);
        }
    }
    static constexpr BehaviorEntry kListen{&Listen};
    static void RegisterBehaviors()
    {
        // The base reactions are registered first and the own entry is added after them, through a
        // prototype that lives just for this call.
        Agent_Z::RegisterBehaviors();
        VolumeWitness prototype;
        RegisterMsgReactions(prototype, kListen);
    }
    bool GetActionSymbolA(int32_t& out) const override
    {
        // Written even when the answer is false; the return value alone says whether the symbol
        // counts. With player set, a volume gets 109 back on entry and 110 on leaving.
        out = 109;
        return player;
    }
    bool GetActionSymbolB(int32_t& out) const override
    {
        out = 110;
        return player;
    }

    std::string label;
    bool player = false;
};

// Extends the agent fixture with the scene classes a volume needs: the agent points to a node, and
// the node holds the collision volume with the keys.
class VolumeAgentTest : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        // Parents go before their children, as each call names its parent class. ResourceObject_Z
        // gets no construct function, since it serves here just as a parent.
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        HookVolume::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "HookVolume", &Construct<HookVolume>);
        VolumeWitness::RegisterBehaviors();
        classes->RegisterClass("Agent_Z", "VolumeWitness", &Construct<VolumeWitness>);
    }

    void TearDown() override
    {
        // Both tables go before the base teardown, because that ends by expecting the table and
        // reference pools to be empty.
        HookVolume::UnregisterBehaviors(scripts);
        VolumeWitness::UnregisterBehaviors(scripts);
        AgentFixture::TearDown();
    }

    Node_Z& MakeNode(Node_Z* parent)
    {
        auto& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        if (parent != nullptr)
            Node_Z::AttachTo(node.GetHandle(), *parent, false);
        nodes.push_back(&node);
        return node;
    }

    /// A volume node with its collision volume (enter and leave keys) and its agent.
    HookVolume& MakeVolume(const char* label, uint32_t enterKey = 0, uint32_t leaveKey = 0)
    {
        Node_Z& node = MakeNode(nullptr);
        auto* volume = classes.Get<CollisionVol_Z>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0));
        // Key 0, the default, means that the volume has no key of its own: the mover then gets 58
        // on entry, 60 on a forced re-entry and 59 on leaving.
        volume->GetData().enterKey = enterKey;
        volume->GetData().leaveKey = leaveKey;
        node.SetObject(volume);
        auto& agent = Make<HookVolume>("HookVolume", label);
        agent.SetNode(node.GetHandle());
        return agent;
    }
    VolumeWitness& Witness(const char* label, bool player = false)
    {
        VolumeWitness& witness = Make<VolumeWitness>("VolumeWitness", label);
        witness.player = player;
        return witness;
    }

    // One frame for one mover. hits is the full set of volume nodes it is in now, so a node of the
    // inside list that is absent from hits counts as left. The messages reach the log in the
    // scripts update.
    void Present(Agent_Z& mover, const std::vector<Handle_Z>& hits, bool forced = false)
    {
        VolumePresence::Update(mover.GetHandle(), inside, hits, forced);
        scripts.Update(0.1f);
    }

    Mat4x4Buffer_Z pool;
    // Declared after pool, whose address it takes, and so destroyed before it.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    std::vector<Node_Z*> nodes;
    VolumeInsideList inside;
};

} // namespace

TEST_F(VolumeAgentTest, AnAgentThatStaysInsideIsToldOfItsEntryStayAndLeave)
{
    HookVolume& volume = MakeVolume("v");
    VolumeWitness& mover = Witness("m");
    const Handle_Z node = volume.GetNode();
    Present(mover, {node});
    // Entry gives the enter hook and message 58 but no inside hook. That hook starts with the next
    // update, once per update, and sends the mover nothing.
    EXPECT_EQ(TakeEvents(), (Events{"v:enter", "m:58"}));
    Present(mover, {node});
    Present(mover, {node});
    EXPECT_EQ(TakeEvents(), (Events{"v:inside", "v:inside"}));
    Present(mover, {});
    EXPECT_EQ(TakeEvents(), (Events{"v:leave", "m:59"}));
    // The leave was already reported, so a further update without hits has nothing to tell.
    Present(mover, {});
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(VolumeAgentTest, APlayerAnswersTheVolumeAndTheAgentsUnderItsNode)
{
    HookVolume& volume = MakeVolume("v");
    VolumeWitness& mover = Witness("p", true);
    auto* volumeNode = classes.Get<Node_Z>(volume.GetNode());
    VolumeWitness& child = Witness("c");
    // This agent sits on a node below the volume's node, so it gets the player's answers as well:
    // 109 on entry and 110 on leaving.
    child.SetNode(MakeNode(volumeNode).GetHandle());
    HookVolume& nested = MakeVolume("n");
    Node_Z::AttachTo(nested.GetNode(), *volumeNode, false);

    Present(mover, {volume.GetNode()});
    Events entered = TakeEvents();
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (Events{"c:109", "p:58", "v:109", "v:enter"})) << "the nested volume's node is skipped";
    Present(mover, {});
    Events left = TakeEvents();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Events{"c:110", "p:59", "v:110", "v:leave"}));
}

TEST_F(VolumeAgentTest, OwnKeysReplaceTheDefaultsAndAForcedUpdateReenters)
{
    HookVolume& keyed = MakeVolume("k", 42, 43);
    HookVolume& plain = MakeVolume("d");
    VolumeWitness& mover = Witness("p", true);
    Present(mover, {keyed.GetNode(), plain.GetNode()});
    // Drops the entry events, so the next comparison holds just those of the forced update.
    TakeEvents();

    // The hits are unchanged but forced, so both volumes log reenter as well as inside. The mover
    // reads 42 from k, which is its own enter key, and 60 from d, which has none.
    Present(mover, {keyed.GetNode(), plain.GetNode()}, true);
    Events forced = TakeEvents();
    std::sort(forced.begin(), forced.end());
    EXPECT_EQ(forced, (Events{"d:inside", "d:reenter", "k:109", "k:inside", "k:reenter", "p:42", "p:60"}))
        << "the answer goes to a volume with its own enter key only";

    Present(mover, {});
    Events left = TakeEvents();
    std::sort(left.begin(), left.end());
    // On leaving, both volumes get the answer 110, unlike 109 in the forced update. The mover
    // reads 43 from k and 59 from d.
    EXPECT_EQ(left, (Events{"d:110", "d:leave", "k:110", "k:leave", "p:43", "p:59"}));
}

TEST_F(VolumeAgentTest, MessageSixtyOneDeactivatesOncePerMessageAndHooksGoOn)
{
    HookVolume& volume = MakeVolume("v");
    VolumeWitness& other = Witness("o");
    other.SendMsg(VolumeAgent_Z::kMsgDisable, volume, 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(volume.deactivations, 1);
    scripts.Update(0.1f);
    EXPECT_EQ(volume.deactivations, 1) << "no second deactivation without a second message";
    other.SendMsg(VolumeAgent_Z::kMsgDisable, volume, 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(volume.deactivations, 2);
    VolumeWitness& mover = Witness("m");
    Present(mover, {volume.GetNode()});
    // The log was not emptied earlier in this test, so the equality also shows that the two
    // disable messages logged nothing.
    EXPECT_EQ(TakeEvents(), (Events{"v:enter", "m:58"}));
}

TEST_F(VolumeAgentTest, ADeletedVolumeStillInsideIsOnlyForgotten)
{
    HookVolume& volume = MakeVolume("v");
    VolumeWitness& mover = Witness("m");
    const Handle_Z node = volume.GetNode();
    Present(mover, {node});
    TakeEvents();
    // The agent leaves the script manager before its object is deleted. The inside list still
    // holds the node, and the next update has to drop that entry with no agent to call.
    scripts.RemoveAgent(volume.GetHandle());
    classes->Delete(volume.GetHandle(), false);
    Present(mover, {});
    EXPECT_EQ(inside.count, 0);
    EXPECT_TRUE(TakeEvents().empty()) << "no hook and no message for a volume without its agent";
}

TEST_F(VolumeAgentTest, AFullInsideListLetsANewVolumeOverwriteItsLastEntry)
{
    std::vector<Handle_Z> hits;
    for (int i = 0; i < 9; ++i)
        hits.push_back(MakeVolume("v").GetNode());
    VolumeWitness& mover = Witness("m");
    // The braces pass an iterator range: the first eight nodes, which fill the list.
    Present(mover, {hits.begin(), hits.begin() + 8});
    EXPECT_EQ(inside.count, 8);
    // Nodes 0 to 6 stay while node 8 appears in place of node 7. The list is already full, so the
    // newcomer takes index 7 and the count stays 8. Update is called directly here, so the list is
    // checked before the agents run.
    VolumePresence::Update(mover.GetHandle(), inside, {hits[0], hits[1], hits[2], hits[3], hits[4], hits[5], hits[6],
                                                       hits[8]},
                           false);
    EXPECT_EQ(inside.count, 8);
    EXPECT_EQ(inside.nodes[7], hits[8]);
    // Lets the agents read what that update sent before the teardown counts the messages still in
    // the pool.
    scripts.Update(0.1f);
}

TEST(VolumeClassListTest, GrowsByEightAndFreesItsStorageWhenTheLastMemberLeaves)
{
    VolumeClassList list;
    // Sized once and not grown later, so the addresses given to the list stay valid.
    std::vector<VolumeAgent_Z> volumes(9);
    EXPECT_TRUE(list.AddUnique(&volumes[0]));
    EXPECT_FALSE(list.AddUnique(&volumes[0]));
    EXPECT_EQ(list.Capacity(), 8u);
    for (size_t i = 1; i < volumes.size(); ++i)
        list.Append(&volumes[i]);
    // One AddUnique and eight Appends make nine entries; the ninth exceeds the capacity of 8,
    // which grows to 16.
    EXPECT_EQ(list.Count(), 9u);
    EXPECT_EQ(list.Capacity(), 16u);
    EXPECT_TRUE(list.Remove(&volumes[4]));
    EXPECT_EQ(list.At(4), &volumes[5]) << "later entries move down";
    EXPECT_FALSE(list.Remove(&volumes[4]));
    // volumes[4] is already out, so its call removes nothing; the other eight empty the list, and
    // the storage goes with the last of them.
    for (VolumeAgent_Z& volume : volumes)
        list.Remove(&volume);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Capacity(), 0u);
    // Reserve works again from the freed state and changes the capacity, not the count.
    list.Reserve(3);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_GE(list.Capacity(), 3u);
}
