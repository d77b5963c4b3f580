// The whole program, run headless as a user would run it.

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/WinMain.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"
#include "tools/sound/WavFileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kProgramEntryAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kProgramEntryAsan = true;
#else
constexpr bool kProgramEntryAsan = false;
#endif
#else
constexpr bool kProgramEntryAsan = false;
#endif

// Sets game up to run the program as the tests run it, its home and runtime folders below folder.
void PrepareGame(ChildProcess& game, const TempFolder& folder)
{
    std::filesystem::create_directories(folder / "run");
    std::filesystem::create_directories(folder / "empty");
    // A data root of nothing but an empty start-up script: the game then waits for typed lines.
    folder.Write("empty/User.tsc", "");
    game.program = RIDGERUN_PROGRAM;
    // One rasterizer thread: the software driver's workers cost more in hand-overs than they
    // save on a scene this small, the more so with tests running side by side.
    game.environment = {"HOME=" + (folder / "home"), "XDG_RUNTIME_DIR=" + (folder / "run"),
                        "XDG_CACHE_HOME=" + SharedShaderCacheFolder(), "LP_NUM_THREADS=1"};
    // The game draws with the GL driver, which unloads itself at exit: what it keeps in its
    // globals would then look leaked, with no module to name. Kept loaded to the end, as the
    // display tests keep it, the leak checker sees those blocks reachable (the preloaded library
    // comes before a shared sanitizer runtime, which is fine here).
    game.environment.push_back("LD_PRELOAD=" RIDGE_KEEP_LIBRARIES_LOADED);
    // The driver frees and takes its frame buffers each frame: a freed-block quarantine of 16 MB
    // (against the default 256 MB) lets them be reused instead of touching fresh pages every frame.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    game.environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") +
                               ":verify_asan_link_order=0:quarantine_size_mb=16");
    game.folder = folder / "empty";
}

// A run of its own for each test. Tests that read only logs run the engine's null renderer: a frame
// on the software GL driver costs tens of milliseconds, and loading the sample level takes two
// hundred frames (each line of a start-up script costs one).
class ProgramEntryTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareGame(game, folder); }
    std::string LogFile() const { return folder / "home/.local/share/ridgerun/logfile.txt"; }
    // A copy of the sample data root in the test's folder, which the game then runs on the sample
    // level; its path.
    std::string UseSampleCopy()
    {
        const std::string data = CopySampleData(RIDGE_SAMPLE_DATA, folder.Path());
        game.folder = data;
        return data;
    }
    // Lines that the copy's start-up script runs just before it ends the game.
    void RunBeforeExit(const std::string& lines)
    {
        std::string script = TempFolder::Read(folder / "data/User.tsc");
        const size_t exitLine = script.rfind("eXit");
        ASSERT_NE(exitLine, std::string::npos);
        script.insert(exitLine, lines);
        folder.Write("data/User.tsc", script);
    }

    TempFolder folder;
    ChildProcess game;
};

// A point of the race level a unit and a half above a road of its network (data/GENWORLD/RaceRoads.txt)
// whose cells hold road circuits: the player's vehicle lands on the road there and has settled on its
// wheels within the run's 30 frames.
constexpr const char* kRaceLevelRoadPoint = "59282 1246 59956";

// The race level's big file (data/WORLD/RACE.DPC) comes from the optimised tree only.
bool RaceLevelBuilt()
{
    return std::filesystem::exists(std::string(RIDGE_SAMPLE_DATA) + "/WORLD/RACE.DPC");
}

// Sets game up as PrepareGame does, running the game that RIDGE_RACE_LEVEL_PROGRAM names when set
// (CI runs the race level against the optimised tree's game).
void PrepareRaceLevelGame(ChildProcess& game, const TempFolder& folder)
{
    PrepareGame(game, folder);
    const char* program = std::getenv("RIDGE_RACE_LEVEL_PROGRAM");
    if (program != nullptr && *program != '\0')
        game.program = program;
}

// One run of the race level, whose tests read its output. Its big file (data/WORLD/RACE.DPC) is
// built by the optimised tree only, so they skip without it; the run is of the game named by
// RIDGE_RACE_LEVEL_PROGRAM when set (CI runs them against the optimised tree's game), else this
// tree's. A copy of the sample data plays the race level and its start-up script ends without
// leaving. The piped lines: once the level's start is done (its teleport takes at least 155
// frames), the traffic (which the sample world's script switches off) is switched on and player 0
// put on a road for a second of fixed steps, the traffic switched off and on again; then the
// level's races are generated (a copy of the list kept), the rebuilt race list and the points of
// interest written, the fourth race of the list run with AI drivers for 1000 frames and quit once
// it has ended, and the debug generation run, which writes no list. Game logs are taken along the
// way.
class RaceLevelRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!RaceLevelBuilt())
            return;
        shared = std::make_unique<Run>();
        PrepareRaceLevelGame(shared->game, shared->folder);
        const std::string data = CopySampleData(RIDGE_SAMPLE_DATA, shared->folder.Path(), "RACE");
        shared->game.folder = data;
        const auto replace = [&](const char* file, const std::string& from, const std::string& to) {
            std::string text = TempFolder::Read(data + "/" + file);
            const size_t at = text.rfind(from);
            if (at == std::string::npos)
                return false;
            shared->folder.Write(std::string("data/") + file, text.replace(at, from.size(), to));
            return true;
        };
        // During the race, a game log a few frames after its start.
        shared->prepared = replace("User.tsc", "eXit", "")
                           && replace("RaceRun.tsc", "WaitRaceEnd 20000", "Help\nHelp\nHelp\nWriteGameLog race.txt\nWaitRaceEnd 1000");
        if (!shared->prepared)
            return;
        shared->game.arguments = {"-NullRender"};
        shared->game.inputText =
            std::string("UnPause\nSetFrame 2\nWaitFrames 250\nTrafficON\nPlayerGotoCoord ") + kRaceLevelRoadPoint +
            "\nWaitFrames 30\nWriteGameLog traffic.txt\nTrafficOFF\nWaitFrames 2\nWriteGameLog off.txt\nTrafficON\n"
            "WaitFrames 3\nWriteGameLog on.txt\n"
            "GenerateMissioN x\nSaVegeneratedMission first.txt\nSaVeBasegeneratedMission base.txt\n"
            "SavePointOfInterest poi.txt\nSouRCe RaceRun.tsc 3 race.csv on\nWaitFrames 1\nKillMission\nWaitFrames 3\n"
            "WriteGameLog quit.txt\nWaitFrames 2\nDebugGenerateMissioN\nWaitFrames 2\neXit\n";
        shared->started = shared->game.Run();
    }
    static void TearDownTestSuite() { shared.reset(); }
    void SetUp() override
    {
        if (!shared)
            GTEST_SKIP() << "the race level is built by the optimised tree only (data/WORLD/RACE.DPC)";
        ASSERT_TRUE(shared->prepared) << "the sample data's scripts changed";
        ASSERT_TRUE(shared->started);
        EXPECT_EQ(shared->game.exitCode, kExitNormal) << shared->game.err;
    }
    static const std::string& Out() { return shared->game.out; }
    // A file that the run wrote to its output folder.
    static std::string Output(const std::string& name)
    {
        return TempFolder::Read(shared->folder / ("home/.local/share/ridgerun/" + name));
    }

    struct Run {
        TempFolder folder;
        ChildProcess game;
        bool prepared = false;
        bool started = false;
    };
    static inline std::unique_ptr<Run> shared;
};

// The game's first command without a display: the sample data root as it is, run with "-Headless"
// (which the test's missing display makes no difference to) and nothing piped in. Its start-up
// script runs the race level's sample race to its end with player 0 on the autopilot, drawing on
// the GL driver, and leaves captures, the race trace and the frame times in the output folder. The
// race level is built by the optimised tree only, so the tests skip without it; as the race
// level's tests, the run is of the game named by RIDGE_RACE_LEVEL_PROGRAM when set. A second run
// at the same time, on a copy whose start-up script ends with one more blank line (so its level
// loads at another pace, on a machine the first run keeps busy), must write the same race trace.
class HeadlessRaceRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!RaceLevelBuilt())
            return;
        shared = std::make_unique<Run>();
        second = std::make_unique<Run>();
        for (Run* run : {shared.get(), second.get()}) {
            PrepareRaceLevelGame(run->game, run->folder);
            const std::string data = run->folder / "data";
            std::filesystem::copy(RIDGE_SAMPLE_DATA, data, std::filesystem::copy_options::recursive);
            run->game.folder = data;
            run->game.arguments = {"-Headless"};
        }
        second->folder.Write("data/User.tsc", TempFolder::Read(std::string(RIDGE_SAMPLE_DATA) + "/User.tsc") + "\n");
        std::thread alongside([] { second->started = second->game.Run(); });
        shared->started = shared->game.Run();
        alongside.join();
    }
    static void TearDownTestSuite()
    {
        shared.reset();
        second.reset();
    }
    void SetUp() override
    {
        if (!shared)
            GTEST_SKIP() << "the race level is built by the optimised tree only (data/WORLD/RACE.DPC)";
        ASSERT_TRUE(shared->started);
        EXPECT_EQ(shared->game.exitCode, kExitNormal) << shared->game.err;
    }
    struct Run {
        TempFolder folder;
        ChildProcess game;
        bool started = false;
    };
    static std::string Output(const std::string& name, const std::unique_ptr<Run>& run = shared)
    {
        return TempFolder::Read(run->folder / ("home/.local/share/ridgerun/" + name));
    }
    static inline std::unique_ptr<Run> shared;
    static inline std::unique_ptr<Run> second;
};

// One run of the sample data on the GL driver, from its start-up script to its exit, with the lines
// that capture the level piped in: the tests that read the level's picture share it.
class SampleLevelRunTest : public ProgramEntryTest {
protected:
    static void SetUpTestSuite()
    {
        shared = std::make_unique<SharedRun>();
        PrepareGame(shared->game, shared->folder);
        // A copy of the sample data root, which takes the script of the rider's two captures.
        const std::string data = CopySampleData(RIDGE_SAMPLE_DATA, shared->folder.Path());
        shared->game.folder = data;
        // Piped lines all run in one frame: the script lets a second of game time pass between the
        // rider's two captures (4 nominal steps a frame), once the start of the world's pause is
        // lifted, after the level's capture; the level-of-detail capture takes the frame after the level's
        // (a second capture in one frame would replace the first), and the effects' captures follow each
        // of the rider's a frame later.
        // The game camera is held (mode 9) before play runs, so that the level's camera keeps its
        // place instead of following the player's buggy.
        // The weather's chance is kept out of the captures, which any change to the shared random
        // numbers would otherwise reshuffle. The rain is held off before play runs and given back to
        // the weather only for the frames of the unforced game log (the weather's own captures force
        // it as they need): in the rain, drops run down the screen at random places, most of them near
        // its edges, each showing the scene shifted through it, so that a capture could find the rider
        // or a measured patch under one. No gust blows (at most 0 at once), so that the wind stays the
        // place's own.
        std::string skinShots = "ForceWeather rain 0\nPutParameter 5466 0\nCameraCommand 0 9\nUnPause\n"
                                "ScreenShot lod.tga\nScreenShot skin1.tga\nScreenShot fx1.tga\nSetFrame 4\n";
        for (int frame = 0; frame < 14; ++frame)
            skinShots += "Help\n";
        skinShots += "SetFrame 0\nScreenShot skin2.tga\nScreenShot fx2.tga\nScreenShot trees.tga\nScreenShot ground.tga\n";
        // Then the spot light's shadows, a capture before and after they are turned on, and off again;
        // then the sample buggy a few units ahead of the camera, turned side-on, and the six-wheeled
        // truck behind the camera's view, with play running for a while before their capture, the game
        // log and the vehicle dump.
        const std::string spotShots = "Help\nHelp\nHelp\nScreenShot plain.tga\nSetSpotShadows SampleWorld 1\n"
                                      "Help\nHelp\nHelp\nScreenShot shadowed.tga\nSetSpotShadows SampleWorld 0\n";
        std::string vehicleShots = "VehicleSpawn MESH_ID_BUGGY_OFF_2 195.8 195.8 135\n"
                                   "VehicleSpawn MESH_ID_TRUCK_ALL_1 190 205 90\nVehicleDump spawned.txt\nSetFrame 6\n";
        for (int frame = 0; frame < 10; ++frame)
            vehicleShots += "Help\n";
        vehicleShots += "SetFrame 0\nScreenShot vehicles.tga\nForceWeather none\nHelp\nWriteGameLog game.txt\n"
                        "ForceWeather rain 0\nVehicleDump vehicles.txt\nVehicleDump ../vehicles.txt\n";
        // Last, the camera 20 units over the player's start point (250, 50), looking at the sample
        // lake, once the generated world has built what it sees there; its decor log and capture.
        const std::string startShots =
            "CameraLookAt 250 20 50 200 0 250\nHelp\nWriteDecorLog startdecor.txt\nScreenShot start.tga\n";
        // Then the same view without rain or snow, with the rain forced, with the snow forced, and
        // without rain, snow or wind, a few frames after each change, so that the tanks have started
        // and drawn.
        std::string weatherShots = "ForceWeather rain 0\nForceWeather snow 0\nHelp\nHelp\nScreenShot dry.tga\n"
                                   "ForceWeather rain 1\nHelp\nHelp\nHelp\nScreenShot rain.tga\nWriteGameLog rain.txt\n"
                                   "ForceWeather rain 0\nForceWeather snow 1\nHelp\nHelp\nHelp\nScreenShot snow.tga\n"
                                   "ForceWeather snow 0\nForceWeather wind 0\nHelp\nHelp\nHelp\nScreenShot calm.tga\n"
                                   "ForceWeather none\nForceWeather rain 0\n";
        // Then the camera 60 units up south of the player, looking along the way to the sample loop
        // road: a capture without a route, then the GPS route there with its 3D arrows on, and after
        // 2.5 s of game time in fixed steps (30 frames of 1/15 s at the time factor 1.25) a capture of
        // the ribbons flowing along it.
        std::string routeShots = "CameraLookAt 250 60 0 300 0 60\nHelp\nScreenShot noroute.tga\nGpsRouteTo 400 0\n"
                                 "SetGPS3DVisibleState 1\nSetFrame 4\n";
        for (int frame = 0; frame < 30; ++frame)
            routeShots += "Help\n";
        routeShots += "SetFrame 0\nScreenShot route.tga\n";
        // Then the camera 6 units before the liquid jet and the plate it washes, level with them.
        const std::string liquidShots = "CameraLookAt 214.5 1.8 203 214.5 1.5 197\nHelp\nScreenShot liquid.tga\n";
        // Then the camera high beside the pillar, looking down at its foot, where its shadow volume
        // darkens the ground away from the sun.
        const std::string pillarShots =
            "CameraLookAt 176 14 174 185 -1.5 192\nHelp\nHelp\nHelp\nScreenShot pillar.tga\n";
        // Last, the player's buggy drives the sample slalom on dry ground under a held camera that
        // looks along its way: a capture before it starts, and one once it has gone, with its dust
        // around it and its tracks behind it; the vehicle dump lists its effects.
        std::string driveShots = "SetGPS3DVisibleState 0\nVehicleSpawn MESH_ID_BUGGY_OFF_2 200 180 135 player\nCameraCommand 0 9\n"
                                 "CameraLookAt 205 12 186 219 -1.5 164\nForceWeather rain 0\nHelp\n"
                                 "ScreenShot undriven.tga\nVehicleScript 3 VehicleSlalom.txt\nSetFrame 6\n";
        for (int frame = 0; frame < 100; ++frame)
            driveShots += "Help\n";
        driveShots += "SetFrame 0\nScreenShot driven.tga\nVehicleDump driven.txt\nForceWeather none\n";
        shared->folder.Write("data/SkinShots.tsc", skinShots + spotShots + vehicleShots + startShots + weatherShots +
                                                       routeShots + liquidShots + pillarShots + driveShots);
        // The dome and the trees come with the generation thread's first decor passes: "WriteDecorLog"
        // waits for the thread to catch up with its camera, and the next frame draws what it posted.
        shared->game.inputText = "WriteDecorLog decor.txt\nScreenShot level.tga\nSouRCe SkinShots.tsc\n";
        shared->game.arguments = {"-L"};
        shared->started = shared->game.Run();
    }
    static void TearDownTestSuite() { shared.reset(); }
    void SetUp() override
    {
        ProgramEntryTest::SetUp();
        ASSERT_TRUE(shared->started);
        // Its script refuses one line on purpose ("VehicleDump ../vehicles.txt"), a failed line.
        ASSERT_EQ(shared->game.exitCode, kExitScriptFaults) << shared->game.out << shared->game.err;
    }
    static bool Drawn() { return shared->game.out.find("runs on the null back end") == std::string::npos; }
    // A file that the shared run wrote to its output folder.
    static std::string SharedOutput(const char* name)
    {
        return TempFolder::Read(shared->folder / (std::string("home/.local/share/ridgerun/") + name));
    }
    static std::string SharedLog() { return SharedOutput("logfile.txt"); }

    struct SharedRun {
        TempFolder folder;
        ChildProcess game;
        bool started = false;
    };
    static inline std::unique_ptr<SharedRun> shared;
};

} // namespace

TEST_F(SampleLevelRunTest, RunsTheSampleDataToItsExit)
{
    // The fixture's run ended normally; its capture waited for the level.
    if (Drawn()) {
        EXPECT_FALSE(SharedOutput("level.tga").empty()) << shared->game.out;
    }
}

TEST_F(ProgramEntryTest, TheSampleWorldLoadsTheGeneratedWorldItNames)
{
    // The sample world's manifest names the generated world that SampleGenWorld.DPC defines.
    const std::string data = RIDGE_SAMPLE_DATA;
    const std::string world = TempFolder::Read(data + "/SampleWorld.DPC.txt");
    const std::string generated = TempFolder::Read(data + "/SampleGenWorld.DPC.txt");
    EXPECT_NE(world.find("data namekey SAMPLE_GENWORLD"), std::string::npos);
    EXPECT_NE(generated.find("object GenWorld_Z SAMPLE_GENWORLD"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(data + "/SampleGenWorld.DPC")) << "built with the data root";

    // A big file that cannot be read, and a world payload that is refused, say so in the log.
    UseSampleCopy();
    game.arguments = {"-NullRender", "-L"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(LogFile());
    EXPECT_EQ(log.find("SampleGenWorld"), std::string::npos) << log;
    EXPECT_EQ(log.find("GenWorld_Z"), std::string::npos) << log;
    EXPECT_NE(log.find("LoadWorldRef SAMPLE_REF"), std::string::npos) << log;
}

TEST_F(ProgramEntryTest, TheSampleGameMakesItsNodesInTheNodePool)
{
    // A copy of the sample data whose start-up script writes the class log before it ends.
    UseSampleCopy();
    RunBeforeExit("WriteClassLog classes.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/classes.txt");
    EXPECT_NE(log.find(" Node_Z ResourceObject_Z pooled\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Tree_Z Object_Z creator\n"), std::string::npos) << "the decor gives trees their factory";
    const size_t pool = log.find("pool Node_Z in-use ");
    ASSERT_NE(pool, std::string::npos) << log;
    int inUse = 0;
    int capacity = 0;
    int highWater = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + pool, "pool Node_Z in-use %d capacity %d high-water %d", &inUse, &capacity,
                          &highWater),
              3);
    EXPECT_GT(inUse, 0) << "the sample world's nodes live in the pool";
    EXPECT_EQ(capacity % 1024, 0);
    EXPECT_GE(highWater, inUse);
}

TEST_F(ProgramEntryTest, TheSampleLevelLoadsFromTheDefinitionScriptThroughItsPostedLines)
{
    // A copy of the sample data that traces the lines the interpreter runs and writes the game log
    // before it ends.
    const std::string data = UseSampleCopy();
    // Then, once the game's pause is lifted (the input's contexts stand still while the game is
    // paused), the accelerate key (keypad 0, the default binding of the action's channel 12) is held
    // and let go, and player 0 steps back from the catalogue's first vehicle to its last (the ninth),
    // then on past the last to the first.
    RunBeforeExit("ForceMeshIA -1\nForceMeshIA 9\nWriteGameLog game.txt\nUnPause\nSouRCe Frames.tsc 2 1.25\n"
                  "PushKey 82\nUpdateINPUTS\n"
                  "WriteGameLog pressed.txt\nPushKey 82 0\nUpdateINPUTS\nSwitchToPreviousVehicle\nWriteGameLog last.txt\n"
                  "SwitchToNextVehicle\nWriteGameLog buggy.txt\n");
    std::string script = TempFolder::Read(data + "/User.tsc");
    const size_t definitions = script.find("SouRCe Game.tsc");
    ASSERT_NE(definitions, std::string::npos);
    script.insert(definitions, "TraceConsole trace.txt\n");
    folder.Write("data/User.tsc", script);
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/trace.txt");
    size_t at = 0;
    for (const char* line : {"PlayLevel SAMPLE P_BUGGY\n", "BSource GameTsc\\Sample\\MuscleLib.tsc\n",
                             "EndOfScriptStreamedBigfile GameTsc\\Sample\\PilotLib.tsc\n", "StartLoadingLevel\n",
                             "BSource GameTsc\\Sample\\LoadMissionsTsc.tsc Sample\n",
                             "LoadObjectLib GAMEOBJ\\SampleWorld\n", "OpenBF WORLD\\SAMPLE\n",
                             "SetGame SampleWorld 1 CameraAgent_G\n", "SetGameLogicAgent SampleWorld GameLogicAgent_G\n",
                             "LoadObjectLib GAMEOBJ\\P_BUGGY\n", "AddGamePlayer SampleWorld 1 P_BUGGY\n",
                             "ActivateGame SampleWorld\n", "EndLoadingLevel\n", "OpenBF SamplePiece\n",
                             "LoadWorldRef SAMPLE_REF\n", "STF 1.0\n", "EndOfParsingTSC\n", "UnMuteSounds\n",
                             "StartLoadMenu\n"}) {
        const size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << trace;
        at = found;
    }
    // Every big file and script that a traced line opens is in the data root.
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const bool bigFile = line.starts_with("OpenBF ");
        if (!bigFile && !line.starts_with("BSource "))
            continue;
        std::string name = line.substr(line.find(' ') + 1);
        name = name.substr(0, name.find(' '));
        std::replace(name.begin(), name.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::exists(data + "/" + name + (bigFile ? ".DPC" : ""))) << line;
    }
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/game.txt");
    EXPECT_NE(log.find("games 1\ngame 0 SampleWorld managers"), std::string::npos) << log;
    EXPECT_NE(log.find(" active players 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("current level SampleWorld pending load 0"), std::string::npos) << log;
    // The world's logic agent started it and armed the fade; the reference loaded by its script.
    EXPECT_NE(log.find("logic agent game 0 GameLogicAgent_G kind 1 started 1"), std::string::npos) << log;
    EXPECT_NE(log.find("fade countdown 1.500\n"), std::string::npos) << log;
    EXPECT_NE(log.find("teleport state 0 "), std::string::npos) << log;
    EXPECT_NE(log.find("save current 0 queued 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  world reference SamplePiece distance "), std::string::npos) << log;
    // The player is a creature agent of its world, on the parameter row that its model's key opens.
    EXPECT_NE(log.find("  creature agent P_BUGGY row 3200 hit points 1 effects 0 player\n"), std::string::npos) << log;
    // The buggy player: category 0 named by text 5750, the catalogue's buggy chosen, DYNWAIT asked
    // for, its input context the first copy of the game's actions, on view 0, riding a vehicle agent
    // of its own. The level placed it before play started: the generated world was asked, paused,
    // for the ground around it, and generation runs since play started.
    const std::string player = "players 1\n  player P_BUGGY category 0 name \"Vehicle\" vehicle 0 state 4 input 0 view 0 "
                               "vehicle agent ";
    const size_t listed = log.find(player);
    ASSERT_NE(listed, std::string::npos) << log;
    unsigned vehicleAgent = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + listed + player.size(), "%u", &vehicleAgent), 1);
    EXPECT_NE(vehicleAgent, 0u);
    EXPECT_NE(log.find("  player vehicle at ", listed), std::string::npos) << log;
    EXPECT_NE(log.find("  generation live 1 state 6 "), std::string::npos) << log;
    EXPECT_NE(log.find("  generation paused requests 1 at 250.00 "), std::string::npos) << log;
    // The key reaches the player's accelerate action; play stays suspended while the start-up
    // script runs, so the control record stays at rest.
    const std::string pressed = TempFolder::Read(folder / "home/.local/share/ridgerun/pressed.txt");
    EXPECT_NE(pressed.find(" controls 0.00 0.00 0.00 accel action 1.00\n"), std::string::npos) << pressed;
    // The vehicle before the first is the last, and the one after the last is the first; each
    // choice sets the player's vehicle agent up with its model.
    for (const auto& [file, line] : {std::pair{"last.txt", " vehicle 8 state 4 input 0 view 0 vehicle agent "},
                                     std::pair{"buggy.txt", " vehicle 0 state 4 input 0 view 0 vehicle agent "}}) {
        const std::string chosen = TempFolder::Read(folder / (std::string("home/.local/share/ridgerun/") + file));
        EXPECT_NE(chosen.find(line + std::to_string(vehicleAgent) + " "), std::string::npos) << file << "\n" << chosen;
        EXPECT_NE(chosen.find(" controls 0.00 0.00 0.00 accel action 0.00\n"), std::string::npos) << file;
    }
    EXPECT_EQ(trace.find("LoadWorldRef SAMPLE_REF\n"), trace.rfind("LoadWorldRef SAMPLE_REF\n")) << "once";
    // The AI drivers' manager among the game's: no race, so no driver and no racer; the models of
    // its records cycle over the nine vehicles of the catalogue (the six categories', the
    // traffic's two and the default buggy), and a model past them changes none.
    EXPECT_NE(log.find("  IAManipulator_G "), std::string::npos) << log;
    EXPECT_NE(log.find("ai drivers 0 simple 0 eliminated 0\nai models 0 1 2 3 4 5 6 7 8 0 1 "), std::string::npos) << log;
    EXPECT_NE(log.find("  MissionStatus_G "), std::string::npos);
    EXPECT_NE(log.find("racers 0 finished 0 changed 0\n"), std::string::npos);
}

