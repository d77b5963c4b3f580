#include "engine/main/DebugCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/MirrorFile.h"
#include "engine/main/EngineHooks.h"
#include "engine/main/ScreenShotFolder.h"
#include "engine/render/Renderer_Z.h"

#include <cmath>
#include <string>

namespace {

/// How a flag command reads its words.
enum class FlagForm {
    Toggle,         ///< inverts the bit whatever the words
    ToggleOrSet,    ///< no single argument: invert; a number: set unless 0; another word: nothing
    PopupMenu,      ///< as ToggleOrSet, but refuses more than one argument
    SetOnly,        ///< exactly one argument: a number sets unless 0; otherwise refused
    OnWord,         ///< one argument: "ON" sets, any other word clears; otherwise invert
};

// For a plain flag word and for the atomic debug flag words alike.
template <class Word>
void SetBits(Word& bits, uint32_t mask, bool on)
{
    if (on)
        bits |= mask;
    else
        bits &= ~mask;
}

bool ApplyFlagForm(FlagForm form, std::atomic<uint32_t>& bits, uint32_t mask, const Console_Z& con)
{
    const int arguments = con.WordCount() - 1;
    switch (form) {
    case FlagForm::Toggle:
        bits ^= mask;
        return true;
    case FlagForm::PopupMenu:
        if (arguments > 1)
            return false;
        [[fallthrough]];
    case FlagForm::ToggleOrSet:
        if (arguments != 1)
            bits ^= mask;
        else if (con.IsNumber(1))
            SetBits(bits, mask, con.Value(1) != 0.0f);
        return true;
    case FlagForm::SetOnly:
        if (arguments != 1)
            return false;
        if (con.IsNumber(1))
            SetBits(bits, mask, con.Value(1) != 0.0f);
        return true;
    case FlagForm::OnWord:
        if (arguments == 1)
            SetBits(bits, mask, EqualsIgnoringCase(con.Word(1), "ON"));
        else
            bits ^= mask;
        return true;
    }
    return false;
}

template <FlagForm form, int word, uint32_t mask>
bool CmdFlag()
{
    return ApplyFlagForm(form, gData.debugFlags[word], mask, *gData.console);
}

bool CmdNothing()
{
    return true;
}

// "EnableDebugMOuse 1|0|ON|OFF": the flag is set while the debug mouse is off.
bool CmdEnableDebugMouse()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    std::atomic<uint32_t>& bits = gData.debugFlags[0];
    if (con.IsNumber(1))
        SetBits(bits, kDebugFlagNoDebugMouse, con.Value(1) == 0.0f);
    if (EqualsIgnoringCase(con.Word(1), "ON"))
        SetBits(bits, kDebugFlagNoDebugMouse, false);
    else if (EqualsIgnoringCase(con.Word(1), "OFF"))
        SetBits(bits, kDebugFlagNoDebugMouse, true);
    return true;
}

// "ScreenShot [name]": the renderer saves the next frame into the screenshot folder, under the
// name given or the next numbered name. A name with a folder or drive part is refused.
bool CmdScreenShot()
{
    const Console_Z& con = *gData.console;
    if (gData.renderer == nullptr || con.WordCount() > 2)
        return false;
    const bool named = con.WordCount() == 2;
    const std::string name = named ? std::string(con.Word(1)) : ScreenShotFolder::NumberedName(ScreenShotNumber());
    std::string hostPath;
    if (!ScreenShotFolder::PathOf(name, gData.paths[kPathOutput], hostPath))
        return false;
    if (!named)
        ++ScreenShotNumber();
    gData.renderer->RequestCapture(hostPath.c_str());
    return true;
}

// "CaptureFrame": the renderer saves the next frame as the next free numbered capture of its own
// capture folder.
bool CmdCaptureFrame()
{
    if (gData.renderer == nullptr)
        return false;
    gData.renderer->RequestCapture(nullptr);
    return true;
}

// "CleanTempPic": deletes the screenshots "KIVRA*.TGA" of the screenshot folder.
bool CmdCleanTempPic()
{
    ScreenShotFolder::CleanAll(gData.paths[kPathOutput]);
    return true;
}

// "SetGammaRamp brightness contrast gamma", or alone for 0, 1, 1.
bool CmdSetGammaRamp()
{
    const Console_Z& con = *gData.console;
    if (gData.renderer == nullptr || (con.WordCount() != 1 && con.WordCount() != 4))
        return false;
    if (con.WordCount() == 1)
        gData.renderer->SetGammaRamp(0.0f, 1.0f, 1.0f);
    else if (con.IsNumber(1) && con.IsNumber(2) && con.IsNumber(3))
        gData.renderer->SetGammaRamp(con.Value(1), con.Value(2), con.Value(3));
    return true;
}

