/*
 * Shows or hides one drawing sheet that the script manager owns through its guiSheet handle. The
 * console handler turns its word into a yes or no and passes it to ShowGuiSheet, which makes the
 * sheet on the first show and afterwards only activates or deactivates it.
 */
#include "game/commands/GuiSheetCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "game/gui/GuiSheetDraw_G.h"
#include "game/level/ScriptManager_G.h"

#include <cstring>

namespace {

// "ShowGuiSheet primitives|off".
bool CmdShowGuiSheet()
{
    const Console_Z& con = *gData.console;
    // Any count but two becomes an empty word, which matches neither choice and so ends in the
    // usage line. The comparison is case-sensitive.
    const char* word = con.WordCount() == 2 ? con.Word(1) : "";
    const bool show = std::strcmp(word, "primitives") == 0;
    if ((!show && std::strcmp(word, "off") != 0) || gData.classManager == nullptr || gData.scriptManager == nullptr) {
        LogF(kLogChannel, 0, ">? ShowGuiSheet primitives|off");
        return false;
    }
    return ShowGuiSheet(*gData.classManager, *gData.scriptManager, show);
}

} // namespace

bool ShowGuiSheet(ClassManager_Z& classes, ScriptManager_G& module, bool shown)
{
    auto* sheet = dynamic_cast<GuiSheetDraw_G*>(module.guiSheet.Get());
    if (sheet == nullptr && shown) {
        // Nothing else refers to the sheet: the game module keeps it through the handle checks.
        module.guiSheet = classes.NewObject(NameKeyOf("GuiSheetDraw_G"), NameKeyOf(GuiSheetDraw_G::kObjectName));
        sheet = dynamic_cast<GuiSheetDraw_G*>(module.guiSheet.Get());
    }
    // Hiding a sheet that was never made counts as success; showing one that could not be made is
    // the failure.
    if (sheet == nullptr)
        return !shown;
    if (shown)
        sheet->Activate(Renderer_Z::kFullViewport);
    else
        sheet->Deactivate();
    return true;
}

void RegisterGuiSheetCommands(Console_Z& console)
{
    console.RegisterCommand("ShowGuiSheet", &console, &CmdShowGuiSheet);
}
