#include "game/commands/ScriptInputCommands.h"
#include "game/module/GameStartup.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/ScriptInputManager_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/commands/FlyVideoPath.h"
#include "game/commands/GameLog.h"
#include "game/weather/WeatherClasses.h"
#include "net/NetworkGameSessionManager_G.h"
#include "tests/support/LevelFlowFixture.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

/// A parameter table that keeps what is put into it, 4,000 entries long.
class RecordingParameters : public ParameterStore {
public:
    bool Put(int32_t index, uint32_t bits) override
    {
        // Valid indices are 0 to 3999; any other is reported as false and leaves the map
        // untouched, so the map's size counts the entries really written.
        if (index < 0 || index >= 4000)
            return false;
        stored[index] = bits;
        return true;
    }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        // The map holds raw bits, so they are reinterpreted as a float, not converted. An entry
        // never written reads as 0.
        const auto found = stored.find(index);
        return found != stored.end() ? std::bit_cast<float>(found->second) : 0.0f;
    }
    std::map<int32_t, uint32_t> stored;
};

/// A renderer that keeps the captures it is asked for.
class CaptureRenderer : public Renderer_Z {
public:
    // A null name is kept as an empty string, so the number of captures still counts the request.
    void RequestCapture(const char* fileName) override { captures.emplace_back(fileName != nullptr ? fileName : ""); }
    std::vector<std::string> captures;
};

class ScriptInputTest : public LevelFlowFixture {
protected:
    ScriptInputTest()
    {
        RegisterScriptInputCommands(*console);
        saved = gData.paths[kPathOutput];
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", folder.Path().c_str());
    }
    ~ScriptInputTest() override
    {
        std::snprintf(gData.paths[kPathOutput], Globals::kPathBytes, "%s", saved.c_str());
        // The forced time is static and would carry over into the next test; -1 is the value the
        // command itself sets when it gets no usable hour.
        WeatherManager_G::forcedDayTime = -1;
        module->sessionManager.reset();
    }

    TempFolder folder;
    std::string saved;
};

} // namespace

TEST_F(ScriptInputTest, ForceDayTimeReadsHoursAndMinutes)
{
    struct Case {
        const char* line;
        int32_t seconds;
    };
    // Hours and minutes are each clamped: 25.30 becomes 23:30, which is 82800 + 1800 = 84600, and
    // 7.75 becomes 7:59. Negative parts become 0. Unreadable minutes count as 0, while an
    // unreadable or absent hour gives -1.
    const Case cases[] = {
        {"ForceDayTime 25.30", 84600}, {"ForceDayTime 6", 21600},   {"ForceDayTime 7.75", 7 * 3600 + 59 * 60},
        {"ForceDayTime x", -1},        {"ForceDayTime 6.x", 21600}, {"ForceDayTime -3.-5", 0},
        {"ForceDayTime", -1},
    };
    for (const Case& c : cases) {
        // The starting value is one that no case expects, so a command that wrote nothing would
        // show up as 123.
        WeatherManager_G::forcedDayTime = 123;
        EXPECT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(WeatherManager_G::forcedDayTime, c.seconds) << c.line;
    }
    ASSERT_TRUE(console.Run("ForceDayTime 25.30"));
    EXPECT_FALSE(console.Run("ForceDayTime 6 30"));
    EXPECT_EQ(WeatherManager_G::forcedDayTime, 84600) << "a refused line changes nothing";
    EXPECT_NE(GameLogText(*module).find("forced day time 84600 s\n"), std::string::npos);
}

TEST_F(ScriptInputTest, PutParameterVehicleStoresTheTruncatedValueInTheVehiclesEntry)
{
    // All three lines succeed, yet only the first may leave an entry: vehicle 1 with parameter 2
    // lands at 1680, and 3.7 is cut to 3, not rounded to 4.
    RecordingParameters table;
    SetParameterStore(&table);
    EXPECT_TRUE(console.Run("PutParameterVehicle 1 2 3.7"));
    EXPECT_TRUE(console.Run("PutParameterVehicle -5 0 1"));
    EXPECT_TRUE(console.Run("PutParameterVehicle 9 9 1")) << "past the table: nothing stored";
    // The fixture's table goes back in before the ASSERT, because a failing ASSERT returns at once
    // and would leave the global pointer on a destroyed local.
    SetParameterStore(&parameters);
    ASSERT_EQ(table.stored.size(), 1u);
    EXPECT_FLOAT_EQ(table.Get(1680), 3.0f);
}

