/*
 * Checks the level manipulator frame by frame: teleports, queued saves and the load scripts of
 * world references. A teleport goes from idle through closing, generating and ending back to idle,
 * and the tests step frames and read the state and its frame counter. The save tests set the
 * memory card manager's flags by hand to hold or release each step. The world reference tests
 * place three references at growing distances and read the lines posted as they load and unload.
 * Pending console lines can hold a teleport, so the fixture releases the interpreter first.
 */
#include "game/level/LevelManipulator_G.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "game/career/CareerClasses.h"
#include "game/module/GameVehicleServices.h"
#include "tests/support/LevelAgentFixture.h"

#include <cmath>

namespace {

class SaveMovie : public Movie_Z {
public:
    bool IsPlaying(uint32_t) override { return playing; }
    bool playing = false;
};

class LevelManipulatorTest : public LevelAgentFixture {
protected:
    LevelManipulatorTest()
    {
        ReleaseConsoleInterp();
        // Shortens the closing wait of the first teleport from 61 frames to 2.
        manipulator->quickTeleport = 1;
    }

    TeleportRequest RequestTo(float x, float z)
    {
        // Starts from a copy of the manipulator's own request, so fields such as wait keep their
        // values there and the manipulator is not changed.
        TeleportRequest request = manipulator->ownRequest;
        request.targetX = x;
        request.targetZ = z;
        return request;
    }

    /// Runs frames until the state changes; the frame count at the change (-1 past limit).
    int32_t FramesUntilState(int32_t state, int32_t limit = 400)
    {
        for (int32_t i = 0; i < limit; ++i) {
            // Tested before a frame is run, so a state already reached costs none. The answer is
            // the teleport's own frame counter, not the number of frames run here, which is why
            // later results can be compared with earlier ones.
            if (manipulator->teleportState == state)
                return manipulator->GetTeleportFrames();
            Frames(1);
        }
        return -1;
    }

    SaveMovie movie;
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &movie};
};

} // namespace

TEST_F(LevelManipulatorTest, TheFirstTeleportWaitsLessButNoneEndsBeforeFrame156)
{
    Game_Z& game = MakeLogicGame("TRACK", "");
    AddPlayer(game, {0.0f, 0.0f, 0.0f});
    manipulator->QueueTeleportLine("AfterTeleport");
    manipulator->StartTeleport(RequestTo(1000.0f, 2000.0f));
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kClosing);
    EXPECT_NE(module->pause, 0);
    EXPECT_EQ(FramesUntilState(LevelManipulator_G::kGenerating), 2) << "quick: more than 1 frame";
    const int32_t ending = FramesUntilState(LevelManipulator_G::kEnding);
    EXPECT_GT(ending, 156);
    EXPECT_EQ(CountPosted("AfterTeleport"), 1) << "posted when the teleport ends";
    const Vec3f at = Get<Agent_Z>(game.GetPlayer(0)) != nullptr
                         ? Get<Node_Z>(Get<Agent_Z>(game.GetPlayer(0))->GetNode())->GetWorldMatrix().Translation()
                         : Vec3f{};
    EXPECT_NEAR(at.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2000.0f, 1e-3f);
    // The counter runs on through the ending state: 0.25 s at 60 frames a second is 15 more
    // frames. The tolerance of 1 allows for rounding in the summed frame times.
    EXPECT_NEAR(FramesUntilState(LevelManipulator_G::kIdle), ending + 15, 1) << "a quarter second at 60 frames";
    EXPECT_EQ(manipulator->quickTeleport, 0);

    // Later teleports wait 60 frames in the closing state.
    manipulator->StartTeleport(RequestTo(0.0f, 0.0f));
    // The quick flag was cleared when the first teleport ended, so this one must pass more than 60
    // frames.
    EXPECT_EQ(FramesUntilState(LevelManipulator_G::kGenerating), 61);
    EXPECT_EQ(manipulator->nearTeleport, 0) << "the player is at the first target, far from the origin";
}

TEST_F(LevelManipulatorTest, WhileTheTeleportEndsThePlayersVehicleIsPlacedDirectlyOnItsTarget)
{
    Game_Z& game = MakeLogicGame("TRACK", "");
    AddPlayer(game, {0.0f, 0.0f, 0.0f});
    GameVehicleServices services(*module);
    Vec3f at;
    Quat rotation;
    TeleportRequest request = RequestTo(1000.0f, 2000.0f);
    request.heading = 0.5f;
    manipulator->StartTeleport(request);
    // The services give a position in the ending state alone: they refuse here while closing, and
    // again below once the teleport is idle.
    EXPECT_FALSE(services.GetPlayerAgentMove(at, rotation)) << "no ground at the target yet";
    EXPECT_FALSE(services.IsDirectPlacement());
    ASSERT_GT(FramesUntilState(LevelManipulator_G::kEnding), 0);
    ASSERT_TRUE(services.GetPlayerAgentMove(at, rotation));
    EXPECT_NEAR(at.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2000.0f, 1e-3f);
    // A turn of 0.5 about the vertical axis has the quaternion y part sin(0.5 / 2), about 0.247.
    EXPECT_NEAR(rotation.y, std::sin(0.25f), 1e-5f) << "the request's heading";
    EXPECT_TRUE(services.IsDirectPlacement()) << "however far the vehicle stands from it";
    ASSERT_GT(FramesUntilState(LevelManipulator_G::kIdle), 0);
    EXPECT_FALSE(services.GetPlayerAgentMove(at, rotation));
    EXPECT_FALSE(services.IsDirectPlacement());
}

