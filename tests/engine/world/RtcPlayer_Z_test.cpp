/*
 * Plays short cut-scenes written as text and checks what the player does to its bound nodes and
 * what it tells its owner. MakeRtc turns the text into a loaded resource, Bind hands it to the
 * player together with the owner and the father node, and Start followed by Update steps moves
 * time over the events. The recording owner keeps every command it hears, so the tests count codes
 * and stops instead of looking inside the player. Objects that a text names are made before
 * MakeRtc is called, except where a missing one is the point.
 */
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/EngineStateFlags.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/RtcOwnerLink.h"
#include "engine/world/RtcPlayer_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/RtcText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// An owner that records what the player tells it.
class RecordingRtcOwner : public BaseObject_Z, public RtcOwnerLink {
public:
    void Stop() override { ++stops; }
    // Pushes to both lists at once, so skips[i] belongs to commands[i]; a test that clears one
    // must clear the other.
    void OnCommand(const FiredEventRecord& record, bool skipping) override
    {
        commands.push_back(record.code);
        skips.push_back(skipping);
    }
    void OnObjectCommand(const FiredEventRecord& record, bool) override { objectCommands.push_back(record.code); }
    bool KeepsGameCamera() const override { return keepCamera; }
    void SetKeepGameCamera() override { keepCamera = true; }
    int Count(int32_t code) const { return static_cast<int>(std::count(commands.begin(), commands.end(), code)); }

    int stops = 0;
    bool keepCamera = false;
    std::vector<int32_t> commands;
    std::vector<bool> skips;
    std::vector<int32_t> objectCommands;
};

/// Nodes, a father node, a recording owner and a player; cut-scenes from text.
class RtcPlayerTest : public ::testing::Test {
protected:
    RtcPlayerTest()
    {
        // The base has no construct function and serves as the parent named by the classes
        // registered after it.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Rtc_Z", &ConstructForTest<Rtc_Z>);
        classes->RegisterClass("ResourceObject_Z", "Camera_Z", &ConstructForTest<Camera_Z>);
        classes->RegisterClass("ResourceObject_Z", "RtcPlayer_Z", &ConstructForTest<RtcPlayer_Z>);
        classes->RegisterClass("ResourceObject_Z", "Owner", &ConstructForTest<RecordingRtcOwner>);
        father = &classes.Make<Node_Z>("Node_Z", "FATHER");
        owner = &classes.Make<RecordingRtcOwner>("Owner", "OWNER");
        player = &classes.Make<RtcPlayer_Z>("RtcPlayer_Z", "RtcPlayer");
    }
    // Runs while the members still exist, so the objects are deleted with the pools and the
    // scheduler slot in place.
    ~RtcPlayerTest() override { classes.DeleteAll(); }

    // The text goes through the real payload format: parsed, written to bytes, loaded back, and
    // then its handles are linked. A fault in the writer or the reader thus shows up here as well.
    Rtc_Z& MakeRtc(const char* name, const std::string& text)
    {
        RtcText parsed;
        std::string error;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(RtcText::Parse(text, parsed, error)) << error;
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        Rtc_Z::WritePayload(writer, parsed.payload);
        Rtc_Z& rtc = classes.Make<Rtc_Z>("Rtc_Z", name);
        ByteReader cursor(bytes.data(), bytes.size());
        EXPECT_TRUE(rtc.Load(cursor));
        rtc.LinkHandles();
        return rtc;
    }

    void Bind(Rtc_Z& rtc)
    {
        player->BindObjects(Handle_Z(), rtc.GetHandle(), owner->GetHandle(), father->GetHandle(), -1);
    }

    // Declared ahead of the class manager, these are destroyed after it. The slot points the
    // global manager at scheduler for the life of the fixture.
    ScenePools pools;
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    TestClassManager classes;
    Node_Z* father = nullptr;
    RecordingRtcOwner* owner = nullptr;
    RtcPlayer_Z* player = nullptr;
};