TEST_F(ScriptInputTest, AMapTileIsOne512By512ImageOfTheGeneratedWorld)
{
    ASSERT_TRUE(console.Run("SaveGenWorldMapTiles 0 0"));
    const std::string bytes = TempFolder::Read(folder / "YURN_LOD4_Tile_0.tga");
    ASSERT_EQ(bytes.size(), 18u + 512u * 512u * 4u);
    // The TGA header stores width and height as little-endian pairs at bytes 12 and 14, so 512 is
    // 0 followed by 2. The casts keep a byte above 127 from being sign-extended. Byte 16 holds the
    // bits per pixel, which match the four bytes per pixel in the size above.
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8, 512);
    EXPECT_EQ(static_cast<uint8_t>(bytes[14]) | static_cast<uint8_t>(bytes[15]) << 8, 512);
    EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 32);
}

TEST_F(ScriptInputTest, AFlyVideoFrameMovesTheFirstViewportsCameraAndWakesASleepingPlayer)
{
    Game_Z& game = MakeGame("FLY");
    ASSERT_TRUE(game.AddPlayer(1, NameKeyOf("Player_G"), 1));
    ASSERT_TRUE(games->ActivateGame(games->IndexOfGame(game.GetHandle()), -1));
    // Without a generated world the frames do not wait for its generation.
    Get<World_Z>(game.GetWorld())->resources.generatedWorld = Handle_Z();
    auto* mover = dynamic_cast<Manipulator_Z*>(game.GetTarget(0).Get());
    ASSERT_NE(mover, nullptr);
    // The player is put to sleep first, so that being active later can only come from the frame
    // command.
    game.SleepPlayer(0);
    ASSERT_FALSE(mover->IsActive());

    // The command still succeeds during a pause; only the waking is held back. The next frame
    // after the pause wakes the player.
    games->Pause();
    ASSERT_TRUE(console.Run("MakeFlyVideo 10"));
    EXPECT_FALSE(mover->IsActive()) << "paused games keep their players asleep";
    games->Unpause();
    ASSERT_TRUE(console.Run("MakeFlyVideo 11"));
    EXPECT_TRUE(mover->IsActive());

    const auto* camera = Get<Node_Z>(renderer.GetViewport(0).camera);
    ASSERT_NE(camera, nullptr);
    const Vec3f p = FlyVideoPath::PointOf(11);
    const Vec3f at = camera->GetWorldMatrix().Translation();
    EXPECT_NEAR(at.x, p.x, 0.01f);
    // Height is compared with the module's stored fly height and not with the path point, since
    // the path supplies only x and z here.
    EXPECT_NEAR(at.y, module->commands.flyVideoHeight, 0.01f);
    EXPECT_NEAR(at.z, p.z, 0.01f);
    const auto* lens = dynamic_cast<const Camera_Z*>(camera->object);
    ASSERT_NE(lens, nullptr);
    const Vec3f looks = lens->GetViewDirection();
    const Vec3f along = FlyVideoPath::Direction();
    EXPECT_NEAR(looks.x, along.x, 1e-4f);
    // The view is level: the camera looks along the path without tilting up or down.
    EXPECT_NEAR(looks.y, 0.0f, 1e-4f);
    EXPECT_NEAR(looks.z, along.z, 1e-4f);
}

TEST_F(ScriptInputTest, MapsRefuseSizesPastTheirCap)
{
    EXPECT_FALSE(console.Run("SaveGenWorldMap 100000 100000"));
    EXPECT_FALSE(console.Run("SaveGenWorldHeightMap 9337 9336"));
    EXPECT_TRUE(console.Run("SaveGenWorldHeightMap 3 2 0 0 10 10"));
    // The raw height map has no header, only four bytes for each of 3 by 2 samples, 24 in all. The
    // picture below has 18 bytes more than its 4 by 4 pixels of four bytes.
    EXPECT_EQ(TempFolder::Read(folder / "GenWorldHeightMap.raw").size(), 3u * 2u * 4u);
    EXPECT_TRUE(console.Run("SaveGenWorldMap 4 4"));
    EXPECT_EQ(TempFolder::Read(folder / "GenWorldMap.tga").size(), 18u + 64u);
}

