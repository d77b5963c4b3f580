#include "engine/render/RenderCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/OutputTextFile.h"
#include "engine/render/NullRenderer_Z.h"

#include <cmath>

namespace {

// "SetSplitType n": lays the split viewports out for n players; a wrong line changes nothing.
bool CmdSetSplitType()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() == 2 && con.IsNumber(1) && gData.renderer)
        gData.renderer->SetSplitType(static_cast<int32_t>(std::trunc(con.Value(1))));
    return true;
}

// "WriteRenderLog name": the kept frames of the null back end's log, as text.
bool CmdWriteRenderLog()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    auto* renderer = dynamic_cast<NullRenderer_Z*>(gData.renderer);
    if (!renderer) {
        LogF(kLogChannel, 0, ">? WriteRenderLog: the renderer records no log");
        return false;
    }
    return WriteRenderLogFile(renderer->GetLog(), con.Word(1), gData.paths[kPathOutput]);
}

} // namespace

bool WriteRenderLogFile(const RenderLog& log, std::string_view name, std::string_view outputFolder)
{
    return WriteOutputTextFile(name, outputFolder, log.Text(), "WriteRenderLog");
}

void RegisterRenderCommands(Console_Z& console)
{
    console.RegisterCommand("SetSplitType", &console, &CmdSetSplitType);
    console.RegisterCommand("WriteRenderLog", &console, &CmdWriteRenderLog);
}
