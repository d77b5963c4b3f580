/*
 * Turns one device channel into a value, then into press, release, hold and repeat state by
 * comparing it with the previous call's down flag. Update therefore has to run once per frame, or
 * the one-frame flags would be lost or last too long.
 */
#include "engine/kernel/InputAction.h"

#include <algorithm>

float InputAction::MapAnalog(float raw) const
{
    if (raw >= analogHigh)
        return 1.0f;
    // The second test also keeps equal thresholds from dividing by zero. With the defaults, 0.55
    // maps to 0.5.
    if (raw < analogLow || analogHigh <= analogLow)
        return 0.0f;
    return (raw - analogLow) / (analogHigh - analogLow);
}

void InputAction::Update(const DynArray_Z<InputDevice>& devices, float dt)
{
    if (device < 0 || static_cast<uint32_t>(device) >= devices.GetCount())
        return;
    const InputDevice& source = devices[static_cast<uint32_t>(device)];
    const bool known = channel >= 0 && channel < InputDevice::kChannelCount;
    const float raw = known ? source.channels[channel].value : 0.0f;
    if (known && source.channels[channel].smooth != 0) {
        // A smoothed channel (a steering wheel on keys) slides toward its raw value at a bounded rate.
        const float step = smoothing * dt;
        value += std::clamp(raw - value, -step, step);
    } else {
        value = MapAnalog(raw);
    }

    const bool wasDown = down != 0;
    const bool isDown = value > pressThreshold;
    down = isDown ? 1 : 0;
    pressed = isDown && !wasDown ? 1 : 0;
    released = !isDown && wasDown ? 1 : 0;
    holdTime = isDown ? holdTime + dt : 0.0f;

    if (repeatEnabled == 0 || !isDown) {
        active = down;
        repeatTimer = repeatDelay;
        return;
    }
    if (pressed) {
        active = 1;
        repeatTimer = repeatDelay;
        return;
    }
    repeatTimer -= dt;
    active = 0;
    if (repeatTimer <= 0.0f) {
        active = 1;
        // Adding the period keeps the overshoot: a timer at -0.01 restarts at 0.07, so the average
        // rate holds.
        repeatTimer += repeatPeriod;
    }
}
