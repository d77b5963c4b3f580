#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/InputDevice.h"

#include <cstdint>

/// One action of an input context: reads one channel of one player device every frame and derives
/// what the game asks of it (down, pressed this frame, released this frame, auto-repeat, hold time).
struct InputAction {
    int32_t device = -1;
    int32_t channel = -1;
    float pressThreshold = 0.5f;
    float analogLow = 0.2f;
    float analogHigh = 0.9f;
    float repeatDelay = 0.4f;    ///< seconds from the press to the first repeat
    float repeatPeriod = 0.08f;  ///< seconds between repeats
    /// Largest change per second of a smoothed value (channels whose smooth byte is set).
    float smoothing = 1.1f;

    float value = 0.0f;          ///< the analog value after thresholds or smoothing
    float holdTime = 0.0f;       ///< seconds the action has been down
    float repeatTimer = 0.0f;
    uint8_t repeatEnabled = 0;
    uint8_t down = 0;            ///< held (value above the press threshold)
    /// Held, or with auto-repeat: set on the press and on each repeat.
    uint8_t active = 0;
    uint8_t pressed = 0;         ///< the frame the action went down
    uint8_t released = 0;        ///< the frame the action went up

    /// Once per frame. An action without a device, or whose device is not there, does nothing.
    void Update(const DynArray_Z<InputDevice>& devices, float dt);
    /// 0 below the low threshold, 1 at or above the high one, linear between.
    float MapAnalog(float raw) const;
};