TEST_F(LevelManipulatorTest, AQueuedCloseBigFileHoldsTheTeleportWhenTheRequestAsks)
{
    MakeLogicGame("TRACK", "");
    module->PostLine("CloseBF");
    manipulator->StartTeleport(RequestTo(10.0f, 10.0f));
    // Two frames would be enough for a quick teleport, so still closing after five shows that the
    // queued CloseBF is what holds it.
    Frames(5);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kClosing);
    ReleaseConsoleInterp();
    Frames(1);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kGenerating);

    manipulator->EndTeleport();
    EndPause();
    module->PostLine("CloseBF");
    TeleportRequest request = RequestTo(10.0f, 10.0f);
    request.wait = 0;
    // The closing wait has to be short again, or two frames would not reach the generating state
    // whatever the request says.
    manipulator->quickTeleport = 1;
    manipulator->StartTeleport(request);
    Frames(2);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kGenerating) << "the request does not wait";
}

TEST_F(LevelManipulatorTest, ARequestMadeWhilePausedStartsAfterThePause)
{
    MakeLogicGame("TRACK", "");
    module->Pause();
    manipulator->StartTeleport(RequestTo(10.0f, 10.0f));
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kIdle);
    EXPECT_EQ(manipulator->requestPending, 1);
    // Frames alone do not start the pending request; the pause has to end first.
    Frames(3);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kIdle);
    EndPause();
    Frames(1);
    EXPECT_EQ(manipulator->teleportState, LevelManipulator_G::kClosing);
    EXPECT_EQ(manipulator->requestPending, 0);
}

TEST_F(LevelManipulatorTest, TeleportLinesKeepFourTheLastOneReplaced)
{
    // Four slots take the first four lines, and "Five" then overwrites "Four" in the last slot.
    for (const char* line : {"One", "Two", "Three", "Four", "Five"})
        manipulator->QueueTeleportLine(line);
    EXPECT_EQ(manipulator->GetTeleportLineCount(), 4);
    EXPECT_STREQ(manipulator->GetTeleportLine(3), "Five");
}

TEST_F(LevelManipulatorTest, TwoProgressSavesInARowQueueOneAndNoSaveStartsDuringAMovie)
{
    auto* cards = Get<MemoryCardManager_C>(module->GetGameManager(GameManagerSlot::MemoryCard));
    manipulator->QueueSaveRequest(LevelManipulator_G::kSaveProgress);
    manipulator->QueueSaveRequest(LevelManipulator_G::kSaveProgress);
    EXPECT_EQ(manipulator->SaveQueue().GetCount(), 1u);
    // A repeat is dropped only when it directly follows its like. With a game save in between, the
    // next progress save is queued, which makes three.
    manipulator->QueueSaveRequest(LevelManipulator_G::kSaveGame);
    manipulator->QueueSaveRequest(LevelManipulator_G::kSaveProgress);
    EXPECT_EQ(manipulator->SaveQueue().GetCount(), 3u);

    movie.playing = true;
    Frames(3);
    EXPECT_EQ(cards->saveBlocksWritten, 0);
    EXPECT_EQ(manipulator->SaveQueue().GetCount(), 3u);
    movie.playing = false;

    // Keeps the first write unfinished, so the progress save stays current and the game save
    // behind it cannot begin.
    cards->writing = 1;
    Frames(2);
    EXPECT_EQ(cards->saveBlocksWritten, 1);
    EXPECT_EQ(manipulator->GetCurrentSave(), LevelManipulator_G::kSaveProgress) << "waits for the write";
    cards->writing = 0;
    cards->busy = 1;
    cards->resultState = 6;
    Frames(2);
    EXPECT_EQ(cards->gamesSaved, 1);
    EXPECT_EQ(manipulator->GetCurrentSave(), LevelManipulator_G::kSaveGame);
    cards->busy = 0;
    // The buffers are rebuilt once the card is no longer busy with the game save; after that the
    // last progress save gets its turn.
    Frames(1);
    EXPECT_EQ(cards->buffersRebuilt, 1);
    Frames(2);
    EXPECT_EQ(cards->saveBlocksWritten, 2);
    EXPECT_EQ(manipulator->SaveQueue().GetCount(), 0u);
}