TEST_F(ScriptInputTest, TheFlyVideoCapturesFrameAfterFrameUntilItsLast)
{
    CaptureRenderer capture;
    // Declared after the renderer it refers to, so it is destroyed before that renderer.
    ScopedSlot<Renderer_Z> slot{gData.renderer, &capture};
    // No number means frame 0. Each frame but the last posts the line for its successor, which is
    // how the video goes on without a loop.
    ASSERT_TRUE(console.Run("MakeFlyVideo"));
    ASSERT_EQ(capture.captures.size(), 1u);
    EXPECT_EQ(capture.captures[0], folder / "KIVRA_00000.TGA");
    EXPECT_EQ(WeatherManager_G::forcedDayTime, 17 * 3600);
    EXPECT_EQ(Posted(), std::vector<std::string>{"MakeFlyVideo 1"});

    ASSERT_TRUE(console.Run("MakeFlyVideo 2763"));
    ASSERT_EQ(capture.captures.size(), 2u);
    EXPECT_EQ(capture.captures[1], folder / "KIVRA_02763.TGA");
    // The one line still listed is the one that frame 0 posted.
    EXPECT_EQ(Posted().size(), 1u) << "nothing is posted after the last frame";
    // A frame past 2763 is accepted but captures nothing.
    ASSERT_TRUE(console.Run("MakeFlyVideo 2764"));
    EXPECT_EQ(capture.captures.size(), 2u);
}

TEST(FlyVideoPath, TheForcedTimeRunsFromFiveInTheEveningToSevenInTheMorning)
{
    EXPECT_EQ(FlyVideoPath::DayTimeAt(0.0f), 17 * 3600);
    // Halfway gives noon, so the forced clock runs backwards from 17:00 to 7:00 through the day,
    // not through the night.
    EXPECT_EQ(FlyVideoPath::DayTimeAt(0.5f), 12 * 3600);
    EXPECT_EQ(FlyVideoPath::DayTimeAt(1.0f), 7 * 3600);
    EXPECT_EQ(FlyVideoPath::CaptureName(12), "KIVRA_00012.TGA");
    EXPECT_TRUE(FlyVideoPath::CaptureName(2764).empty());
    const Vec3f end = FlyVideoPath::PointOf(1);
    // One frame shifts x by 40 * 10878 / 106477.12, about 4.09, to roughly 54995.91. Floats of
    // this size are about 0.004 apart, hence the wide tolerance.
    EXPECT_NEAR(end.x, 55000.0f - 40.0f * 10878.0f / 106477.12f, 1e-2f);
}

TEST(FlyVideoPath, TheCameraRidesAboveTheHighestGroundAheadEasedAfterTheFirstFrame)
{
    // With the ground at 100 everywhere the goal is 145. Frame 0 takes it at once and ignores the
    // previous height; frame 1 only moves part of the way from 45, and stays put when it is
    // already there.
    const auto flat = [](const Vec3f&) { return 100.0f; };
    EXPECT_FLOAT_EQ(FlyVideoPath::CameraHeight(0, 0.0f, flat), 145.0f);
    const float eased = FlyVideoPath::CameraHeight(1, 45.0f, flat);
    EXPECT_GT(eased, 45.0f);
    EXPECT_LT(eased, 145.0f);
    EXPECT_FLOAT_EQ(FlyVideoPath::CameraHeight(1, 145.0f, flat), 145.0f);
}

