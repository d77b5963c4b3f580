/*
 * Tests the list of volumes that a mover is touching and the messages that follow from it. Each
 * pass places the mover, collides it with the scene and compares the volumes found with the list:
 * a new one is added and posts an enter, one no longer found is removed and posts a leave. The
 * list has eight entries. Messages are read from the recording link's log, whose entries hold
 * receiver, key and sender in that order, and the last test reads the lists through a console
 * command.
 */
#include "engine/scene/CollisionVol_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/TouchListCommand.h"
#include "tests/support/MoverScene.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

class TouchListTest : public MoverSceneTest {
protected:
    TouchListTest() { agentLink.agents = {moverAgent, volumeAgent}; }

    /// A volume of one 4-unit cube centred at centre, owned by the volume agent.
    Node_Z& PutVolume(const Vec3f& centre, uint32_t enterKey = 0)
    {
        CollisionVol_Z& volume = volumes.emplace_back();
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = 4.0f;
        // The inverse is computed from the finished transform, so it must be rebuilt if the scale
        // of 4 above changes.
        box.inverse = Mat4x4::Invert(box.transform);
        volume.GetData().boxes.push_back(box);
        volume.GetData().enterKey = enterKey;
        // The bounding radius must cover the corners of the box: half the diagonal of a 4-unit
        // cube is about 3.46.
        volume.bounds[3] = 3.5f;
        volume.flags = 0;
        Node_Z& node = MakeNode("VOLUME");
        Node_Z::AttachTo(node.GetHandle(), root, false);
        node.SetPosition(centre);
        node.SetObject(&volume);
        node.SetOwner(volumeAgent);
        node.Update();
        node.SetWorld(0);
        return node;
    }

    // Runs one touch pass at the given position. Update comes before the collision call so that
    // the pass works from the new place. A non-zero repeat asks for a message on each pass inside
    // a volume, not just on entry.
    void At(ObjectMove_Z& mover, const Vec3f& position, int32_t repeat = 0)
    {
        mover.GetNode()->SetPosition(position);
        mover.GetNode()->Update();
        mover.CollideWithObjectsMasked(Handle_Z(), repeat);
    }

    int Count(int32_t key) const
    {
        int n = 0;
        for (const auto& m : agentLink.log)
            n += m.key == key ? 1 : 0;
        return n;
    }

    const Handle_Z moverAgent{0x100};
    const Handle_Z volumeAgent{0x500};
    // A deque, because nodes keep pointers to these volumes and adding another must not move the
    // earlier ones.
    std::deque<CollisionVol_Z> volumes;
};

TEST_F(TouchListTest, AMoverCrossingAVolumeGetsOneEnterAndOneLeave)
{
    PutVolume(Vec3f(200.0f, 2.0f, 200.0f));
    ObjectMove_Z mover;
    PutMover(mover, Vec3f(190.0f, 0.0f, 200.0f), 0.5f, moverAgent);
    // The volume spans x = 198 to 202, so at steps of 0.5 at least nine passes in a row find the
    // mover inside, yet only the first of them posts an enter.
    for (float x = 190.0f; x <= 210.0f; x += 0.5f)
        At(mover, Vec3f(x, 0.0f, 200.0f));
    EXPECT_EQ(Count(58), 1);
    EXPECT_EQ(Count(59), 1);
    EXPECT_EQ(agentLink.log.front(), (RecordingAgentLink::Message{moverAgent, 58, volumeAgent}));
    EXPECT_EQ(mover.touchCount, 0);
}

