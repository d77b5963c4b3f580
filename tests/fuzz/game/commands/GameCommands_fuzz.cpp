#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineClasses.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/module/GameClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/module/GameStartup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One class manager with the engine's and the game's classes for the whole run.
ClassManager_Z& GameCommandClasses()
{
    static ClassManager_Z* classes = [] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        auto* made = new ClassManager_Z();
        made->Init();
        RegisterEngineClasses(*made);
        RegisterGameClasses(*made);
        return made;
    }();
    return *classes;
}

void DeleteAll(ClassManager_Z& classes, const DynArray_Z<Handle_Z, 32>& list)
{
    for (const Handle_Z& handle : list)
        if (handle.Get() != nullptr)
            classes.Delete(handle, false);
}

// What the career lines may never leave behind: missions outside their groups and numbers, more
// colours than an item holds, extras that do not know their place.
void CheckCareer(const ScriptManager_G& module)
{
    for (const Handle_Z& handle : module.Levels())
        if (const auto* level = dynamic_cast<const LevelData_G*>(handle.Get()))
            for (const LevelMissionEntry& mission : level->progress.missions)
                if (mission.group < 0 || mission.group > 1 || mission.number < 0 || mission.number > 23)
                    std::abort();
    for (uint32_t i = 0; i < module.pilotLiveries.Count(); ++i)
        if (module.pilotLiveries[i].colourCount < 0 || module.pilotLiveries[i].colourCount > PilotLivery::kMaxColours)
            std::abort();
    for (int32_t i = 0; i < module.extrasShop.Count(); ++i)
        if (module.extrasShop.At(i)->listPosition != i)
            std::abort();
}

} // namespace

// Lines of a definition or level script: each is run on a console that knows the game's commands,
// then the lines they posted run through the interpreter for a bounded number of updates. The
// game module is made afresh for every input, and what it made is deleted afterwards; the career
// records it made are then checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Console_Z console;
    console.Init();
    gData.console = &console;
    ClassManager_Z& classes = GameCommandClasses();
    gData.classManager = &classes;
    auto* module = new ScriptManager_G();
    gData.scriptManager = module;
    RegisterGameCommands(console);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        console.ExecLine(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    if (ConsoleInterp_Z* interp = FindConsoleInterp())
        for (int update = 0; update < 64 && interp->GetInterpState() > 0; ++update)
            interp->Tick(0.016f);
    CheckCareer(*module);
    ReleaseConsoleInterp();
    DeleteAll(classes, module->Levels());
    DeleteAll(classes, module->Characters());
    DeleteAll(classes, module->DialogGroups());
    gData.scriptManager = nullptr;
    delete module;
    gData.console = nullptr;
    return 0;
}
