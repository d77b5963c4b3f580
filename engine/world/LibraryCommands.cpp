#include "engine/world/LibraryCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/world/SystemDatas_Z.h"

#include <string>

namespace {

using LibraryOperation = bool (SystemDatas_Z::*)(std::string_view);

// Runs the operation on "DB:>" + word 1 + extension. A line of any other length than the command
// and one name does nothing and is refused.
bool RunOnPath(LibraryOperation operation, const char* extension)
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || gData.systemDatas == nullptr)
        return false;
    std::string path = "DB:>";
    path += con.Word(1);
    path += extension;
    return (gData.systemDatas->*operation)(path);
}

// "LoadObjectLib name": lists the loaded object library DB:>name.TGAMEOBJ.
bool CmdLoadObjectLib()
{
    return RunOnPath(&SystemDatas_Z::LoadObjectLib, ".TGAMEOBJ");
}

bool CmdRemoveObjectLib()
{
    return RunOnPath(&SystemDatas_Z::RemoveObjectLib, ".TGAMEOBJ");
}

// "LoadMaterialLib name": lists the loaded material library DB:>name.TOTEMBITMAP.
bool CmdLoadMaterialLib()
{
    return RunOnPath(&SystemDatas_Z::LoadMaterialLib, ".TOTEMBITMAP");
}

bool CmdRemoveMaterialLib()
{
    return RunOnPath(&SystemDatas_Z::RemoveMaterialLib, ".TOTEMBITMAP");
}

// "LoadSysRtc name": lists the loaded cut-scene library DB:>name_RTC.TRTC; refused when listed.
bool CmdLoadSysRtc()
{
    return RunOnPath(&SystemDatas_Z::LoadSysRtc, "_RTC.TRTC");
}

bool CmdRemoveSysRtc()
{
    return RunOnPath(&SystemDatas_Z::RemoveSysRtc, "_RTC.TRTC");
}

// "LoadRefWorld": kept for the scripts that name it; does nothing.
bool CmdLoadRefWorld()
{
    return true;
}

} // namespace

void RegisterLibraryCommands(Console_Z& console)
{
    console.RegisterCommand("LoadObjectLib", &console, &CmdLoadObjectLib);
    console.RegisterCommand("RemoveObjectLib", &console, &CmdRemoveObjectLib);
    console.RegisterCommand("LoadMaterialLib", &console, &CmdLoadMaterialLib);
    console.RegisterCommand("RemoveMaterialLib", &console, &CmdRemoveMaterialLib);
    console.RegisterCommand("LoadSysRtc", &console, &CmdLoadSysRtc);
    console.RegisterCommand("RemoveSysRtc", &console, &CmdRemoveSysRtc);
    console.RegisterCommand("LoadRefWorld", &console, &CmdLoadRefWorld);
}
