#include "engine/render/RenderCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/OutputTextFile.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PrimitiveBuffersPool_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kRenderCmdMaxLod = 8;
constexpr uint32_t kRenderCmdMaxLighting = 8;
constexpr uint32_t kRenderCmdMaxFiltering = 3;
constexpr int32_t kRenderCmdAviDefault = 30;

// The one numeric argument of a "Command n" line, truncated; false for any other line.
bool RenderCmdSingleNumber(int32_t& out)
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !con.IsNumber(1))
        return false;
    out = static_cast<int32_t>(std::trunc(con.Value(1)));
    return true;
}

// Word index as a number, or the fallback when the word is missing or not a number.
int32_t RenderCmdNumberOr(int index, int32_t fallback)
{
    const Console_Z& con = *gData.console;
    return con.IsNumber(index) ? static_cast<int32_t>(std::trunc(con.Value(index))) : fallback;
}

// 0 stays 0; anything else is read as unsigned, so that a negative level becomes the highest.
uint8_t RenderCmdClampedLevel(int32_t n, uint32_t maximum)
{
    return static_cast<uint8_t>(std::min(static_cast<uint32_t>(n), maximum));
}

// "SetSplitType n": lays the split viewports out for n players (1 to 4).
bool CmdSetSplitType()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || n < 1 || n > Renderer_Z::kSplitViewports || !gData.renderer)
        return false;
    gData.renderer->SetSplitType(n);
    return true;
}

// "SetWorldToSplit world index": shows the named world in a split viewport in use.
bool CmdSetWorldToSplit()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 3 || !con.IsNumber(2) || !gData.renderer || !gData.classManager)
        return false;
    const int32_t index = static_cast<int32_t>(std::trunc(con.Value(2)));
    if (index < 0 || index >= gData.renderer->ViewportCount())
        return false;
    const Handle_Z world = gData.classManager->FindObjectByName(NameKeyOf(con.Word(1)));
    if (gData.classManager->Resolve(world) == nullptr)
        return false;
    gData.renderer->SetViewportWorld(index, world);
    return true;
}

// "SetLodRender n": the finest level of detail drawn, 1 to 8.
bool CmdSetLodRender()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || n < 1 || n > kRenderCmdMaxLod || !gData.renderer)
        return false;
    gData.renderer->maxLodLevel = n;
    return true;
}

bool CmdSetLightingType()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || !gData.renderer)
        return false;
    gData.renderer->lightingType = RenderCmdClampedLevel(n, kRenderCmdMaxLighting);
    return true;
}

bool CmdSetLodTexture()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || !gData.renderer)
        return false;
    gData.renderer->textureLod = n;
    return true;
}

bool CmdSetMaxAnisotropy()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || !gData.renderer)
        return false;
    gData.renderer->maxAnisotropy = n;
    return true;
}

bool CmdSetTextureFiltering()
{
    int32_t n = 0;
    if (!RenderCmdSingleNumber(n) || !gData.renderer)
        return false;
    gData.renderer->textureFiltering = RenderCmdClampedLevel(n, kRenderCmdMaxFiltering);
    return true;
}

// "FitOnObject name [index]": frames the object in split viewport index (0 when not given).
bool CmdFitOnObject()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2 || !gData.renderer)
        return false;
    const int32_t index = con.WordCount() == 3 ? RenderCmdNumberOr(2, 0) : 0;
    const char* name = con.Word(1);
    return gData.renderer->FitViewportOnObject(index, name[0] != '\0' ? NameKeyOf(name) : 0u);
}

// "MakeAVI [frames [rate]]": the frames the capture buffers and the stream's frames per second.
bool CmdMakeAVI()
{
    if (gData.renderer)
        gData.renderer->MakeAVI(RenderCmdNumberOr(1, kRenderCmdAviDefault), RenderCmdNumberOr(2, kRenderCmdAviDefault));
    return true;
}

bool CmdCloseAVI()
{
    if (gData.renderer)
        gData.renderer->CloseAVI();
    return true;
}

// Kept so that old benchmark scripts still run.
bool CmdStartRenderBench()
{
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

// "WritePoolLog name": both primitive buffer pools, their classes, buffers and ranges, into a
// plain file of the output folder.
bool CmdWritePoolLog()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !IsPlainOutputFileName(con.Word(1), "WritePoolLog"))
        return false;
    std::string text;
    for (const auto& [title, pool] : {std::pair{"vertex pool\n", gData.primitivePool1},
                                      std::pair{"index pool\n", gData.primitivePool2}}) {
        text += title;
        if (pool != nullptr)
            pool->AppendDescription(text);
    }
    return WriteOutputTextFile(con.Word(1), gData.paths[kPathOutput], text, "WritePoolLog");
}

struct RenderCommandEntry {
    const char* name;
    CommandHandler handler;
};

// "DisplayImage" needs loaded bitmaps and is the scene's; the odd capitals give "SLIT" and "STEF".
constexpr RenderCommandEntry kRenderCommands[] = {
    {"SetSplitType", &CmdSetSplitType},
    {"SetWorldToSplit", &CmdSetWorldToSplit},
    {"SetLodRender", &CmdSetLodRender},
    {"SetLIghtingType", &CmdSetLightingType},
    {"SetLodTexture", &CmdSetLodTexture},
    {"SetMaxAnisotropy", &CmdSetMaxAnisotropy},
    {"SetTExtureFiltering", &CmdSetTextureFiltering},
    {"FitOnObject", &CmdFitOnObject},
    {"MakeAVI", &CmdMakeAVI},
    {"CloseAVI", &CmdCloseAVI},
    {"StartRenderBench", &CmdStartRenderBench},
    {"WriteRenderLog", &CmdWriteRenderLog},
    {"WritePoolLog", &CmdWritePoolLog},
};

} // namespace

bool WriteRenderLogFile(const RenderLog& log, std::string_view name, std::string_view outputFolder)
{
    return WriteOutputTextFile(name, outputFolder, log.Text(), "WriteRenderLog");
}

void RegisterRenderCommands(Console_Z& console)
{
    for (const RenderCommandEntry& entry : kRenderCommands)
        console.RegisterCommand(entry.name, &console, entry.handler);
}
