// One frame of the headless race on the race level, the whole program in this process as the
// game's entry starts it with "-NullRender": a copy of the sample data plays the race level, the
// level's sample race joins its list as the headless run adds it (data/RaceLevelRace.tsc), and the
// race starting nearest to the level's road circuits, that one, is started as the headless run
// starts it (fixed steps, the autopilot on player 0's vehicle), with eight AI drivers and the road
// traffic switched on. Each
// frame runs the race state machine, the registry and the GPS, the AI drivers and their cars'
// display updates, the autopilot, the traffic and the engine's null renderer; the counters give
// each manager's milliseconds a frame, timed through the scheduler's update observer. Needs the
// race level's big file (data/WORLD/RACE.DPC), which the optimised tree builds.

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/EngineStartup.h"
#include "engine/main/FrameLoop.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/MissionStatus_G.h"
#include "game/ai/TrafficManipulator_G.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/level/ModuleManagers.h"
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"
#include "platform/modules/PcClasses.h"
#include "platform/modules/PlatformModules.h"
#include "platform/os/FreeMemory.h"
#include "platform/os/MainWindow.h"
#include "platform/os/MessagePump.h"
#include "platform/os/ParameterTable.h"
#include "platform/os/QueryTimer.h"
#include "platform/os/StreamThread.h"
#include "platform/os/WinFile_Z.h"
#include "platform/os/WinGlobals.h"
#include "platform/os/WinMain.h"

#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The level's start (its teleport takes at least 155 frames) is over by then.
constexpr int kLoadFrames = 300;
// The race's countdown is over within this many frames.
constexpr int kMostStartFrames = 600;
constexpr int kTimedFrames = 600;
// No wait runs longer than this many frames.
constexpr int kMostFrames = 100000;
// Where the race level's road circuits are (cells 28 and 29 of both axes).
constexpr Vec2f kCircuits{59282.0f, 59956.0f};
constexpr int32_t kDrivers = 8;

/// Seconds of Update per manipulator class over the timed frames, through the scheduler's observer.
struct ManagerTimes {
    std::map<std::string, double> seconds;
    std::vector<std::pair<const std::string*, Clock::time_point>> open;
    std::map<const std::type_info*, std::string> names;

    const std::string& NameOf(const Manipulator_Z& manipulator)
    {
        const std::type_info* type = &typeid(manipulator);
        auto found = names.find(type);
        if (found != names.end())
            return found->second;
        int status = 0;
        char* plain = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        std::string name = status == 0 && plain != nullptr ? plain : type->name();
        std::free(plain);
        return names.emplace(type, name).first->second;
    }
    static void Observe(const Manipulator_Z& manipulator, bool finished, void* context)
    {
        auto& times = *static_cast<ManagerTimes*>(context);
        if (!finished) {
            // The name is taken before Update: a manipulator may be gone after it.
            times.open.emplace_back(&times.NameOf(manipulator), Clock::now());
            return;
        }
        if (times.open.empty())
            return;
        const auto [name, start] = times.open.back();
        times.open.pop_back();
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        times.seconds[*name] += spent;
        // A manager's Update that runs another's (none does) would count twice; the outer one
        // keeps its own time only.
        for (auto& [outer, from] : times.open)
            from += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spent));
    }
};

/// What the benchmark's main function hands the program's frames.
struct RaceFrameRun {
    benchmark::State* state = nullptr;
    ManagerTimes times;
    double frameSeconds = 0.0;
    int32_t frames = 0;
    int32_t drivers = 0;
    int32_t race = -1;
    int32_t trafficCells = 0;
    int32_t trafficVehicles = 0;
    std::string failure;
};
RaceFrameRun* gRun = nullptr;

void SetGameIdentity()
{
    gData.buildFlags = 0x6F800u;
    MainWindow::SetAppName("ridgerun", "ridgerun");
    gData.buildFlagsSet = 1;
}

bool ReadSettingText(const char* name, std::string& out)
{
    char text[Options::kStringBytes];
    if (!gWinGlobals.options.ReadRegistryString(name, text))
        return false;
    out = text;
    return true;
}

