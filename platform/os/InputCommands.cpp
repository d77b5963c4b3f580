#include "platform/os/InputCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Log_Z.h"

#include <cmath>

namespace {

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

} // namespace

void RegisterInputCommands(Console_Z& console)
{
    console.RegisterCommand("InputState", &console, &CmdInputState);
}
