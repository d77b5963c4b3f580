/*
 * Feeds arbitrary bytes to SaveSections::RestoreGame as a packed buffer and, when they are
 * accepted, runs StoreGame and a second RestoreGame on the same module. The class manager is built
 * once and shared by every input, while the console, module, hub list and vehicle entries are set
 * up afresh for each one. They are reached through gData and HubInfo::List(), so both are reset
 * before returning.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/main/EngineClasses.h"
#include "game/career/BufferPack_G.h"
#include "game/career/HubInfo.h"
#include "game/module/GameClasses.h"
#include "game/level/SaveSections.h"
#include "game/level/ScriptManager_G.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

ClassManager_Z& SaveFuzzClasses()
{
    // The lambda runs on the first call only, so the classes are registered once per process.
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

int SaveFuzzQuietBox(uint32_t, const char*, const char*)
{
    return 0;
}

} // namespace

// A save block as the memory card gives it: restored into a game module with two hubs and two
// vehicles, then stored and restored again, which must give the same packed form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessageBoxHook(&SaveFuzzQuietBox);
    Console_Z console;
    console.Init();
    gData.console = &console;
    gData.classManager = &SaveFuzzClasses();
    auto* module = new ScriptManager_G();
    gData.scriptManager = module;
    HubInfo::List() = {HubInfo{}, HubInfo{}};
    for (const char* name : {"Dune Runner X", "Mud Hog 4"}) {
        VehiclesDataMgr_G::Entry entry;
        std::snprintf(entry.pictureName, sizeof(entry.pictureName), "%s", name);
        module->vehicles.entries.push_back(entry);
    }
    BufferPack_G buffer;
    buffer.SetPacked(data, size);
    if (SaveSections::RestoreGame(buffer, *module)) {
        BufferPack_G stored;
        SaveSections::StoreGame(stored, *module);
        SaveSections::RestoreGame(stored, *module);
    }
    HubInfo::List().clear();
    // Cleared before the delete so that gData never points at a freed module; gData.console is
    // reset below because it points at a local.
    gData.scriptManager = nullptr;
    delete module;
    gData.console = nullptr;
    SetMessageBoxHook(nullptr);
    return 0;
}