// Runs frames until count of them have passed with no script running (as the terminal's
// "WaitFrames" counts them: while a script runs, play stands still).
void RunFrames(int count)
{
    for (int frame = 0; count > 0 && frame < kMostFrames; ++frame) {
        _CoreMainLoop();
        PumpMessages();
        const ConsoleInterp_Z* interp = FindConsoleInterp();
        if (interp == nullptr || !interp->IsInterpBusy())
            --count;
    }
}

const MissionStatus_G* RaceStatus()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr
               ? dynamic_cast<const MissionStatus_G*>(module->GetWorldManager(WorldManagerSlot::MissionStatus).Get())
               : nullptr;
}

// The kernel's main function as MainProgram runs it, with the race's set-up and the timed frames
// in place of the loop until the end.
bool RaceFrameProgram()
{
    InitEngine();
    GetFrameClock().StartClock();
    gData.console->ExecLine("BSource User.tsc");
    ++gData.frameCounter;
    RunFrames(kLoadFrames);
    // The level's sample race joins its race list as the headless run adds it.
    gData.console->ExecLine("SouRCe RaceLevelRace.tsc");
    RunFrames(1);
    for (const char* line : {"UnPause", "SetFrame 2", "RaceAutoPilot on"})
        gData.console->ExecLine(line);
    // The race whose start lies nearest to the road circuits of the level's north-east, so that
    // the traffic drives beside it, run with eight AI drivers whatever count the generator gave it.
    int32_t race = -1;
    if (auto* visible = dynamic_cast<VisibleObjectMgr_G*>(
            gData.scriptManager->GetWorldManager(WorldManagerSlot::VisibleObjects).Get()))
        if (std::vector<MissionInfo>* races = visible->RaceList()) {
            float nearest = 0.0f;
            for (size_t i = 0; i < races->size(); ++i) {
                const Vec3f& start = (*races)[i].startPosition;
                const float d = (start.x - kCircuits.x) * (start.x - kCircuits.x) + (start.z - kCircuits.y) * (start.z - kCircuits.y);
                if (race < 0 || d < nearest) {
                    race = static_cast<int32_t>(i);
                    nearest = d;
                }
            }
            if (race >= 0)
                (*races)[static_cast<size_t>(race)].aiCount = kDrivers;
        }
    gRun->race = race;
    gData.console->ExecLine(("RestartMission " + std::to_string(race)).c_str());
    int frames = 0;
    for (; frames < kMostStartFrames; ++frames) {
        const MissionStatus_G* status = RaceStatus();
        if (status != nullptr && status->RaceState() == MissionStatus_G::kRacingState)
            break;
        RunFrames(1);
    }
    if (frames == kMostStartFrames) {
        gRun->failure = "the race did not start";
    } else {
        // The race start switched the traffic off; it runs beside the race here.
        gData.console->ExecLine("TrafficON");
        RunFrames(10);
        if (const auto* ai = dynamic_cast<const IAManipulator_G*>(
                gData.scriptManager->GetWorldManager(WorldManagerSlot::IA).Get()))
            gRun->drivers = ai->DriverCount();
        gData.manipulatorManager->SetUpdateObserver(&ManagerTimes::Observe, &gRun->times);
        for (auto _ : *gRun->state) {
            // The message pump, which sleeps a millisecond a frame, stays out of the frame's time.
            const Clock::time_point start = Clock::now();
            _CoreMainLoop();
            gRun->frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++gRun->frames;
            PumpMessages();
        }
        gData.manipulatorManager->SetUpdateObserver(nullptr, nullptr);
        if (const auto* traffic = dynamic_cast<const TrafficManipulator_G*>(
                gData.scriptManager->GetWorldManager(WorldManagerSlot::Traffic).Get())) {
            for (const TrafficCellSlot& cell : traffic->cells)
                gRun->trafficCells += cell.vehicleCount > 0 ? 1 : 0;
            for (const TrafficVehicleRecord& record : traffic->records)
                gRun->trafficVehicles += record.free == 0 ? 1 : 0;
        }
    }
    CloseEngine();
    return true;
}