TEST_F(TouchListTest, WithRepeatAKeylessVolumePostsSixtyAndAKeyedOneItsKey)
{
    for (const uint32_t key : {0u, 90u}) {
        agentLink.log.clear();
        // The first volume is still in the scene on the second round, so the key is added to x to
        // set the next one 90 units away.
        const Vec3f centre(200.0f + static_cast<float>(key), 2.0f, 300.0f);
        PutVolume(centre, key);
        ObjectMove_Z mover;
        PutMover(mover, centre - Vec3f(0.0f, 2.0f, 0.0f), 0.5f, moverAgent);
        At(mover, centre - Vec3f(0.0f, 2.0f, 0.0f), 1);
        At(mover, centre - Vec3f(0.0f, 2.0f, 0.0f), 1);
        // A key of 0 means the volume has none of its own, and 60 is posted in its place. Two
        // passes give two messages.
        EXPECT_EQ(Count(key == 0 ? 60 : static_cast<int32_t>(key)), 2) << key;
    }
}

TEST_F(TouchListTest, NineOverlappingVolumesKeepEightEntriesAndEveryEnterGetsOneLeave)
{
    // The centres run from 400 to 400.8 and each box reaches 2 units to either side, so x = 400
    // lies inside all nine.
    for (int i = 0; i < 9; ++i)
        PutVolume(Vec3f(400.0f + 0.1f * static_cast<float>(i), 2.0f, 400.0f));
    ObjectMove_Z mover;
    PutMover(mover, Vec3f(400.0f, 0.0f, 400.0f), 0.5f, moverAgent);
    for (int frame = 0; frame < 3; ++frame)
        At(mover, Vec3f(400.0f, 0.0f, 400.0f));
    EXPECT_EQ(mover.touchCount, 8);
    EXPECT_EQ(Count(58), 8) << "the ninth waits for a free entry";
    EXPECT_EQ(Count(59), 0);
    At(mover, Vec3f(600.0f, 0.0f, 600.0f));
    // The volume that found no free entry never posted an enter, so it must not post a leave
    // either: eight of each.
    EXPECT_EQ(Count(59), 8);
    EXPECT_EQ(mover.touchCount, 0);
}

TEST_F(TouchListTest, AGridTestWithoutTheVolumeCategoryNeverReportsAVolume)
{
    Node_Z& node = PutVolume(Vec3f(200.0f, 2.0f, 500.0f));
    const auto& volume = *dynamic_cast<const CollisionVol_Z*>(node.object);
    MoveHit hit;
    // This is the very centre of the box, so position cannot be the reason for a refusal below,
    // only the category.
    const Sphere inside{Vec3f(200.0f, 2.0f, 500.0f), 0.5f};
    EXPECT_TRUE(volume.TestVolume(node, inside, hit, 4));
    EXPECT_EQ(hit.surfaceHigh, 4u);
    EXPECT_EQ(hit.node, &node);
    // None of these masks has 0x4 set; 0x10fc0 lacks it even before the masking.
    for (const uint32_t category : {0u, 0x1c0u, 0x10fc0u & ~4u})
        EXPECT_FALSE(volume.TestVolume(node, inside, hit, category)) << category;
}

TEST_F(TouchListTest, TheOwnersActionSymbolsReachTheVolumeAgentAndTheAgentsBelowItsNodeButNotVolumes)
{
    const Handle_Z childAgent{0x600};
    const Handle_Z innerVolumeAgent{0x700};
    agentLink.agents = {moverAgent, volumeAgent, childAgent, innerVolumeAgent};
    agentLink.symbolAgent = moverAgent;
    agentLink.enterSymbol = 301;
    agentLink.leaveSymbol = 302;
    Node_Z& volumeNode = PutVolume(Vec3f(200.0f, 2.0f, 700.0f));
    Node_Z& child = MakeNode("BELOW");
    Node_Z::AttachTo(child.GetHandle(), volumeNode, false);
    child.SetOwner(childAgent);
    // Placed far from the mover's path, so a symbol could only reach its agent through its place
    // below the outer volume's node.
    Node_Z& inner = PutVolume(Vec3f(900.0f, 2.0f, 900.0f));
    Node_Z::AttachTo(inner.GetHandle(), volumeNode, false);
    inner.SetOwner(innerVolumeAgent);

    ObjectMove_Z mover;
    PutMover(mover, Vec3f(190.0f, 0.0f, 700.0f), 0.5f, moverAgent);
    for (float x = 190.0f; x <= 210.0f; x += 0.5f)
        At(mover, Vec3f(x, 0.0f, 700.0f));
    for (const int32_t symbol : {301, 302}) {
        // Receivers are kept in log order, so the check also fixes that the volume's agent is told
        // before the agents below it.
        std::vector<Handle_Z> receivers;
        for (const auto& m : agentLink.log)
            if (m.key == symbol) {
                EXPECT_EQ(m.sender, moverAgent);
                receivers.push_back(m.agent);
            }
        EXPECT_EQ(receivers, (std::vector<Handle_Z>{volumeAgent, childAgent})) << symbol;
    }
}