TEST_F(ProgramEntryTest, TheSampleWorldsSpawnPointPlacesItsLibraryNodeOnceTheGameRuns)
{
    // The world start leaves the game paused for the loading menu, which nothing closes here: the
    // copy ends the pause and lets frames pass before it writes the game log.
    // The same frames drive a spawned buggy through the sample slalom file, traced step by step;
    // then player 0 takes a second buggy and frames pass again.
    UseSampleCopy();
    std::string slalom = "SetFrame 6\n";
    for (int frame = 0; frame < 60; ++frame)
        slalom += "Help\n";
    folder.Write("data/SlalomFrames.tsc", slalom + "VehicleTrace 1 off\nSetFrame 0\n");
    // Then player 0 drives its buggy for a while, laying breadcrumbs, and crashes it: the wreck asks
    // for the death cut-scene, which the sample level lacks, so the buggy is repaired at once and put
    // back on a breadcrumb. Last the "ForceDestroyVehicle" switch wrecks the first spawned buggy
    // (woken by a pad of its own), which nobody drives.
    std::string drive = "SetFrame 6\n";
    for (int frame = 0; frame < 100; ++frame)
        drive += "Help\n";
    folder.Write("data/DriveFrames.tsc", drive + "SetFrame 0\n");
    // The player's own buggy is the first of the vehicle list: the spawned ones follow it.
    // The game camera is held (mode 9) while the level's camera watches the spawn point and the
    // decor; it follows the player again once the player rides the second buggy.
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera: the
    // generated ground under the level's takes the world's flats from the thread's first pass, and
    // the vehicles must not come down on the ground as it was before them on a loaded machine.
    // The frames run fixed steps from the pause's end on: a frame of the clock's time there would
    // drive the traced buggy differently on a loaded machine.
    RunBeforeExit("WriteGameLog paused.txt\nWriteDecorLog startdecor.txt\n"
                  "VehicleSpawn MESH_ID_BUGGY_OFF_2 195.8 195.8 135\nVehicleTrace 1 slalom.csv\n"
                  "VehicleTrace 1 ../slalom.csv\nVehicleScript 1 VehicleSlalom.txt\nCameraCommand 0 9\nSetFrame 2\nUnPause\n"
                  "SouRCe Frames.tsc 2 1.25\n"
                  "WriteGameLog game.txt\nWriteDecorLog decor.txt\nSouRCe SlalomFrames.tsc\nWriteRenderLog meshes.txt\n"
                  "ForceWeather rain 0.25\nForceWeather bogus 1\n"
                  "VehicleSpawn MESH_ID_BUGGY_OFF_2 185 185 135 player\nCameraCommand 0 12 snap 1\n"
                  "SouRCe Frames.tsc 2 1.25\nWriteGameLog riding.txt\n"
                  "ForceWeather none\n"
                  "PlayerVehicleStartSaveAnimation ../pose.txt 10\nPlayerVehicleStartSaveAnimation pose.txt 10\n"
                  "VehicleLivery 2 body 1\nVehicleLivery 2 headvariant 2\nVehicleLivery 2 head 3\n"
                  "VehicleLivery 2 head 2\nVehicleLivery 2 wheels 1\n"
                  "TestRagDOLL\nWriteGameLog ejected.txt\n"
                  "SouRCe Frames.tsc 2 1.25\nTestRagDOLL\nWriteGameLog restored.txt\n"
                  "ForceWeather rain 0\nVehiclePad 2 1 0 0 0\nSouRCe DriveFrames.tsc\nWriteRenderLog drovefx.txt\n"
                  "ForceWeather none\nVehiclePad 2 off\nPlayerVehicleEndSaveAnimation\n"
                  "WriteGameLog drove.txt\nVehicleDump liveries.txt\n"
                  "VehicleCrash 2 5\nSouRCe Frames.tsc 2 1.25\nWriteGameLog crashed.txt\n"
                  "ForceDestroyVehicle\nVehiclePad 1 0 0 0 0\nSouRCe Frames.tsc 2 1.25\nWriteGameLog forced.txt\n"
                  "CameraFollow 0 1\nSouRCe Frames.tsc 2 1.25\nWriteGameLog following.txt\nCameraFollow 0 9\n"
                  "ForceWeather tornado 200 0 400 0 pingpong\nForceWeather tornado 1 2\nSouRCe Frames.tsc 2 1.25\n"
                  "WriteGameLog tornado.txt\nForceWeather none\nSouRCe Frames.tsc 2 1.25\nWriteGameLog retired.txt\n");
    game.arguments = {"-NullRender", "-L"};
    ASSERT_TRUE(game.Run());
    // The lines refused on purpose are failed lines of the start-up script.
    EXPECT_EQ(game.exitCode, kExitScriptFaults) << game.out << game.err;
    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/slalom.csv");
    EXPECT_NE(TempFolder::Read(LogFile()).find(">? VehicleTrace: ../slalom.csv is not a plain file name"),
              std::string::npos);
    ASSERT_EQ(trace.rfind("frame,time,vehicle,px,", 0), 0u) << trace.substr(0, 200);
    // The steering column and the front wheels' angle take both signs: the slalom's turns.
    std::istringstream rows(trace);
    std::string row;
    std::getline(rows, row);
    std::vector<std::string> header;
    for (std::istringstream cells(row); std::getline(cells, row, ',');)
        header.push_back(row);
    const auto column = [&header](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t steerColumn = column("steerangle");
    const size_t columns[4] = {steerColumn, column("px"), column("pz"), column("heading")};
    for (const size_t c : columns)
        ASSERT_LT(c, header.size());
    float left = 0.0f;
    float right = 0.0f;
    int steps = 0;
    // The buggy's wheels grip the ground: it drives off and its heading swings both ways (the
    // slalom's turns leave it drifting one way, so the swing back counts from its lowest heading).
    float startX = 0.0f;
    float startZ = 0.0f;
    float travelled = 0.0f;
    float startHeading = 0.0f;
    float headingLow = 0.0f;
    float swingBack = 0.0f;
    float lastHeading = 0.0f;
    while (std::getline(rows, row)) {
        std::vector<std::string> cells;
        for (std::istringstream line(row); std::getline(line, row, ',');)
            cells.push_back(row);
        ASSERT_EQ(cells.size(), header.size());
        const float steer = std::stof(cells[steerColumn]);
        const float x = std::stof(cells[columns[1]]);
        const float z = std::stof(cells[columns[2]]);
        float heading = std::stof(cells[columns[3]]);
        if (steps == 0) {
            startX = x;
            startZ = z;
            startHeading = headingLow = lastHeading = heading;
        }
        // Degrees about up, unwrapped across ±180.
        heading = lastHeading + std::remainder(heading - lastHeading, 360.0f);
        lastHeading = heading;
        left = std::min(left, steer);
        right = std::max(right, steer);
        travelled = std::max(travelled, std::hypot(x - startX, z - startZ));
        headingLow = std::min(headingLow, heading);
        swingBack = std::max(swingBack, heading - headingLow);
        ++steps;
    }
    EXPECT_GT(steps, 50);
    EXPECT_LT(left, -0.1f);
    EXPECT_GT(right, 0.1f);
    EXPECT_GT(travelled, 5.0f) << "the buggy drove off";
    EXPECT_LT(headingLow, startHeading - 10.0f) << "it turned one way";
    EXPECT_GT(swingBack, 10.0f) << "and back the other";

    // The decor's rule lists, read from AutoMesh with the radii of the sample's mesh library, and
    // the rule meshes placed around the generation camera once the thread has caught up with it:
    // among them a flat stone 33 units ahead of the level camera (rule 3), within its view's 60
    // units, whose library mesh (10 vertices, 8 triangles) the slalom's frames draw as the world's node.
    const std::string decor = TempFolder::Read(folder / "home/.local/share/ridgerun/decor.txt");
    for (const char* line : {"list 0 rules 4\nrule 0 0 AM_ROCK_SMALL seed 0 radius ", "list 4 rules 3\n",
                             "list 5 rules 3\n", "\nrule 5 1 AM_FENCE_RAIL seed 0.02597731 radius 10.",
                             "\nmesh list 0 rule ", "\nmesh list 0 rule 3 AM_ROCK_SMALL at 172.00 "})
        EXPECT_NE(decor.find(line), std::string::npos) << line << "\n" << decor.substr(decor.find("list 0 rules"));
    const std::string meshes = TempFolder::Read(folder / "home/.local/share/ridgerun/meshes.txt");
    EXPECT_NE(meshes.find(" kind=2 pass=0 option=0 state=0x8f primitive=set vertices=10 primitives=8\n"),
              std::string::npos)
        << meshes.substr(0, 4000);

    // GEN_NODE lies 28 units ahead of the level's camera, its parameter text naming LEVEL_CRITTER.
    const std::string paused = TempFolder::Read(folder / "home/.local/share/ridgerun/paused.txt");
    EXPECT_NE(paused.find("spawn points 1\n  spawn 0 key "), std::string::npos) << paused;
    EXPECT_NE(paused.find(" at 180.00 0.00 180.00 waiting\n"), std::string::npos) << paused;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/game.txt");
    EXPECT_NE(log.find(" at 180.00 0.00 180.00 spawned\n"), std::string::npos) << log;

    // The local-player queries answer for the sample game's player 0: where it stands, on its own
    // buggy, which came down at its start wearing the body livery 0 of the buggy's livery library,
    // and the eye of its camera (the level's camera); riding the spawned buggy, its speed and gear.
    EXPECT_NE(log.find("local player position 250.000 "), std::string::npos) << log;
    EXPECT_EQ(log.find("local player vehicle 0 none\n"), std::string::npos) << log;
    EXPECT_NE(log.find("local player pilot ejected 0 class 6 0 body livery 0\n"
                       "local player network name none\nlocal player camera eye 200.000 0.000 200.000\n"),
              std::string::npos)
        << log;
    // The weather at the player's start from the sample world's layers and parameter set: rain on
    // the low ground, half cloud, the rain's fog, the wind layer's 0.4 of the maximum wind of 20;
    // the time of day runs on from 08:00 with the game clock. "ForceWeather" then forces the rain
    // until "ForceWeather none" clears the overrides.
    EXPECT_NE(log.find("\nweather cloud 0.502 fog 0.300 rain 1.000 snow 0.000 sand 0.000\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" base 8.000\nweather overrides time 0 "), std::string::npos) << log;
    float time = 0.0f;
    const size_t weatherLine = log.find("\nweather time ");
    ASSERT_NE(weatherLine, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + weatherLine, "\nweather time %f", &time), 1);
    EXPECT_GT(time, 28800.0f);
    const std::string riding = TempFolder::Read(folder / "home/.local/share/ridgerun/riding.txt");
    EXPECT_NE(riding.find("\nweather cloud 0.502 fog 0.125 rain 0.250 snow 0.000 "), std::string::npos) << riding;
    EXPECT_NE(riding.find(" rain 1 0.250 snow 0 "), std::string::npos) << riding;
    EXPECT_NE(TempFolder::Read(LogFile()).find(">? ForceWeather time|wind|cloud|rain|snow|fog|sand VALUE"),
              std::string::npos);
    EXPECT_NE(TempFolder::Read(folder / "home/.local/share/ridgerun/ejected.txt").find(" rain 0 0.250 snow 0 "),
              std::string::npos);
    const size_t line = riding.find("local player vehicle ");
    ASSERT_NE(line, std::string::npos) << riding;
    unsigned handle = 0;
    float speed = -1.0f;
    float shown = -1.0f;
    int gear = 99;
    ASSERT_EQ(std::sscanf(riding.c_str() + line, "local player vehicle %u speed %f shown %f gear %d", &handle, &speed,
                          &shown, &gear),
              4)
        << riding;
    EXPECT_NE(handle, 0u);
    EXPECT_NEAR(shown, speed * 1.15f, 0.002f);
    EXPECT_GE(gear, -1);
    EXPECT_LE(gear, 6);
    // The ragdoll test throws the buggy's rider off into ten bodies, and the second one puts the
    // rider back, the bodies frozen; the pose capture of the rider's vehicle starts its file with
    // the header line.
    EXPECT_NE(riding.find("local player pilot ejected 0 class 6 0 body livery 0\n"), std::string::npos) << riding;
    const std::string ejected = TempFolder::Read(folder / "home/.local/share/ridgerun/ejected.txt");
    EXPECT_NE(ejected.find("local player pilot ejected 1 "), std::string::npos) << ejected;
    const auto ragdollBodies = [](const std::string& log, bool awakeOnly) {
        int count = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (line.find("    body IT_DynPilotMove_G at ") == 0 && (!awakeOnly || line.find(" asleep 0") != std::string::npos))
                ++count;
        return count;
    };
    EXPECT_EQ(ragdollBodies(ejected, false), 10) << ejected;
    const std::string restored = TempFolder::Read(folder / "home/.local/share/ridgerun/restored.txt");
    EXPECT_NE(restored.find("local player pilot ejected 0 "), std::string::npos) << restored;
    EXPECT_EQ(ragdollBodies(restored, true), 0) << "frozen" << restored;
    // The pose capture of the rider's vehicle, refused a name outside the output folder, runs from
    // the first ragdoll test to the end of the drive: the header line, then whole lines of 35
    // values numbered from 1.
    const std::string pose = TempFolder::Read(folder / "home/.local/share/ridgerun/pose.txt");
    const std::string runLog = TempFolder::Read(LogFile());
    EXPECT_NE(runLog.find(">? PlayerVehicleStartSaveAnimation: ../pose.txt is not a plain file name"),
              std::string::npos);
    ASSERT_EQ(pose.rfind("#Frame Time CarPosX ", 0), 0u);
    {
        std::istringstream lines(pose.substr(pose.find("\r\n") + 2));
        int count = 0;
        float firstX = 0.0f;
        float lastX = 0.0f;
        for (std::string line; std::getline(lines, line);) {
            ASSERT_EQ(line.back(), '\r') << line;
            std::istringstream words(line);
            std::vector<std::string> values;
            for (std::string w; words >> w;)
                values.push_back(w);
            ASSERT_EQ(values.size(), 35u) << line;
            EXPECT_EQ(values[0], std::to_string(++count));
            lastX = std::stof(values[2]);
            if (count == 1)
                firstX = lastX;
        }
        EXPECT_GT(count, 10) << "a line a tenth of a second";
        EXPECT_NE(firstX, lastX) << "the drive moved the body";
    }
    // The rider's buggy took body livery 1 (blue) and its pilot the second head with its second
    // livery; a third livery of that head and a field the command lacks were refused.
    const std::string liveries = TempFolder::Read(folder / "home/.local/share/ridgerun/liveries.txt");
    EXPECT_NE(liveries.find("    livery body requested 1 applied 1 count 2 "), std::string::npos) << liveries;
    EXPECT_NE(liveries.find("    pilot looks headvariant 2 2 chestvariant 1 1 legsvariant 1 1 head 2 2 chest 1 1 "
                            "legs 1 1 body 1 1 bodyvariant 1 1 variants 2 1 1\n"),
              std::string::npos)
        << liveries;
    EXPECT_NE(runLog.find(">? VehicleLivery: the vehicle has no head 3"), std::string::npos);
    EXPECT_NE(runLog.find(">? VehicleLivery n body|colour|"), std::string::npos);

    // Driven on dry ground, the buggy's exhaust smokes and its wheels raise dust and lay tracks: the
    // render log holds the effects' records of its exhaust (layer 21) and of the player's wheel dust
    // (layer 11) and the track pass's strips (kind 18, layer 27).
    EXPECT_NE(liveries.find("    effects ready 1 visible 1 exhausts 1 smoke 1 "), std::string::npos) << liveries;
    const std::string effects = TempFolder::Read(folder / "home/.local/share/ridgerun/drovefx.txt");
    const auto records = [&effects](const std::string& kind, const std::string& layer) {
        int n = 0;
        std::istringstream lines(effects);
        for (std::string line; std::getline(lines, line);)
            n += line.find(" kind=" + kind + " ") != std::string::npos &&
                         line.find(" option=" + layer + " ") != std::string::npos
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_GT(records("19", "21"), 0) << "exhaust";
    EXPECT_GT(records("19", "11"), 0) << "dust";
    EXPECT_GT(records("18", "27"), 0) << "tracks";

    // The crash: wrecked, the death cut-scene asked for, repaired and placed on a breadcrumb at
    // least 10 from where it crashed; then the switch wrecks the other buggy and leaves the player's.
    struct VehicleState {
        int wreck = -1;
        int placements = -1;
        unsigned breadcrumbs = 0;
        float damage = -1.0f;
        float x = 0.0f;
        float z = 0.0f;
    };
    const auto stateOf = [this](const char* file, int n) {
        const std::string text = TempFolder::Read(folder / (std::string("home/.local/share/ridgerun/") + file));
        const std::string key = "  vehicle " + std::to_string(n) + " wreck ";
        VehicleState v;
        const size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) {
            EXPECT_EQ(std::sscanf(text.c_str() + at + key.size(), "%d timer %*f placements %d breadcrumbs %u damage %f body %f %*f %f",
                                  &v.wreck, &v.placements, &v.breadcrumbs, &v.damage, &v.x, &v.z),
                      6)
                << text.substr(at, 120);
        }
        return v;
    };
    const VehicleState drove = stateOf("drove.txt", 2);
    EXPECT_GE(drove.breadcrumbs, 2u) << "one a second, at least 10 apart";
    EXPECT_EQ(drove.placements, 0);
    const VehicleState crashed = stateOf("crashed.txt", 2);
    EXPECT_NE(TempFolder::Read(LogFile()).find("death cut-scene TR_DEATH requested"), std::string::npos);
    EXPECT_EQ(crashed.wreck, 0) << "repaired at once";
    EXPECT_EQ(crashed.damage, 0.0f);
    EXPECT_EQ(crashed.placements, 1);
    EXPECT_GE(std::hypot(crashed.x - drove.x, crashed.z - drove.z), 10.0f);
    EXPECT_EQ(stateOf("forced.txt", 1).wreck, 1);
    EXPECT_EQ(stateOf("forced.txt", 2).wreck, 0);

    // Player 0's game camera follows the buggy it rides from behind (heading 135 degrees: forward
    // (0.71, 0, -0.71)); "CameraFollow" then turns it onto the first spawned buggy in mode 11.
    const auto cameraOf = [this](const char* file, int& mode, Vec3f& eye) {
        const std::string text = TempFolder::Read(folder / (std::string("home/.local/share/ridgerun/") + file));
        const size_t at = text.find("manipulator CameraMove_G mode ");
        ASSERT_NE(at, std::string::npos) << text;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "manipulator CameraMove_G mode %d eye %f %f %f", &mode, &eye.x, &eye.y, &eye.z), 4);
    };
    int mode = 0;
    Vec3f eye;
    cameraOf("drove.txt", mode, eye);
    EXPECT_EQ(mode, 12);
    const Vec3f heading(0.70710677f, 0.0f, -0.70710677f);
    EXPECT_LT((eye.x - drove.x) * heading.x + (eye.z - drove.z) * heading.z, -3.0f) << "behind the buggy";
    EXPECT_LT(std::hypot(eye.x - drove.x, eye.z - drove.z), 12.0f);
    cameraOf("following.txt", mode, eye);
    EXPECT_EQ(mode, 11);
    const VehicleState followed = stateOf("following.txt", 1);
    EXPECT_LT(std::hypot(eye.x - followed.x, eye.z - followed.z), 15.0f) << "the wreck of the first spawned buggy";
    EXPECT_NE(TempFolder::Read(LogFile()).find(">? CameraFollow viewport n (n: a vehicle's number in the vehicle list, of 3)"),
              std::string::npos);

    // A forced tornado route spawns a "Tornade" at its first point heading for its second, in the
    // tornado registry; clearing the overrides retires it on the next update.
    const std::string tornado = TempFolder::Read(folder / "home/.local/share/ridgerun/tornado.txt");
    EXPECT_NE(tornado.find("\nweather tornado 0 at 20"), std::string::npos) << tornado;
    EXPECT_NE(tornado.find(" heading 400.000 0.000 0.000 route 1 ping-pong 1 spin "), std::string::npos) << tornado;
    EXPECT_NE(tornado.find("\ntornado registry 1\ntornado live 0 at 20"), std::string::npos) << tornado;
    EXPECT_NE(TempFolder::Read(LogFile()).find(">? ForceWeather tornado X0 Z0 X1 Z1 [pingpong]"), std::string::npos);
    const std::string retired = TempFolder::Read(folder / "home/.local/share/ridgerun/retired.txt");
    EXPECT_NE(retired.find("\nweather tornado 0 none\ntornado registry 0\n"), std::string::npos) << retired;
}

