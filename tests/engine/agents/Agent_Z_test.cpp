/*
 * Checks how agents work with the nodes they show: messages sent down a node tree, binding and
 * leaving a node, editing a message queue in place, and playing bank sounds on the node. A node
 * names its agent through an owner handle, which is cleared when the agent leaves the world. The
 * scene is wired by hand with raw pointers, so tests that set such links clear them again before
 * they end. Effects on messages are observed as in the scheduler tests, by running an update and
 * taking the logged events.
 */
#include "engine/agents/Agent_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

/// A sound manager whose sounds all play at 22,050 Hz and which frees a stopped track at once,
/// as the platform's does.
class RatedSounds : public SoundManager_Z {
public:
    // Freeing the track inside the call lets a test ask right after a stop whether the sound still
    // plays, with no update in between.
    void StopTrack(int track) override { ResetTrack(track); }

protected:
    // A fixed rate makes the pitch test exact: 22050 times 1.5 is 33075.
    int32_t GetSampleRate(Handle_Z) override { return 22050; }
};

class AgentNodeTest : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        // Registered with no function to construct it, so it serves here only as the parent of the
        // three classes below.
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
    }

    // The name matters to the tests: an agent that leaves the world but keeps its node treats a
    // named node differently from an unnamed one.
    Node_Z& MakeNode(const char* name = nullptr)
    {
        const Handle_Z handle = name ? classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(name))
                                     : classes->NewObject(NameKeyOf("Node_Z"), 0);
        return *classes.Get<Node_Z>(handle);
    }
    /// A node shown by an echo agent.
    Node_Z& NodeWithAgent(const char* label)
    {
        Node_Z& node = MakeNode();
        Echo(label).SetNode(node.GetHandle());
        return node;
    }
    // The type is the bit number that a tree message's mask is tested against, so type 14 is
    // skipped by a mask of 1 << 14.
    Object_Z& MakeObject(uint16_t type)
    {
        Object_Z& object = *classes.Get<Object_Z>(classes->NewObject(NameKeyOf("Object_Z"), 0));
        object.type = type;
        return object;
    }
    // Puts the child at the head of the parent's list, so children end up in the reverse order of
    // their linking.
    static void Link(Node_Z& parent, Node_Z& child)
    {
        child.parent = &parent;
        child.nextSibling = parent.firstChild;
        if (parent.firstChild)
            parent.firstChild->prevSibling = &child;
        parent.firstChild = &child;
    }
    // Joins two nodes side by side without giving the second a parent, as needed for a neighbour
    // of the root.
    static void LinkSibling(Node_Z& node, Node_Z& sibling)
    {
        node.nextSibling = &sibling;
        sibling.prevSibling = &node;
    }
    // Leaves the order in which a tree is walked open: the tests pin down who got a message, not
    // when.
    Events Sorted(Events events)
    {
        std::sort(events.begin(), events.end());
        return events;
    }

    // The pools are declared ahead of the slots that point to them, so they are destroyed after
    // them.
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
};

TEST_F(AgentNodeTest, NodeTreeMessageSkipsMaskedTypesAndFollowsSiblingsOnlyWhenAsked)
{
    Node_Z& root = NodeWithAgent("root");
    Node_Z& child = NodeWithAgent("child");
    Node_Z& masked = NodeWithAgent("masked");
    Node_Z& grandchild = NodeWithAgent("grandchild");
    Node_Z& untyped = MakeNode();
    Node_Z& sibling = NodeWithAgent("sibling");
    Link(root, child);
    Link(root, masked);
    Link(root, untyped);
    Link(masked, grandchild);
    LinkSibling(root, sibling);
    masked.object = &MakeObject(14);
    child.object = &MakeObject(6);

    EchoAgent& sender = Echo("sender");
    // The mask skips the node of type 14 itself but not what hangs below it, so the grandchild
    // still gets the ping. Nodes without an object are not masked, and the node without an agent
    // logs nothing. The last argument concerns the root's own siblings only, since the root's
    // children are all visited even when it is false.
    sender.SendMsgToNodeTree(root, kPing, 1u << 14, 1.0f, false);
    scripts.Update(0.1f);
    EXPECT_EQ(Sorted(TakeEvents()), (Events{"child:10=1", "grandchild:10=1", "root:10=1"}));

    sender.SendMsgToNodeTree(root, kPing, 0, 2.0f, true);
    scripts.Update(0.1f);
    EXPECT_EQ(Sorted(TakeEvents()),
              (Events{"child:10=2", "grandchild:10=2", "masked:10=2", "root:10=2", "sibling:10=2"}));
    // Cuts the links made by hand, so no node still points to another object when the fixture is
    // taken down.
    for (Node_Z* node : {&root, &child, &masked, &grandchild, &untyped, &sibling}) {
        node->object = nullptr;
        node->firstChild = node->nextSibling = node->prevSibling = node->parent = nullptr;
    }
}

