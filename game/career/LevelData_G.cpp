#include "game/career/LevelData_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"

#include <string>

const LevelDataEntry* LevelData_G::FindDataEntry(NameKey_Z entryKey) const
{
    for (const LevelDataEntry& entry : dataEntries)
        if (entry.key == entryKey)
            return &entry;
    return nullptr;
}

void LevelData_G::LoadMaterialLibs(NameKey_Z entryKey) const
{
    Console_Z* console = gData.console;
    if (console == nullptr)
        return;
    for (const LevelDataEntry& entry : dataEntries) {
        if (entry.key != entryKey)
            continue;
        const std::string line = std::string("LoadMaterialLib ") + entry.pathPrefix + entry.name;
        console->ExecLine(line.c_str());
    }
}