TEST_F(ProgramEntryTest, TheSamplePhysicsPropsAndBarrelsJoinThePhysicsWorldAndABarrelPaysOnceTheGameRuns)
{
    // The prop, a unit cube on the ground (1.5 below the world's origin) beside the crate ahead of
    // the camera, waits in the game's object lists until it is drawn near the camera; then its agent
    // makes its body, reads the object's text ("MASSEVOLUMIQUE 600") and the node's ("speedfactor
    // 50") and registers the body, whose group the physics world solves and, quiet, puts to sleep.
    // Its first solve settles it onto the ground's collision slab: without the slab the five
    // settle passes would have sunk it 0.05.
    // Behind the camera the world's own items join at once: a rolling bush (density 800 from its
    // node's line over its object's 300) resting on two stacked 400-Yurn barrels, a 100-Yurn
    // barrel beside them and a hidden stone. Made the local player's vehicle and pushed down, the
    // bush collects the barrel under it: 400 Yurn once, the stacked one with it, a message of kind
    // 12 for 5 s and the save (the console's trace shows the line run); the 100 barrel stays.
    UseSampleCopy();
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera, so that the
    // props come down on the generated ground with the world's flats, under the level's, however far
    // the thread has come on a loaded machine.
    std::string frames = "WriteDecorLog propdecor.txt\nUnPause\nSetFrame 6\n";
    for (int frame = 0; frame < 10; ++frame)
        frames += "Help\n";
    frames += "TraceConsole lines.txt\nDriveItemAsPlayer ITEM_BUSH_NODE 0 -2 0\n";
    for (int frame = 0; frame < 10; ++frame)
        frames += "Help\n";
    RunBeforeExit("SouRCe PropFrames.tsc\n");
    folder.Write("data/PropFrames.tsc", frames + "SetFrame 0\nWriteGameLog prop.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/prop.txt");
    // Nine, and the body of the player's own buggy.
    EXPECT_NE(log.find("  physics bodies 10\n"), std::string::npos) << log;
    const std::string body = "    body IT_DYNOBJMove_G at 196.00 ";
    const size_t at = log.find(body);
    ASSERT_NE(at, std::string::npos) << log;
    std::istringstream line(log.substr(at + body.size()));
    double height = 0.0;
    std::string z, rest;
    line >> height >> z;
    std::getline(line, rest);
    EXPECT_NEAR(height, -1.0, 0.015) << log;
    EXPECT_EQ(z, "190.00");
    EXPECT_EQ(rest, " density 600 speed 0.50 asleep 1");

    const size_t bush = log.find("  prop ROLLING_BUSH_G at ");
    ASSERT_NE(bush, std::string::npos) << log;
    EXPECT_NE(log.substr(bush, log.find('\n', bush) - bush).find(" density 800 asleep "), std::string::npos) << log;
    EXPECT_NE(log.find("  barrel IT_DYNCOLLECT1_G at 217.00 "), std::string::npos) << log;
    EXPECT_NE(log.find(" amount 100 collected 0\n"), std::string::npos) << log;
    const size_t first = log.find(" amount 400 collected 1\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(" amount 400 collected 1\n", first + 1), std::string::npos) << "the stacked barrel\n" << log;
    EXPECT_NE(log.find("yurns 400\n"), std::string::npos) << log;
    EXPECT_NE(log.find("messages 1\n  message kind 12 value 400 duration 5.0\n"), std::string::npos) << log;
    const std::string lines = TempFolder::Read(folder / "home/.local/share/ridgerun/lines.txt");
    EXPECT_NE(lines.find("\nSaveGameData\n"), std::string::npos) << lines;
}

TEST_F(ProgramEntryTest, ThePropsOnTheSampleRampMeshAndCurvedSurfaceRestOnTheirCollisionTriangles)
{
    // The third prop lies on the ramp 3 units ahead of the level camera, below its view, tilted to
    // the ramp's slope (0.15 a unit): drawn, it joins the physics world, and its first solve finds
    // the ramp's collision triangles under it through the mesh's tree, so it stays where it was
    // put, its centre 0.626 above the ground, and sleeps. The fourth lies on the curved surface 2
    // units left of the ramp, whose patch hands the physics world its triangles: they hold it half
    // its height above the surface (0.12 above the ground), asleep.
    UseSampleCopy();
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera, so that the
    // props come down on the generated ground with the world's flats, under the level's, however far
    // the thread has come on a loaded machine.
    std::string frames = "WriteDecorLog decor.txt\nUnPause\nSetFrame 6\n";
    for (int frame = 0; frame < 20; ++frame)
        frames += "Help\n";
    RunBeforeExit("SouRCe RampFrames.tsc\n");
    folder.Write("data/RampFrames.tsc", frames + "SetFrame 0\nWriteGameLog ramp.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/ramp.txt");
    const std::string body = "    body IT_DYNOBJMove_G at 197.50 ";
    const size_t at = log.find(body);
    ASSERT_NE(at, std::string::npos) << log;
    std::istringstream line(log.substr(at + body.size()));
    double height = 0.0;
    std::string z, rest;
    line >> height >> z;
    std::getline(line, rest);
    EXPECT_NEAR(height, -0.874, 0.015) << log;
    EXPECT_EQ(z, "198.50");
    EXPECT_EQ(rest, " density 600 speed 0.50 asleep 1") << log;

    const std::string onSurface = "    body IT_DYNOBJMove_G at 195.50 ";
    const size_t surfaceAt = log.find(onSurface);
    ASSERT_NE(surfaceAt, std::string::npos) << log;
    std::istringstream surfaceLine(log.substr(surfaceAt + onSurface.size()));
    surfaceLine >> height >> z;
    std::getline(surfaceLine, rest);
    EXPECT_NEAR(height, -0.88, 0.005) << log;
    EXPECT_EQ(z, "198.50");
    EXPECT_EQ(rest, " density 600 speed 0.50 asleep 1") << log;
}

TEST_F(ProgramEntryTest, APropHeldAboveTheGroundFallsFrameByFrameAsInThePhysicsSandboxThenSleeps)
{
    // The sample piece's second prop is placed with its bottom face 2 units above the ground: the
    // settling finds nothing under it, so it falls under the prop forces and, once quiet for two
    // seconds, sleeps on the ground. Its heights, one game log a frame (1/15 s), are physsandbox's
    // for "frame 0.0666667 10", "floor -1.5 20", "body prop box 1 1 1 density 600 position 0 1 0"
    // (tests/tools/physics checks the sandbox against the same table).
    constexpr double kSandboxHeights[] = {0.933284, 0.874406, 0.771963, 0.625958, 0.436406,
                                          0.203321, -0.073282, -0.393388, -0.756984, -1.117726};
    UseSampleCopy();
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera, so that the
    // props come down on the generated ground with the world's flats, under the level's, however far
    // the thread has come on a loaded machine.
    std::string frames = "WriteDecorLog decor.txt\nUnPause\nSetFrame 6\n";
    for (int frame = 0; frame < 16; ++frame)
        frames += "WriteGameLog drop" + std::to_string(frame) + ".txt\n";
    for (int frame = 0; frame < 40; ++frame)
        frames += "Help\n";
    RunBeforeExit("SouRCe DropFrames.tsc\n");
    folder.Write("data/DropFrames.tsc", frames + "SetFrame 0\nWriteGameLog dropped.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string body = "    body IT_DYNOBJMove_G at 193.00 ";
    std::vector<double> heights;
    for (int frame = 0; frame < 16; ++frame) {
        const std::string log = TempFolder::Read(folder / ("home/.local/share/ridgerun/drop" + std::to_string(frame) + ".txt"));
        const size_t at = log.find(body);
        if (at != std::string::npos)
            heights.push_back(std::stod(log.substr(at + body.size())));
    }
    // The first frame that solved the prop shows it 0.93 up; from there it follows the sandbox.
    const auto first = std::find_if(heights.begin(), heights.end(), [](double h) { return h < 0.94; });
    ASSERT_GE(heights.end() - first, static_cast<std::ptrdiff_t>(std::size(kSandboxHeights)));
    for (size_t i = 0; i < std::size(kSandboxHeights); ++i)
        EXPECT_NEAR(first[static_cast<std::ptrdiff_t>(i)], kSandboxHeights[i], 0.006) << "frame " << i + 1;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/dropped.txt");
    EXPECT_NE(log.find(body + "-1.00 190.00 density 600 speed 0.50 asleep 1\n"), std::string::npos) << log;
}

TEST_F(ProgramEntryTest, TheSampleRaceRunsHeadlessToItsEndTheSameEachTimeAndWithoutTheAutopilotUntilTheDriversAreDone)
{
    // "RaceRun.tsc" starts the sample A-to-B race for eight AI drivers, traces it and holds the
    // script until the race run is done; the trace ends with the race state and every racer's
    // place, and a finish time or "not finished". With player 0 on the autopilot the race ends won
    // or lost (state 6 or 7) with the player's finish, and a second run writes the same bytes.
    // Without it the run stops once the drivers are done, the race still on and the player not
    // finished. Each run starts from a fresh home.
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    const auto runRace = [this](const char* autopilot) {
        std::filesystem::remove_all(folder / "home");
        game.inputText = std::string("SouRCe RaceRun.tsc 1 race.csv ") + autopilot + "\n";
        EXPECT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
        const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/race.csv");
        const size_t ranking = trace.rfind("\nranking,");
        return ranking == std::string::npos ? std::string() : trace.substr(ranking + 1);
    };
    const auto rows = [](const std::string& block) {
        std::vector<std::string> lines;
        std::istringstream in(block);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::string first = runRace("on");
    const std::string firstTrace = TempFolder::Read(folder / "home/.local/share/ridgerun/race.csv");
    const std::vector<std::string> won = rows(first);
    ASSERT_EQ(won.size(), 11u) << first;
    EXPECT_TRUE(won[0] == "ranking,6" || won[0] == "ranking,7") << won[0];
    EXPECT_EQ(won[1], "place,racer,name,kind,finish");
    for (size_t i = 2; i < won.size(); ++i) {
        EXPECT_EQ(won[i].rfind(std::to_string(i - 1) + ",", 0), 0u) << won[i];
        EXPECT_EQ(won[i].find("not finished"), std::string::npos) << "everybody finished: " << won[i];
    }
    const auto isPlayer = [](const std::string& row) { return row.find(",0,root,0,") != std::string::npos; };
    EXPECT_EQ(std::count_if(won.begin(), won.end(), isPlayer), 1) << first;
    EXPECT_NE(firstTrace.find("\npassage,"), std::string::npos) << "drivers passed checkpoints";

    runRace("on");
    EXPECT_EQ(TempFolder::Read(folder / "home/.local/share/ridgerun/race.csv"), firstTrace)
        << "a second run writes the same bytes";

    const std::vector<std::string> alone = rows(runRace("off"));
    ASSERT_EQ(alone.size(), 11u);
    EXPECT_EQ(alone[0], "ranking,5") << "the race still runs";
    for (size_t i = 2; i < alone.size(); ++i)
        EXPECT_EQ(alone[i].find("not finished") != std::string::npos, isPlayer(alone[i])) << alone[i];
}

TEST_F(ProgramEntryTest, ASampleHelicopterRaceFromTextRacesHelicoRacersShownAsHelicopters)
{
    // "HelicoRace.tsc" adds a scenario-11 race for three AI drivers to the race list and runs it
    // through "RaceRun.tsc": its racers besides the player are helicopters of kind 2 named
    // "helico", which the AI cars' container shows as kind-20 entries (no AI vehicle). The run
    // here ends after 300 frames, with the registry written just then.
    const std::string data = UseSampleCopy();
    std::string script = TempFolder::Read(data + "/RaceRun.tsc");
    const std::string wait = "WaitRaceEnd 20000";
    const size_t at = script.find(wait);
    ASSERT_NE(at, std::string::npos) << script;
    script.replace(at, wait.size(), "WaitRaceEnd 300\nWriteGameLog helico.txt");
    folder.Write("data/RaceRun.tsc", script);
    game.arguments = {"-NullRender"};
    game.inputText = "SouRCe HelicoRace.tsc helico.csv on\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/helico.csv");
    EXPECT_EQ(trace.rfind("race,SAMPLE_HELICO,11,", 0), 0u) << trace.substr(0, 200);
    EXPECT_NE(trace.find(",1,helico,2,"), std::string::npos) << trace.substr(0, 2000);
    EXPECT_NE(trace.find(",3,helico,2,"), std::string::npos);
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/helico.txt");
    EXPECT_NE(log.find("  race 4 SAMPLE_HELICO kind 28 scenario 11 "), std::string::npos) << log;
    for (const char* entry : {"  entry 90000000 kind 20 container IACarVisibleObject",
                              "  entry 90000002 kind 20 container IACarVisibleObject"})
        EXPECT_NE(log.find(entry), std::string::npos) << entry << log;
    EXPECT_EQ(log.find("kind 18 container IACarVisibleObject"), std::string::npos) << "no AI vehicle";
}

TEST_F(RaceLevelRunTest, TheRaceLevelGeneratesItsRacesOnItsRoadNetworkAndRunsOneWithAIDrivers)
{
    // The measures' lines in their registration order, before the first pass's line.
    const char* const measures[] = {
        "normal", "normal (with short cut)", "buggy", "buggy B", "moto", "quad", "jeep", "big foot", "downhill",
        "tarmac curves", "dirt curves", "sentier", "chemins", "foret", "route", "sentier", "tree", "ridge",
        "canyon", "tarmac speedrace", "dirt speedrace", "uphill", "in rocks", "medium", "cliff", "tornado",
        "delivery", "Catch IA"};
    size_t from = 0;
    for (const char* measure : measures) {
        from = Out().find(std::string("\ninit drive ") + measure + "\n", from);
        ASSERT_NE(from, std::string::npos) << measure;
        ++from;
    }
    EXPECT_GT(Out().find("Evaluated "), from);
    // One line per kind and pass: the home pass twice over 11 kinds, 4 circuit kinds, 8 distance
    // classes of 17 kinds; the dirt tracks of both runs and the Baja races.
    size_t evaluated = 0;
    for (size_t i = Out().find("\nEvaluated "); i != std::string::npos; i = Out().find("\nEvaluated ", i + 1))
        ++evaluated;
    EXPECT_EQ(evaluated, 22u + 4u + 136u);
    EXPECT_NE(Out().find(" races: canyon circuit\n"), std::string::npos);
    size_t dirtTracks = 0;
    for (size_t i = Out().find(" races: dirt track\n"); i != std::string::npos; i = Out().find(" races: dirt track\n", i + 1))
        ++dirtTracks;
    EXPECT_EQ(dirtTracks, 2u);
    EXPECT_NE(Out().find("\nAdded 50 races: Baja race\n"), std::string::npos) << Out().substr(0, 4000);

    const std::string list = Output("autoSaveMission.txt");
    ASSERT_EQ(list.rfind("{ Missions\n{ Mission\n{ type ", 0), 0u) << list.substr(0, 200);
    EXPECT_EQ(list, Output("first.txt")) << "the debug run wrote no list";
    size_t missions = 0;
    for (size_t i = list.find("{ Mission\n"); i != std::string::npos; i = list.find("{ Mission\n", i + 1))
        ++missions;
    const std::string statistics = Output("stat.txt");
    EXPECT_EQ(static_cast<size_t>(std::count(statistics.begin(), statistics.end(), '\n')), missions);
    EXPECT_GT(missions, 1000u);
    // The race list was built again with the generated races (the debug run's list, built last, has
    // none of them).
    const std::string base = Output("base.txt");
    EXPECT_GT(static_cast<size_t>(std::count(base.begin(), base.end(), '\n')), missions / 2) << base.substr(0, 400);
    // The sample world's five points by kind, standing on the ground (the discovery points' rebuild
    // takes their heights from the terrain).
    const std::string poi = Output("poi.txt");
    ASSERT_EQ(poi.rfind("{ PointOfInterests\n{ POI\n{ type 1 }\n{ name \"\" }\n{ pos 200.000000 ", 0), 0u) << poi;
    size_t kindAt = 0;
    for (const char* kind : {"{ type 1 }", "{ type 2 }", "{ type 3 }", "{ type 4 }", "{ type 5 }"}) {
        kindAt = poi.find(kind, kindAt);
        ASSERT_NE(kindAt, std::string::npos) << kind << poi;
    }
    EXPECT_NE(poi.find(" -150.000000 }\n"), std::string::npos) << poi;
    // The race's trace ends with its ranking: the player and the race's AI drivers.
    const std::string trace = Output("race.csv");
    const size_t ranking = trace.rfind("\nranking,");
    ASSERT_NE(ranking, std::string::npos) << trace.substr(0, 2000);
    EXPECT_NE(trace.find("\n2,", ranking), std::string::npos) << trace.substr(ranking);
    EXPECT_NE(trace.find(",0,root,0,", ranking), std::string::npos) << trace.substr(ranking);
}

// The traffic's lines of a game log: its state line, the filled cell slots and the realized records.
struct TrafficLog {
    int switchValue = -1;
    int filledCells = 0;
    int cellVehicles = 0;
    std::vector<std::string> vehicles;
};

TrafficLog ReadTrafficLog(const std::string& log)
{
    TrafficLog out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int value = 0;
        if (std::sscanf(line.c_str(), "traffic switch %d", &value) == 1)
            out.switchValue = value;
        const size_t vehicles = line.find(" vehicles ");
        if (line.rfind("traffic cell slot ", 0) == 0 && vehicles != std::string::npos) {
            const int count = std::atoi(line.c_str() + vehicles + 10);
            out.filledCells += count > 0 ? 1 : 0;
            out.cellVehicles += count;
        }
        if (line.rfind("traffic vehicle ", 0) == 0 && line.find(" free") == std::string::npos)
            out.vehicles.push_back(line);
    }
    return out;
}

TEST_F(RaceLevelRunTest, TrafficDrivesTheRoadsAroundThePlayerAndARaceSwitchesItOffUntilItIsQuit)
{
    const std::string log = Output("traffic.txt");
    const TrafficLog driving = ReadTrafficLog(log);
    EXPECT_EQ(driving.switchValue, 1);
    EXPECT_GT(driving.filledCells, 0) << log;
    // At most five agents, each on the left of its way of travel, driving at 17 units a second.
    ASSERT_GT(driving.vehicles.size(), 0u) << log;
    EXPECT_LE(driving.vehicles.size(), 5u);
    for (const std::string& line : driving.vehicles) {
        SCOPED_TRACE(line);
        float lane = 0.0f;
        float speed = 0.0f;
        const size_t at = line.find(" lane ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(line.c_str() + at, " lane %f speed %f", &lane, &speed), 2);
        EXPECT_GT(lane, 1.0f);
        EXPECT_NEAR(speed, 17.0f, 0.5f);
        EXPECT_NE(line.find(" agent 1 placed 1 "), std::string::npos);
        EXPECT_TRUE(line.find("MESH_ID_FLOTTE_BIGTRUCK_1") != std::string::npos
                    || line.find("MESH_ID_FLOTTE_JEEP_1") != std::string::npos);
    }
    const TrafficLog off = ReadTrafficLog(Output("off.txt"));
    EXPECT_EQ(off.switchValue, 0);
    EXPECT_EQ(off.vehicles.size(), 0u);
    EXPECT_EQ(off.filledCells, 0);
    const TrafficLog on = ReadTrafficLog(Output("on.txt"));
    EXPECT_EQ(on.switchValue, 1);
    EXPECT_EQ(on.vehicles.size(), driving.vehicles.size()) << "back a few frames after the switch";
    const TrafficLog race = ReadTrafficLog(Output("race.txt"));
    EXPECT_EQ(race.switchValue, 0) << "the race start switches it off";
    EXPECT_EQ(race.vehicles.size(), 0u);
    EXPECT_EQ(ReadTrafficLog(Output("quit.txt")).switchValue, 1) << "quitting the race switches it on";
}

TEST_F(RaceLevelRunTest, ThePlayersVehicleStandsOnTheGeneratedTerrain)
{
    // On the road where the player was put, on the race's start grid and where the race left it, the
    // body rides on its wheels just above the terrain: neither fallen through it nor held up above it.
    for (const char* name : {"traffic.txt", "race.txt", "quit.txt"}) {
        SCOPED_TRACE(name);
        const std::string log = Output(name);
        const size_t line = log.find("  player vehicle at ");
        ASSERT_NE(line, std::string::npos) << log;
        Vec3f vehicle;
        float terrain = 0.0f;
        float water = -1.0f;
        ASSERT_EQ(std::sscanf(log.c_str() + line, "  player vehicle at %f %f %f\n  player vehicle terrain %f water %f",
                              &vehicle.x, &vehicle.y, &vehicle.z, &terrain, &water),
                  5)
            << log.substr(line, 200);
        EXPECT_GT(vehicle.y - terrain, 0.3f);
        EXPECT_LT(vehicle.y - terrain, 1.2f);
        EXPECT_EQ(water, 0.0f) << "dry ground";
    }
}

TEST_F(HeadlessRaceRunTest, TheRaceEndsWithThePlayerFinishedAndEveryAIDriverDoneThenTheGameExits)
{
    // The trace's last block ranks the player and the race's eight AI drivers once the race has
    // ended (won or lost); the player has a finish time.
    const std::string trace = Output("race.csv");
    ASSERT_EQ(trace.rfind("race,", 0), 0u) << trace.substr(0, 200);
    EXPECT_NE(trace.find(",1,0\n"), std::string::npos) << "an A-to-B race: " << trace.substr(0, 200);
    const size_t ranking = trace.rfind("\nranking,");
    ASSERT_NE(ranking, std::string::npos) << trace.substr(trace.size() > 2000 ? trace.size() - 2000 : 0);
    std::vector<std::string> rows;
    std::istringstream lines(trace.substr(ranking + 1));
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 11u) << trace.substr(ranking);
    EXPECT_TRUE(rows[0] == "ranking,6" || rows[0] == "ranking,7") << rows[0];
    int players = 0;
    for (size_t i = 2; i < rows.size(); ++i) {
        const bool player = rows[i].find(",0,root,0,") != std::string::npos;
        players += player ? 1 : 0;
        if (player) {
            EXPECT_EQ(rows[i].find("not finished"), std::string::npos) << rows[i];
        }
    }
    EXPECT_EQ(players, 1) << trace.substr(ranking);
}

TEST_F(HeadlessRaceRunTest, TheShippedDataRootsRunMeetsNoFailedLineOrRefusedFile)
{
    EXPECT_EQ(shared->game.out.find(">?"), std::string::npos) << shared->game.out;
}

TEST_F(HeadlessRaceRunTest, TwoRunsAtOnceWriteTheSameRaceTraceWhateverTheStartUpScriptsLastByte)
{
    ASSERT_TRUE(second->started);
    EXPECT_EQ(second->game.exitCode, kExitNormal) << second->game.err;
    const std::string trace = Output("race.csv");
    ASSERT_FALSE(trace.empty());
    EXPECT_TRUE(trace == Output("race.csv", second)) << "the traces differ";
}

TEST_F(HeadlessRaceRunTest, TheRunWritesItsFrameTimesSummary)
{
    const std::string line = Output("frametimes.txt");
    unsigned frames = 0;
    double figures[4] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "frames %u simulation median %lf p99 %lf drawing median %lf p99 %lf\n", &frames,
                          &figures[0], &figures[1], &figures[2], &figures[3]),
              5)
        << line;
    EXPECT_GT(frames, 600u) << "the race's frames, four captures apart";
    EXPECT_LE(figures[0], figures[1]);
    EXPECT_LE(figures[2], figures[3]);
    EXPECT_GT(figures[2], 0.0) << "the GL driver draws";
}

TEST_F(HeadlessRaceRunTest, TheCapturesAlongTheRacePassThePictureCheck)
{
    // The six numbered captures, 150 frames (5 s) apart from the race's start on: each fewer than
    // 5% saturated and fewer than 10% pure black pixels, its top third brighter than 0.15 and
    // bluer than its bottom third; each differs from the next in at least 10% of its pixels.
    std::vector<TgaPicture> pictures;
    for (int number = 1; number <= 6; ++number) {
        const std::string name = "KIVRA_00" + std::to_string(number) + ".TGA";
        pictures.push_back(TgaPicture::Read(Output(name)));
        SCOPED_TRACE(name);
        ASSERT_EQ(pictures.back().width, 800);
        ASSERT_EQ(pictures.back().height, 600);
        const PictureFigures figures = MeasurePicture(pictures.back());
        EXPECT_LT(figures.saturated, 0.05);
        EXPECT_LT(figures.black, 0.10);
        EXPECT_GT(figures.top.Brightness(), 0.15);
        EXPECT_GT(figures.top.Blueness(), figures.bottom.Blueness());
    }
    for (size_t i = 0; i + 1 < pictures.size(); ++i)
        EXPECT_GE(ChangedShare(pictures[i], pictures[i + 1]), 0.10) << "captures " << i + 1 << " and " << i + 2;
}

