#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/device/D3D_Renderer_Z.h"

namespace {

// Bit of the console's flag word that the switch to full screen clears.
constexpr uint32_t kResetConsoleFlag = 0x40;

bool IsFullScreenBitSet()
{
    return (gData.debugFlags[0] & D3D_Renderer_Z::kDisplayFullScreen) != 0;
}

} // namespace

// What a reset needs gone: every texture and surface of the table (bitmap textures come back the
// next time each bitmap is bound), then the programs, declarations and the occlusion query. The
// shader sets go with them, so the compile thread may not walk them meanwhile.
void D3D_Renderer_Z::ReleaseForReset()
{
    PauseCompilationForReset();
    ReleaseDeviceTextures();
    ReleaseShaderObjects();
}

// Rounding stays the default mode on this platform, so a reset leaves no floating-point mode to
// restore. The states need the screen targets' depth surface, which the targets fetch again; the
// variant table declares every program anew, loaded at first use (from the disk cache when there).
void D3D_Renderer_Z::RestoreDeviceObjects()
{
    SetDefaultDeviceStates();
    CreateScreenTargets();
    InitShaderVariantTable();
}

void D3D_Renderer_Z::ApplyWindowMode()
{
    if (env.applyWindowMode)
        env.applyWindowMode(presentParams.windowed, screenWidth, screenHeight);
}

bool D3D_Renderer_Z::ResetIntoMode(bool windowed)
{
    ResetFrameState();
    ReleaseForReset();
    presentParams.windowed = windowed;
    const bool reset = device->Reset(presentParams) == host::GfxResult::Ok;
    // A refused Reset leaves the device in the mode it had: the parameters, the window and the
    // display bit follow the device, not the request.
    if (!reset)
        presentParams.windowed = device->PresentParams().windowed;
    RestoreDeviceObjects();
    ApplyWindowMode();
    if (presentParams.windowed)
        gData.debugFlags[0] &= ~kDisplayFullScreen;
    else
        gData.debugFlags[0] |= kDisplayFullScreen;
    // Last: the thread's logging reads the display flags written just above.
    ResumeCompilationAfterReset();
    return reset;
}

bool D3D_Renderer_Z::SetFullScreen()
{
    if (IsFullScreenBitSet())
        return true;
    if (!device)
        return false;
    const bool reset = ResetIntoMode(false);
    if (gData.console)
        gData.console->ClearFlags(kResetConsoleFlag);
    return reset;
}

bool D3D_Renderer_Z::SetWindowed()
{
    if (!IsFullScreenBitSet())
        return true;
    if (!device)
        return false;
    return ResetIntoMode(true);
}

void D3D_Renderer_Z::SwitchFullScreen()
{
    if (!device)
        return;
    ResetFrameState();
    if (IsFullScreenBitSet()) {
        SetWindowed();
        return;
    }
    if (!SetFullScreen())
        SetWindowed();
}
