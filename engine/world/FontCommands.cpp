/*
 * Lets console commands change which loaded fonts the system data lists. Each command builds a
 * database path from its one argument and hands it to AddFont or RemoveFont, which edit the list
 * in gData.systemDatas. The console knows neither command until RegisterFontCommands has run.
 */
#include "engine/world/FontCommands.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/world/SystemDatas_Z.h"

#include <string>

namespace {

std::string FontPath(const char* name)
{
    std::string path = "DB:>";
    path += name;
    path += ".TFONT";
    return path;
}

// "LoadFOnt name": lists the loaded font DB:>name.TFONT among the system fonts. Any other number
// of words does nothing and answers true.
bool CmdLoadFont()
{
    const Console_Z& con = *gData.console;
    // The command itself is word 0, so two words mean exactly one font name.
    if (con.WordCount() != 2 || !gData.systemDatas)
        return true;
    // The temporary path string lives until AddFont returns, which keeps its string_view valid.
    return AddFont(*gData.systemDatas, FontPath(con.Word(1)));
}

// "RemoveFOnt name": takes the font DB:>name.TFONT out of the system fonts.
bool CmdRemoveFont()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !gData.systemDatas)
        return true;
    return RemoveFont(*gData.systemDatas, FontPath(con.Word(1)));
}

} // namespace

bool AddFont(SystemDatas_Z& systemDatas, std::string_view path)
{
    const ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return false;
    const Handle_Z font = ResourcePath::HandleOfPath(*classes, path, gData.paths[kPathDbRoot]);
    if (font.IsNull())
        return false;
    for (const Handle_Z listed : systemDatas.fonts) {
        if (listed == font)
            return true;
    }
    systemDatas.fonts.Add(font);
    return true;
}

bool RemoveFont(SystemDatas_Z& systemDatas, std::string_view path)
{
    // Fonts are matched by name key, so removal needs no class manager; listed handles whose
    // object is gone are passed over.
    const NameKey_Z key = ResourcePath::KeyOf(path, gData.paths[kPathDbRoot]);
    for (uint32_t i = 0; i < systemDatas.fonts.GetCount(); ++i) {
        const BaseObject_Z* font = systemDatas.fonts[i].Get();
        if (font && font->GetNameKey() == key) {
            systemDatas.fonts.RemoveAt(i);
            // Leaving right after the removal keeps i from running on over a changed list. A path
            // that matches nothing still answers true.
            break;
        }
    }
    return true;
}

void RegisterFontCommands(Console_Z& console)
{
    console.RegisterCommand("LoadFOnt", &console, &CmdLoadFont);
    console.RegisterCommand("RemoveFOnt", &console, &CmdRemoveFont);
}
