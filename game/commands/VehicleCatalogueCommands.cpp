#include "game/commands/VehicleCatalogueCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/level/ScriptManager_G.h"

#include <cstdlib>

namespace {

VehiclesDataMgr_G* Catalogue()
{
    return gData.scriptManager != nullptr ? &gData.scriptManager->vehicles : nullptr;
}

// "AddVehicleInfo mesh class road numberA picture label tier subKind": appends a vehicle.
bool CmdAddVehicleInfo()
{
    const Console_Z& con = *gData.console;
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (con.WordCount() != 9 || catalogue == nullptr)
        return false;
    catalogue->AddVehicle(con.Word(1), con.Word(2), con.Word(3), std::atoi(con.Word(4)), con.Word(5),
                          std::atoi(con.Word(6)), std::atoi(con.Word(7)), con.Word(8));
    return true;
}

// "AddVehicleParams mesh physics body pilot extraA extraB extraC": the six object names; a
// vehicle that is not in the catalogue is left alone.
bool CmdAddVehicleParams()
{
    const Console_Z& con = *gData.console;
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (con.WordCount() != 8 || catalogue == nullptr)
        return false;
    const char* const names[VehicleInfo::kParamKeyCount] = {con.Word(2), con.Word(3), con.Word(4),
                                                             con.Word(5), con.Word(6), con.Word(7)};
    catalogue->SetParamKeys(catalogue->IndexOfVehicle(NameKeyOf(con.Word(1))), names);
    return true;
}

// The record that the line's first word names; null when the catalogue has none, so the line
// changes nothing.
VehicleInfo* VehicleOfLine(VehiclesDataMgr_G& catalogue)
{
    return catalogue.At(catalogue.IndexOfVehicle(NameKeyOf(gData.console->Word(1))));
}

// "AddVehicleColor mesh colour": R, G and B each followed by 0 to 255.
bool CmdAddVehicleColor()
{
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (gData.console->WordCount() < 3 || catalogue == nullptr)
        return false;
    if (VehicleInfo* info = VehicleOfLine(*catalogue))
        info->AddColour(gData.console->Word(2));
    return true;
}

// "AddVehicleGPS mesh profile": another word keeps the profile.
bool CmdAddVehicleGps()
{
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (gData.console->WordCount() < 3 || catalogue == nullptr)
        return false;
    if (VehicleInfo* info = VehicleOfLine(*catalogue))
        VehiclesDataMgr_G::ReadGpsProfile(gData.console->Word(2), info->gpsProfile);
    return true;
}

// "AddVehicleInterfaceParams mesh speed acceleration grip brake asphalt offroad reliability":
// the ratings keep their own order, with reliability before asphalt.
bool CmdAddVehicleInterfaceParams()
{
    const Console_Z& con = *gData.console;
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (con.WordCount() < 9 || catalogue == nullptr)
        return false;
    VehicleInfo* info = VehicleOfLine(*catalogue);
    if (info == nullptr)
        return true;
    constexpr int kRatingWord[VehicleInfo::kRatingCount] = {2, 3, 4, 5, 8, 6, 7};
    for (int32_t i = 0; i < VehicleInfo::kRatingCount; ++i)
        info->ratings[i] = con.Value(kRatingWord[i]);
    return true;
}

// "AddVehicleUnlock mesh price race": the race whose end gives the vehicle away, "NONE" for none.
bool CmdAddVehicleUnlock()
{
    const Console_Z& con = *gData.console;
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (con.WordCount() < 4 || catalogue == nullptr)
        return false;
    VehicleInfo* info = VehicleOfLine(*catalogue);
    if (info == nullptr)
        return true;
    info->price = std::atoi(con.Word(2));
    if (!EqualsIgnoringCase(con.Word(3), "NONE"))
        info->rewardRaceKey = NameKeyOf(con.Word(3));
    return true;
}

// "VehiclePP index value" (index 0: "VehiclePP 0 mesh", the vehicle the next lines fill).
bool CmdVehiclePP()
{
    const Console_Z& con = *gData.console;
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (con.WordCount() != 3 || catalogue == nullptr)
        return false;
    catalogue->SetParamLine(std::atoi(con.Word(1)), con.Word(2), con.Value(2));
    return true;
}

bool CmdEndOfVehiclePP()
{
    VehiclesDataMgr_G* catalogue = Catalogue();
    if (gData.console->WordCount() != 1 || catalogue == nullptr)
        return false;
    catalogue->EndParamLines();
    return true;
}

// "ReloadVehicleParameters": the parameter script runs next, ahead of what is queued, and
// rebuilds every listed vehicle's block; agents already set up keep their copies.
bool CmdReloadVehicleParameters()
{
    if (gData.console->WordCount() != 1 || gData.classManager == nullptr)
        return false;
    if (!GetConsoleInterp().QueueLine("BSource Param\\VehiclesParam.tsc", true)) {
        LogF(kLogChannel, 0, ">? ReloadVehicleParameters: the interpreter's queue is full");
        return false;
    }
    return true;
}

} // namespace

void RegisterVehicleCatalogueCommands(Console_Z& console)
{
    console.RegisterCommand("AddVehicleInfo", &console, &CmdAddVehicleInfo);
    console.RegisterCommand("AddVehicleParams", &console, &CmdAddVehicleParams);
    console.RegisterCommand("AddVehicleColor", &console, &CmdAddVehicleColor);
    console.RegisterCommand("AddVehicleGPS", &console, &CmdAddVehicleGps);
    console.RegisterCommand("AddVehicleInterfaceParams", &console, &CmdAddVehicleInterfaceParams);
    console.RegisterCommand("AddVehicleUnlock", &console, &CmdAddVehicleUnlock);
    console.RegisterCommand("VehiclePP", &console, &CmdVehiclePP);
    console.RegisterCommand("EndOfVehiclePP", &console, &CmdEndOfVehiclePP);
    console.RegisterCommand("ReloadVehicleParameters", &console, &CmdReloadVehicleParameters);
}
