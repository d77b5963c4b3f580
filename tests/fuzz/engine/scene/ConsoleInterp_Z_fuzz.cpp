#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string gScript;

bool ReadFuzzScript(const char*, std::string& text)
{
    text = gScript;
    return true;
}

bool CmdNothing()
{
    return true;
}

bool CmdSource()
{
    return GetConsoleInterp().Source();
}

bool CmdBSource()
{
    gData.console->SetFlags(Console_Z::kFlagBatch);
    return GetConsoleInterp().Source();
}

bool CmdPost()
{
    return GetConsoleInterp().ExecNextF("%s", gData.console->Word(1));
}

bool CmdHoldToggle()
{
    gData.console->SetFlags(Console_Z::kFlagSkipUpdate);
    return true;
}

// One class manager for the whole run: building its table is the costly part.
ClassManager_Z& Classes()
{
    static ClassManager_Z* classes = [] {
        auto* made = new ClassManager_Z();
        made->Init();
        made->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", [] { return static_cast<BaseObject_Z*>(new ConsoleInterp_Z()); });
        return made;
    }();
    return *classes;
}

} // namespace

// A script file's bytes: run as a memory script and as a file script with parameters (every
// "SouRCe" line opens the same bytes again), for a bounded number of updates.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gScript.assign(reinterpret_cast<const char*>(data), size);
    Console_Z console;
    console.Init();
    gData.console = &console;
    gData.classManager = &Classes();
    console.RegisterCommand("A", &console, &CmdNothing);
    console.RegisterCommand("SouRCe", &console, &CmdSource);
    console.RegisterCommand("BSouRCe", &console, &CmdBSource);
    console.RegisterCommand("Post", &console, &CmdPost);
    console.RegisterCommand("Skip", &console, &CmdHoldToggle);
    ConsoleInterp_Z::SetScriptReader(&ReadFuzzScript);
    ConsoleInterp_Z& interp = GetConsoleInterp();
    interp.SourceMemory(gScript.data(), gScript.size());
    console.ExecLine("SouRCe fuzz.tsc %1 \"two words\" 3");
    for (int update = 0; update < 64 && (interp.IsInterpBusy() || interp.GetInterpState() > 0); ++update)
        interp.Tick(update % 3 == 0 ? 0.0f : 0.016f);
    ReleaseConsoleInterp();
    gData.console = nullptr;
    return 0;
}