// The last number of the HAT entry is the parent's place in the list, not its id: 0 means BODY,
// whose id is 1. The missing map object keeps its place with a null node, so the list still has
// three entries and later indices do not shift.
TEST_F(RtcPlayerTest, BindingClonesTheEntriesUnderTheFatherAndParentsThemByIndex)
{
    Node_Z& body = classes.Make<Node_Z>("Node_Z", "BODY");
    classes.Make<Node_Z>("Node_Z", "HAT");
    Rtc_Z& rtc = MakeRtc("SHOW", "duration 2\nentry BODY 1\nentry HAT 2 0\nmapentry NOWHERE 3\nobject 0\n"
                                 "position 0 1 2 3\n");
    Bind(rtc);
    ASSERT_EQ(player->GetBoundEntries().size(), 3u);
    Node_Z* bodyCopy = player->BoundNode(0);
    Node_Z* hatCopy = player->BoundNode(1);
    ASSERT_NE(bodyCopy, nullptr);
    EXPECT_NE(bodyCopy, &body) << "a copy of the resource's node";
    EXPECT_EQ(bodyCopy->parent, father);
    EXPECT_EQ(hatCopy->parent, bodyCopy);
    EXPECT_EQ(bodyCopy->ownerHandle, owner->GetHandle()) << "object tracks: the owner drives the copies";
    EXPECT_EQ(bodyCopy->flags & Node_Z::kQueryable, 0u);
    EXPECT_EQ(player->BoundNode(2), nullptr) << "the missing map object is only reported";
    EXPECT_TRUE(owner->keepCamera) << "no camera track: the game keeps its camera";
    EXPECT_FALSE(player->IsActive());
    EXPECT_FLOAT_EQ(player->GetDuration(), 2.0f);

    Rtc_Z& other = MakeRtc("OTHER", "duration 5\nentry BODY 1\n");
    player->BindObjects(Handle_Z(), other.GetHandle(), owner->GetHandle(), father->GetHandle(), -1);
    // OTHER has a single entry, so a count of 3 shows that the old objects stayed while the
    // resource and the duration changed.
    EXPECT_EQ(player->GetBoundEntries().size(), 3u) << "a second bind keeps the first objects";
    EXPECT_EQ(player->BoundNode(0), bodyCopy);
    EXPECT_EQ(player->GetRtc(), other.GetHandle());
    EXPECT_FLOAT_EQ(player->GetDuration(), 5.0f);

    player->Unbind();
    EXPECT_TRUE(player->GetBoundEntries().empty());
}

// Two steps of 0.6 would reach 1.2. Time is held at 1.0, so the last position key gives x = 2
// exactly and the event placed on the end is not missed.
TEST_F(RtcPlayerTest, AStepAcrossTheEndEvaluatesAtTheDurationAndStopsTheOwnerOnce)
{
    classes.Make<Node_Z>("Node_Z", "BODY");
    Rtc_Z& rtc = MakeRtc("SHOW", "duration 1\nentry BODY 1\nobject 0\nposition 0 0 0 0\nposition 1 2 0 0\n"
                                 "global 1 60\n");
    Bind(rtc);
    player->Start();
    EXPECT_TRUE(player->IsActive());
    player->Update(0.6f);
    EXPECT_EQ(owner->stops, 0);
    player->Update(0.6f);
    EXPECT_FLOAT_EQ(player->GetTime(), 1.0f);
    EXPECT_NEAR(player->BoundNode(0)->localPosition.x, 2.0f, 1e-4f);
    EXPECT_EQ(owner->Count(60), 1) << "the event at the end fires";
    EXPECT_EQ(owner->stops, 1);
}

// Events 12 and 13 bracket the section, and 13 carries the number of jumps back. A count of 3
// therefore plays the section once and then three more times, firing event 70 four times; with
// loop control off it is passed once.
TEST_F(RtcPlayerTest, ALoopBackRepeatsItsSectionCountPlusOneTimesUnlessLoopControlIsOff)
{
    const struct {
        const char* name;
        int count;
        bool controlOff;
        int passes;
    } cases[] = {{"LOOP3", 3, false, 4}, {"LOOP1", 1, false, 2}, {"LOOPOFF", 3, true, 1}};
    for (const auto& c : cases) {
        // The section [1, 2) holds event 70 at 1.5.
        Rtc_Z& rtc = MakeRtc(c.name, "duration 3\nglobal 1 12\nglobal 1.5 70\nglobal 2 13 " +
                                         std::to_string(c.count) + "\n");
        // Owner and player are shared by the cases, so the record is emptied before each run.
        owner->commands.clear();
        owner->stops = 0;
        Bind(rtc);
        player->Start();
        if (c.controlOff)
            player->AddPlayFlags(RtcPlayer_Z::kLoopControlOff);
        // The step limit ends the test if the owner is never stopped. The longest case lasts 3 + 3
        // = 6 seconds, about 60 steps of the 400.
        for (int i = 0; i < 400 && owner->stops == 0; ++i)
            player->Update(0.1f);
        EXPECT_EQ(owner->stops, 1) << c.name;
        EXPECT_EQ(owner->Count(70), c.passes) << c.name;
    }
}

TEST_F(RtcPlayerTest, AReplayFiresTheNumberedCommandsAgainAndSeeksFireThemAheadInSkipMode)
{
    Rtc_Z& rtc = MakeRtc("CMDS", "duration 1\nglobal 0.5 27 4\nglobal 0.7 36 0 0\n");
    Bind(rtc);
    player->Start();
    for (int i = 0; i < 20 && owner->stops == 0; ++i)
        player->Update(0.1f);
    EXPECT_EQ(owner->Count(RtcPlayer_Z::kCommandAheadCode), 1);
    player->Start();
    // The stop count is not reset between the runs, so the second one ends at 2.
    for (int i = 0; i < 20 && owner->stops < 2; ++i)
        player->Update(0.1f);
    EXPECT_EQ(owner->Count(RtcPlayer_Z::kCommandAheadCode), 2) << "the replay fires its command again";
    EXPECT_EQ(owner->Count(RtcPlayer_Z::kSoundCode), 0) << "no sound manager: the sound is not played nor passed";

    owner->commands.clear();
    owner->skips.clear();
    player->Start();
    // The seek lands at 0.2 and the command sits at 0.5, within the two seconds that are fired
    // ahead. The owner hears it with skipping set, though time has not reached it.
    player->SeekTo(0.2f);
    ASSERT_EQ(owner->Count(RtcPlayer_Z::kCommandAheadCode), 1) << "the next two seconds fired ahead";
    EXPECT_TRUE(owner->skips.back());
}