TEST_F(TouchListTest, WithRepeatTheEnterSymbolGoesToTheVolumeAgentOnly)
{
    const Handle_Z childAgent{0x600};
    agentLink.agents = {moverAgent, volumeAgent, childAgent};
    agentLink.symbolAgent = moverAgent;
    agentLink.enterSymbol = 301;
    const Vec3f centre(200.0f, 2.0f, 800.0f);
    Node_Z& volumeNode = PutVolume(centre, 90);
    Node_Z& child = MakeNode("BELOW");
    Node_Z::AttachTo(child.GetHandle(), volumeNode, false);
    child.SetOwner(childAgent);
    ObjectMove_Z mover;
    PutMover(mover, centre - Vec3f(0.0f, 2.0f, 0.0f), 0.5f, moverAgent);
    At(mover, centre - Vec3f(0.0f, 2.0f, 0.0f), 1);
    // One message in all, and it is the volume agent's, so the agent below gets none here, unlike
    // on a pass without repeat.
    EXPECT_EQ(Count(301), 1);
    EXPECT_EQ(agentLink.log.back(), (RecordingAgentLink::Message{volumeAgent, 301, moverAgent}));
}

TEST_F(TouchListTest, PrintTouchListsNamesTheVolumesInEveryMoversTouchList)
{
    TestConsole console;
    RegisterTouchListCommand(*console);
    Node_Z& volumeNode = PutVolume(Vec3f(250.0f, 0.0f, 50.0f));
    ObjectMove_Z mover;
    PutMover(mover, Vec3f(250.0f, 0.0f, 50.0f), 0.5f, moverAgent);
    At(mover, Vec3f(250.0f, 0.0f, 50.0f));
    ASSERT_EQ(mover.touchCount, 1);
    // The mover here is not registered with the class manager: register one that is.
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("ObjectThrow_Z"), NameKeyOf("LISTED"));
    auto* listed = dynamic_cast<ObjectMove_Z*>(classes.Resolve(handle));
    ASSERT_NE(listed, nullptr);
    Node_Z& listedNode = PutMover(*listed, Vec3f(250.0f, 0.0f, 50.0f), 0.5f, moverAgent);
    At(*listed, Vec3f(250.0f, 0.0f, 50.0f));

    EXPECT_TRUE(console.Run("PrintTouchLists"));
    const std::string history = console->History();
    // Name keys are printed as signed 32-bit numbers, so one with its top bit set shows as
    // negative, and positions have two decimals. The text here must match the command's output
    // exactly.
    const std::string moverLine =
        "mover " + std::to_string(static_cast<int32_t>(listedNode.GetNameKey())) + " at 250.00 0.00 50.00: 1 volume";
    const std::string volumeLine =
        "volume " + std::to_string(static_cast<int32_t>(volumeNode.GetNameKey())) + " at 250.00 0.00 50.00";
    EXPECT_NE(history.find(moverLine), std::string::npos) << history;
    EXPECT_NE(history.find(volumeLine), std::string::npos) << history;
}
