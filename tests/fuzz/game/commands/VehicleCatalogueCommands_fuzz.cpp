/*
 * Runs each line of the input as a console command, then checks the vehicle catalogue those
 * commands left in the script manager. The console and the script manager are new for every input,
 * while the class manager is shared by the whole run. The code under test reaches all three
 * through gData, so these pointers are set before the first line is executed. A broken rule ends
 * in abort.
 */
#include "engine/io/UnPack_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineClasses.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/module/GameClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/commands/VehicleCatalogueCommands.h"
#include "game/vehicles/VehicleCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The lambda runs on the first call only, so the classes are registered once; the manager is never
// deleted and serves every later input.
ClassManager_Z& CatalogueFuzzClasses()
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

} // namespace

// Catalogue lines ("AddVehicleInfo", "AddVehicleParams", "AddVehicleColor", "AddVehicleGPS",
// "AddVehicleInterfaceParams", "AddVehicleUnlock", "VehiclePP", "EndOfVehiclePP",
// "ReloadVehicleParameters") on an empty catalogue. Every record keeps a terminated picture name
// and at most ten colours, every packed block unpacks to exactly one parameter block, the look-ups
// read only their records, and each reward race gives away at most one vehicle an end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Console_Z console;
    console.Init();
    gData.console = &console;
    gData.classManager = &CatalogueFuzzClasses();
    auto* module = new ScriptManager_G();
    gData.scriptManager = module;
    RegisterVehicleCatalogueCommands(console);
    size_t start = 0;
    // Empty lines are run too, but a trailing newline adds none. For "a\nb" the pieces start at 0
    // and 2; the second finds no newline, so end becomes 3, start becomes 4 and the loop stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Passed as a C string, so a zero byte inside the line ends it early for the callee.
        console.ExecLine(line.c_str());
        MakeVehicleNameKey(line.c_str());
        std::string library;
        // A name that is accepted may not contain a space, semicolon, quote, slash, backslash or
        // newline; a refused line is not checked.
        if (MakeLibraryName(line.c_str(), library) && library.find_first_of(" ;\"\\/\n") != std::string::npos)
            std::abort();
        start = end + 1;
    }
    const VehiclesDataMgr_G& catalogue = module->vehicles;
    // Holds 677 floats plus the unpacker's spare bytes. Since the capacity given to Unpack
    // includes the spare, a block that is slightly too long could still fit, which is why the
    // unpacked size is compared separately.
    std::vector<uint8_t> block(677 * sizeof(float) + UnPack_Z::kSpareBytes);
    for (const VehicleInfo& info : catalogue.entries) {
        if (std::memchr(info.pictureName, '\0', sizeof(info.pictureName)) == nullptr)
            std::abort();
        UnPack_Z unpack;
        if (!info.packedParams.empty() &&
            (unpack.Unpack(info.packedParams.data(), info.packedParams.size(), block.data(), block.size()) !=
                 LzStatus::Ok ||
             unpack.UnpackedSize() != 677 * sizeof(float)))
            std::abort();
    }
    // Goes one step past both ends on purpose: with 3 records the look-ups get -1, 0, 1, 2 and 3.
    for (int32_t i = -1; i <= catalogue.Count(); ++i) {
        GetVehicleCategory(catalogue, i);
        GetVehiclePilotAnimKind(catalogue, i);
    }
    for (const VehicleInfo& info : catalogue.entries)
        if (info.colourCount < 0 || info.colourCount > VehicleInfo::kMaxColours)
            std::abort();
    // Unlocks add up over the loop, so the owned count is taken again before each call. A negative
    // result means no vehicle was given; otherwise it is an index whose record must now be owned.
    for (size_t i = 0; i < catalogue.entries.size(); ++i) {
        const int32_t owned = module->vehicles.CountOwnedVehicles();
        const int32_t given = module->vehicles.UnlockRewardVehicle(catalogue.entries[i].rewardRaceKey);
        if (module->vehicles.CountOwnedVehicles() > owned + 1 || (given >= 0 && catalogue.entries[static_cast<size_t>(given)].owned == 0))
            std::abort();
    }
    const int32_t favourite = catalogue.FavouriteVehicle();
    // A negative favourite passes, and on an empty catalogue only a negative one does.
    if (favourite >= catalogue.Count() || catalogue.CountUnlockedKnownVehicles() > catalogue.CountKnownVehicles())
        std::abort();
    GetDefaultVehicleOfCategory(catalogue, 9);
    ReleaseConsoleInterp();
    // The global is cleared before the module is deleted, and gData.console before the local
    // console goes out of scope, so neither is left dangling between inputs.
    gData.scriptManager = nullptr;
    delete module;
    gData.console = nullptr;
    return 0;
}