// The value of a one-number gamma command: its argument, or the default alone; false otherwise.
bool ReadGammaValue(float defaultValue, float& value)
{
    const Console_Z& con = *gData.console;
    if (gData.renderer == nullptr)
        return false;
    if (con.WordCount() == 1) {
        value = defaultValue;
        return true;
    }
    if (con.WordCount() != 2 || !con.IsNumber(1))
        return false;
    value = con.Value(1);
    return true;
}

bool CmdSetBrightness()
{
    float value = 0.0f;
    if (!ReadGammaValue(0.0f, value))
        return false;
    gData.renderer->SetBrightness(value);
    return true;
}

bool CmdSetContrast()
{
    float value = 0.0f;
    if (!ReadGammaValue(1.0f, value))
        return false;
    gData.renderer->SetContrast(value);
    return true;
}

bool CmdSetGamma()
{
    float value = 0.0f;
    if (!ReadGammaValue(1.0f, value))
        return false;
    gData.renderer->SetGamma(value);
    return true;
}

// "SwitchScreenMode 0|1": 4/3 or 16/9.
bool CmdSwitchScreenMode()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    if (con.IsNumber(1) && gData.renderer != nullptr)
        gData.renderer->displayAspect = con.Value(1) != 0.0f ? kAspectWide : kAspectNormal;
    return true;
}

// "SwapStartButton n": the start button of device n switches between its two codes.
bool CmdSwapStartButton()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !con.IsNumber(1) || gData.inputManager == nullptr)
        return false;
    const float index = std::trunc(con.Value(1));
    auto& devices = gData.inputManager->devices;
    if (index < 0.0f || index >= static_cast<float>(devices.GetCount()))
        return false;
    uint8_t& code = devices[static_cast<uint32_t>(index)].startButton;
    if (code == InputPlatForm_Z::kStartButtonA)
        code = InputPlatForm_Z::kStartButtonB;
    else if (code == InputPlatForm_Z::kStartButtonB)
        code = InputPlatForm_Z::kStartButtonA;
    return true;
}

// "EnableVSYnc [0|1]".
bool CmdEnableVsync()
{
    const Console_Z& con = *gData.console;
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return false;
    if (con.WordCount() != 2)
        renderer->ChangeFlags(Renderer_Z::kFlagVsync, (renderer->GetFlags() & Renderer_Z::kFlagVsync) == 0);
    else if (con.IsNumber(1))
        renderer->ChangeFlags(Renderer_Z::kFlagVsync, con.Value(1) != 0.0f);
    return true;
}

bool CmdEnableDebugViewport()
{
    if (gData.renderer == nullptr)
        return false;
    Renderer_Z& renderer = *gData.renderer;
    renderer.debugWord ^= Renderer_Z::kDebugWordViewport;
    // The debug viewport is the overlay: the statistics, the console's lines and the debug menu
    // draw there, and nothing else ever clears its not-drawn flag.
    Viewport_Z& overlay = renderer.GetViewport(Renderer_Z::kOverlayViewport);
    if ((renderer.debugWord & Renderer_Z::kDebugWordViewport) != 0)
        overlay.flags &= ~Viewport_Z::kFlagNotDrawn;
    else
        overlay.flags |= Viewport_Z::kFlagNotDrawn;
    return true;
}

// "EnableBloomEffect [0|1]": the bloom bit of every viewport.
bool CmdEnableBloomEffect()
{
    const Console_Z& con = *gData.console;
    if (gData.renderer == nullptr)
        return true;
    if (con.WordCount() > 2)
        return false;
    for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i) {
        uint32_t& flags = gData.renderer->GetViewport(i).flags;
        if (con.WordCount() == 1)
            flags ^= Viewport_Z::kFlagBloom;
        else
            SetBits(flags, Viewport_Z::kFlagBloom, con.Value(1) != 0.0f);
    }
    return true;
}

// "DisplayMemStatus": the memory the platform reports as available.
bool CmdDisplayMemStatus()
{
    if (const auto freeMemory = GetEngineHooks().getFreeMemory)
        LogF(kLogChannel, 0, "(*) Free memory: %llu Ko", static_cast<unsigned long long>(freeMemory() / 1024));
    return true;
}

bool CmdUpdateRes()
{
    if (gData.renderer != nullptr)
        gData.renderer->UpdateResource();
    return true;
}

bool CmdPauseTheDynamics()
{
    GetDynamicsSwitches().paused ^= 1;
    return true;
}

bool CmdDisplaySurfaceBox()
{
    GetDynamicsSwitches().surfaceBox ^= 1;
    return true;
}