namespace {

/// World references placed at increasing distances from player 0, each with a two-line load
/// script and a piece root of its own.
class WorldReferenceTest : public LevelManipulatorTest {
protected:
    WorldReferenceTest()
    {
        game = &MakeLogicGame("TRACK", "");
        AddPlayer(*game, {0.0f, 0.0f, 0.0f});
        for (int i = 0; i < kReferences; ++i)
            references[i] = &MakeReference(i, {100.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
        // Runs after the references are in the scene, since it gathers their scripts from the
        // game.
        manipulator->CollectProximityScripts(*game);
    }

    static constexpr int kReferences = 3;

    WorldRef_Z& MakeReference(int index, const Vec3f& position)
    {
        const std::string pieceName = "PIECE_" + std::to_string(index);
        // The reference names its root by key, so a node of that name has to exist before the
        // reference is inserted.
        Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(pieceName.c_str())));
        auto* reference = Get<WorldRef_Z>(classes->NewObjectAutoName("WorldRef_Z"));
        reference->type = 26;
        reference->flags |= WorldRef_Z::kFlagRemovable | 0x800000u;
        reference->resources.rootKey = NameKeyOf(pieceName.c_str());
        // The line break separates two fields, and each is posted as a console line of its own.
        const std::string script = "Load" + std::to_string(index) + "\r\nThen" + std::to_string(index);
        reference->resources.text.assign(script.begin(), script.end());
        Node_Z& node = MakeNode(RootOf(*game));
        node.SetPosition(position);
        node.Update();
        node.SetObject(reference);
        nodes[index] = &node;
        return *reference;
    }

    Game_Z* game = nullptr;
    WorldRef_Z* references[kReferences] = {};
    Node_Z* nodes[kReferences] = {};
};

} // namespace

TEST_F(WorldReferenceTest, LoadScriptsRunOnceNearbyAndOnlyTheTwoNearestStayLoaded)
{
    ASSERT_EQ(manipulator->ProximityScripts().GetCount(), 3u);
    Frames(1);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"Load0", "Then0", "Load1", "Then1", "Load2", "Then2"}));
    // Inserting makes all three count as loaded. That is one more than may stay, so the next frame
    // unloads the one 300 units away, and its script may then run again.
    for (int i = 0; i < kReferences; ++i)
        references[i]->Insert(nodes[i]->GetHandle());
    ReleaseConsoleInterp();
    Frames(1);
    // The farthest goes, and being near it loads again at once.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"AsynchCheckHandles", "Load2", "Then2"}));
    EXPECT_NE(references[0]->GetRoot(), nullptr);
    EXPECT_NE(references[1]->GetRoot(), nullptr);
    EXPECT_EQ(references[2]->GetRoot(), nullptr);
    ReleaseConsoleInterp();
    Frames(1);
    EXPECT_TRUE(Posted().empty()) << "a script runs once until its world is unloaded";

    // Beyond 5,000 units nothing loads.
    nodes[2]->SetPosition({6000.0f, 0.0f, 0.0f});
    nodes[2]->Update();
    ReleaseConsoleInterp();
    Frames(1);
    Frames(1);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(WorldReferenceTest, AFieldLongerThanAConsoleLineIsRefusedWithALogLine)
{
    // A semicolon separates fields as well. "Short" is posted before the 200 characters are
    // refused, so one bad field does not stop those ahead of it.
    const std::string tooLong = "Short;" + std::string(200, 'x');
    references[0]->resources.text.assign(tooLong.begin(), tooLong.end());
    Frames(1);
    const std::vector<std::string> lines = Posted();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Short");
    EXPECT_TRUE(HasLog(">? Level line refused by the interpreter: xxxx"));
}

TEST_F(LevelManipulatorTest, AnExtendedFadeHoldsOnlyAnEndingTeleport)
{
    Game_Z& game = MakeLogicGame("TRACK", "");
    AddPlayer(game, {0.0f, 0.0f, 0.0f});
    manipulator->ExtendFade(1.0f);
    // -1 means that no countdown runs, and ExtendFade leaves it so unless the teleport is ending.
    EXPECT_EQ(manipulator->endCountdown, -1.0f) << "idle: nothing";
    manipulator->StartTeleport(RequestTo(100.0f, 100.0f));
    manipulator->ExtendFade(1.0f);
    EXPECT_EQ(manipulator->endCountdown, -1.0f) << "closing: nothing";
    const int32_t ending = FramesUntilState(LevelManipulator_G::kEnding);
    ASSERT_GT(ending, 0);
    manipulator->ExtendFade(1.0f);
    // The fades take 0.4 s, and the extra second makes 1.4. This replaces the usual quarter
    // second: the end comes after 1.4 * 60 = 84 frames, not 84 + 15 = 99.
    EXPECT_FLOAT_EQ(manipulator->endCountdown, 1.4f) << "the fade out and in, then the extra second";
    EXPECT_NEAR(FramesUntilState(LevelManipulator_G::kIdle), ending + 84, 1) << "1.4 s at 60 frames";
}
