#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// One entry of the game module's pool of short-lived lights: an Omni_Z on its own Node_Z, the
/// colour at full strength and how it fades. Seconds; a duration of 0 never fades nor ends.
struct FlashLight {
    Handle_Z light;
    Handle_Z node;
    float baseColour[3] = {0.0f, 0.0f, 0.0f};
    float elapsed = 0.0f;
    float duration = 0.0f;
    /// Fade curve 0 to 3 (FlashLightStrength); other values keep the base colour.
    int32_t mode = 0;
    uint8_t active = 0;
};

/// What a flash of that mode multiplies its base colour by at t = elapsed / duration (0 to 1):
/// 0 falls linearly, 1 along a quarter sine, 2 along a sharper sine, 3 as 2 with a double blink
/// at the start; other modes 1.
float FlashLightStrength(int32_t mode, float t);