TEST_F(AgentNodeTest, LeavingTheWorldUnbindsTheNodeAndDropsEveryMessage)
{
    Node_Z& node = MakeNode();
    EchoAgent& echo = Echo("E");
    echo.SetNode(node.GetHandle());
    echo.AddToWorld(Handle_Z::Make(3, 1));
    EXPECT_EQ(node.ownerHandle, echo.GetHandle());
    // One message waits in the queue and one in the timer list, so leaving the world has to clear
    // both places.
    echo.PostMsgNoSender(kPing, 1.0f);
    echo.SendTimedMsg(kPing, 1.0f, 1.0f);

    echo.RemoveFromWorld();
    EXPECT_EQ(node.ownerHandle, Handle_Z());
    EXPECT_EQ(echo.GetNode(), Handle_Z());
    EXPECT_EQ(echo.GetWorld(), Handle_Z());
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
    // The step equals the delay of the timed message, so it would arrive here if it had been kept.
    scripts.Update(1.0f);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(AgentNodeTest, KeepingTheNodeReleasesItsParameterLinksUnlessItWasNamed)
{
    auto* text = classes.Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
    Node_Z& loose = MakeNode();
    Node_Z& named = MakeNode("Named");
    for (Node_Z* node : {&loose, &named}) {
        node->linkedObject = text;
        node->extraObject0 = text;
        node->extraObject1 = text;
        EchoAgent& echo = Echo("E");
        echo.SetNode(node->GetHandle());
        echo.RemoveFromWorldKeepNode();
        // The tie is cut on one side only: the agent still holds the node's handle, while the node
        // no longer names an owner.
        EXPECT_EQ(echo.GetNode(), node->GetHandle());
        EXPECT_EQ(node->ownerHandle, Handle_Z());
    }
    EXPECT_EQ(loose.linkedObject, nullptr);
    EXPECT_EQ(loose.extraObject1, nullptr);
    EXPECT_EQ(named.linkedObject, text);
    named.linkedObject = named.extraObject0 = named.extraObject1 = nullptr;
}

TEST_F(AgentNodeTest, RemovingMessagesKeepsTheQueueTailRight)
{
    EchoAgent& a = Echo("A");
    EchoAgent& b = Echo("B");
    // The queue starts as ping 1, tick 2, ping 3, pong 4. Removing one ping and the pongs leaves
    // tick 2, ping 3. Pong 5 goes behind them, and removing what A sent leaves tick 2, pong 5. If
    // the tail were not moved back when pong 4 goes, pong 5 would be lost.
    b.PostMsg(kPing, a.GetHandle(), 1.0f);
    b.PostMsgNoSender(kTick, 2.0f);
    b.PostMsg(kPing, a.GetHandle(), 3.0f);
    b.PostMsgNoSender(kPong, 4.0f);

    EXPECT_TRUE(b.RemoveMessage(kPing));            // the first ping only
    EXPECT_TRUE(b.RemoveMessages(kPong));           // the tail
    EXPECT_FALSE(b.RemoveMessages(kPong));
    b.PostMsgNoSender(kPong, 5.0f);                 // appended behind what is left
    EXPECT_TRUE(b.RemoveMessagesFrom(a));
    EXPECT_FALSE(b.RemoveMessage(kPing));
    scripts.Update(0.1f);
    // The tick stands ahead of the pong in the queue, yet the pong is logged first, so these
    // events do not show the queue's order.
    EXPECT_EQ(TakeEvents(), (Events{"B:11=5", "B:12=2"}));

    b.PostMsgNoSender(kPing, 6.0f);
    // The result tells whether there was anything to drop, so the second call on the emptied queue
    // returns false.
    EXPECT_TRUE(b.FlushMessages(false));
    EXPECT_FALSE(b.FlushMessages(false));
    scripts.Update(0.1f);
    EXPECT_TRUE(TakeEvents().empty());
}

} // namespace

