#include "engine/scene/WorldCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/WorldManager_Z.h"

namespace {

// "RemoveWorld name": takes the named world out of the world manager and runs a handle check.
// An unknown name is no error.
bool CmdRemoveWorld()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    WorldManager_Z* worlds = gData.worldManager;
    if (worlds == nullptr)
        return true;
    const int32_t slot = worlds->FindWorld(NameKeyOf(con.Word(1)));
    if (slot >= 0)
        worlds->RemoveWorld(worlds->GetSlot(slot), true);
    return true;
}

} // namespace

void RegisterWorldCommands(Console_Z& console)
{
    console.RegisterCommand("RemoveWorld", &console, &CmdRemoveWorld);
}