TEST_F(ScriptInputTest, SessionCommandsReachTheSessionManager)
{
    EXPECT_TRUE(console.Run("StartFreeRideGameSession")) << "without a manager there is nothing to ask";
    module->sessionManager = std::make_unique<NetworkGameSessionManager_G>();
    NetworkGameSessionManager_G& sessions = *module->sessionManager;
    struct Case {
        const char* line;
        int32_t state;
        int32_t argument;
    };
    for (const Case& c : {Case{"JoinFreeRideGameSessionWithFriends", 6, 3}, Case{"JoinFreeRideGameSession", 6, 1},
                          Case{"StartFreeRideGameSession", 5, 0}}) {
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(sessions.requestedState, c.state) << c.line;
        EXPECT_EQ(sessions.requestArgument, c.argument) << c.line;
        EXPECT_EQ(sessions.requestFirstParameter, 1) << c.line;
    }
    for (const char* line : {"StartRaceGameSession", "StartRaceGameSession x", "JoinRaceGameSession"})
        EXPECT_FALSE(console.Run(line)) << line;
    // The refused lines must not have reached the manager, which the request count shows.
    EXPECT_EQ(sessions.raceSessionRequests, 0);
    ASSERT_TRUE(console.Run("StartRaceGameSession 4.6"));
    // The argument is rounded here, 4.6 to 5, unlike the vehicle parameter that is truncated.
    EXPECT_EQ(sessions.raceSession, (std::array<int32_t, 12>{2, 5, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1}));
    ASSERT_TRUE(console.Run("SEarchRaceGameSession"));
    EXPECT_EQ(sessions.searchFilter, (std::array<int32_t, 6>{2, 0, 0, 0, 0, 0}));
    sessions.foundSessions = {40, 41};
    ASSERT_TRUE(console.Run("JoinRaceGameSession 1"));
    // The argument is a position in the found sessions, so 1 picks the second entry, 41.
    EXPECT_EQ(sessions.joinRequest, 41);
    ASSERT_TRUE(console.Run("EnterRaceGameSession"));
    EXPECT_EQ(sessions.nextState, 0) << "only from the ready state";
    sessions.state = NetworkGameSessionManager_G::kSessionReadyState;
    ASSERT_TRUE(console.Run("EnterRaceGameSession"));
    EXPECT_EQ(sessions.nextState, NetworkGameSessionManager_G::kSessionEnterState);
}

TEST_F(ScriptInputTest, BotsNeedTheNetworkManagerAndTheirSecretStaysOutOfTheHistory)
{
    EXPECT_FALSE(console.Run("AddConnectionBot host 4000 bot hush-hush"));
    EXPECT_FALSE(console.Run("AddConnectionNbBot host 4000 bot 1 3"));
    // The secret was typed in a line that failed, and even then it must not be kept in the
    // history.
    EXPECT_EQ(std::string(console->History()).find("hush-hush"), std::string::npos);
}

TEST_F(ScriptInputTest, StartUpRegistersTheInputCommandsAndTheRoadImageCommandBeforeMakingTheModule)
{
    TestConsole startConsole;
    // The slot is emptied so that start-up has to make its own input manager, which the test then
    // deletes itself.
    ScopedSlot<ScriptInputManager_Z> inputSlot{gData.scriptInputManager, nullptr};
    // Start-up works on global build flags, so the old value is kept and put back at the end.
    const uint32_t flags = gData.buildFlags;
    GameProgramInit();
    for (const char* name :
         {"AddConnectionBot", "AddConnectionNbBot", "ForceDayTime", "SwitchShortcutsDisplay", "SaveGenWorldMap",
          "SaveGenWorldHeightMap", "SaveGenWorldMapTiles", "MakeFlyVideo", "SaveTheRoadsMap",
          "PlayerVehicleStartSaveAnimation", "PlayerVehicleEndSaveAnimation", "PutParameterVehicle",
          "JoinFreeRideGameSessionWithFriends", "JoinFreeRideGameSession", "StartFreeRideGameSession",
          "StartRaceGameSession", "EnterRaceGameSession", "SEarchRaceGameSession", "JoinRaceGameSession",
          "RoadSystemImage"})
        EXPECT_NE(startConsole->FindCommand(name), nullptr) << name;
    EXPECT_NE(gData.scriptInputManager, nullptr);
    EXPECT_EQ(gData.scriptManager, module.get()) << "the module in place is kept";
    delete gData.scriptInputManager;
    gData.buildFlags = flags;
}