// Runs xdotool on display with the given arguments; true when it succeeded.
bool Xdotool(const VirtualDisplay& display, const std::string& arguments)
{
    const std::string command = "DISPLAY=" + display.Name() + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Waits up to a limit for the file to appear; true when it did.
bool WaitForFile(const std::string& path, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The game writes a log at once; a moment more lets it be whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

// Waits up to a limit for the flag to be set; true when it was.
bool WaitUntil(const std::atomic<bool>& flag, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return flag;
}

// Player 0's throttle in its control record and where its vehicle stands, from a game log.
struct PlayerDriving {
    bool read = false;
    float throttle = -1.0f;
    Vec3f vehicle;
};

PlayerDriving ReadPlayerDriving(const std::string& log)
{
    PlayerDriving out;
    const size_t controls = log.find(" controls ", log.find("  player P_BUGGY "));
    const size_t vehicle = log.find("  player vehicle at ");
    out.read = controls != std::string::npos && vehicle != std::string::npos &&
               std::sscanf(log.c_str() + controls, " controls %f", &out.throttle) == 1 &&
               std::sscanf(log.c_str() + vehicle, "  player vehicle at %f %f %f", &out.vehicle.x, &out.vehicle.y,
                           &out.vehicle.z) == 3;
    return out;
}

// How far a vehicle went from one point to another along the race level's sample race start: on the
// road heading for its first checkpoint (RaceLevelRace.tsc).
float AlongTheRaceStart(const Vec3f& from, const Vec3f& to)
{
    const Vec3f towardsCheckpoint = Vec3f(59010.0f, 0.0f, 60206.0f) - Vec3f(58960.0f, 0.0f, 60416.0f);
    const Vec3f moved = to - from;
    return (moved.x * towardsCheckpoint.x + moved.z * towardsCheckpoint.z) /
           std::sqrt(towardsCheckpoint.x * towardsCheckpoint.x + towardsCheckpoint.z * towardsCheckpoint.z);
}

// The game's first command with a display: the sample data root as it is, on a private virtual X
// display, so that its start-up script plays the race level's sample race in a window in real time
// until the player quits. Lines typed into the game's input take game logs until the race runs
// (its countdown over); then the accelerate key, held through xdotool in the window, drives
// player 0's vehicle away from its start down the road towards the race's first
// checkpoint, and Alt+F4 closes the window: the game ends normally. Like the race level's other
// tests it needs the optimised tree's race level, and it skips without Xvfb or xdotool.
TEST(WindowedPlayTest, KeysPressedInTheWindowDriveThePlayersVehicleAndAltF4EndsTheGame)
{
    if (!RaceLevelBuilt())
        GTEST_SKIP() << "the race level is built by the optimised tree only (data/WORLD/RACE.DPC)";
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "no Xvfb or no xdotool";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";

    TempFolder folder;
    ChildProcess game;
    PrepareRaceLevelGame(game, folder);
    const std::string data = folder / "data";
    std::filesystem::copy(RIDGE_SAMPLE_DATA, data, std::filesystem::copy_options::recursive);
    game.folder = data;
    game.environment.push_back("DISPLAY=" + display.Name());
    // The full-screen frame is larger than the captures of the other runs, and this run is alone:
    // the software driver's rasterizer threads pay off here.
    std::erase(game.environment, std::string("LP_NUM_THREADS=1"));
    // The game's input: a named pipe, held open here for writing (so that the game's open does not wait).
    game.input = ChildProcess::Input::File;
    game.inputFile = folder / "input";
    ASSERT_EQ(mkfifo(game.inputFile.c_str(), 0600), 0);
    const int typing = open(game.inputFile.c_str(), O_RDWR);
    ASSERT_GE(typing, 0);
    const auto type = [typing](const std::string& line) {
        return write(typing, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    std::atomic<bool> ended{false};
    std::thread running([&game, &ended] {
        game.Run();
        ended = true;
    });

    // A game log every few frames (the first once the level is on screen) until the race runs.
    const std::string output = folder / "home/.local/share/ridgerun/";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    std::string start;
    while (!ended && std::chrono::steady_clock::now() < deadline && start.empty()) {
        std::filesystem::remove(output + "start.txt");
        const bool written = type("WaitFrames 5\nWriteGameLog start.txt\n") &&
                             WaitForFile(output + "start.txt", std::chrono::seconds(300));
        if (!written)
            break;
        const std::string log = TempFolder::Read(output + "start.txt");
        if (log.find("  race state 5 ") != std::string::npos)
            start = log;
    }
    const bool focused =
        !start.empty() && Xdotool(display, "search --sync --onlyvisible --name ridgerun windowfocus --sync");
    // Keypad 0, the accelerate key, held for six seconds of the clock at least, and then until the
    // vehicle has gone 3 units on from its start, for a minute at most: the software driver's frames
    // clamp the game's time, so a loaded machine drives the vehicle less far in the same seconds.
    const PlayerDriving before = ReadPlayerDriving(start);
    const bool pressed = focused && Xdotool(display, "keydown KP_Insert");
    if (pressed)
        std::this_thread::sleep_for(std::chrono::seconds(6));
    const auto holdEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool driven = false;
    PlayerDriving after;
    while (pressed && !ended) {
        std::filesystem::remove(output + "driven.txt");
        driven = type("WriteGameLog driven.txt\n") && WaitForFile(output + "driven.txt", std::chrono::seconds(60));
        if (!driven)
            break;
        after = ReadPlayerDriving(TempFolder::Read(output + "driven.txt"));
        if (!before.read || !after.read || AlongTheRaceStart(before.vehicle, after.vehicle) > 3.0f ||
            std::chrono::steady_clock::now() > holdEnd)
            break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    Xdotool(display, "keyup KP_Insert");
    const bool closed = Xdotool(display, "key alt+F4") && WaitUntil(ended, std::chrono::seconds(60));
    // A game that the key did not end loses its display.
    if (!closed)
        display.Stop();
    running.join();
    close(typing);
    EXPECT_FALSE(start.empty()) << "the race runs\n" << game.out << game.err;
    EXPECT_TRUE(focused) << "the game's window";
    EXPECT_TRUE(driven) << game.out << game.err;
    EXPECT_TRUE(closed);
    EXPECT_EQ(game.exitCode, kExitNormal) << game.err;

    ASSERT_TRUE(before.read && after.read);
    EXPECT_EQ(before.throttle, 0.0f) << "nothing pressed yet";
    EXPECT_EQ(after.throttle, 1.0f) << "the held key reaches the control record";
    const Vec3f& from = before.vehicle;
    const Vec3f& to = after.vehicle;
    const float along = AlongTheRaceStart(from, to);
    EXPECT_NEAR(to.y, from.y, 5.0f) << "the vehicle stands on the generated ground";
    // The vehicle starts slowly, the more so as the frames of the software driver clamp the game's time.
    EXPECT_GT(along, 3.0f) << "from " << from.x << " " << from.y << " " << from.z << " to " << to.x << " " << to.y
                            << " " << to.z;
}

TEST_F(ProgramEntryTest, TheSampleCareerRaceOpensWithItsHubAndThePlayerHasItsRacePage)
{
    // The level's missions script adds the sample race to the race list; the sample piece's hub
    // volume makes the hub's record, and the reference's load script runs the hub script, which
    // lists the race in the hub and opens it through a career unlock rule. The buggy player made
    // its in-game layer, race page included. "UnlockAll" then opens the hub for good and fills
    // the yurn balance. The log-in secret given on the way reaches no file.
    UseSampleCopy();
    RunBeforeExit("TraceConsole trace.txt\nSetLoginPassword rider hushword7\n"
                  "WriteGameLog career.txt\nUnlockAll\nWriteGameLog unlocked.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/career.txt");
    for (const char* line : {"player layer yes race page 1\n",
                             "hubs 1\n  hub SAMPLE_HUB uid 0 score 0 open 1 career 0 tutorial - challenge -\n",
                             "races 5\n  race 0 SAMPLE_RACE kind 28 scenario 0 flag 1 laps 0 gates roads -1 -1 "
                             "category -1 length 102.0 taken 0 unlocked 1 medal 3 order 1 title 200\n",
                             "unlock rules 4\n  rule M SAMPLE_HUB SAMPLE_RACE needs H SAMPLE_HUB new 1\n"
                             "  rule L SAMPLE needs M SAMPLE_HUB SAMPLE_RACE new 0\n"
                             "  rule V MESH_ID_TRUCK_ALL_1 needs M SAMPLE_HUB SAMPLE_RACE new 0\n"
                             "  rule P SAMPLE_SOLO needs M SAMPLE_HUB SAMPLE_RACE new 0\n",
                             "yurns 0\n",
                             // The career lines of the sample data: the catalogue, the extras, the
                             // pilot liveries and the sample level's mission.
                             "catalogue 9\n",
                             " class 5 road 2 price 2500 unlocked 0 owned 0 ratings 0.40 0.30 0.60 0.40 1.00 0.60 0.70 "
                             "colours 1 (0.78 0.08 0.08)\n",
                             " class 3 road 0 price 900 unlocked 0 owned 0 ratings",
                             "extras 7 points balance 0\n",
                             " type 8 locked 1 price 3000 values 0 0 label  \n",
                             " type 2 locked 1 price -1 values 0 0 label SAMPLE_SOLO_SET \n",
                             "pilot liveries 4 items 4\n",
                             " part 0 variant 1 unlocked 1 reward 0x00000000 colours 2 (1.00 1.00 1.00) (0.12 0.12 0.12)\n",
                             " part 3 variant 1 unlocked 0 reward 0x",
                             "  mission group 0 number 2 mask 17 parameters 3 0 sets 000 000\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_EQ(game.err.find("non connue"), std::string::npos) << game.err;
    const std::string unlocked = TempFolder::Read(folder / "home/.local/share/ridgerun/unlocked.txt");
    EXPECT_NE(unlocked.find("yurns 99999999\n"), std::string::npos) << unlocked;
    EXPECT_NE(unlocked.find(" class 5 road 2 price 2500 unlocked 1 owned 1 "), std::string::npos) << unlocked;
    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/trace.txt");
    EXPECT_NE(trace.find("SetLoginPassword"), std::string::npos) << trace;
    for (const std::string& text : {trace, TempFolder::Read(LogFile()), game.out, game.err})
        EXPECT_EQ(text.find("hushword7"), std::string::npos) << text;
}

TEST_F(ProgramEntryTest, APipedRunPlaysTheSampleCutSceneWithItsStripsAndOverlay)
{
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "LoadRTC SampleWorld SAMPLE\nPlayRTC SampleWorld DB:>SAMPLE_RTC.TRTC\n"
                     "SouRCe SampleRtcFrames.tsc rtc.txt\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/rtc.txt");
    // The top strip grows over its ten steps to 12% of the 600-line viewport, then the overlay
    // image covers the viewport.
    const std::string topStrip = "rect2d v0 (0,0)-(800,";
    const size_t sliding = log.find(topStrip);
    const size_t full = log.find(topStrip + "72) ");
    const size_t overlay = log.find("quad2d v0 (0,0) (800,0) (800,600) (0,600) ");
    ASSERT_NE(sliding, std::string::npos) << log;
    ASSERT_NE(full, std::string::npos) << log;
    ASSERT_NE(overlay, std::string::npos) << log;
    EXPECT_LT(std::stoi(log.substr(sliding + topStrip.size())), 72) << "the first strip kept is still sliding in";
    EXPECT_LT(full, overlay);
}

TEST_F(ProgramEntryTest, APipedRunPlaysTheSampleCutSceneScriptThroughItsEnd)
{
    // The game's cut-scene agent runs the sample's compiled script: a fade, a 1.5 s wait and the
    // end. A script lets 80 frames of a fifteenth of a second pass the cut-scene's 4.5 s, whose
    // end runs what is left of the script; piped lines would not wait for the frames.
    UseSampleCopy();
    std::string script = "LoadRTC SampleWorld SAMPLE RtcScriptAgent_G\nPlayRTC SampleWorld DB:>SAMPLE_RTC.TRTC\n"
                         "WriteGameLog rtcstart.txt\nUnPause\nSetFrame 6\n";
    for (int frame = 0; frame < 80; ++frame)
        script += "Help\n";
    folder.Write("data/RtcScriptRun.tsc", script + "SetFrame 0\nWriteGameLog rtcend.txt\n");
    game.arguments = {"-NullRender"};
    game.inputText = "SouRCe RtcScriptRun.tsc\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string start = TempFolder::Read(folder / "home/.local/share/ridgerun/rtcstart.txt");
    EXPECT_NE(start.find(" actions 4 current 0 playing 1 ended 0\n"), std::string::npos) << start;
    const std::string end = TempFolder::Read(folder / "home/.local/share/ridgerun/rtcend.txt");
    // The end ran the rest of the list (the fade in, the wait and the end) and emptied it.
    EXPECT_NE(end.find(" actions 0 current 4 playing 0 ended 1\n"), std::string::npos) << end;
}

// What follows a race point's command and its three coordinates.
std::string RaceCommandTail(const std::string& line)
{
    size_t at = 0;
    for (int word = 0; word < 4 && at != std::string::npos; ++word)
        at = line.find(' ', at + (word > 0 ? 1 : 0));
    return at == std::string::npos ? std::string() : line.substr(at);
}

// The race commands as written, but for the ground heights of their points: those come from the
// generated ground as far as the generation thread has come, which differs by up to about a unit
// between a quiet and a loaded machine.
void ExpectSameRaceCommands(const std::string& written, const std::string& expected)
{
    std::istringstream a(written);
    std::istringstream b(expected);
    std::string lineA;
    std::string lineB;
    while (std::getline(b, lineB)) {
        ASSERT_TRUE(std::getline(a, lineA)) << "missing line " << lineB;
        float ax = 0.0f, ay = 0.0f, az = 0.0f, bx = 0.0f, by = 0.0f, bz = 0.0f;
        char keyA[40] = {};
        char keyB[40] = {};
        const bool isPoint = lineB.rfind("EMD_SetStartPos ", 0) == 0 || lineB.rfind("EMD_SetEndPos ", 0) == 0 ||
                             lineB.rfind("EMD_SetCheckpoint ", 0) == 0;
        if (!isPoint) {
            EXPECT_EQ(lineA, lineB);
            continue;
        }
        ASSERT_EQ(std::sscanf(lineA.c_str(), "%39s %f %f %f", keyA, &ax, &ay, &az), 4) << lineA;
        ASSERT_EQ(std::sscanf(lineB.c_str(), "%39s %f %f %f", keyB, &bx, &by, &bz), 4) << lineB;
        EXPECT_STREQ(keyA, keyB);
        EXPECT_EQ(ax, bx) << lineA;
        EXPECT_EQ(az, bz) << lineA;
        EXPECT_NEAR(ay, by, 1.5f) << lineA;
        EXPECT_EQ(RaceCommandTail(lineA), RaceCommandTail(lineB));
    }
    EXPECT_FALSE(std::getline(a, lineA)) << "extra line " << lineA;
}

TEST_F(ProgramEntryTest, APipedRunBuildsTheRaceListAndFindsTheRouteOnTheSampleRoadsAsThePlayerMovesAlong)
{
    // The level's race list is built again on the sample roads and written out: the races that
    // "keepmiss.txt" keeps as commands, the generated races (the sample world has none), the list as
    // text and in the game log. The route from the first road to the second crosses the junction at
    // (100, 0). The start of the world paused the game: once unpaused, player 0 is moved along the
    // route, first on the first road, then onto the second; a script lets a frame pass after each move.
    UseSampleCopy();
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera, so that the
    // races' ground heights never depend on how far the thread has come on a loaded machine.
    folder.Write("data/GpsDrive.tsc", "WriteDecorLog gpsdecor.txt\nBuildMissionList\nSaVeBasegeneratedMission racelist.txt\n"
                                      "WriteGameLog races.txt\nGpsRoute 20 0 175 10\nUnPause\nHelp\n"
                                      "PlayerGotoCoord 60 0 0\nHelp\nWriteGameLog first.txt\n"
                                      "PlayerGotoCoord 150 0 18\nHelp\nWriteGameLog second.txt\n"
                                      // Three markers, then a race recorded by driving through them
                                      // with the stopwatch on.
                                      "PlayerGotoCoord 300 0 300\nHelp\nADdMarKer\nPlayerGotoCoord 320 0 300\nHelp\n"
                                      "ADdMarKer\nPlayerGotoCoord 340 0 300\nHelp\nADdMarKer\n"
                                      "PlayerGotoCoord 500 0 500\nHelp\nChronoMarKer\nBeginRaceRecord myrace\n"
                                      "PlayerGotoCoord 300 0 300\nHelp\nPlayerGotoCoord 320 0 304.99\nHelp\n"
                                      "PlayerGotoCoord 340 0 300\nHelp\nEndRaceRecord\nHelp\nWriteGameLog recorded.txt\n");
    game.arguments = {"-NullRender"};
    game.inputText = "SouRCe GpsDrive.tsc\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    EXPECT_NE(game.out.find("GpsRoute 20.00 0.00 to 175.00 10.00 profile 6 variant 1\n"
                            "found 1\nroads 0 1\ncost 107.185\n"),
              std::string::npos)
        << game.out;
    // Each move re-anchors the route that the one search found; the second starts it on the
    // second road.
    const std::string first = TempFolder::Read(folder / "home/.local/share/ridgerun/first.txt");
    // No racer has put a cursor on a path chain yet: the world's path-block manager lists none.
    EXPECT_NE(first.find("path chains 0\ngps requests 1 "), std::string::npos) << first;
    // The player stands where it was put, give or take the hundredth its vehicle slides on landing.
    const auto expectRequest = [](const std::string& log, const char* anchors, float x, float z, const char* request) {
        const size_t line = log.find(std::string("gps requests 1 searches 1 anchors ") + anchors + " player ");
        ASSERT_NE(line, std::string::npos) << log;
        float px = 0.0f;
        float pz = 0.0f;
        ASSERT_EQ(std::sscanf(log.c_str() + line, "gps requests 1 searches 1 anchors %*d player %f %f", &px, &pz), 2);
        EXPECT_NEAR(px, x, 0.05f);
        EXPECT_NEAR(pz, z, 0.05f);
        const size_t next = log.find('\n', line);
        EXPECT_EQ(log.compare(next + 1, std::strlen(request), request), 0) << log.substr(line, 200);
    };
    expectRequest(first, "1", 60.0f, 0.0f, "  request 0 state 7 points 2 profile 6 variant 1 found 1 roads 0 1\n");
    const std::string second = TempFolder::Read(folder / "home/.local/share/ridgerun/second.txt");
    expectRequest(second, "2", 150.0f, 18.0f, "  request 0 state 7 points 2 profile 6 variant 1 found 1 roads 1\n");
    const std::string output = folder / "home/.local/share/ridgerun/";
    ExpectSameRaceCommands(TempFolder::Read(output + "locked.tsc"), TempFolder::Read(TestDataPath("gps/locked.tsc")));
    EXPECT_EQ(TempFolder::Read(output + "generated_race.csv"), TempFolder::Read(TestDataPath("gps/generated_race.csv")));
    EXPECT_EQ(TempFolder::Read(output + "racelist.txt"), "0;;SAMPLE_RACE;1200.000000\n1;;(1)Edit race:0:1km;0.000000\n"
                                                         "2;;(2)Edit race:0:1km;0.000000\n3;;SAMPLE_BAJA;1200.000000\n"
                                                         "4;;SAMPLE_COURSE;0.000000\n");
    const std::string races = TempFolder::Read(output + "races.txt");
    for (const char* line :
         {"  race 1 (1)Edit race:0:1km kind 28 scenario 1 flag 1 laps 0 gates 2:65.0 2:65.0 roads 0 0 1 1 category 12 ",
          "  race 2 (2)Edit race:0:1km kind 28 scenario 6 flag 1 laps 3 gates 2:30.0 2:30.0 2:30.0 roads 3 4 5 6 3 "
          "category 8 length 400.0 taken 0 ",
          "  race 3 SAMPLE_BAJA kind 28 scenario 7 flag 1 laps 0 gates 1:20.0 roads -1 -1 -1 category 12 ",
          "  race 4 SAMPLE_COURSE kind 29 scenario 6 flag 0 laps 3 gates 0:12.0 0:0.0 roads -1 -1 -1 -1 category 8 "})
        EXPECT_NE(races.find(line), std::string::npos) << line << races;
    // Every race start around the player shows its gate: left post, middle named after the race,
    // right post, standing 0.3 below the ground and turned about the vertical only; the
    // race-editor race (flag 0) shows none.
    for (const char* entry : {"entry 84050000 kind 5 container GeneratedOfflineVisibleObject",
                              "entry 80030000 kind 3 container GeneratedOfflineVisibleObject",
                              "entry 82060000 kind 6 container GeneratedOfflineVisibleObject",
                              "entry 80030003 kind 3 container GeneratedOfflineVisibleObject"})
        EXPECT_NE(first.find(entry), std::string::npos) << entry << first;
    EXPECT_NE(first.find("name \"SAMPLE_RACE\" offset -0.30 yaw 1\n"), std::string::npos) << first;
    // Each part stands as an instance of its object of the sample's race library.
    for (const char* key : {"84050000", "80030000", "82060000"}) {
        const size_t at = first.find(std::string("entry ") + key);
        ASSERT_NE(at, std::string::npos) << key;
        const std::string line = first.substr(at, first.find('\n', at) - at);
        EXPECT_EQ(line.find(" instance 00000000 "), std::string::npos) << line;
    }
    EXPECT_EQ(first.find("entry 80030004 "), std::string::npos) << first;
    // The recording: a race of kind 28 from the first marker through the second to the third,
    // with its start gate, the stopwatch's times and the saved descriptions.
    const std::string recorded = TempFolder::Read(output + "recorded.txt");
    EXPECT_NE(recorded.find("  race 5 myrace kind 28 scenario 0 flag 1 laps 0 gates 2:"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("entry 80030005 kind 3 container GeneratedOfflineVisibleObject at 300.00 "),
              std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("marker stopwatch on started 1 split "), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("recording 0 points 3\n"), std::string::npos) << recorded;
    // The markers reached show the car of the sample's race library.
    const size_t marker = recorded.find(" kind 17 container MarkerVisibleObject ");
    ASSERT_NE(marker, std::string::npos) << recorded;
    const std::string markerLine = recorded.substr(marker, recorded.find('\n', marker) - marker);
    EXPECT_EQ(markerLine.find(" instance 00000000 "), std::string::npos) << markerLine;
}

TEST_F(ProgramEntryTest, TheSampleLevelsCutScenePlaysFromItsDefinitionWithItsCameraAndStripsThenEnds)
{
    // The level declares its cut-scene SAMPLE; "DPlayRtc" loads it through the level's lines and
    // plays it with the game's cut-scene agent (the start of the world paused the game). Frames
    // of a fifteenth of a second pass its 4.5 s; the logs are written on the way and at the end.
    UseSampleCopy();
    folder.Write("data/RtcLevel.tsc", "UnPause\nDPlayRtc SAMPLE\n");
    std::string frames = "SetFrame 6\n";
    for (int frame = 0; frame < 20; ++frame)
        frames += "Help\n";
    frames += "WriteGameLog during.txt\nWriteRenderLog strips.txt\n";
    for (int frame = 0; frame < 60; ++frame)
        frames += "Help\n";
    folder.Write("data/RtcFrames.tsc", frames + "SetFrame 0\nWriteGameLog after.txt\n");
    RunBeforeExit("SouRCe RtcLevel.tsc\nSouRCe RtcFrames.tsc\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string during = TempFolder::Read(folder / "home/.local/share/ridgerun/during.txt");
    EXPECT_NE(during.find("level cut-scene SAMPLE state playing father none\n"), std::string::npos) << during;
    EXPECT_NE(during.find(" actions 4 current 0 playing 1 ended 0\n"), std::string::npos) << during;
    // The cut-scene's camera, rising from (0, 2, -20) towards (0, 6, -8), is the frame's camera.
    const size_t camera = during.find("camera seen ");
    ASSERT_NE(camera, std::string::npos) << during;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    ASSERT_EQ(std::sscanf(during.c_str() + camera, "camera seen %f %f %f", &x, &y, &z), 3) << during;
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_GT(y, 2.0f);
    EXPECT_LT(y, 6.0f);
    EXPECT_GT(z, -20.0f);
    EXPECT_LT(z, -8.0f);
    // Both letterbox strips have slid in: 12% of the 600-line viewport at the top and the bottom.
    const std::string strips = TempFolder::Read(folder / "home/.local/share/ridgerun/strips.txt");
    EXPECT_NE(strips.find("rect2d v0 (0,0)-(800,72) "), std::string::npos) << strips;
    EXPECT_NE(strips.find("rect2d v0 (0,528)-(800,600) "), std::string::npos) << strips;

    const std::string after = TempFolder::Read(folder / "home/.local/share/ridgerun/after.txt");
    EXPECT_NE(after.find("level cut-scene SAMPLE state ended father none\n"), std::string::npos) << after;
    EXPECT_NE(after.find(" actions 0 current 4 playing 0 ended 1\n"), std::string::npos) << after;
    // The game camera is back: it follows the player's buggy at its start (250, 50).
    const size_t back = after.find("camera seen ");
    ASSERT_NE(back, std::string::npos) << after;
    ASSERT_EQ(std::sscanf(after.c_str() + back, "camera seen %f %f %f", &x, &y, &z), 3) << after;
    EXPECT_LT(std::hypot(x - 250.0f, z - 50.0f), 15.0f) << after;
}

TEST_F(ProgramEntryTest, TheSampleWorldsGenerationRunsFromPlayStartAroundTheCameraAndTakesPointsOfInterest)
{
    // The world's start resumed the generation that the world's activation started paused; the
    // thread's steps reach the tiles of the camera, which stands at the world's middle. A point
    // of interest joins the generated world's list.
    UseSampleCopy();
    // "WriteDecorLog" reads between two steps of the thread once it has caught up with its camera,
    // so the game log after it sees the thread's steps however slowly the thread started.
    RunBeforeExit("SouRCe Frames.tsc 2 1\nAddTypePointOfInterest VP HUB 3 1.5 2.5 VISTA SAMPLE_HUB\n"
                  "AddPointOfInterestFlush\nWriteDecorLog decor.txt\nWriteGameLog generation.txt\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/generation.txt");
    const size_t generation = log.find("  generation live 1 state 6 thread steps ");
    ASSERT_NE(generation, std::string::npos) << log;
    unsigned steps = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + generation, "  generation live 1 state 6 thread steps %u", &steps), 1);
    EXPECT_GT(steps, 0u) << log;
    EXPECT_NE(log.find("camera seen 200.00 0.00 200.00\n"), std::string::npos) << log;
    int forms = 0;
    for (size_t at = log.find("    form "); at != std::string::npos; at = log.find("    form ", at + 1)) {
        char name[64] = {};
        int windowX = 0;
        int windowZ = 0;
        int tileX = 0;
        int tileZ = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "    form %63s window %d %d camera tile %d %d", name, &windowX,
                              &windowZ, &tileX, &tileZ),
                  5);
        EXPECT_EQ(windowX, tileX) << name;
        EXPECT_EQ(windowZ, tileZ) << name;
        ++forms;
    }
    EXPECT_EQ(forms, 5) << log;
    EXPECT_NE(log.find("      point kind 3 VISTA hub 3 number 3 values 1.50 2.50\n"), std::string::npos) << log;
    // The flush files the new point among the discovery points, sorted by kind, each with its state:
    // the viewpoint's number is the key of the vista entry it discovers.
    const size_t vista = log.find("      point kind 3 VISTA ");
    ASSERT_NE(vista, std::string::npos) << log;
    EXPECT_NE(log.find("visited 0 animation 0 save key 3\n", vista), std::string::npos) << log;
    EXPECT_LT(log.find("      point kind 2 "), vista) << log;
    EXPECT_GT(log.find("      point kind 5 "), vista) << log;
    // The decor log ends with the ground query under the generation camera.
    const std::string decor = TempFolder::Read(folder / "home/.local/share/ridgerun/decor.txt");
    const size_t ground = decor.find("ground 200 200\n");
    ASSERT_NE(ground, std::string::npos) << decor;
    EXPECT_NE(decor.find("surface humidity ", ground), std::string::npos) << decor;
    EXPECT_NE(decor.find("forest density ", ground), std::string::npos) << decor;
    EXPECT_NE(decor.find("memo 0x", ground), std::string::npos) << decor;
}

TEST_F(ProgramEntryTest, RunsPipedLinesAndLogsTheConsoleOutput)
{
    // Without a start-up script the game waits for lines; the missing script shows that the first
    // line ran, and the exit code that the second one did.
    game.arguments = {"-NullRender", "-L"};
    game.inputText = "SouRCe missing.tsc\nFX\nFX\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.err;
    EXPECT_NE(game.out.find(">? Script not found: missing.tsc\n"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find(">? FX"), std::string::npos) << "the effects manager's \"FX\" answers true\n" << game.out;
    const std::string log = TempFolder::Read(LogFile());
    EXPECT_NE(log.find(">? Script not found: missing.tsc\r\n"), std::string::npos) << log;
}

TEST_F(ProgramEntryTest, APipedStartDataBaseConnectsTheGameToTheSettingsDatabase)
{
    std::filesystem::create_directories(folder / "home/.config/ridgerun");
    folder.Write("home/.config/ridgerun/settings.txt",
                 "[Software\\ridgerun]\n\"ScoreDatabaseDriver\"=\"SQLite3\"\n\"ScoreDatabaseName\"=\"race.db\"\n");
    game.arguments = {"-NullRender", "-L"};
    game.inputText = "StartDataBase\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.err;
    const std::string file = folder / "home/.local/share/ridgerun/race.db";
    const std::string log = TempFolder::Read(LogFile());
    EXPECT_NE(log.find(">! Score database: driver SQLite3, file " + file + ", 10 workers\r\n"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ProgramEntryTest, ASecondInstanceSaysSoAndEnds)
{
    InstanceLock running;
    ASSERT_FALSE(running.IsAnotherInstanceRunning(folder / "run/ridgerun.lock"));
    game.arguments = {"-L"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitRefused);
    EXPECT_NE(game.err.find("ridgerun: The game is already running!\n"), std::string::npos) << game.err;
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(ProgramEntryTest, WindowAndConsoleFailuresHaveTheirOwnExitCodes)
{
    game.input = ChildProcess::Input::Closed;
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitConsoleFailed) << game.err;

    game.input = ChildProcess::Input::Text;
    game.inputText = "eXit\n";
    game.environment.push_back("SDL_VIDEODRIVER=no-such-driver");
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitWindowFailed);
    EXPECT_NE(game.err.find("ridgerun: Failed to create the window\n"), std::string::npos) << game.err;
}

// The sanitizer runtime's record of dynamic TLS blocks misreads some blocks' ranges and then crashed
// the leak check at exit now and then: the game starts without it, from its own default settings.
TEST_F(ProgramEntryTest, UnderAddressSanitizerTheGameStartsWithoutTheRecordOfDynamicTlsBlocks)
{
    if (!kProgramEntryAsan)
        GTEST_SKIP() << "an AddressSanitizer build only";
    for (std::string& entry : game.environment) {
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
            entry += ":help=1";   // the runtime lists its settings with their values as it starts
    }
    game.input = ChildProcess::Input::Closed;   // the game then ends at once
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitConsoleFailed) << game.err;
    const size_t setting = game.err.find("\tintercept_tls_get_addr\n");
    ASSERT_NE(setting, std::string::npos) << game.err;
    const size_t value = game.err.find("(Current Value: ", setting);
    ASSERT_NE(value, std::string::npos) << game.err;
    EXPECT_EQ(game.err.compare(value, 22, "(Current Value: false)"), 0) << game.err.substr(setting, 200);
}

TEST_F(ProgramEntryTest, NullDeviceRunsTheDeviceRendererOnTheNullBackEndAndWritesItsTrace)
{
    game.arguments = {"-NullDevice"};
    game.inputText = "WriteDeviceTrace trace.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/trace.txt");
    EXPECT_NE(trace.find("OpenAdapter -> Ok"), std::string::npos) << trace;
    EXPECT_NE(trace.find("CreateDevice"), std::string::npos) << trace;
}

TEST_F(ProgramEntryTest, WithoutDisplayAndEglTheDeviceFallsBackToTheNullBackEnd)
{
    game.environment.push_back("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json");
    game.inputText = "WriteDeviceTrace trace.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    EXPECT_NE(game.out.find(">! No display and no EGL: the device renderer runs on the null back end\n"),
              std::string::npos)
        << game.out;
    EXPECT_TRUE(std::filesystem::exists(folder / "home/.local/share/ridgerun/trace.txt"));
}

TEST_F(ProgramEntryTest, APipedTouchListShowsTheTriggerVolumeAtThePlayersStart)
{
    // The sample world starts player 1 at its "Plot1" node, inside the trigger volume's box and the
    // weather event volume's around it; the car's "COLLECT" sphere puts both volumes in the car's
    // touch list, the two lines after the car's. The line runs once the level is on screen.
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "PrintTouchLists\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const size_t mover = game.out.find(" at 250.00 0.05 50.00: 2 volume(s)\n");
    ASSERT_NE(mover, std::string::npos) << game.out;
    const size_t listEnd = game.out.find('\n', game.out.find('\n', game.out.find('\n', mover) + 1) + 1);
    for (const char* node : {"TRIGGER_NODE", "WXEVENT_NODE"}) {
        const std::string volume = "(*)   volume " + std::to_string(static_cast<int32_t>(NameKeyOf(node))) +
                                   " at 250.00 0.00 50.00\n";
        EXPECT_LT(game.out.find(volume, mover), listEnd) << node << game.out;
    }
}

TEST_F(ProgramEntryTest, APipedRunDrivesThePlayersVehicleOnTheAccelerateKeyAndTeleportsItToTheDummysChildren)
{
    // A copy of the sample data whose start-up script ends without leaving: once it has loaded the
    // level, the piped lines play it (a running script suspends play). Each "WaitFrames" lets frames
    // of play pass before the next line; "SetFrame 2" makes each frame two nominal steps.
    const std::string data = UseSampleCopy();
    std::string script = TempFolder::Read(data + "/User.tsc");
    const size_t exitLine = script.rfind("eXit");
    ASSERT_NE(exitLine, std::string::npos);
    folder.Write("data/User.tsc", script.erase(exitLine, 4));
    game.arguments = {"-NullRender"};
    // The accelerate key (keypad 0) is held for 60 frames, then let go; then, with teleporting on,
    // the player goes to the dummy's third child, to its child named "Start" (asked in capitals), and
    // to a child past the last one, each check a second after the one before.
    // The game camera is held, so that the level's camera keeps the spawn point's critter in play;
    // the player's vehicle, wrecked on the spawn point, is kept from its recovery meanwhile
    // ("ForceDestroyVehicle"), since the recovery's placement starts the game camera again.
    // Then player 0 rides a buggy that stands east of the sample crate, facing it: three times put
    // just short of the crate and pushed at 3 units a second, it deals one hit each time; while
    // the third releases the crate's collectible player 0 moves 8 units east, and the game logs
    // follow the collectible every 3 frames. Last a push at 5 into the empty box south of the crate,
    // a progress save, a reset of the game's agents and a restart from the save buffer.
    std::string crateLines = "TraceConsole crate.txt\nVehicleSpawn MESH_ID_BUGGY_OFF_2 228.5 205 270 player\nWaitFrames 5\n";
    for (int hit = 1; hit <= 3; ++hit)
        crateLines += "PlayerGotoCoord 226.55 -1 205\nWaitFrames 10\nVehiclePush 1 -3 0 0\nWaitFrames 8\nWriteGameLog hit" +
                      std::to_string(hit) + ".txt\n";
    crateLines += "PlayerGotoCoord 232 -1 205\n";
    for (int step = 0; step < 12; ++step)
        crateLines += "WaitFrames 3\nWriteGameLog gem" + std::to_string(step) + ".txt\n";
    crateLines += "PlayerGotoCoord 226.55 -1 199\nWaitFrames 10\nVehiclePush 1 -5 0 0\nWaitFrames 8\nWriteGameLog box.txt\n"
                  "SaveGameData\nWaitFrames 3\nREsetGame 1\nWaitFrames 3\nWriteGameLog reset.txt\n"
                  "RestartFromBufferSave\nWaitFrames 3\nWriteGameLog restored.txt\n";
    // "WriteDecorLog" first waits for the generation thread to catch up with the camera, so that the
    // buggies come down on the generated ground with the world's flats, under the level's, however
    // far the thread has come on a loaded machine.
    game.inputText = "WriteDecorLog decor.txt\nCameraCommand 0 9\nUnPause\nSetFrame 2\nWaitFrames 20\nWriteGameLog standing.txt\nPushKey 82\n"
                     "UpdateINPUTS\n"
                     "WaitFrames 60\nWriteGameLog driving.txt\nPushKey 82 0\nUpdateINPUTS\nWaitFrames 2\n"
                     "WriteGameLog released.txt\nActiveTeleport\nGotoDummyTeleport 2\nWaitFrames 2\n"
                     "WriteGameLog third.txt\nGotoDummyTeleport START\nWaitFrames 40\nWriteGameLog start.txt\n"
                     "GotoDummyTeleport 7\nWaitFrames 40\nWriteGameLog origin.txt\n"
                     "ForceDestroyVehicle\nPlayerGotoCoord 180 0 180\nWaitFrames 3\nWriteGameLog noticed.txt\nWaitFrames 60\n"
                     "WriteGameLog reacted.txt\nForceDestroyVehicle\n" + crateLines + "WaitFrames x\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    EXPECT_NE(game.out.find(">? WaitFrames answered false: \"WaitFrames x\""), std::string::npos) << game.out;
    const auto readLog = [this](const char* name) {
        return TempFolder::Read(folder / (std::string("home/.local/share/ridgerun/") + name));
    };
    // Player 0's control record (throttle, brake, steering) and where its vehicle stands.
    struct PlayerLines {
        float throttle = -1.0f;
        Vec3f vehicle;
        Vec3f player;
        int target = 0;
    };
    const auto readPlayer = [&readLog](const char* name) {
        const std::string log = readLog(name);
        PlayerLines out;
        const size_t controls = log.find(" controls ", log.find("  player P_BUGGY category 0 "));
        const size_t vehicle = log.find("  player vehicle at ");
        const size_t player = log.find("local player position ");
        const size_t target = log.find("teleport dummy ");
        EXPECT_NE(log.find("suspended 0 "), std::string::npos) << name << " is a frame of play\n" << log;
        if (controls == std::string::npos || vehicle == std::string::npos || player == std::string::npos ||
            target == std::string::npos) {
            ADD_FAILURE() << name << "\n" << log;
            return out;
        }
        EXPECT_EQ(std::sscanf(log.c_str() + controls, " controls %f", &out.throttle), 1);
        EXPECT_EQ(std::sscanf(log.c_str() + vehicle, "  player vehicle at %f %f %f", &out.vehicle.x, &out.vehicle.y,
                              &out.vehicle.z),
                  3);
        EXPECT_EQ(std::sscanf(log.c_str() + player, "local player position %f %f %f", &out.player.x, &out.player.y,
                              &out.player.z),
                  3);
        EXPECT_EQ(std::sscanf(log.c_str() + target, "teleport dummy %d", &out.target), 1);
        return out;
    };
    const PlayerLines standing = readPlayer("standing.txt");
    const PlayerLines driving = readPlayer("driving.txt");
    const PlayerLines released = readPlayer("released.txt");
    EXPECT_EQ(standing.throttle, 0.0f);
    EXPECT_EQ(driving.throttle, 1.0f) << "the held key is the record's throttle";
    EXPECT_EQ(released.throttle, 0.0f) << "and letting it go clears it";
    const float dx = driving.vehicle.x - standing.vehicle.x;
    const float dz = driving.vehicle.z - standing.vehicle.z;
    EXPECT_GT(std::hypot(dx, dz), 2.0f) << "the vehicle drove off";

    // Each teleport puts the player on its target at once and uses the target up (-1); the vehicle
    // comes with it (and rolls on a little with the speed it had).
    struct Case {
        const char* log;
        float x;
        float z;
    };
    for (const Case& c : {Case{"third.txt", 240.0f, 80.0f}, Case{"start.txt", 230.0f, 70.0f},
                          Case{"origin.txt", 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.log);
        const PlayerLines at = readPlayer(c.log);
        EXPECT_EQ(at.target, -1);
        EXPECT_NEAR(at.player.x, c.x, 1.0f);
        EXPECT_NEAR(at.player.z, c.z, 1.0f);
        EXPECT_NEAR(at.vehicle.x, c.x, 1.0f);
        EXPECT_NEAR(at.vehicle.z, c.z, 1.0f);
    }

    // The spawn point's critter is an enemy of the level library: it circles the spawn point (its
    // move reference) at 0.5 rad/s, unseeing while the player stands far off; with the player on
    // the spawn point it notices it, and once its noticing is over it waits with its reaction.
    struct Creature {
        float clock = 0.0f;
        float x = 0.0f;
        float z = 0.0f;
        char state[32] = {};
        char requested[32] = {};
        char command[32] = {};
        unsigned request = 0;
    };
    const auto readEnemy = [&readLog](const char* name) {
        const std::string log = readLog(name);
        Creature out;
        const size_t clock = log.find("level agent clock ");
        const size_t line = log.find("  creature enemy at ");
        if (clock == std::string::npos || line == std::string::npos) {
            ADD_FAILURE() << name << "\n" << log;
            return out;
        }
        EXPECT_EQ(std::sscanf(log.c_str() + clock, "level agent clock %f", &out.clock), 1);
        EXPECT_EQ(std::sscanf(log.c_str() + line, "  creature enemy at %f %*f %f state %31s requested %31s command %31s "
                                                  "request %x",
                              &out.x, &out.z, out.state, out.requested, out.command, &out.request),
                  6)
            << log.substr(line, 200);
        return out;
    };
    const Creature before = readEnemy("standing.txt");
    const Creature after = readEnemy("driving.txt");
    for (const Creature* c : {&before, &after}) {
        EXPECT_STREQ(c->state, "RUN");
        EXPECT_STREQ(c->command, "GOROUND");
        EXPECT_EQ(c->request & 0x50u, 0u) << "neither seen nor noticed";
    }
    const float turned = std::remainder(std::atan2(after.z - 180.0f, after.x - 180.0f) -
                                            std::atan2(before.z - 180.0f, before.x - 180.0f),
                                        6.2831853f);
    EXPECT_NEAR(turned / (after.clock - before.clock), 0.5f, 0.1f);
    const Creature noticing = readEnemy("noticed.txt");
    EXPECT_STREQ(noticing.state, "NOTICED");
    EXPECT_STREQ(noticing.command, "CHASE");
    const Creature reacted = readEnemy("reacted.txt");
    EXPECT_STREQ(reacted.state, "WAIT");
    EXPECT_STREQ(reacted.requested, "WAIT");
    EXPECT_STREQ(reacted.command, "CHASE");
    EXPECT_EQ(reacted.request & 0x40u, 0x40u) << "noticed";

    // The crate's two empty lives go first, then the third hit releases the collectible and breaks
    // the crate (its action lines hide it and show text 3 once); the missions hear of it.
    struct ItemStates {
        int crateHidden = -1, lives = -1, inside = -1, broken = -1;
        float x = 0.0f, y = 0.0f;
        int hidden = -1, collected = -1, ready = -1;
        int collectedNotices = -1, brokenNotices = -1;
        int boxLives = -1, boxBroken = -1;
    };
    const auto readItems = [&readLog](const std::string& name) {
        const std::string log = readLog(name.c_str());
        ItemStates out;
        const size_t crate = log.find("  breakable at 224.00 -1.00 205.00 ");
        const size_t box = log.find("  breakable at 224.00 -1.00 199.00 ");
        const size_t gem = log.find("  collectible at ");
        const size_t notices = log.find("mission notices ");
        if (crate == std::string::npos || box == std::string::npos || gem == std::string::npos ||
            notices == std::string::npos) {
            ADD_FAILURE() << name << "\n" << log;
            return out;
        }
        EXPECT_EQ(std::sscanf(log.c_str() + crate, "  breakable at %*f %*f %*f hidden %d lives %d inside %d broken %d",
                              &out.crateHidden, &out.lives, &out.inside, &out.broken),
                  4);
        EXPECT_EQ(std::sscanf(log.c_str() + box, "  breakable at %*f %*f %*f hidden %*d lives %d inside %*d broken %d",
                              &out.boxLives, &out.boxBroken),
                  2);
        EXPECT_EQ(std::sscanf(log.c_str() + gem, "  collectible at %f %f %*f hidden %d collected %d ready %d", &out.x,
                              &out.y, &out.hidden, &out.collected, &out.ready),
                  5);
        EXPECT_EQ(std::sscanf(log.c_str() + notices, "mission notices collected %d broken %d", &out.collectedNotices,
                              &out.brokenNotices),
                  2);
        return out;
    };
    struct Hit {
        int lives;
        int inside;
        int broken;
    };
    const Hit hits[] = {{2, 1, 0}, {1, 1, 0}, {0, 0, 1}};
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        const ItemStates after = readItems("hit" + std::to_string(hit) + ".txt");
        EXPECT_EQ(after.lives, hits[hit - 1].lives);
        EXPECT_EQ(after.inside, hits[hit - 1].inside);
        EXPECT_EQ(after.broken, hits[hit - 1].broken);
        EXPECT_EQ(after.crateHidden, after.broken) << "broken, its HIDE line hides it";
        EXPECT_EQ(after.hidden, 1 - after.broken) << "the collectible shows once released";
        EXPECT_EQ(after.brokenNotices, after.broken);
    }
    // Released, the collectible hops home (not ready, so not taken), then flies east to player 0,
    // is taken and hidden, and the missions hear of it.
    const ItemStates hopping = readItems("hit3.txt");
    EXPECT_EQ(hopping.ready, 0);
    EXPECT_EQ(hopping.collected, 0);
    int flying = 0;
    int taken = -1;
    for (int step = 0; step < 12 && taken < 0; ++step) {
        const ItemStates at = readItems("gem" + std::to_string(step) + ".txt");
        if (at.collected != 0)
            taken = step;
        else if (at.ready != 0 && at.x > 225.0f)
            ++flying;
        else
            EXPECT_EQ(at.collectedNotices, 0) << step;
    }
    EXPECT_GT(flying, 0) << "seen on its way to the player";
    ASSERT_GE(taken, 0) << "taken";
    const ItemStates collected = readItems("gem" + std::to_string(taken) + ".txt");
    EXPECT_EQ(collected.hidden, 1);
    EXPECT_EQ(collected.collectedNotices, 1);
    EXPECT_EQ(collected.brokenNotices, 1);
    // The crate's action lines and the collectible's ran, each text line followed by "VOID".
    const std::string lines = readLog("crate.txt");
    EXPECT_NE(lines.find("AddTextInfos -1 3\nVOID\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("AddTextInfos -1 4\nVOID\n"), std::string::npos) << lines;

    // A push at 5 deals two hits: the empty box of two lives breaks at once.
    const ItemStates box = readItems("box.txt");
    EXPECT_EQ(box.boxLives, 0);
    EXPECT_EQ(box.boxBroken, 1);
    EXPECT_EQ(box.brokenNotices, 2);
    // The reset puts the items back as placed; the restart gives the saved ones their saved state:
    // the crate broken and hidden, its collectible taken and hidden. The box is not saved.
    const ItemStates reset = readItems("reset.txt");
    EXPECT_EQ(reset.broken, 0);
    EXPECT_EQ(reset.collected, 0);
    EXPECT_EQ(reset.boxBroken, 0);
    const ItemStates restored = readItems("restored.txt");
    EXPECT_EQ(restored.broken, 1);
    EXPECT_EQ(restored.lives, 0);
    EXPECT_EQ(restored.crateHidden, 1);
    EXPECT_EQ(restored.collected, 1);
    EXPECT_EQ(restored.hidden, 1);
    EXPECT_EQ(restored.boxBroken, 0);
}

TEST_F(ProgramEntryTest, APipedRunListsTheConditionSwitchesThatTheSampleCoursesRaceDrives)
{
    // The sample world's switches answer the race "SAMPLE_COURSE" (race 4): teleporting to it moves
    // one onto the course start, its start hides another and streams the world reference's piece in
    // again, its end shows a third and releases the piece; the road-blocking one closes the second
    // sample road while the race runs, so that the route across it costs it as closed.
    const std::string data = UseSampleCopy();
    std::string script = TempFolder::Read(data + "/User.tsc");
    const size_t exitLine = script.rfind("eXit");
    ASSERT_NE(exitLine, std::string::npos);
    folder.Write("data/User.tsc", script.erase(exitLine, 4));
    game.arguments = {"-NullRender"};
    game.inputText = "UnPause\nWaitFrames 3\nWriteGameLog start.txt\nTeleportToMissionName SAMPLE_COURSE\nWaitFrames 5\n"
                     "WriteGameLog teleport.txt\nRestartMission 4\nWaitFrames 5\nWriteGameLog race.txt\n"
                     "GpsRoute 20 0 175 10\nKillMission\nWaitFrames 5\nWriteGameLog killed.txt\nGpsRoute 20 0 175 10\n"
                     "RestartMission 4\nWaitFrames 30\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string output = folder / "home/.local/share/ridgerun/";
    auto record = [](const char* node) {
        char text[32];
        std::snprintf(text, sizeof(text), "condition #%08X at ", NameKeyOf(node));
        return std::string(text);
    };
    auto line = [](const std::string& log, const std::string& start) {
        const size_t at = log.find(start);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    const std::string start = TempFolder::Read(output + "start.txt");
    EXPECT_NE(start.find("conditions 10 "), std::string::npos) << start;
    EXPECT_NE(line(start, record("COND_MISSION")).find(" sons 1 default 0 "), std::string::npos) << start;
    EXPECT_NE(line(start, record("COND_MISSION")).find(" entries 4 outcome hidden hidden 1 event 7 "), std::string::npos);
    EXPECT_NE(start.find("    entry 0 condition 4 action 3 mission #"), std::string::npos) << start;

    const std::string teleport = TempFolder::Read(output + "teleport.txt");
    EXPECT_NE(line(teleport, record("COND_TELEP")).find("at 250.00 0.00 320.00 "), std::string::npos) << teleport;
    EXPECT_NE(line(teleport, record("COND_TELEP")).find(" event 1 fired 1 "), std::string::npos) << teleport;
    const std::string race = TempFolder::Read(output + "race.txt");
    EXPECT_NE(line(race, record("COND_START")).find(" event 6 fired 1 outcome hidden"), std::string::npos) << race;
    EXPECT_NE(line(race, record("COND_ROAD")).find(" outcome shown hidden 0 "), std::string::npos) << race;
    const std::string killed = TempFolder::Read(output + "killed.txt");
    EXPECT_NE(line(killed, record("COND_END")).find(" event 7 fired 1 outcome shown"), std::string::npos) << killed;
    EXPECT_NE(line(killed, record("COND_ROAD")).find(" outcome hidden hidden 1 "), std::string::npos) << killed;
    EXPECT_NE(line(killed, record("REF_NODE")).find(" event 7 fired 2 "), std::string::npos) << killed;

    // Closed while the race runs, a road again once it is quit.
    const size_t during = game.out.find("GpsRoute 20.00 0.00 to 175.00 10.00");
    ASSERT_NE(during, std::string::npos) << game.out;
    const size_t after = game.out.find("GpsRoute 20.00 0.00 to 175.00 10.00", during + 1);
    ASSERT_NE(after, std::string::npos) << game.out;
    const size_t closedCost = game.out.find("cost ", during);
    EXPECT_GT(std::atof(game.out.c_str() + closedCost + 5), 1000000.0) << game.out;
    EXPECT_EQ(game.out.find("cost ", after), game.out.find("cost 107.185\n", after)) << game.out;
    // Loaded near the player at the start, streamed in again by the second start after its release.
    const size_t loaded = game.out.find(">! LoadWorldRef SAMPLE_REF:");
    ASSERT_NE(loaded, std::string::npos) << game.out;
    EXPECT_NE(game.out.find(">! LoadWorldRef SAMPLE_REF:", loaded + 1), std::string::npos) << game.out;
}

TEST_F(ProgramEntryTest, InputStateShowsAPlayerDeviceOfTheRunningGame)
{
    game.arguments = {"-NullRender"};
    game.inputText = "AddJoyStick\nInputState 0\nInputState 4\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.err;
    EXPECT_NE(game.out.find("InputState 0: activity 0, pad kind 0\n"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("InputState 4:"), std::string::npos) << game.out;
}

TEST_F(ProgramEntryTest, APushedKeyDrivesItsDefaultBindingInTheRunningGame)
{
    // Key 81 (keypad 3) is the first default binding: channel 0 of every player device.
    game.environment.push_back("SDL_VIDEODRIVER=dummy");
    game.arguments = {"-NullDevice"};
    game.inputText = "AddJoyStick\nPushKey 81\nUpdateINPUTS\nInputState 0\nPushKey 81 0\nUpdateINPUTS\nInputState 0\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const size_t pressed = game.out.find("InputState 0: activity -1,");
    ASSERT_NE(pressed, std::string::npos) << game.out;
    const size_t released = game.out.find("InputState 0: activity 0,", pressed);
    ASSERT_NE(released, std::string::npos) << game.out;
    const std::string whilePressed = game.out.substr(pressed, released - pressed);
    EXPECT_NE(whilePressed.find("  channel 0 = 1\n"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("  channel 0 = ", released), std::string::npos) << game.out;
}

namespace {

// A pixel of a 32-bit top-first TGA as red, green, blue.
struct ShotPixel {
    int red;
    int green;
    int blue;
};

// Where the level capture shows the sky's level-of-detail object: its near node's plate (a patch's
// middle) and its far node's.
constexpr int kLodNearX = 70;
constexpr int kLodNearY = 120;
constexpr int kLodFarX = 40;
constexpr int kLodFarY = 205;

ShotPixel PixelOfShot(const std::string& file, int width, int x, int y)
{
    const size_t at = 18 + (static_cast<size_t>(y) * width + x) * 4;
    return {static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]), static_cast<uint8_t>(file[at])};
}

// The grass texel (76, 153, 51) and the earth texel (153, 114, 63) under the level's light, which
// scales each channel (and may saturate it): grass stays green above red above blue, earth keeps red
// at or above green, both above blue.
// The mean of the pixels within reach of (x, y) on a shot of the given width: a patch of a few
// squares of a checked texture.
ShotPixel PatchOfShot(const std::string& file, int width, int x, int y)
{
    constexpr int kReach = 6;
    ShotPixel sum{0, 0, 0};
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const ShotPixel p = PixelOfShot(file, width, x + dx, y + dy);
            sum = {sum.red + p.red, sum.green + p.green, sum.blue + p.blue};
        }
    constexpr int kCount = (2 * kReach + 1) * (2 * kReach + 1);
    return {sum.red / kCount, sum.green / kCount, sum.blue / kCount};
}

bool LooksLikeGrass(const ShotPixel& p)
{
    return p.green > p.red && p.red > p.blue;
}

bool LooksLikeEarth(const ShotPixel& p)
{
    return p.red >= p.green && p.green > p.blue && p.red > 0;
}

// The rows of the 800 x 600 shot that show only ground: below the boxes, down to the bottom.
constexpr int kGroundShotFirstRow = 450;
constexpr int kGroundShotRows = 150;

// The share of the ground's pixels that have a channel at or near its top (a washed-out picture).
double SaturatedGroundShare(const std::string& shot, int width)
{
    int saturated = 0;
    for (int y = kGroundShotFirstRow; y < kGroundShotFirstRow + kGroundShotRows; ++y) {
        for (int x = 0; x < width; ++x) {
            const ShotPixel p = PixelOfShot(shot, width, x, y);
            if (std::max({p.red, p.green, p.blue}) >= 250)
                ++saturated;
        }
    }
    return static_cast<double>(saturated) / (kGroundShotRows * width);
}

} // namespace

TEST_F(SampleLevelRunTest, APipedScreenShotWaitsForTheLevelAndShowsItsTexturedGround)
{
    // The line arrives at once, but runs only when the start-up script has put the level on screen.
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("level.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    EXPECT_EQ(shot[2], 2);
    EXPECT_EQ(shot[17] & 0x20, 0x20);
    // The ground's grass square under the camera and an earth square to its left (the level camera
    // looks along the ground's diagonal from its middle), under an exposure that leaves them their
    // colours: hardly any pixel of the ground is washed out to the top of a channel.
    EXPECT_LT(SaturatedGroundShare(shot, kWidth), 0.05);
    const ShotPixel grass = PixelOfShot(shot, kWidth, 400, 590);
    EXPECT_TRUE(LooksLikeGrass(grass)) << grass.red << " " << grass.green << " " << grass.blue;
    const ShotPixel earth = PixelOfShot(shot, kWidth, 200, 450);
    EXPECT_TRUE(LooksLikeEarth(earth)) << earth.red << " " << earth.green << " " << earth.blue;
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheSkyAboveTheHorizon)
{
    // The dome comes with the generation thread's first decor pass: "WriteDecorLog" waits for the
    // thread to catch up with its camera, and the next frame draws what it posted.
    // The decor log lists the species the world's "TREES" and "BUSHES" layers brought, each with its
    // models and the property block its attached text gave: the sapling, then the oak.
    const std::string decor = SharedOutput("decor.txt");
    EXPECT_NE(decor.find("species trees 1 "), std::string::npos) << decor;
    EXPECT_NE(decor.find(" unusable 0 crown 0.889 lods 2 parts 1 1\nsize 0.0990 0.1310\n"), std::string::npos);
    EXPECT_NE(decor.find(" unusable 0 crown 0.889 lods 2 parts 1 1\nsize 0.6490 0.9010\n"), std::string::npos);
    EXPECT_NE(decor.find("species bushes 1 "), std::string::npos);
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("level.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // Above the horizon (row 320), left and right of the column: the generated world's sky dome in
    // the daylight, neither black nor the frame's clear colour (0, 8, 40), and at least as blue as red.
    for (const auto& [x, y] : {std::pair{400, 10}, {400, 100}, {100, 200}, {720, 150}, {460, 220}}) {
        const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
        const bool clearColour = p.red <= 4 && std::abs(p.green - 8) <= 4 && std::abs(p.blue - 40) <= 4;
        EXPECT_FALSE(clearColour) << x << ", " << y;
        EXPECT_GT(p.red + p.green + p.blue, 3 * 40) << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
        EXPECT_GE(p.blue, p.red) << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
    }
}

TEST_F(SampleLevelRunTest, TheDecorCellsAroundTheCameraPostTheirLandscapeAndGrass)
{
    // The first decor passes generate the cells around the generation camera: the small ones post
    // their ground splats (on the no-decal ground layer away from the road) and their grass.
    const std::string decor = SharedOutput("decor.txt");
    const size_t layers = decor.find("landscape layers ");
    ASSERT_NE(layers, std::string::npos) << decor.substr(0, 2000);
    const std::string line = decor.substr(layers, decor.find('\n', layers) - layers);
    EXPECT_NE(line.find(" GRASS:"), std::string::npos) << line;
    EXPECT_NE(line.find(" NODECAL_GROUND:"), std::string::npos) << line;
    EXPECT_NE(decor.find("\ngrass primitives 1\nprimitive "), std::string::npos);
    EXPECT_NE(decor.find(" layer 3 format 35 material 4095 "), std::string::npos);
    // The sample world's flat around the level camera keeps the grass out of the camera's cell; a
    // cell beyond it grows its tufts.
    const auto grassOfCell = [&decor](const std::string& cell) {
        const size_t at = decor.find("\ncell " + cell + " size 24 ");
        const size_t grass = at == std::string::npos ? at : decor.find("\ngrass primitives ", at);
        return grass == std::string::npos ? std::string("none") : decor.substr(grass + 1, 18);
    };
    EXPECT_EQ(grassOfCell("204 204"), "grass primitives 0");
    EXPECT_EQ(grassOfCell("156 156"), "grass primitives 1");
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    // The capture after play: within 30 units of the level camera the sample world's flat holds the
    // generated ground just under the level's ground, and back up to the eye by 40 units, and grows
    // no grass there, so the level's ground shows as the level draws it. Through the blended box on
    // the left: the sky, below it the band of grass tufts standing at the horizon beyond the flat
    // (dark, far less blue than the sky), and below that the textured landscape (its detail textures
    // tinted by the ground colour: brighter than the grass and redder than blue), none of them the
    // frame's clear colour.
    const std::string shot = SharedOutput("ground.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    for (const auto& [x, y] : {std::pair{20, 590}, {500, 450}}) {
        const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
        EXPECT_GT(p.red + p.green + p.blue, 3 * 60) << x << ", " << y;
    }
    const ShotPixel sky = PatchOfShot(shot, kWidth, 80, 264);
    const ShotPixel grass = PatchOfShot(shot, kWidth, 80, 300);
    const ShotPixel land = PatchOfShot(shot, kWidth, 80, 360);
    const auto text = [](const ShotPixel& p) {
        return std::to_string(p.red) + " " + std::to_string(p.green) + " " + std::to_string(p.blue);
    };
    for (const ShotPixel* p : {&sky, &grass, &land})
        EXPECT_FALSE(p->red <= 4 && std::abs(p->green - 8) <= 4 && std::abs(p->blue - 40) <= 4) << text(*p);
    EXPECT_GE(sky.blue, sky.red) << text(sky);
    EXPECT_LT(grass.blue + 30, sky.blue) << "grass " << text(grass) << ", sky " << text(sky);
    EXPECT_LT(grass.red + grass.green + grass.blue + 60, sky.red + sky.green + sky.blue);
    EXPECT_GT(land.red + land.green + land.blue, grass.red + grass.green + grass.blue + 60)
        << "landscape " << text(land) << ", grass " << text(grass);
    EXPECT_GT(land.red, land.blue) << text(land);
}

TEST_F(SampleLevelRunTest, FromTheStartPointTheLakeLiesBeyondTheTexturedLandscapeAndTheGrass)
{
    // The decor around the camera over the start point lists the lake's water on WATERLAKE, posted
    // by a cell under the lake's point (200, 250).
    const std::string decor = SharedOutput("startdecor.txt");
    const size_t layers = decor.find("landscape layers ");
    ASSERT_NE(layers, std::string::npos) << decor.substr(0, 2000);
    EXPECT_NE(decor.substr(layers, decor.find('\n', layers) - layers).find(" WATERLAKE:"), std::string::npos);
    bool lakeCell = false;
    std::istringstream lines(decor);
    bool underLake = false;
    for (std::string line; std::getline(lines, line);) {
        float x = 0.0f;
        float z = 0.0f;
        float size = 0.0f;
        if (std::sscanf(line.c_str(), "cell %f %f size %f", &x, &z, &size) == 3)
            underLake = std::fabs(x - 200.0f) <= 0.5f * size && std::fabs(z - 250.0f) <= 0.5f * size;
        lakeCell = lakeCell || (underLake && line.find(" layer 14 format 21 ") != std::string::npos);
    }
    EXPECT_TRUE(lakeCell) << "no cell under (200, 250) posts lake water";
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    // Below the horizon (row 272): the lake, a band around row 297 in the middle, lit as water
    // turning to the sky; the textured landscape before it, redder than blue; the grass tufts along
    // the bottom rows, greener and less blue than the landscape. None is the frame's clear colour.
    // The level's pale ground around the level camera, in view beyond the landscape, lowers the
    // picture's exposure: the grass's blue is compared as its share of the patch's brightness.
    const std::string shot = SharedOutput("start.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    const auto mean = [&shot](int x0, int y0, int x1, int y1) {
        ShotPixel sum{0, 0, 0};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
                sum = {sum.red + p.red, sum.green + p.green, sum.blue + p.blue};
            }
        const int count = (x1 - x0 + 1) * (y1 - y0 + 1);
        return ShotPixel{sum.red / count, sum.green / count, sum.blue / count};
    };
    const auto text = [](const ShotPixel& p) {
        return std::to_string(p.red) + " " + std::to_string(p.green) + " " + std::to_string(p.blue);
    };
    const auto sum = [](const ShotPixel& p) { return p.red + p.green + p.blue; };
    const ShotPixel water = mean(330, 294, 450, 300);
    const ShotPixel land = mean(100, 380, 700, 460);
    const ShotPixel grass = mean(100, 560, 700, 599);
    for (const ShotPixel* p : {&water, &land, &grass})
        EXPECT_FALSE(p->red <= 4 && std::abs(p->green - 8) <= 4 && std::abs(p->blue - 40) <= 4) << text(*p);
    EXPECT_GE(water.blue, water.red + 30) << "water " << text(water);
    EXPECT_GT(sum(water), sum(land) + 150) << "water " << text(water) << ", landscape " << text(land);
    EXPECT_GT(land.red, land.blue + 15) << "landscape " << text(land);
    EXPECT_GT(grass.green - grass.red, land.green - land.red + 6) << "grass " << text(grass) << ", landscape " << text(land);
    EXPECT_LT(grass.blue * sum(land) + sum(grass) * sum(land) / 100, land.blue * sum(grass))
        << "grass " << text(grass) << ", landscape " << text(land);
}

TEST_F(SampleLevelRunTest, TheForestLayerGrowsTreesAroundTheLevelCameraAndTheOakLeftOfTheCrateShowsItsLeaves)
{
    // The world's forest layer lets trees grow everywhere: the decor log lists those within 200 units
    // of the camera, saplings (species 1) on most sites and oaks (species 2) on few, among them the
    // oak that stands 62 units ahead of the level camera, left of the crate.
    const std::string decor = SharedOutput("decor.txt");
    size_t saplings = 0;
    size_t oaks = 0;
    for (size_t at = decor.find("\nplant tree "); at != std::string::npos; at = decor.find("\nplant tree ", at + 1)) {
        const size_t species = decor.find(" species ", at);
        (decor.compare(species, 11, " species 1 ") == 0 ? saplings : oaks) += 1;
    }
    EXPECT_GT(saplings, 50u) << decor;
    EXPECT_GT(oaks, 3u);
    EXPECT_LT(oaks, saplings / 4);
    EXPECT_NE(decor.find("\nplant tree 167.20 0.00 144.80 species 2 scale 5.216 yaw 3.374 "), std::string::npos);
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    // Its crown rises over the row of boxes into the sky left of the crate: leaf-green pixels there,
    // where the sky is grey-blue, in the level's capture and in the one taken after a second of play.
    for (const char* name : {"level.tga", "trees.tga"}) {
        const std::string shot = SharedOutput(name);
        constexpr int kWidth = 800;
        ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << name;
        int leaves = 0;
        for (int y = 130; y <= 235; ++y)
            for (int x = 100; x <= 136; ++x) {
                const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
                leaves += p.green > p.red + 20 && p.green > p.blue + 20 ? 1 : 0;
            }
        EXPECT_GT(leaves, 300) << name;
    }
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheBoxOfEveryMeshMaterialRule)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("level.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The row of boxes 10 units ahead, from the left: blended, fading, two passes, morph target,
    // advertising surface. Their blue and white squares are at least as blue as red, where the ground
    // and the crates behind them are redder than blue. The horizon runs at about
    // y = 320; the fading box is twice as high as the others.
    struct Patch {
        const char* what;
        int x;
        int y;
        bool boxShows;  // else what lies behind it shows through: redder than blue
    };
    const Patch patches[] = {
        {"blended box against the sky", 40, 280, true},
        {"ground through the blended box", 40, 400, false},
        {"fading box against the sky", 220, 200, true},
        {"crate through the fading box", 220, 345, false},
        {"ground tinted blue through the two-pass box", 400, 400, true},
        {"morphed box", 580, 345, true},
        {"advertising surface", 760, 345, true},
    };
    for (const Patch& patch : patches) {
        const ShotPixel p = PatchOfShot(shot, kWidth, patch.x, patch.y);
        if (patch.boxShows)
            EXPECT_TRUE(p.blue >= p.red && p.blue > 0)
                << patch.what << ": " << p.red << " " << p.green << " " << p.blue;
        else
            EXPECT_GT(p.red, p.blue) << patch.what << ": " << p.red << " " << p.green << " " << p.blue;
    }
    // The two-pass box shows the scene behind it tinted blue: above the horizon (and the grass standing
    // at it) the grey sky turns deep blue.
    const ShotPixel sky = PatchOfShot(shot, kWidth, 400, 265);
    EXPECT_TRUE(sky.blue > 2 * sky.red && sky.blue > 2 * sky.green && sky.blue > 40)
        << sky.red << " " << sky.green << " " << sky.blue;
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheSkinnedRiderInTheBottomLeftCornerSwingingItsArms)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string first = SharedOutput("skin1.tga");
    const std::string second = SharedOutput("skin2.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(first.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    ASSERT_EQ(second.size(), first.size()) << shared->game.out;
    // The rider stands on the ground 5 units ahead and to the left, its pale skin drawn by the bones
    // of the sample skeleton: the head and trunk (first sub-mesh) stay where they are, nearly grey
    // where the earth beside it is far redder than blue.
    const auto pale = [](const ShotPixel& p) { return p.blue > 140 && p.red - p.blue < 45 && p.green > p.blue; };
    for (const std::string* shot : {&first, &second})
        for (const auto& [what, x, y] : {std::tuple{"head", 84, 458}, {"trunk", 85, 495}, {"leg", 77, 540}}) {
            const ShotPixel p = PixelOfShot(*shot, kWidth, x, y);
            EXPECT_TRUE(pale(p)) << what << ": " << p.red << " " << p.green << " " << p.blue;
        }
    const ShotPixel beside = PixelOfShot(first, kWidth, 20, 520);
    EXPECT_TRUE(LooksLikeEarth(beside) && !pale(beside)) << beside.red << " " << beside.green << " " << beside.blue;
    // Its skin agent plays the skin's animation: the arms (second sub-mesh) swing a quarter of a
    // swing apart, so that one of them at least has turned far between the captures.
    int moved = 0;
    for (int y = 450; y <= 558; ++y)
        for (int x = 45; x <= 123; ++x) {
            const ShotPixel a = PixelOfShot(first, kWidth, x, y);
            const ShotPixel b = PixelOfShot(second, kWidth, x, y);
            moved += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 60 ? 1 : 0;
        }
    EXPECT_GE(moved, 80) << "pixels of the rider that changed";
}

TEST_F(ProgramEntryTest, APipedRenderLogListsTheSkinsPalettePacketsAndBatchRecords)
{
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "WriteRenderLog skin.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/skin.txt");
    // One palette packet before each of the rider's two batch records.
    const size_t first = log.find("packet BlendMatrices\n  record ");
    ASSERT_NE(first, std::string::npos) << log.substr(0, 4000);
    EXPECT_NE(log.find("packet BlendMatrices\n  record ", first + 1), std::string::npos) << log.substr(0, 4000);
    EXPECT_NE(log.find("applies BlendMatrices"), std::string::npos);
}

TEST_F(ProgramEntryTest, APipedRenderLogListsTheMeshRecordsByTheirKinds)
{
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "WriteRenderLog meshes.txt\nWriteRenderLog lod.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/meshes.txt");
    // The two passes of type 13 (kinds 21 and 22), the blended and fading records (kind 19) and the
    // plain ones (kind 2).
    for (const char* kind : {"kind=21 ", "kind=22 ", "kind=19 ", "kind=2 "})
        EXPECT_NE(log.find(kind), std::string::npos) << kind << "\n" << log.substr(0, 4000);
    // The sky's level-of-detail object: the near node's level 0 (12 vertices, 12 triangles) and the
    // far node's level 1 (6 vertices, 4 triangles), each the one record of its plate.
    const std::string lod = TempFolder::Read(folder / "home/.local/share/ridgerun/lod.txt");
    for (const char* level : {"primitive=set vertices=12 primitives=12\n", "primitive=set vertices=6 primitives=4\n"})
        EXPECT_NE(lod.find(level), std::string::npos) << level << lod.substr(0, 4000);
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheCurvedSurfaceLitBetweenTheCrateAndThePillar)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("level.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The sheet's orange and cream squares, lit, where the grey-blue sky would be: redder than blue
    // and far from black, over its middle and towards its corners.
    for (const auto& [x, y] : {std::pair{470, 120}, {430, 85}, {505, 160}}) {
        const ShotPixel p = PatchOfShot(shot, kWidth, x, y);
        EXPECT_GT(p.red, p.blue + 40) << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
        EXPECT_GT(p.red, 120) << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
    }
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheLampsFlareAndTheLeafCardsRightOfThePillarButNotTheFlareBehindIt)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("level.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // Right of the pillar, the lamp's flare: its white core and violet halo over the grey sky, which
    // its visibility query found open; below it the field of green leaf cards, with sky between them.
    // The second flare lies straight behind the pillar: the pillar covers its query, so none of its
    // elements is drawn over the pillar's wood.
    const ShotPixel core = PixelOfShot(shot, kWidth, 672, 114);
    EXPECT_GT(core.red + core.green + core.blue, 3 * 210) << core.red << " " << core.green << " " << core.blue;
    const ShotPixel halo = PixelOfShot(shot, kWidth, 660, 114);
    EXPECT_TRUE(halo.red > halo.green + 15 && halo.blue > halo.green + 15)
        << halo.red << " " << halo.green << " " << halo.blue;
    const auto leaf = [](const ShotPixel& p) { return p.green > p.red + 30 && p.green > p.blue + 50; };
    for (const auto& [x, y] : {std::pair{648, 164}, {677, 186}, {691, 232}}) {
        const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
        EXPECT_TRUE(leaf(p)) << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
    }
    EXPECT_FALSE(leaf(PixelOfShot(shot, kWidth, 655, 175)));
    const ShotPixel wood = PixelOfShot(shot, kWidth, 592, 124);
    EXPECT_LT(wood.blue + 40, wood.green) << wood.red << " " << wood.green << " " << wood.blue;
}