bool CmdDebugDynamicInfo()
{
    GetDynamicsSwitches().dynamicInfo ^= 1;
    return true;
}

struct Registration {
    const char* name;
    CommandHandler handler;
};

using enum FlagForm;

// The order is observable: a later registration wins a collision of abbreviations.
constexpr Registration kCommands[] = {
    {"BoxPatchClip", &CmdNothing},
    {"PosPersoDebug", &CmdFlag<SetOnly, 0, kDebugFlagPosPerso>},
    {"ScreenShot", &CmdScreenShot},
    {"SetGammaRamp", &CmdSetGammaRamp},
    {"SetBrightness", &CmdSetBrightness},
    {"SetContrast", &CmdSetContrast},
    {"SetGAmma", &CmdSetGamma},
    {"SwapStartButton", &CmdSwapStartButton},
    {"CleanTempPic", &CmdCleanTempPic},
    {"EnableTSProfiler", &CmdFlag<SetOnly, 0, kDebugFlagTsProfiler>},
    {"EnableDmaProfiler", &CmdFlag<SetOnly, 0, kDebugFlagDmaProfiler>},
    {"EnableDebugMOuse", &CmdEnableDebugMouse},
    {"DisableMouseForCamera", &CmdFlag<Toggle, 0, kDebugFlagNoMouseCamera>},
    {"SwitchScreenMode", &CmdSwitchScreenMode},
    {"DisplayFPS", &CmdFlag<ToggleOrSet, 0, kDebugFlagDisplayFps>},
    {"DisplayFrameBar", &CmdFlag<Toggle, 0, kDebugFlagFrameBar>},
    {"DisableConsole", &CmdFlag<OnWord, 0, kDebugFlagDisableConsole>},
    {"DisableIngameConsole", &CmdFlag<Toggle, 0, kDebugFlagIngameConsole>},
    {"DisableAssert", &CmdFlag<Toggle, 0, kDebugFlagDisableAssert>},
    {"DisableMUsic", &CmdFlag<Toggle, 0, kDebugFlagDisableMusic>},
    {"DisableFileMirroring", &CmdFlag<Toggle, 0, kDebugFlagNoMirroring>},
    {"DisableMOvie", &CmdFlag<Toggle, 0, kDebugFlagDisableMovie>},
    {"DisplaySTream", &CmdFlag<ToggleOrSet, 0, kDebugFlagStream>},
    {"DisplayStreamPOPing", &CmdFlag<ToggleOrSet, 1, kDebugFlagHighStreamPoping>},
    {"EnablePopupMenu", &CmdFlag<PopupMenu, 0, kDebugFlagPopupMenu>},
    {"EnableL2R2", &CmdFlag<Toggle, 0, kDebugFlagL2R2>},
    {"EnableDebugViewport", &CmdEnableDebugViewport},
    {"EnableVSYnc", &CmdEnableVsync},
    {"CheckMemoryEveryFrame", &CmdFlag<Toggle, 0, kDebugFlagCheckMemory>},
    {"SkipMOvie", &CmdFlag<Toggle, 0, kDebugFlagSkipMovie>},
    {"NbHandle", &CmdNothing},
    {"DoSkelDynamic", &CmdFlag<OnWord, 0, kDebugFlagSkelDynamic>},
    {"DrawMEMInfos", &CmdFlag<ToggleOrSet, 0, kDebugFlagMemInfos>},
    {"DrawTEXInfos", &CmdFlag<ToggleOrSet, 0, kDebugFlagTexInfos>},
    {"DeltaTime", &CmdNothing},
    {"DisplaySoundInfo", &CmdFlag<ToggleOrSet, 0, kDebugFlagSoundInfo>},
    // "PrintSeadsUsage" comes here in the list; the node commands register it at start-up with
    // the grids' report, and the same handler would only register again.
    {"EnableBloomEffect", &CmdEnableBloomEffect},
    {"DisplayMemStatus", &CmdDisplayMemStatus},
    {"DrawMemGraph", &CmdNothing},
    {"PauseTheDynamics", &CmdPauseTheDynamics},
    {"DisplaySurfaceBox", &CmdDisplaySurfaceBox},
    {"DebugDynamicInfo", &CmdDebugDynamicInfo},
    {"UpdateRes", &CmdUpdateRes},
    {"CaptureFrame", &CmdCaptureFrame},
};

} // namespace

int32_t& ScreenShotNumber()
{
    static int32_t number = 1;
    return number;
}

void RegisterDebugCommands(Console_Z& console)
{
    for (const Registration& command : kCommands)
        console.RegisterCommand(command.name, &console, command.handler);
}
