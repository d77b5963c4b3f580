#include "platform/os/InputCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Log_Z.h"
#include "platform/host/input/SdlInput.h"
#include "platform/os/WinConsole_Z.h"

#include <cmath>

namespace {

/// An hour of frames at 60 a second: more is a typing slip.
constexpr int32_t kMostFramesWaited = 216000;

// "InputState device": the player device's non-zero channels and menu keys, one line each.
bool CmdInputState()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !con.IsNumber(1) || !gData.inputManager)
        return false;
    const float index = std::trunc(con.Value(1));
    const DynArray_Z<InputDevice>& devices = gData.inputManager->devices;
    if (index < 0.0f || index >= static_cast<float>(devices.GetCount()))
        return false;
    const InputDevice& device = devices[static_cast<uint32_t>(index)];
    LogF(kLogChannel, 0, "InputState %d: activity %d, pad kind %d", static_cast<int>(index), device.activity,
         device.padKind);
    for (int c = 0; c < InputDevice::kChannelCount; ++c) {
        if (device.channels[c].value != 0.0f)
            LogF(kLogChannel, 0, "  channel %d = %g", c, static_cast<double>(device.channels[c].value));
    }
    for (int k = 0; k < InputDevice::kMenuKeyCount; ++k) {
        if (device.menuKeys[k] != 0)
            LogF(kLogChannel, 0, "  menu key %d = %d", k, device.menuKeys[k]);
    }
    return true;
}

// "PushKey code [down]": queues a press (down 1, the default) or release (0) of the key with that
// game key code, as the keyboard would; the next input update reads it. Test support, so that a run
// of the whole program can drive its keyboard from the console.
bool CmdPushKey()
{
    const Console_Z& con = *gData.console;
    const int words = con.WordCount();
    if (words < 2 || words > 3 || !con.IsNumber(1) || (words == 3 && !con.IsNumber(2)))
        return false;
    const float code = con.Value(1);
    if (!(code >= 0.0f && code < 256.0f))
        return false;
    const bool down = words == 2 || con.Value(2) != 0.0f;
    return host::SdlInput::PushKey(static_cast<int32_t>(code), down);
}

// "WaitFrames n": the terminal lines after this one wait until n frames have passed with no script
// running. Test support, so that a piped run can hold a key down while the game plays.
bool CmdWaitFrames()
{
    const Console_Z& con = *gData.console;
    auto* terminal = dynamic_cast<WinConsole_Z*>(gData.console);
    if (con.WordCount() != 2 || !con.IsNumber(1) || terminal == nullptr)
        return false;
    const float frames = std::trunc(con.Value(1));
    if (!(frames >= 0.0f && frames <= static_cast<float>(kMostFramesWaited)))
        return false;
    terminal->WaitFrames(static_cast<int32_t>(frames));
    return true;
}

// "ChooseMenuItem id": chooses the debug menu's item of that command id, as a click on it would.
// Test support, so that a piped run can flip the developers' switches of the menu.
bool CmdChooseMenuItem()
{
    Console_Z& con = *gData.console;
    auto* menu = dynamic_cast<DebugMenuTree*>(con.GetMenu());
    if (con.WordCount() != 2 || !con.IsNumber(1) || menu == nullptr)
        return false;
    const float id = std::trunc(con.Value(1));
    if (!(id >= 0.0f && id <= 1e9f) || !menu->Choose(static_cast<int32_t>(id))) {
        LogF(kLogChannel, 0, ">? ChooseMenuItem: no menu item %s", con.Word(1));
        return false;
    }
    return true;
}

} // namespace

void RegisterInputCommands(Console_Z& console)
{
    console.RegisterCommand("InputState", &console, &CmdInputState);
    console.RegisterCommand("PushKey", &console, &CmdPushKey);
    console.RegisterCommand("WaitFrames", &console, &CmdWaitFrames);
    console.RegisterCommand("ChooseMenuItem", &console, &CmdChooseMenuItem);
}
