#include "platform/os/TerminalLineGate.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"

bool TerminalLinesMayRun()
{
    // Once "eXit" has held the interpreter nothing more loads: the lines left run before the end.
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    if (interp == nullptr || gData.exitRequest != 0)
        return true;
    if ((!interp->IsInterpBusy() && interp->GetInterpState() == 0) || gData.renderer == nullptr)
        return true;
    for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i) {
        const Viewport_Z& viewport = gData.renderer->GetViewport(i);
        if (viewport.world.Get() != nullptr && viewport.camera.Get() != nullptr)
            return true;
    }
    return false;
}