// A copy of the sample data loading the race level, its start-up scripts ending without leaving;
// empty when the race level is not built.
std::string MakeRaceLevelCopy(const std::filesystem::path& root)
{
    const std::filesystem::path source = std::filesystem::path(RIDGE_SOURCE_DIR) / "data";
    if (!std::filesystem::exists(source / "WORLD" / "RACE.DPC"))
        return {};
    const std::filesystem::path data = root / "data";
    std::filesystem::copy(source, data, std::filesystem::copy_options::recursive);
    // The display mode's scripts only load the level: the frames below run the race.
    for (const char* script : {"PlayWindow.tsc", "PlayHeadless.tsc"})
        std::ofstream(data / script, std::ios::binary | std::ios::trunc) << "PlayLevel RACE P_BUGGY\n";
    return data.string();
}

void BM_RaceLevelFrameWithEightDriversAndTraffic(benchmark::State& state)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ridgerun-race-frame-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "run");
    const std::string data = MakeRaceLevelCopy(root);
    if (data.empty()) {
        std::filesystem::remove_all(root);
        state.SkipWithError("the race level is not built (data/WORLD/RACE.DPC)");
        return;
    }
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(data);

    RaceFrameRun run;
    run.state = &state;
    gRun = &run;
    WinFile_Z files;
    SetPlatformFile(&files);
    ParameterTable parameters;
    SetParameterStore(&parameters);
    EngineHooks engineHooks;
    engineHooks.queryTimer = &QueryTimer;
    engineHooks.pumpMessages = &MessagePump::PumpMessages;
    engineHooks.startStreamThread = &StartStreamThread;
    engineHooks.getFreeMemory = &GetFreeMemory;
    engineHooks.readSettingText = &ReadSettingText;
    PlatformModules modules(gWinGlobals);
    PlatformModules::Install(&modules);
    engineHooks.lowLevelInitProgram = &LowLevelInitProgram;
    engineHooks.lowLevelUpdateProgram = &LowLevelUpdateProgram;
    engineHooks.lowLevelCloseProgram = &LowLevelShutdownProgram;
    engineHooks.flushSurfaceCaches = &FlushSurfaceCaches;
    engineHooks.registerPlatformClasses = &RegisterPcClasses;
    InstallGameHooks(engineHooks);
    SetEngineHooks(engineHooks);
    ProgramHooks hooks;
    hooks.setGameIdentity = &SetGameIdentity;
    hooks.mainProgram = &RaceFrameProgram;
    // The console reads a pipe that stays open and empty (no line, no end of input) and writes
    // to nothing.
    int input[2] = {-1, -1};
    if (pipe(input) != 0)
        run.failure = "no pipe for the console";
    std::FILE* output = std::fopen("/dev/null", "w");
    hooks.inputDescriptor = input[0];
    hooks.output = output;
    const char* const arguments[] = {"ridgerun", "-NullRender"};
    const int exitCode = run.failure.empty() ? WinMain(gWinGlobals, 2, arguments, hooks) : 0;
    for (const int end : input)
        if (end >= 0)
            close(end);
    if (output != nullptr)
        std::fclose(output);
    PlatformModules::Install(nullptr);
    SetParameterStore(nullptr);
    SetPlatformFile(nullptr);
    gRun = nullptr;
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);

    if (run.failure.empty() && run.frames == 0)
        run.failure = "the program ended with code " + std::to_string(exitCode) + " before its frames";
    if (!run.failure.empty()) {
        state.SkipWithError(run.failure.c_str());
        return;
    }
    const double perFrame = 1000.0 / double(run.frames);
    state.counters["frame ms"] = run.frameSeconds * perFrame;
    state.counters["AI drivers"] = run.drivers;
    state.counters["race"] = run.race;
    state.counters["traffic cells"] = run.trafficCells;
    state.counters["traffic vehicles"] = run.trafficVehicles;
    double managers = 0.0;
    for (const auto& [name, seconds] : run.times.seconds) {
        managers += seconds;
        // The managers that cost at least a hundredth of a millisecond a frame, and the traffic.
        if (seconds * perFrame >= 0.01 || name == "TrafficManipulator_G")
            state.counters[name + " ms"] = seconds * perFrame;
    }
    state.counters["outside the scheduler ms"] = (run.frameSeconds - managers) * perFrame;
}
BENCHMARK(BM_RaceLevelFrameWithEightDriversAndTraffic)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

} // namespace
