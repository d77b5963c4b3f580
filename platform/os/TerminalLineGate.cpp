#include "platform/os/TerminalLineGate.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"

bool TerminalLinesMayRun()
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    if (interp == nullptr)
        return true;
    if (interp->GetInterpState() > 0)
        return false;
    if (!interp->IsInterpBusy() || gData.renderer == nullptr)
        return true;
    for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i) {
        const Viewport_Z& viewport = gData.renderer->GetViewport(i);
        if (viewport.world.Get() != nullptr && viewport.camera.Get() != nullptr)
            return true;
    }
    return false;
}