// The steps bring time to 0.1, 0.6, 1.1 and 1.6, each just past one group of events: strips on,
// overlay shown, overlay gone, strips off. The step count is 4 while they come in and 2 once they
// are sent away.
TEST_F(RtcPlayerTest, StripsSlideInOverTheirStepsAndTheOverlayComesAndGoes)
{
    Node_Z& card = classes.Make<Node_Z>("Node_Z", "CARD");
    Rtc_Z& rtc = MakeRtc("STRIPS", "duration 2\nglobal 0 51 0x040A0A\nglobal 0 53 0xFF0000\n"
                                   "global 0.5 44 CARD\nglobal 1 49\nglobal 1.5 52 2\n");
    Bind(rtc);
    player->Start();
    player->Update(0.1f);
    EXPECT_EQ(player->stripSteps, 4);
    EXPECT_NE(player->GetPlayFlags() & RtcPlayer_Z::kStripsShown, 0);
    EXPECT_FLOAT_EQ(player->stripColour[0], 1.0f);
    player->Update(0.5f);
    EXPECT_EQ(player->GetOverlay(), card.GetHandle());
    player->Update(0.5f);
    EXPECT_TRUE(player->GetOverlay().IsNull());
    player->Update(0.5f);
    EXPECT_EQ(player->GetPlayFlags() & RtcPlayer_Z::kStripsShown, 0);
    EXPECT_EQ(player->stripSteps, 2);
}

// The camera track gives its target as an id, which must be looked up among the entries: id 7 is
// found at index 1. The camera has to aim at the bound copy there, not at the BODY node the copy
// was made from.
TEST_F(RtcPlayerTest, BindingPointsEachCameraAtTheEntryItsTargetIdNamesAndInheritsTheFathersLight)
{
    Node_Z& cameraNode = classes.Make<Node_Z>("Node_Z", "CAMNODE");
    cameraNode.object = &classes.Make<Camera_Z>("Camera_Z", "CAM");
    classes.Make<Node_Z>("Node_Z", "BODY");
    Node_Z& sun = classes.Make<Node_Z>("Node_Z", "SUN");
    father->lightData = &sun;
    Rtc_Z& rtc = MakeRtc("AIMED", "duration 1\nentry CAMNODE 1\nentry BODY 7\ncamera 0 5 7\n");
    Bind(rtc);
    Node_Z* cameraCopy = player->BoundNode(0);
    ASSERT_NE(cameraCopy, nullptr);
    auto* camera = dynamic_cast<Camera_Z*>(cameraCopy->object);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTargetHandle(), player->GetBoundEntries()[1].node) << "target id 7 is the body's copy";
    EXPECT_FALSE(owner->keepCamera) << "a camera track takes the viewport";
    EXPECT_EQ(cameraCopy->lightData, &sun) << "the copy lights like the place it hangs in";
    EXPECT_EQ(cameraCopy->fogData, nullptr) << "no fog volume above";
}

TEST_F(RtcPlayerTest, AMissingMapObjectIsLoggedWithItsNameKey)
{
    Rtc_Z& rtc = MakeRtc("MAPPED", "duration 1\nmapentry NOWHERE 3\n");
    // Capture starts after the resource is made, so only what binding writes is searched.
    testing::internal::CaptureStderr();
    Bind(rtc);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("?>Rtc Object from Map not found (Stream Default ?)\n(" +
                       std::to_string(static_cast<int32_t>(NameKeyOf("NOWHERE"))) + ")"),
              std::string::npos)
        << log;
}

TEST_F(RtcPlayerTest, Events104And105SetAndClearTheCutSceneBitOfTheEngineState)
{
    // Bit 0 is set beforehand as a bystander: it must survive both events, which may touch only
    // the cut-scene bit.
    GetEngineStateFlags().bits = 0x1;
    Rtc_Z& rtc = MakeRtc("STATE", "duration 2\nglobal 0.5 104\nglobal 1 105\n");
    Bind(rtc);
    player->Start();
    player->Update(0.6f);
    EXPECT_EQ(GetEngineStateFlags().bits, 0x1u | EngineStateFlags::kCutSceneViewport);
    player->Update(0.6f);
    EXPECT_EQ(GetEngineStateFlags().bits, 0x1u) << "only bit 14 is cleared";
    EXPECT_EQ(owner->Count(104), 1) << "the owner hears them too";
    // The flags are global and outlive the fixture, so they are put back to zero for the tests
    // that follow.
    GetEngineStateFlags().bits = 0;
}

} // namespace
