/*
 * Shows an already loaded bitmap from a console line: the handler turns the argument into a
 * database path, resolves that to an object and hands it to the renderer.
 */
#include "engine/scene/DisplayImageCommand.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ResourcePath.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"

#include <string>

namespace {

// "DisplayImage name": false unless a loaded bitmap answers to the name.
bool CmdDisplayImage()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2 || gData.classManager == nullptr || gData.renderer == nullptr)
        return false;
    // "DisplayImage logo" gives "DB:>logo.TGA".
    const std::string path = std::string("DB:>") + con.Word(1) + ".TGA";
    const Handle_Z handle = ResourcePath::HandleOfPath(*gData.classManager, path, gData.paths[kPathDbRoot]);
    // The cast gives null both when nothing resolves and when the object is of another class, so
    // either case fails the command before the renderer is touched.
    auto* bitmap = dynamic_cast<Bitmap_Z*>(gData.classManager->Resolve(handle));
    if (bitmap == nullptr)
        return false;
    gData.renderer->ChangeFlags(Renderer_Z::kFlagClearColour, false);
    gData.renderer->DrawDisplayImage(bitmap);
    return true;
}

} // namespace

void RegisterDisplayImageCommand(Console_Z& console)
{
    console.RegisterCommand("DisplayImage", &console, &CmdDisplayImage);
}