TEST_F(SampleLevelRunTest, APipedScreenShotShowsTheNearLevelOfDetailObjectInLevel0AndTheFarOneInLevel1)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("lod.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The sky's level-of-detail object in the top left: 13 units out, its finest level's yellow
    // plate; 43.6 units out, beyond the 24 units of level 0, its coarser level's magenta plate.
    const auto yellow = [](const ShotPixel& p) { return p.red > p.blue + 60 && p.green > p.blue + 40; };
    const auto magenta = [](const ShotPixel& p) { return p.red > p.green + 40 && p.blue > p.green + 40; };
    const ShotPixel nearPlate = PatchOfShot(shot, kWidth, kLodNearX, kLodNearY);
    EXPECT_TRUE(yellow(nearPlate)) << nearPlate.red << " " << nearPlate.green << " " << nearPlate.blue;
    EXPECT_FALSE(magenta(nearPlate));
    const ShotPixel farPlate = PixelOfShot(shot, kWidth, kLodFarX, kLodFarY);
    EXPECT_TRUE(magenta(farPlate)) << farPlate.red << " " << farPlate.green << " " << farPlate.blue;
    EXPECT_FALSE(yellow(farPlate));
}

TEST_F(SampleLevelRunTest, TheLiquidCaptureShowsTheJetsRibbonsBetweenItsNozzleAndThePlate)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("liquid.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The ribbons, in the effects' water trail material, cross the middle of the picture from the
    // nozzle on the left towards the plate on the right, just above the horizon: pale and grey
    // against the blue sky and the level's ground, which have no such pixels; the snow of the run's
    // end is gone, and its flakes were small. The level's bright ground below the horizon lowers the
    // picture's exposure, so the ribbons show a middle grey.
    int grey = 0;
    for (int y = 200; y < 320; ++y)
        for (int x = 240; x < 620; ++x) {
            const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
            grey += p.red > 120 && std::abs(p.red - p.blue) <= 8 && std::abs(p.red - p.green) <= 8 ? 1 : 0;
        }
    EXPECT_GT(grey, 2000);
}