TEST_F(AgentNodeTest, TheAgentsBankSoundsPlayStopRepitchDuckAndAnswerOnItsNode)
{
    RatedSounds sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    // The bank of objects named "horn": symbol 7 is the sound object "beep".
    const Handle_Z sound = classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("beep"));
    int32_t bank = -1;
    // The call returns false for a name the table does not hold yet, and the new bank's index
    // comes back through the first argument.
    ASSERT_FALSE(sounds.GetBankTable().FindOrAdd(bank, NameKeyOf("horn"), 0, true));
    std::vector<uint8_t> members;
    ByteWriter writer(members);
    // The member data is a count followed by pairs of symbol and object handle, here one pair.
    writer.WriteU32(1);
    writer.WriteU32(7);
    writer.WriteU32(sound.Value());
    ByteReader reader(members.data(), members.size());
    ASSERT_TRUE(sounds.GetBankTable().ReadMembers(bank, reader));

    Node_Z& node = MakeNode();
    Object_Z& horn = *classes.Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("horn")));
    node.SetObject(&horn);
    EchoAgent& plain = Make<EchoAgent>("EchoAgent", "plain");
    plain.SetNode(node.GetHandle());
    // Starts at 1 so that the 0 expected below proves PlaySound wrote to it.
    uint32_t track = 1;
    plain.PlaySound(track, 7, 0, nullptr);
    EXPECT_EQ(track, 0u) << "an agent without HasSoundBank has no bank";

    EchoAgent& agent = Make<EchoAgent>("EchoAgent", "horn");
    agent.SetFlags(AgentFlags::HasSoundBank);
    agent.SetNode(node.GetHandle());
    EXPECT_EQ(agent.GetSoundBank(), bank);
    agent.PlaySound(track, 8, 0, nullptr);
    EXPECT_EQ(track, 0u) << "no sound for that symbol";
    EXPECT_FALSE(agent.IsSoundPlaying(7));

    agent.PlaySound(track, 7, 0, nullptr);
    ASSERT_NE(track, 0u);
    // The top byte of the id is the track's index: an id of 0x03000005 would mean track 3. The
    // reference stays on that track, so the pitch and volume changes below can be read through it.
    const SoundTrack& played = sounds.Track(static_cast<int>(track >> 24));
    EXPECT_EQ(played.id, track);
    EXPECT_EQ(played.sound, sound);
    EXPECT_EQ(played.node, node.GetHandle());
    EXPECT_TRUE(agent.IsSoundPlaying(7));

    agent.SetSoundPitch(7, 0, 1.5f, nullptr);
    EXPECT_EQ(played.frequency, 33075);
    agent.DuckSound(7);
    EXPECT_FLOAT_EQ(played.ownVolume, 0.55f);
    agent.StopSound(7);
    EXPECT_FALSE(agent.IsSoundPlaying(7));

    // The sound was stopped above, so it has to be started again before the two ways of stopping
    // by node can be told apart.
    agent.PlaySound(track, 7, 0, nullptr);
    agent.StopSoundTracks(node.GetHandle(), true);
    EXPECT_TRUE(agent.IsSoundPlaying(7)) << "only-flagged: the node's object lacks bit 2";
    agent.StopSoundTracks(node.GetHandle(), false);
    EXPECT_FALSE(agent.IsSoundPlaying(7));
}
