/*
 * Clears a device's per-frame readings and enables it, leaving flags, kind, padKind and
 * startButton as they were.
 */
#include "engine/kernel/InputDevice.h"

void InputDevice::Reset()
{
    enabled = 1;
    for (InputChannel& channel : channels)
        channel = InputChannel{0.0f, 0};
    for (uint8_t& key : menuKeys)
        key = 0;
    activity = 0;
    for (int16_t& value : shortValues)
        value = 0;
    for (uint32_t& word : words)
        word = 0;
}
