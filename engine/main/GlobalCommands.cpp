#include "engine/main/GlobalCommands.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/io/DataPathCommands.h"
#include "engine/kernel/FrameClock.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/io/StreamFileCommands.h"
#include "engine/main/DebugCommands.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/FrameLoop.h"
#include "engine/main/FrameTimes.h"
#include "engine/play/GameCommands.h"
#include "engine/play/WorldCommands.h"
#include "engine/render/RenderCommands.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/ParameterCommands.h"
#include "engine/text/TextLanguage.h"
#include "engine/world/FontCommands.h"
#include "engine/world/IGACommands.h"
#include "engine/world/LibraryCommands.h"
#include "engine/world/SpotShadows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

Console_Z& Con()
{
    return *gData.console;
}

// "eXit": holds the script interpreter, then asks the message pump to end the program.
bool CmdExit()
{
    Con().SetFlags(Console_Z::kFlagEngineHold);
    gData.exitRequest = 1;
    return true;
}

// "SouRCe file [parameters]": one line of the script per update.
bool CmdSource()
{
    return GetConsoleInterp().Source();
}

// "BSouRCe file [parameters]": the whole script within one update.
bool CmdBSource()
{
    Con().SetFlags(Console_Z::kFlagBatch);
    return GetConsoleInterp().Source();
}

// "SetFrame n": n nominal steps per frame whatever real time passed; 0 returns to real time.
bool CmdSetFrame()
{
    const Console_Z& con = Con();
    if (con.WordCount() != 2 || !con.IsNumber(1) || con.Value(1) < 0.0f)
        return false;
    GetFrameClock().ResetTime(std::trunc(con.Value(1)));
    return true;
}

bool CmdHelp()
{
    return true;
}

// "Pause": answers false when it paused and true when the game was already paused.
bool CmdPause()
{
    const ABC_ScriptManager* module = GameModule();
    if (module && module->pause != 0)
        return true;
    PauseManagers();
    return false;
}

// "UnPause": the next frame clears the pause flags after its drawing.
bool CmdUnPause()
{
    gData.endPauseRequest = 1;
    return true;
}

// "CheckHandles": deletes every object that nothing references, at once.
bool CmdCheckHandles()
{
    if (!gData.classManager)
        return false;
    gData.classManager->CheckHandles();
    return true;
}

// "AsynchCheckHandles": the same spread over the next frames; refused while one runs.
bool CmdAsynchCheckHandles()
{
    return gData.classManager && gData.classManager->AsynchCheckHandles(Con());
}

bool CmdMemoryGraphColor()
{
    return Con().WordCount() >= 2;
}

// "InitRandomSeed n": n truncated; n and -n give the same sequence.
bool CmdInitRandomSeed()
{
    const Console_Z& con = Con();
    if (con.WordCount() < 2 || !con.IsNumber(1))
        return false;
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
    const float seed = std::clamp(std::trunc(con.Value(1)), -kLimit, kLimit);
    InitRandomSeed(static_cast<int32_t>(seed));
    return true;
}

// "SetBlockFrame [p]": without an argument block-frame mode ends; with one, a full frame runs
// every p seconds (2 s when p is below 0).
bool CmdSetBlockFrame()
{
    const Console_Z& con = Con();
    if (con.WordCount() < 2) {
        gData.blockFrameMode = 0;
        return true;
    }
    if (!con.IsNumber(1))
        return false;
    const float period = con.Value(1) < 0.0f ? FrameClock::kDefaultBlockPeriod : con.Value(1);
    gData.blockFramePeriod = period;
    gData.blockFrameCountdown = period;
    gData.blockFrameMode = 1;
    return true;
}

// "SetTimeFactor f": real time runs f times as fast for the simulation, 0 < f < 5.
bool CmdSetTimeFactor()
{
    const Console_Z& con = Con();
    if (con.WordCount() != 2 || !con.IsNumber(1))
        return false;
    const float factor = con.Value(1);
    if (!(factor > 0.0f && factor < FrameClock::kTimeFactorBound))
        return false;
    gData.timeFactor = factor;
    return true;
}

bool CmdPrintFreeMem()
{
    if (GetEngineHooks().getFreeMemory)
        GetEngineHooks().getFreeMemory();
    return true;
}

bool CmdAddJoyStick()
{
    if (!gData.inputManager)
        return false;
    gData.inputManager->AddDevice();
    return true;
}

// "StartNetwork": has the platform register its network manager, then starts it; a second
// start answers false.
bool CmdStartNetwork()
{
    if (gData.netManager)
        return false;
    if (!Con().ExecLine("RegisterNetManager") || !gData.netManager)
        return false;
    return gData.netManager->TryStart();
}

// "TraceConsole name|off": our trace of the lines the interpreter runs, so that level sequences
// can be checked from outside the program.
bool CmdTraceConsole()
{
    return RunTraceConsoleCommand(Con());
}

} // namespace

void RegisterGlobalCommands(Console_Z& console)
{
    console.RegisterCommand("eXit", &console, &CmdExit);
    console.RegisterCommand("SouRCe", &console, &CmdSource);
    console.RegisterCommand("BSouRCe", &console, &CmdBSource);
    console.RegisterCommand("SetFrame", &console, &CmdSetFrame);
    console.RegisterCommand("Help", &console, &CmdHelp);
    console.RegisterCommand("Pause", &console, &CmdPause);
    console.RegisterCommand("UnPause", &console, &CmdUnPause);
    // The files layer registers its five path commands together, here at the first one's place.
    RegisterDataPathCommands(console);
    RegisterLibraryCommands(console);
    // "LoadFOnt" and "RemoveFOnt" belong between the library groups; no abbreviation of theirs
    // meets another, so registering them after the group changes nothing.
    RegisterFontCommands(console);
    console.RegisterCommand("CheckHandles", &console, &CmdCheckHandles);
    console.RegisterCommand("AsynchCheckHandles", &console, &CmdAsynchCheckHandles);
    console.RegisterCommand("MemoryGraphColor", &console, &CmdMemoryGraphColor);
    console.RegisterCommand("InitRandomSeed", &console, &CmdInitRandomSeed);
    console.RegisterCommand("SetBlockFrame", &console, &CmdSetBlockFrame);
    console.RegisterCommand("SetTimeFactor", &console, &CmdSetTimeFactor);
    console.RegisterCommand("PrintFreeMem", &console, &CmdPrintFreeMem);
    console.RegisterCommand("AddJoyStick", &console, &CmdAddJoyStick);
    RegisterIGACommands(console);
    console.RegisterCommand("StartNetwork", &console, &CmdStartNetwork);
    console.RegisterCommand("TraceConsole", &console, &CmdTraceConsole);
    // The world and game commands, in their order: the registration order settles which command
    // an abbreviation finds.
    RegisterGameManagerCommands(console);
    RegisterWorldCommands(console);
    RegisterGamePlayerCommands(console);
    RegisterTextLanguageCommands(console);
    RegisterParameterCommands(console);
    RegisterDebugCommands(console);
    RegisterRenderCommands(console);
    RegisterSpotShadowCommands(console);
    RegisterStreamFileCommands(console);
    RegisterFrameTimeCommands(console);
    if (GetEngineHooks().registerGameCommands)
        GetEngineHooks().registerGameCommands(console);
}