TEST_F(SampleLevelRunTest, TheEffectsCapturesShowTheSparksPlayingTheSkyBoxAndTheWaterMoving)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string first = SharedOutput("fx1.tga");
    const std::string second = SharedOutput("fx2.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(first.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    ASSERT_EQ(second.size(), first.size()) << shared->game.out;
    const auto count = [&](const std::string& shot, int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += test(PixelOfShot(shot, kWidth, x, y)) ? 1 : 0;
        return n;
    };
    // The sparks' node gets its particle agent once the game runs and a camera draws it; the agent,
    // woken in view, plays the sparks: orange quads rising between the crate and the curved sheet,
    // where the sky shows no orange.
    const auto orange = [](const ShotPixel& p) { return p.red > p.green + 30 && p.red > p.blue + 80; };
    EXPECT_GE(count(second, 305, 0, 411, 250, orange), 100) << "orange pixels of the sparks";
    // The sky box's light blue face behind the level, far bluer and greener than red where the
    // generated sky's grey is nearly even.
    for (const auto& [x, y] : {std::pair{712, 100}, {760, 160}, {740, 235}, {790, 120}})
        for (const std::string* shot : {&first, &second}) {
            const ShotPixel p = PatchOfShot(*shot, kWidth, x, y);
            EXPECT_TRUE(p.blue >= p.red + 25 && p.green >= p.red + 15)
                << x << ", " << y << ": " << p.red << " " << p.green << " " << p.blue;
        }
    // The water's height map moves on between the captures: its waves light the surface anew.
    const auto lit = [](const ShotPixel& p) { return p.red + p.green + p.blue > 3 * 40; };
    EXPECT_GE(count(second, 676, 0, 778, 85, lit), 5000) << "the water is drawn, not black";
    int moved = 0;
    for (int y = 0; y <= 85; ++y)
        for (int x = 676; x <= 778; ++x) {
            const ShotPixel a = PixelOfShot(first, kWidth, x, y);
            const ShotPixel b = PixelOfShot(second, kWidth, x, y);
            moved += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 30 ? 1 : 0;
        }
    EXPECT_GE(moved, 500) << "pixels of the water that changed";
}

TEST_F(SampleLevelRunTest, TheGpsRouteArrowsShowAheadOfTheCameraAlongTheRouteToTheLoopRoad)
{
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string plain = SharedOutput("noroute.tga");
    const std::string route = SharedOutput("route.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(plain.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    ASSERT_EQ(route.size(), plain.size()) << shared->game.out;
    // The ribbons' cyan below the horizon (row 80), where the ground and the road are redder than
    // blue and the sky does not reach: the route's capture shows several ribbons (about 2500 pixels
    // each when fully visible), the capture without a route none.
    const auto cyan = [](const std::string& shot) {
        int n = 0;
        for (int y = 120; y < 600; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
                n += p.blue > p.red + 40 && p.green > p.red + 30 ? 1 : 0;
            }
        return n;
    };
    EXPECT_LT(cyan(plain), 50) << "no route, no arrows";
    EXPECT_GE(cyan(route), 2000) << "the arrows along the route";
}

TEST_F(ProgramEntryTest, APipedRenderLogListsTheSurfacePatchesAtTheirLevelsAndTheEffectsOnceTheGameRuns)
{
    // Piped lines all run in the paused frame of the level's start: the effects' log comes from a
    // script whose lines each cost a frame, once the pause is lifted, so that the sparks play and the
    // route arrows run along the route from the player's start to the sample loop road.
    UseSampleCopy();
    std::string frames = "UnPause\nGpsRouteTo 400 0\nSetGPS3DVisibleState 1\nSetFrame 4\n";
    for (int frame = 0; frame < 8; ++frame)
        frames += "Help\n";
    folder.Write("data/FxFrames.tsc", frames + "SetFrame 0\nWriteRenderLog fx.txt\nWriteGameLog fxgame.txt\n");
    game.arguments = {"-NullRender"};
    game.inputText = "WriteRenderLog surfaces.txt\nSouRCe FxFrames.tsc\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/surfaces.txt");
    auto count = [&log](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    // The curved sheet's four opaque patches at level 3, two records each, in every frame kept; the
    // water's patch at level 8.
    EXPECT_GE(count("kind=2 pass=0 option=2 state=0x83 primitive=set vertices=16 primitives=26"), 4u)
        << log.substr(0, 4000);
    EXPECT_GE(count("kind=2 pass=0 option=0 state=0x8f primitive=set vertices=16 primitives=26"), 4u);
    EXPECT_GE(count("primitive=set vertices=81 primitives=156"), 1u);

    // The sky box's faces in view are strips of two triangles recorded first, drawn without depth.
    const std::string fx = TempFolder::Read(folder / "home/.local/share/ridgerun/fx.txt");
    EXPECT_NE(fx.find("record v0 #0 kind=1 pass=0 option=0 state=0xc primitive=set vertices=4 primitives=2"),
              std::string::npos)
        << fx.substr(0, 4000);
    // The sparks' batches: each opens the frame's bank of the particle ring for quads, gives back
    // what it did not write and queues one record of what it did, four vertices and two triangles
    // a particle, drawn blended (kind 18 or 19).
    int batches = 0;
    std::istringstream lines(fx);
    for (std::string line, written; std::getline(lines, line);) {
        if (line.find("particles v0 begin bank=") != std::string::npos) {
            EXPECT_NE(line.find(" quads"), std::string::npos) << line;
            std::getline(lines, written);
            int vertices = 0;
            int primitives = 0;
            ASSERT_EQ(std::sscanf(written.c_str(), "  particles v0 close written=%d", &vertices), 1) << written;
            if (vertices == 0)
                continue;   // nothing written, no record
            std::getline(lines, line);
            const size_t set = line.find("primitive=set vertices=");
            ASSERT_NE(set, std::string::npos) << line;
            ASSERT_EQ(std::sscanf(line.c_str() + set, "primitive=set vertices=%*d primitives=%d", &primitives), 1);
            EXPECT_TRUE(line.find(" kind=19 ") != std::string::npos || line.find(" kind=18 ") != std::string::npos)
                << line;
            EXPECT_NE(line.find(" vertices=" + std::to_string(vertices) + " "), std::string::npos) << line;
            EXPECT_EQ(vertices % 4, 0);
            EXPECT_EQ(primitives * 2, vertices);
            ++batches;
        }
    }
    EXPECT_GE(batches, 2) << "a batch in each frame that the sparks play in\n" << fx.substr(0, 4000);

    // The route arrows' sixteen ribbons, in the effects' layer 30, are drawn as strips of two
    // vertices a point joined into batches of at most 8191 vertices.
    int ribbonStrips = 0;
    std::istringstream records(fx);
    for (std::string line; std::getline(records, line);) {
        if (line.find(" record ") == std::string::npos || line.find(" kind=19 ") == std::string::npos ||
            line.find(" option=30 ") == std::string::npos)
            continue;
        int vertices = 0;
        int primitives = 0;
        const size_t set = line.find("primitive=set vertices=");
        ASSERT_NE(set, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + set, "primitive=set vertices=%d primitives=%d", &vertices, &primitives), 2);
        // The rain's bursts share the layer as quad lists (two triangles a quad), not strips.
        if (primitives * 2 == vertices && primitives != vertices - 2)
            continue;
        EXPECT_LE(vertices, 8191) << line;
        EXPECT_EQ(primitives, vertices - 2) << line;
        ++ribbonStrips;
    }
    EXPECT_GE(ribbonStrips, 1) << fx.substr(0, 4000);
    const std::string gameLog = TempFolder::Read(folder / "home/.local/share/ridgerun/fxgame.txt");
    EXPECT_NE(gameLog.find("navigator shown 1 map route 3 emitter on ribbons 16 layer 30 "), std::string::npos)
        << gameLog;
    for (const char* path : {"navigator smoothed points 3 ", "navigator guide points ", "navigator arrows points "})
        EXPECT_NE(gameLog.find(path), std::string::npos) << path;
    EXPECT_NE(gameLog.find("navigator ribbon 15 distance "), std::string::npos) << gameLog;
    // The effect table resolved from the sample effect library: every entry, the arrows' own among them.
    EXPECT_NE(gameLog.find("weather fx table 51 resolved 51\n"), std::string::npos) << gameLog;
    EXPECT_NE(gameLog.find("weather fx entry 21 FX_GPS_ARROW id 22 material yes rect 0.0000 0.0000 1.0000 1.0000\n"),
              std::string::npos);
    EXPECT_NE(gameLog.find("weather fx entry 29 FX_NAVIGATOR3D_LINE id 30 material yes rect 1.0000 0.0000 -1.0000"),
              std::string::npos);
}

TEST_F(ProgramEntryTest, APipedPoolLogListsTheRangesOfTheSampleWorldsMeshes)
{
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "WritePoolLog pools.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string log = TempFolder::Read(folder / "home/.local/share/ridgerun/pools.txt");
    // The meshes' vertex classes (one per stride, from 34 + 4096) hand out ranges, and so does
    // the index pool, which the meshes share with the layer primitives.
    std::istringstream lines(log);
    std::string line;
    bool inMeshClass = false;
    int meshRanges = 0;
    int indexRanges = 0;
    bool inIndexPool = false;
    while (std::getline(lines, line)) {
        if (line == "index pool")
            inIndexPool = true;
        if (line.rfind("type ", 0) == 0)
            inMeshClass = !inIndexPool && std::stoi(line.substr(5)) > 34 + 4096;
        if (line.rfind("used ", 0) == 0)
            (inIndexPool ? indexRanges : meshRanges) += inIndexPool || inMeshClass ? 1 : 0;
    }
    EXPECT_GE(meshRanges, 5) << log;
    EXPECT_GE(indexRanges, 5) << log;
}

namespace {

// The lines of the trace from its last frame's start on.
std::vector<std::string> LastTracedFrame(const std::string& trace)
{
    std::vector<std::string> lines;
    std::istringstream in(trace.substr(std::min(trace.rfind("BeginScene"), trace.size())));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(ProgramEntryTest, TheNullDeviceTracesTheSpotLightsCastersInTargetThirtyOneAndADrivenBuggysDirtShade)
{
    // The sample world's spot light behind the crate, its world's spot shadows on: a few frames
    // later the device renderer (on the recording back end) draws the casters with the shadow
    // programs into a screen-sized float target of its own, with a depth buffer of its own, after
    // clearing both to the far end, then gives the scene's targets back.
    // Before that a spawned buggy drives off on the sample ground, away from the level camera, and
    // gathers dirt.
    UseSampleCopy();
    std::string drive = "VehicleSpawn MESH_ID_BUGGY_OFF_2 195.8 195.8 225\nUnPause\nVehiclePad 1 1 0 0 0\nSetFrame 6\n";
    for (int frame = 0; frame < 50; ++frame)
        drive += "Help\n";
    folder.Write("data/Spot.tsc",
                 drive + "SetFrame 0\nSetSpotShadows SampleWorld 1\nHelp\nHelp\nWriteDeviceTrace trace.txt\n");
    RunBeforeExit("SouRCe Spot.tsc\n");
    game.arguments = {"-NullDevice"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string trace = TempFolder::Read(folder / "home/.local/share/ridgerun/trace.txt");
    const size_t made = trace.find(" 800x600 levels=1 usage=1 R32F Default");
    ASSERT_NE(made, std::string::npos) << "target 31 is made";
    const std::string target = trace.substr(trace.rfind('#', made), made - trace.rfind('#', made));
    const std::string shadowProgram = "Pixel ph_shadow";
    ASSERT_NE(trace.find(shadowProgram), std::string::npos);
    const std::vector<std::string> frame = LastTracedFrame(trace);
    const auto bound = std::find(frame.begin(), frame.end(), "SetRenderTarget 0 " + target + "/0 -> Ok");
    ASSERT_NE(bound, frame.end()) << target;
    const auto back = std::find_if(bound + 1, frame.end(),
                                   [](const std::string& l) { return l.rfind("SetRenderTarget 0 ", 0) == 0; });
    ASSERT_NE(back, frame.end());
    std::string depthBefore;
    for (auto line = frame.begin(); line != bound; ++line)
        if (line->rfind("SetDepthStencilSurface ", 0) == 0)
            depthBefore = *line;
    int draws = 0;
    bool cleared = false;
    std::string depthDuring;
    for (auto line = bound; line != back; ++line) {
        cleared = cleared || line->rfind("Clear rects=1 flags=7 color=ffffffff z=1", 0) == 0;
        draws += line->rfind("DrawIndexedPrimitive ", 0) == 0 ? 1 : 0;
        if (line->rfind("SetDepthStencilSurface ", 0) == 0)
            depthDuring = *line;
    }
    EXPECT_TRUE(cleared);
    EXPECT_GE(draws, 3) << "the ground, the crate and the boxes in the light's view";
    EXPECT_FALSE(depthDuring.empty());
    EXPECT_NE(depthDuring, depthBefore) << "a depth buffer of its own";
    const auto depthAfter = std::find_if(back, frame.end(),
                                         [](const std::string& l) { return l.rfind("SetDepthStencilSurface ", 0) == 0; });
    ASSERT_NE(depthAfter, frame.end());
    EXPECT_EQ(*depthAfter, depthBefore) << "the scene's depth buffer is bound again";

    // The buggy's dirt shade reaches the first float4 of its body's and its rider's user constants
    // (the other 28 values 0), as the trace shows each upload of them: 0 at first, then each value
    // pushed more than 0.025 from the one before; a dirty shade on both skeletons.
    std::vector<float> shades;
    int dirtyLines = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("UserConstant 114 ", 0) != 0)
            continue;
        std::istringstream words(line.substr(17));
        std::vector<float> v;
        for (float x = 0.0f; words >> x;)
            v.push_back(x);
        ASSERT_EQ(v.size(), 32u) << line;
        const bool shade = v[1] == v[0] && v[2] == v[0] && v[3] == v[0] &&
                           std::all_of(v.begin() + 4, v.end(), [](float x) { return x == 0.0f; });
        if (!shade)
            continue;
        if (shades.empty() || shades.back() != v[0])
            shades.push_back(v[0]);
        dirtyLines += v[0] > 0.025f ? 1 : 0;
    }
    ASSERT_GE(shades.size(), 2u) << "a clean shade, then a dirty one";
    EXPECT_EQ(shades.front(), 0.0f);
    for (size_t i = 1; i < shades.size(); ++i)
        EXPECT_GT(std::fabs(shades[i] - shades[i - 1]), 0.025f) << i;
    EXPECT_GE(dirtyLines, 2) << "the body's and the rider's skeletons";
}

TEST_F(ProgramEntryTest, TheNullDeviceTracesTheLiquidJetsRibbonsAndItsPlateFadesUntilItHides)
{
    // The sample world's jet, 2 units up at (216, 197), sprays along -x at a plate that its
    // particles wash. A few frames into play the device renderer (on the recording back end) draws
    // each particle as a strip of two vertices a trail point: the texture's v from 0 at the head to
    // 1 at the last point, u 0 and 1 across, the particle's alpha times 0.99. Later the game log
    // shows the plate fading, then hidden. Every frame steps a fixed 1/60 s: on a quiet machine
    // ten frames of real time can end before the jet has sprayed four particles.
    const std::string data = UseSampleCopy();
    std::string script = TempFolder::Read(data + "/User.tsc");
    const size_t exitLine = script.rfind("eXit");
    ASSERT_NE(exitLine, std::string::npos);
    folder.Write("data/User.tsc", script.erase(exitLine, 4));
    game.arguments = {"-NullDevice"};
    game.inputText = "CameraCommand 0 9\nSetFrame 1\nUnPause\nWaitFrames 10\nWriteDeviceTrace trace.txt\nSetFrame 4\n"
                     "WaitFrames 30\nWriteGameLog fading.txt\nWaitFrames 60\nWriteGameLog washed.txt\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string output = folder / "home/.local/share/ridgerun/";
    const std::vector<std::string> frame = LastTracedFrame(TempFolder::Read(output + "trace.txt"));
    int ribbons = 0;
    for (auto line = frame.begin(); line != frame.end(); ++line) {
        if (line->rfind("DrawPrimitive TriangleStrip ", 0) != 0)
            continue;
        std::vector<std::vector<float>> vertices;
        for (auto v = line + 1; v != frame.end() && v->rfind("StripVertex ", 0) == 0; ++v) {
            std::istringstream words(v->substr(12));
            std::vector<float> values;
            for (float x = 0.0f; words >> x;)
                values.push_back(x);
            ASSERT_EQ(values.size(), 10u) << *v;
            vertices.push_back(values);
        }
        if (vertices.empty() || std::fabs(vertices[0][0] - 215.0f) > 4.0f || std::fabs(vertices[0][2] - 197.0f) > 1.0f)
            continue;
        ++ribbons;
        ASSERT_EQ(vertices.size() % 2, 0u);
        const size_t points = vertices.size() / 2;
        ASSERT_GE(points, 2u);
        for (size_t i = 0; i < points; ++i) {
            const std::vector<float>& a = vertices[2 * i];
            const std::vector<float>& b = vertices[2 * i + 1];
            const float v = static_cast<float>(i) / static_cast<float>(points - 1);
            EXPECT_NEAR(a[9], v, 1e-5f) << *line;
            EXPECT_NEAR(b[9], v, 1e-5f);
            EXPECT_EQ(a[8], 0.0f);
            EXPECT_EQ(b[8], 1.0f);
            EXPECT_NEAR(a[7], 0.99f, 1e-5f);
        }
    }
    EXPECT_GT(ribbons, 3) << "the jet's particles in flight";
    // The plate's line: its wash amount, the wash it took, its alpha and whether it is hidden.
    const auto plate = [&output](const char* name) {
        const std::string log = TempFolder::Read(output + name);
        const std::string key = "  washed " + std::to_string(NameKeyOf("WASH_NODE")) + " amount 500.0 wash ";
        const size_t at = log.find(key);
        std::istringstream words(at != std::string::npos ? log.substr(at + key.size()) : std::string());
        float wash = -1.0f;
        float alpha = -1.0f;
        int hidden = -1;
        std::string word;
        words >> wash >> word >> alpha >> word >> hidden;
        return std::tuple{wash, alpha, hidden};
    };
    const auto [fadingWash, fadingAlpha, fadingHidden] = plate("fading.txt");
    EXPECT_GT(fadingWash, 0.0f);
    EXPECT_LT(fadingAlpha, 1.0f);
    EXPECT_GE(fadingAlpha, 0.1f);
    EXPECT_EQ(fadingHidden, 0);
    const auto [washedWash, washedAlpha, washedHidden] = plate("washed.txt");
    EXPECT_GE(washedWash, 500.0f);
    EXPECT_EQ(washedHidden, 1);
}

TEST_F(SampleLevelRunTest, WithSpotShadowsAPipedScreenShotShowsTheCratesShadowOnTheGroundBeforeIt)
{
    // The spot light behind the crate looks down past it towards the level camera and lights the
    // ground there: with its world's spot shadows on, the lit programs read its map and leave its
    // light out where the crate hides the ground from it, before the crate, which is darker than
    // without; the sky, and the ground outside its cone, are not.
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";

    const std::string plain = SharedOutput("plain.tga");
    const std::string shadowed = SharedOutput("shadowed.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(plain.size(), 18u + kWidth * 600u * 4u);
    ASSERT_EQ(shadowed.size(), plain.size());
    const auto change = [&](int x, int y) {
        const ShotPixel a = PixelOfShot(plain, kWidth, x, y);
        const ShotPixel b = PixelOfShot(shadowed, kWidth, x, y);
        return (b.red + b.green + b.blue) - (a.red + a.green + a.blue);
    };
    for (const auto& [x, y] : {std::pair{180, 440}, std::pair{320, 400}})
        EXPECT_LE(change(x, y), -12) << x << " " << y;
    for (const auto& [x, y] : {std::pair{720, 150}, std::pair{400, 560}}) {
        EXPECT_GE(change(x, y), -4) << x << " " << y;
        EXPECT_LE(change(x, y), 4) << x << " " << y;
    }
}

TEST_F(SampleLevelRunTest, ThePillarsShadowVolumeDarkensTheGroundBehindItAndNothingBeside)
{
    // Seen from high beside the pillar, its shadow runs over the ground from its foot towards the
    // camera: there the stencil pass darkens the ground's tile to well under the brightness it
    // keeps a little to either side of the shadow.
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = SharedOutput("pillar.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u);
    const auto brightness = [&](int x, int y) {
        const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
        return p.red + p.green + p.blue;
    };
    const int shadowed = brightness(430, 470);
    for (const int x : {380, 480}) {
        SCOPED_TRACE(x);
        EXPECT_LE(shadowed * 10, brightness(x, 470) * 8);
        EXPECT_NEAR(brightness(x, 470), brightness(x, 420), 6) << "the lit ground is even beside the shadow";
    }
}

TEST_F(SampleLevelRunTest, TheSampleWorldsOmniLightBrightensTheGroundWhereItFalls)
{
    // The sample world's light stands just above the ground, ahead of the level camera and to its
    // right. The shared capture of the sample world, then one of a copy whose light is not gathered
    // (its object without the flag 0x400000), built from the same manifest.
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string data = UseSampleCopy();
    std::string text = TempFolder::Read(data + "/SampleWorld.DPC.txt");
    const std::string gathered = "    key u32 0x00400008\n";
    const size_t flags = text.find(gathered);
    ASSERT_NE(flags, std::string::npos);
    text.replace(flags, gathered.size(), "    key u32 0x00000008\n");
    BigFileManifest manifest;
    manifest.fileFolder = data;
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
    folder.Write("data/WORLD/SAMPLE.DPC", std::string(bytes.begin(), bytes.end()));
    game.inputText = "WriteDecorLog decor.txt\nScreenShot unlit.tga\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;

    const std::string lit = SharedOutput("level.tga");
    const std::string unlit = TempFolder::Read(folder / "home/.local/share/ridgerun/unlit.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(lit.size(), 18u + kWidth * 600u * 4u);
    ASSERT_EQ(unlit.size(), lit.size());
    const auto brightness = [](const std::string& shot, int x, int y) {
        const ShotPixel p = PixelOfShot(shot, kWidth, x, y);
        return p.red + p.green + p.blue;
    };
    // The ground under the light is brighter; the ground far to its left is not, nor the sky
    // beyond the light.
    EXPECT_GE(brightness(lit, 700, 570), brightness(unlit, 700, 570) + 8);
    EXPECT_LE(brightness(lit, 100, 560), brightness(unlit, 100, 560) + 2);
    EXPECT_LE(brightness(lit, 720, 150), brightness(unlit, 720, 150) + 2);
}

TEST_F(ProgramEntryTest, ATypedLineThatFailsGetsOneLineSayingWhy)
{
    // Without a start-up script the typed lines run at once; the good ones print nothing.
    game.arguments = {"-NullRender", "-Nope"};
    game.inputText = "NoSuchCommand\nSetTimeFactor abc\nSetTimeFactor 1\n\n   \nSouRCe missing.tsc\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    EXPECT_NE(game.out.find(">? Unknown switches ignored: \"-Nope\" (the switches are -L -W "), std::string::npos)
        << game.out;
    EXPECT_NE(game.out.find(">? NoSuchCommand: no such command\n"), std::string::npos) << game.out;
    EXPECT_NE(game.out.find(">? SetTimeFactor answered false: \"SetTimeFactor abc\"\n"), std::string::npos) << game.out;
    // A command that says why it failed is not answered twice; blank lines are no commands.
    EXPECT_NE(game.out.find(">? Script not found: missing.tsc\n"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("SouRCe"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("SetTimeFactor 1"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find(">?  "), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find(">? :"), std::string::npos) << game.out;
}

TEST_F(ProgramEntryTest, AFailedScriptLineSaysWhereItStandsTheScriptGoesOnAndTheHeadlessRunFails)
{
    folder.Write("empty/User.tsc", "NoSuchCommand\n\n// a comment\nSetTimeFactor abc\nSetTimeFactor 1.5\nSouRCe missing.tsc\neXit\n");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitScriptFaults) << game.out << game.err;
    for (const char* line : {">? User.tsc line 1: NoSuchCommand: no such command: \"NoSuchCommand\"\n",
                             ">? User.tsc line 4: SetTimeFactor answered false: \"SetTimeFactor abc\"\n",
                             ">? Script not found: missing.tsc\n",
                             ">? User.tsc line 6: SouRCe answered false: \"SouRCe missing.tsc\"\n",
                             ">? The scripts met 3 faults, each said above: the game ends with code 60\n"}) {
        EXPECT_NE(game.out.find(line), std::string::npos) << line << game.out;
    }
    EXPECT_EQ(game.out.find("SetTimeFactor 1.5"), std::string::npos) << game.out;
}

// A copy of the data root on the sample level: a mistyped line in each of its start-up scripts, or
// a big file cut short. Each is said where it stands, the run plays on (its game log shows the
// level's player) and the headless run ends with the code of a broken start-up.
TEST_F(ProgramEntryTest, AStartUpThatMetAFailedLineOrARefusedFilePlaysOnAndEndsWithItsOwnCode)
{
    struct Case {
        const char* what;
        bool typos;
        const char* expected[2];
    };
    const Case cases[] = {
        {"a failed line in each start-up script", true,
         {">? User.tsc line 1: SetTimeFactr: no such command: \"SetTimeFactr 1\"\n",
          ">? PlayHeadless.tsc line 2: UnPuase: no such command: \"UnPuase\"\n"}},
        {"a truncated big file", false, {">? big file ", " refused: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder / "data");
        const std::string data = UseSampleCopy();
        if (c.typos) {
            folder.Write("data/User.tsc", "SetTimeFactr 1\n" + TempFolder::Read(data + "/User.tsc"));
            folder.Write("data/PlayHeadless.tsc", TempFolder::Read(data + "/PlayHeadless.tsc") + "UnPuase\n");
        } else {
            std::filesystem::resize_file(data + "/SampleEffects.DPC", std::filesystem::file_size(data + "/SampleEffects.DPC") / 2);
        }
        RunBeforeExit("WriteGameLog played.txt\n");
        game.arguments = {"-NullRender"};
        ASSERT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, kExitScriptFaults) << game.out << game.err;
        for (const char* line : c.expected)
            EXPECT_NE(game.out.find(line), std::string::npos) << line << game.out;
        const std::string played = TempFolder::Read(folder / "home/.local/share/ridgerun/played.txt");
        EXPECT_NE(played.find("local player position"), std::string::npos) << played;
    }
}

TEST_F(ProgramEntryTest, AHeadlessRunThatNothingCanEndSaysSoAndFails)
{
    // No window, no script left to run and the terminal's input at its end: an empty data root, and
    // a start-up script of garbage that runs to its end without ending the game.
    // (A script that went on past its failed lines ends with their code.)
    struct Case {
        const char* what;
        const char* script;   // User.tsc
        const char* input;
        int exitCode;
    };
    const Case cases[] = {
        {"an empty start-up script", "", "", kExitNothingLeft},
        {"a garbage start-up script", "\x01\x02 garbage\n#IF\n/* open comment\n", "", kExitScriptFaults},
        {"typed lines that do not end it", "", "SetTimeFactor 1\n", kExitNothingLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("empty/User.tsc", c.script);
        game.inputText = c.input;
        game.arguments = {"-NullRender"};
        ASSERT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, c.exitCode) << game.out << game.err;
        EXPECT_NE(game.out.find(">? Nothing can end the game: no window, no script running and the terminal's "
                                "input has ended; the game stops\n"),
                  std::string::npos)
            << game.out;
    }
}

TEST_F(ProgramEntryTest, AFolderWithoutAStartUpScriptIsNoDataRootAndHelpPrintsTheUsage)
{
    std::filesystem::remove(folder / "empty/User.tsc");
    game.arguments = {"-NullRender"};
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNotDataRoot) << game.out << game.err;
    EXPECT_NE(game.out.find("empty is not a data root: it holds no User.tsc"), std::string::npos) << game.out;
    EXPECT_EQ(game.out.find(">?"), game.out.rfind(">?")) << "one line says why\n" << game.out;

    for (const char* word : {"--help", "-h"}) {
        game.arguments = {"-L", word};
        ASSERT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
        for (const char* part : {"usage: ridgerun", "  -NullRender  ", "  -Headless    ", "  -SoundWav    ", "standard input",
                                 "$XDG_DATA_HOME/ridgerun/", "50 the working folder is not a data root"})
            EXPECT_NE(game.out.find(part), std::string::npos) << part << "\n" << game.out;
        EXPECT_FALSE(std::filesystem::exists(LogFile())) << "the usage starts nothing";
    }
}

// The issue's copy of the data root: its scripts play the sample level and then end without "eXit",
// so piped lines drive the rest. They wait until the level is loaded and playing, however its
// start-up script ends: the camera placement finds the game's view camera, and the capture asked
// for just before "eXit" is written all the same.
TEST_F(ProgramEntryTest, PipedLinesWaitUntilTheLevelPlaysWhateverTheStartUpScriptsLastByte)
{
    const std::string original = TempFolder::Read(std::string(RIDGE_SAMPLE_DATA) + "/User.tsc");
    for (const char* end : {"", "\n"}) {
        SCOPED_TRACE(*end == '\0' ? "the start-up script as it is" : "with a blank line at its end");
        std::filesystem::remove_all(folder / "data");
        UseSampleCopy();
        folder.Write("data/User.tsc", original + end);
        std::filesystem::remove_all(folder / "home/.local/share/ridgerun");
        game.arguments = {"-NullDevice"};
        game.inputText = "CameraLookAt 250 20 50 200 0 250\nScreenShot a.tga b\nScreenShot shot.tga\neXit\n";
        ASSERT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
        EXPECT_EQ(game.out.find(">? CameraLookAt"), std::string::npos) << game.out;
        EXPECT_NE(game.out.find(">? ScreenShot answered false: \"ScreenShot a.tga b\"\n"), std::string::npos) << game.out;
        EXPECT_FALSE(std::filesystem::exists(folder / "home/.local/share/ridgerun/a.tga"));
        EXPECT_FALSE(TempFolder::Read(folder / "home/.local/share/ridgerun/shot.tga").empty());
    }
}

TEST_F(ProgramEntryTest, TheStartUpLogNamesTheRendererAndItsBackEnd)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;   // one of them
    };
    const Case cases[] = {
        {{"-NullRender"}, {"Renderer: the engine's null renderer (-NullRender), nothing is drawn\r\n"}},
        {{"-NullDevice"},
         {"Renderer: the device renderer on the recording null back end (-NullDevice), nothing is drawn\r\n"}},
        {{},
         {"Renderer: the device renderer on OpenGL without a window (surfaceless EGL), GL vendor and renderer \"",
          "Renderer: the device renderer on the recording null back end, nothing is drawn\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no switch" : c.arguments[0]);
        game.arguments = c.arguments;
        game.arguments.push_back("-L");
        game.inputText = "eXit\n";
        ASSERT_TRUE(game.Run());
        EXPECT_EQ(game.exitCode, kExitNormal) << game.err;
        const std::string log = TempFolder::Read(LogFile());
        size_t found = 0;
        for (const std::string& line : c.lines)
            found += log.find(line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(found, 1u) << log;
        EXPECT_EQ(log.find("Renderer: "), log.rfind("Renderer: ")) << "one line";
    }
}

TEST_F(ProgramEntryTest, TheGeneratedWorldsMapShowsTheGroundPaletteNotOneBareColour)
{
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    // One camera request's square of the world (960 units): each request generates the ground there.
    game.inputText = "SaveGenWorldMap 64 64\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    const std::string map = TempFolder::Read(folder / "home/.local/share/ridgerun/GenWorldMap.tga");
    ASSERT_EQ(map.size(), 18u + 64u * 64u * 4u);
    std::set<std::string> colours;
    for (size_t at = 18; at < map.size(); at += 4)
        colours.insert(map.substr(at, 3));
    EXPECT_GT(colours.size(), 16u) << "grass and earth in their palette colours across the world";
}

TEST_F(SampleLevelRunTest, ASpawnedCatalogueBuggyStandsOnItsWheelsAheadOfTheLevelCamera)
{
    // The buggy's libraries load through the set-up's three lines.
    const std::string log = SharedLog();
    size_t at = 0;
    for (const char* line : {"LoadObjectLib GAMEOBJ\\VEH_BUGGY_OFF_2", "LoadObjectLib GAMEOBJ\\IT_PILOT_SKIN",
                             "LoadMaterialLib CHARACTERS\\LIVERY_LIBS\\VEH_BUGGY_OFF_2"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_NE(log.find(">? VehicleDump: ../vehicles.txt is not a plain file name"), std::string::npos) << log;
    EXPECT_EQ(log.find(">? Erreur"), std::string::npos) << "every rig line of both skeletons is used\n" << log;

    // The buggy is seen about 6 away and ranks first; the truck, outside the view, counts five times as far;
    // the player's own buggy, listed first, stands far behind them at the player's start.
    const std::string output = shared->folder / "home/.local/share/ridgerun/";
    const std::string gameLog = TempFolder::Read(output + "game.txt");
    EXPECT_NE(gameLog.find("vehicles 3\n  vehicle model 0 rank 2 manager distance "), std::string::npos) << gameLog;
    float seen = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    const size_t buggy = gameLog.find("\n  vehicle model 0 rank 0 manager distance ");
    ASSERT_NE(buggy, std::string::npos) << gameLog;
    ASSERT_EQ(std::sscanf(gameLog.c_str() + buggy, "\n  vehicle model 0 rank 0 manager distance %f view distance "
                                                   "%*f position %f %f %f",
                          &seen, &x, &y, &z),
              4);
    EXPECT_NEAR(seen, 6.0f, 0.2f);
    EXPECT_NEAR(x, 195.8f, 0.2f);
    EXPECT_NEAR(z, 195.8f, 0.2f);
    // The truck stands on its springs about 11 units from the camera.
    const size_t truck = gameLog.find(" physics 1 wheels 4\n  vehicle model 1 rank 1 manager distance ");
    ASSERT_NE(truck, std::string::npos) << gameLog;
    float managed = 0.0f;
    float viewed = 0.0f;
    ASSERT_EQ(std::sscanf(gameLog.c_str() + truck, " physics 1 wheels 4\n  vehicle model 1 rank 1 manager distance %f "
                                                   "view distance %f",
                          &managed, &viewed),
              2);
    EXPECT_NEAR(viewed, 11.2f, 0.3f);
    EXPECT_NEAR(managed, 5.0f * viewed, 0.01f);
    EXPECT_NE(gameLog.find(" physics 1 wheels 6\n"), std::string::npos);
    // In daylight the sample rigs, which have no headlights to hide, keep their light set on; their
    // lights have no materials to drive.
    EXPECT_NE(gameLog.find("vehicle looks 3\n  vehicle 0 lights on LIGHT_BACK - LIGHT_STOP - "), std::string::npos)
        << gameLog;
    EXPECT_NE(gameLog.find("\nshadow quads "), std::string::npos) << gameLog;

    // Its body joined the physics: from where the set-up put it, it came down onto its wheels,
    // which the mover presses in and the display shows; the skeleton's rig carries the body and
    // a tyre on each wheel bone, each tyre where the ground holds it.
    const std::string spawned = TempFolder::Read(output + "spawned.txt");
    float spawnY = 0.0f;
    // The spawned buggy is the second of the list.
    const size_t first = spawned.find("vehicles 3\n  vehicle model 0 rank ");
    ASSERT_NE(first, std::string::npos) << spawned;
    const size_t second = spawned.find("\n  vehicle model 0 rank ", first + std::strlen("vehicles 3\n"));
    ASSERT_NE(second, std::string::npos) << spawned;
    ASSERT_EQ(std::sscanf(spawned.c_str() + second, "\n  vehicle model 0 rank %*d manager distance %*f view distance "
                                                    "%*f position %*f %f",
                          &spawnY),
              1)
        << spawned;
    // The set-up puts it on the ground under it, the generated ground that the flat around the
    // camera holds just under the level's: it comes down onto its wheels on the level's ground, 1.5
    // below the camera's eye.
    EXPECT_LT(y, spawnY - 0.04f) << "the buggy came down onto its wheels";
    EXPECT_NEAR(y, -0.84f, 0.05f) << "resting on the level's ground";
    EXPECT_NE(spawned.find("shown 0.0000"), std::string::npos);
    const std::string dump = TempFolder::Read(output + "vehicles.txt");
    for (const char* line : {"    body width 1.600 length 3.400 radius 1.879 axle track 1.600 wheel base 2.600\n",
                             "    mean rest clearance 0.620\n", "    rig rows 1 links 5 tyres 4 | ",
                             "    rig rows 1 links 7 tyres 6 | ", "    wheel 3 rest 0.800 -0.200 -1.300 spin ",
                             "    wheel 5 rest 1.000 -0.300 0.000 spin "})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    const size_t wheel0 = dump.find("    wheel 0 rest -0.800 -0.200 1.300 spin ");
    float shown = 0.0f;
    ASSERT_NE(wheel0, std::string::npos) << dump;
    ASSERT_EQ(std::sscanf(dump.c_str() + wheel0, "    wheel 0 rest %*f %*f %*f spin %*f compression %*f previous %*f shown %f",
                          &shown),
              1);
    EXPECT_GT(shown, 0.05f) << "the display follows the mover's wheels";
    // The spawned buggy's rig: the second buggy of the dump, after the player's own.
    const size_t rig = dump.find("    rig rows 1 links 5 tyres 4 | ", dump.find("    rig rows 1 links 5 tyres 4 | ") + 1);
    ASSERT_NE(rig, std::string::npos) << dump;
    float tyre[3] = {};
    ASSERT_EQ(std::sscanf(dump.c_str() + rig, "    rig rows 1 links 5 tyres 4 | %f %f %f", &tyre[0], &tyre[1], &tyre[2]), 3);
    EXPECT_NEAR(std::hypot(tyre[0] - x, tyre[2] - z), 1.53f, 0.1f) << "a wheel's mount from the centre";
    EXPECT_GT(tyre[1], -1.5f + 0.3f) << "above the drawn ground by about its radius";
    EXPECT_LT(tyre[1], -1.5f + 0.7f);

    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = TempFolder::Read(output + "vehicles.tga");
    constexpr int kWidth = 800;
    ASSERT_EQ(shot.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The orange body across the lower middle of the picture, on the ground; the left tyre dark, the
    // right one lit by the warm light beside it, neither of them paint.
    const ShotPixel body = PatchOfShot(shot, kWidth, 400, 380);
    EXPECT_TRUE(body.red > 120 && body.red > 2 * body.blue && body.green > body.blue)
        << body.red << " " << body.green << " " << body.blue;
    const ShotPixel left = PatchOfShot(shot, kWidth, 168, 468);
    EXPECT_LT(std::max({left.red, left.green, left.blue}), 100) << left.red << " " << left.green << " " << left.blue;
    const ShotPixel right = PatchOfShot(shot, kWidth, 608, 462);
    EXPECT_GT(right.blue, 2 * body.blue) << right.red << " " << right.green << " " << right.blue;
    // The rider in its blue suit sits on the buggy, above the body's middle.
    const ShotPixel rider = PatchOfShot(shot, kWidth, 430, 220);
    EXPECT_TRUE(rider.blue > 120 && rider.blue > rider.red + 60) << rider.red << " " << rider.green << " " << rider.blue;
}

TEST_F(SampleLevelRunTest, TheDrivenBuggyRaisesDustAroundItAndLeavesTracksBehindIt)
{
    // The buggy, last of the vehicle list: its exhaust smokes and its wheels' emitters run (the rear
    // axle's first).
    const std::string dump = SharedOutput("driven.txt");
    const size_t last = dump.rfind("\n    effects ");
    ASSERT_NE(last, std::string::npos) << dump;
    const std::string effects = dump.substr(last + 1, dump.find('\n', last + 1) - last - 1);
    EXPECT_EQ(effects.rfind("    effects ready 1 visible 1 exhausts 1 smoke 1 flames 0 bursts ", 0), 0u) << effects;
    EXPECT_NE(effects.find(" wheels rrrrr-- scrapes 0"), std::string::npos) << effects;
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    constexpr int kWidth = 800;
    const std::string before = SharedOutput("undriven.tga");
    const std::string after = SharedOutput("driven.tga");
    ASSERT_EQ(before.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    ASSERT_EQ(after.size(), before.size()) << shared->game.out;
    const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += test(PixelOfShot(before, kWidth, x, y), PixelOfShot(after, kWidth, x, y)) ? 1 : 0;
        return n;
    };
    // The pale sandy dust around the buggy, 35 units along its way, in the upper left of the view: a
    // light cloud of faint puffs, which makes the ground behind it paler (its channels' sum up by more
    // than 60) and sandy (red above blue, blue above 90: neither the yellow body nor the blue rider).
    const auto sandy = [](const ShotPixel& p) {
        return p.red > 180 && p.green > 150 && p.blue > 110 && p.red > p.blue + 30;
    };
    const auto dust = [](const ShotPixel& a, const ShotPixel& b) {
        return b.red + b.green + b.blue > a.red + a.green + a.blue + 60 && b.blue > 90 && b.red > b.blue + 15;
    };
    // The puffs are soft round spots fading to nothing at their edges, so only their middles pale the
    // ground that much: a few hundred pixels (some 450 here), where flat squares once gave thousands.
    EXPECT_GE(count(100, 40, 420, 260, dust), 250) << "dust pixels around the buggy";
    // Its tracks across the ground in the lower half of the view, which the buggy has left: from the
    // level's ground, where it started, up onto the generated world's pink ground beyond the flat
    // around the level camera; the strips take the ground's olive colour, greener than the ground
    // they lie on. The level's ground is as pale and sandy as the dust: no pixel of the darker
    // ground turned to dust (the wind's streaks, which come and go, pass over the level's ground).
    const auto tinted = [](const ShotPixel& a, const ShotPixel& b) {
        return (b.green - b.red) - (a.green - a.red) > 12;
    };
    EXPECT_GE(count(0, 300, 799, 599, tinted), 5000) << "pixels of the ground that the tracks tint";
    const auto dusted = [&sandy](const ShotPixel& a, const ShotPixel& b) {
        return sandy(b) && a.red + a.green + a.blue < 450;
    };
    EXPECT_EQ(count(0, 300, 799, 599, dusted), 0) << "no dust is left behind on the ground";
}

TEST_F(SampleLevelRunTest, TheEventVolumeAtTheStartCarriesAWeatherEventAlongItsPath)
{
    // The car starts inside the sample world's event volume, whose "STARTFX" starts the event of its
    // spline: the storm's box over the start point, travelling 120 units along +z in 30 s.
    const std::string log = SharedOutput("game.txt");
    const char* const start = "\nweather events 1\nweather event sand 0 slot -1 finished 0 path 1 elapsed ";
    const size_t line = log.find(start);
    ASSERT_NE(line, std::string::npos) << log;
    float elapsed = 0.0f;
    float duration = 0.0f;
    Vec3f at;
    ASSERT_EQ(std::sscanf(log.c_str() + line + std::strlen(start), "%f duration %f at %f %f %f", &elapsed, &duration,
                          &at.x, &at.y, &at.z),
              5);
    EXPECT_GT(elapsed, 0.0f);
    EXPECT_FLOAT_EQ(duration, 30.0f) << "the path's TIME";
    EXPECT_NEAR(at.x, 250.0f, 1e-3f);
    EXPECT_NEAR(at.z, 50.0f + 120.0f * std::min(elapsed / 30.0f, 1.0f), 0.01f);
}

TEST_F(SampleLevelRunTest, TheFourWeatherTweaksAreRegisteredInTheRunningGame)
{
    const std::string log = SharedOutput("game.txt");
    EXPECT_NE(log.find("weather tweak \"Cloud amount\" Float 1.000 range 0.000 1.000\n"
                       "weather tweak \"Fog amount\" Float 1.000 range 0.000 1.000\n"
                       "weather tweak \"Rain amount\" Float 0.000 range 0.000 1.000\n"
                       "weather tweak \"Snow amount\" Float 0.000 range 0.000 1.000\n"),
              std::string::npos)
        << log;
}

TEST_F(SampleLevelRunTest, TheWindsStreaksPaleTheViewThatTheCalmViewLacksAndDarkenNothing)
{
    // The dry view has the start point's wind, 0.4 of the maximum: most of the wind tank's streaks.
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    constexpr int kWidth = 800;
    const std::string windy = SharedOutput("dry.tga");
    const std::string calm = SharedOutput("calm.tga");
    ASSERT_EQ(windy.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    ASSERT_EQ(calm.size(), windy.size());
    int pale = 0;
    int dark = 0;
    int total = 0;
    for (int y = 0; y < 600; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            const ShotPixel a = PixelOfShot(calm, kWidth, x, y);
            const ShotPixel b = PixelOfShot(windy, kWidth, x, y);
            const int brighter = (b.red + b.green + b.blue) - (a.red + a.green + a.blue);
            pale += brighter > 60 && std::abs(b.red - b.blue) < 60 ? 1 : 0;
            dark += brighter < -120 ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(static_cast<double>(pale) / total, 0.005) << "pale streaks";
    EXPECT_LT(static_cast<double>(dark) / total, 0.002) << "nothing blackened";
}

TEST_F(SampleLevelRunTest, ForcedRainAndSnowFillTheViewWithPaleStreaksAndFlakesThatTheDryViewLacks)
{
    // Unforced, the sample world's rainy layer around the start point already runs the splash tank.
    const std::string unforced = SharedOutput("game.txt");
    EXPECT_NE(unforced.find("\nweather cloud 0.502 fog 0.300 rain 1.000 "), std::string::npos) << unforced;
    EXPECT_NE(unforced.find("weather tank SpecialEffectsSplashTank_G capacity 1024 active 1024 running 1 "),
              std::string::npos);
    // The rain starts the splash tank and its streaks, the snow the snow tank, around the player;
    // the game log lists the tanks with their state.
    const std::string log = SharedOutput("rain.txt");
    EXPECT_NE(log.find("weather tank SpecialEffectsSplashTank_G capacity 1024 active 1024 running 1 layer 17 material 9\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("weather tank SpecialEffectsRainTank_G capacity 12288 "), std::string::npos);
    EXPECT_NE(log.find("weather tank SpecialEffectsWindTank_G capacity 256 "), std::string::npos);
    if (!Drawn())
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    constexpr int kWidth = 800;
    const std::string dry = SharedOutput("dry.tga");
    ASSERT_EQ(dry.size(), 18u + kWidth * 600u * 4u) << shared->game.out;
    // The share of pixels that turned pale (all channels up, bright and grey) against the dry view.
    const auto paleShare = [&](const std::string& shot) {
        int pale = 0;
        int total = 0;
        for (int y = 0; y < 600; y += 2) {
            for (int x = 0; x < kWidth; x += 2) {
                const ShotPixel a = PixelOfShot(dry, kWidth, x, y);
                const ShotPixel b = PixelOfShot(shot, kWidth, x, y);
                const int brighter = (b.red + b.green + b.blue) - (a.red + a.green + a.blue);
                pale += brighter > 60 && std::abs(b.red - b.blue) < 60 ? 1 : 0;
                ++total;
            }
        }
        return static_cast<double>(pale) / total;
    };
    // The rain's streaks are thin and its splashes small: fewer pixels than the snow's flakes.
    for (const auto& [name, least] : {std::pair{"rain.tga", 0.005}, {"snow.tga", 0.02}}) {
        const std::string shot = SharedOutput(name);
        ASSERT_EQ(shot.size(), dry.size()) << name;
        EXPECT_GT(paleShare(shot), least) << name;
    }
}

namespace {

/// The dominant frequency (Hz, 40 to 1000 in steps of 2) of one second of 16-bit samples from frame
/// first on, the channels averaged; 0 when the file has no whole second there.
float DominantFrequency(const WavFileContent& wav, size_t first)
{
    const size_t channels = wav.channels;
    const size_t frames = wav.samples.size() / (2 * channels);
    if (wav.bits != 16 || first + wav.sampleRate > frames)
        return 0.0f;
    std::vector<float> mono(wav.sampleRate);
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (size_t c = 0; c < channels; ++c) {
            const size_t at = ((first + i) * channels + c) * 2;
            sum += static_cast<float>(static_cast<int16_t>(wav.samples[at] | wav.samples[at + 1] << 8));
        }
        mono[i] = sum / static_cast<float>(channels);
    }
    float best = 0.0f;
    double bestPower = 0.0;
    for (int hz = 40; hz <= 1000; hz += 2) {
        // Goertzel's recurrence for the one frequency.
        const double k = 2.0 * std::cos(2.0 * M_PI * hz / wav.sampleRate);
        double s1 = 0.0;
        double s2 = 0.0;
        for (float x : mono) {
            const double s0 = x + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = static_cast<float>(hz);
        }
    }
    return best;
}

/// The first frame from which the samples are not silent.
size_t FirstSoundingFrame(const WavFileContent& wav)
{
    const size_t step = 2 * wav.channels;
    for (size_t at = 0; at + 1 < wav.samples.size(); at += 2)
        if (std::abs(static_cast<int16_t>(wav.samples[at] | wav.samples[at + 1] << 8)) > 64)
            return at / step;
    return wav.samples.size() / step;
}

} // namespace

TEST_F(ProgramEntryTest, AVehicleSpawnedAsTheLevelStartsRestsOnTheGroundThatStaysUnderIt)
{
    // The buggy is put down on the sample world's reshaped ground in the very frame the level's
    // loading ends: the generation thread's flats and roads reach the main thread at times that
    // depend on the machine's speed, and a buggy put down before them rested on the ground as it
    // was, a unit and more too high, then dropped when they came. It settles within a few hundredths.
    UseSampleCopy();
    game.arguments = {"-NullRender"};
    game.inputText = "UnPause\nVehicleSpawn MESH_ID_BUGGY_OFF_2 200 180 315\nVehicleTrace 1 spawn.csv\nSetFrame 6\n"
                     "VehiclePad 1 0 1 0 1\nWaitFrames 40\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    std::istringstream rows(TempFolder::Read(folder / "home/.local/share/ridgerun/spawn.csv"));
    std::string row;
    ASSERT_TRUE(std::getline(rows, row));
    ASSERT_EQ(row.rfind("frame,time,vehicle,px,py,", 0), 0u) << row;
    std::vector<float> heights;
    while (std::getline(rows, row)) {
        std::istringstream cells(row);
        std::string cell;
        for (int column = 0; column <= 4 && std::getline(cells, cell, ','); ++column)
            if (column == 4)
                heights.push_back(std::stof(cell));
    }
    ASSERT_GE(heights.size(), 20u) << "the buggy steps while its pad holds it";
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_LT(*highest - *lowest, 0.3f) << "from " << heights.front() << " to " << heights.back();
}

TEST_F(ProgramEntryTest, ThePlayersBuggysEngineRisesInPitchWithTheThrottle)
{
    // The sample level without its music: the buggy is spawned as the player's vehicle and a script
    // holds its throttle shut for two seconds, then open. The game's sound goes to sound.wav.
    const std::string data = UseSampleCopy();
    std::string script = TempFolder::Read(data + "/User.tsc");
    for (const char* line : {"PlayMUsic SAMPLEMUSIC", "eXit"}) {
        const size_t at = script.rfind(line);
        ASSERT_NE(at, std::string::npos) << line;
        script.erase(at, std::strlen(line));
    }
    folder.Write("data/User.tsc", script);
    folder.Write("data/Throttle.txt", "at 0 accel 0\nat 2 accel 1\n");
    game.arguments = {"-NullRender", "-SoundWav"};
    // The sound file goes to the user's cache folder, here the test's own.
    for (std::string& variable : game.environment)
        if (variable.rfind("XDG_CACHE_HOME=", 0) == 0)
            variable = "XDG_CACHE_HOME=" + (folder / "cache");
    // Only the engines are heard: the debug menu's switches silence the vehicles' other sound groups
    // (drifts, rolling, impacts, absorbers, bangs, gravel), whose tones would otherwise outweigh the
    // engine's whenever the wheels slide or roll.
    std::string lines = "UnPause\n";
    for (int item = 40190; item <= 40195; ++item)
        lines += "ChooseMenuItem " + std::to_string(item) + "\n";
    // The buggy stands and drives on open ground, off the flats and roads that the generation thread
    // reshapes: those come in around the camera as it moves, at times that depend on the machine's
    // speed, and the buggy's run must not hang on them. The level's own vehicle is the first listed, the
    // spawned buggy the second; facing away from it, the buggy's chase camera leaves it behind and
    // beyond the near-sound distance.
    game.inputText = lines + "VehicleSpawn MESH_ID_BUGGY_OFF_2 150 150 315 player\nCameraCommand 0 12 snap 1\n"
                             "SetFrame 6\nVehicleScript 1 Throttle.txt\nWaitFrames 60\neXit\n";
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    EXPECT_EQ(game.out.find(">? ChooseMenuItem"), std::string::npos) << game.out;
    const std::string bytes = TempFolder::Read(folder / "cache/ridgerun/sound.wav");
    WavFileContent wav;
    std::string error;
    ASSERT_TRUE(ReadWavFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wav, error)) << error;
    const size_t frames = wav.samples.size() / (2u * wav.channels);
    const size_t start = FirstSoundingFrame(wav);
    ASSERT_GE(frames, start + 3u * wav.sampleRate) << "three seconds of sound at least";
    const float idle = DominantFrequency(wav, start);
    const float revving = DominantFrequency(wav, frames - wav.sampleRate);
    // The engine starts at 1000 rpm and idles down toward 800, where the idle layer's tone is 90 Hz;
    // with the throttle open it runs up through the layers (3600 rpm sounds near 400 Hz).
    EXPECT_LT(idle, 160.0f);
    EXPECT_GT(revving, 300.0f) << "idle " << idle << " Hz, revving " << revving << " Hz";
}

namespace {

// The interface's sheet of primitives lies on an opaque panel in the screen's 16:9 band (800 by 450
// at 75 on the game's 800 by 600 screen), measured as the mean colours of 20 by 25 pixel cells, one
// line a row of the band, each cell "RRGGBB".
constexpr int kSheetShotWidth = 800;
constexpr int kSheetBandTop = 75;
constexpr int kSheetCellWidth = 20;
constexpr int kSheetCellHeight = 25;
constexpr int kSheetColumns = 40;
constexpr int kSheetRows = 18;

std::vector<std::string> SheetCells(const std::string& shot)
{
    std::vector<std::string> rows;
    for (int row = 0; row < kSheetRows; ++row) {
        std::string line;
        for (int column = 0; column < kSheetColumns; ++column) {
            int sum[3] = {};
            for (int y = 0; y < kSheetCellHeight; ++y)
                for (int x = 0; x < kSheetCellWidth; ++x) {
                    const ShotPixel p = PixelOfShot(shot, kSheetShotWidth, column * kSheetCellWidth + x,
                                                    kSheetBandTop + row * kSheetCellHeight + y);
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                }
            char cell[8];
            constexpr int kPixels = kSheetCellWidth * kSheetCellHeight;
            std::snprintf(cell, sizeof cell, "%02X%02X%02X", (sum[0] + kPixels / 2) / kPixels,
                          (sum[1] + kPixels / 2) / kPixels, (sum[2] + kPixels / 2) / kPixels);
            line += (column > 0 ? " " : "") + std::string(cell);
        }
        rows.push_back(line);
    }
    return rows;
}

// The largest difference of a channel between two cells "RRGGBB".
int CellDistance(const std::string& a, const std::string& b)
{
    int largest = 0;
    for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::abs(std::stoi(a.substr(2 * c, 2), nullptr, 16) -
                                             std::stoi(b.substr(2 * c, 2), nullptr, 16)));
    return largest;
}

} // namespace

TEST_F(ProgramEntryTest, TheGuiSheetCaptureShowsEveryPrimitiveAsItsReferenceDoes)
{
    UseSampleCopy();
    game.inputText = "ShowGuiSheet primitives\nScreenShot gui.tga\n";
    ASSERT_TRUE(game.Run());
    ASSERT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
    if (game.out.find("runs on the null back end") != std::string::npos)
        GTEST_SKIP() << "no display and no EGL: nothing is drawn";
    const std::string shot = TempFolder::Read(folder / "home/.local/share/ridgerun/gui.tga");
    ASSERT_EQ(shot.size(), 18u + kSheetShotWidth * 600u * 4u) << game.out;
    const std::vector<std::string> cells = SheetCells(shot);
    // The reference was taken from this capture when it was looked at; the glyphs' and the slanted
    // edges' filtered pixels may move a little between drivers, the shapes may not.
    std::istringstream reference(TempFolder::Read(TestDataDir() + "/gui/GuiSheet.cells.txt"));
    std::string measured;
    for (const std::string& row : cells)
        measured += row + "\n";
    int row = 0;
    for (std::string line; std::getline(reference, line); ++row) {
        ASSERT_LT(row, kSheetRows);
        std::istringstream expected(line);
        std::istringstream got(cells[static_cast<size_t>(row)]);
        std::string want;
        std::string have;
        for (int column = 0; expected >> want && got >> have; ++column)
            EXPECT_LE(CellDistance(want, have), 12) << "cell " << column << ", " << row << "; the capture's cells:\n"
                                                    << measured;
    }
    EXPECT_EQ(row, kSheetRows);
}

TEST_F(ProgramEntryTest, OnTheNullRendererTheGuiSheetSendsOnePrimitivePerShapeAndOnePerEar)
{
    UseSampleCopy();
    // A sourced script runs a line a frame: the sheet is drawn in the frames between.
    folder.Write("data/SheetFrames.tsc", "ShowGuiSheet primitives\nHelp\nHelp\nWriteRenderLog sheet.txt\n"
                                         "ShowGuiSheet off\nHelp\nHelp\nWriteRenderLog off.txt\nShowGuiSheet sideways\n");
    RunBeforeExit("SouRCe SheetFrames.tsc\n");
    game.arguments = {"-NullRender", "-L"};
    ASSERT_TRUE(game.Run());
    // The script's last line is refused on purpose, so the run ends with the code of a script fault.
    ASSERT_EQ(game.exitCode, kExitScriptFaults) << game.out << game.err;
    EXPECT_NE(TempFolder::Read(LogFile()).find(">? ShowGuiSheet primitives|off"), std::string::npos);
    // The 2-D lines of viewport 4 in the last whole frame of a log (the last one is the frame that
    // wrote it, just begun).
    const auto lastFrame = [&](const char* name) {
        const std::string text = TempFolder::Read(folder / (std::string("home/.local/share/ridgerun/") + name));
        const size_t current = text.rfind("\nframe ");
        const size_t frame = current == std::string::npos ? current : text.rfind("\nframe ", current - 1);
        std::istringstream lines(frame == std::string::npos ? std::string() : text.substr(frame, current - frame));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (line.find("primitive2d v4 ") != std::string::npos || line.find("strip2d v4 ") != std::string::npos)
                found.push_back(line.substr(line.find_first_not_of(' ')));
        return found;
    };
    const std::vector<std::string> sheet = lastFrame("sheet.txt");
    const auto count = [&](const char* prefix) {
        return std::count_if(sheet.begin(), sheet.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // The panel, five fills, the ring, the segments, twelve dots, the thick polyline, the textured
    // line, two clipped rings (the third lies outside its frame), four ears of the L, four sprites,
    // the clipped page and the debug square; nine spokes, four lines and the frame's four sides.
    EXPECT_EQ(count("primitive2d"), 1 + 5 + 1 + 1 + 12 + 1 + 1 + 2 + 4 + 4 + 1 + 1);
    EXPECT_EQ(count("strip2d"), 9 + 4 + 4);
    // The L's ears follow each other as triangles.
    int triangles = 0;
    for (const std::string& line : sheet)
        triangles += line.find("primitive2d v4 count=3 ") == 0 ? 1 : 0;
    EXPECT_EQ(triangles, 4);
    const std::vector<std::string> off = lastFrame("off.txt");
    EXPECT_TRUE(off.empty()) << off.size() << " lines, the first " << (off.empty() ? "" : off[0]);
}
