#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// One animation request as an animated agent hands it to its sequence mixer: which animation,
/// on which channel, the event to raise, the blend and the playback factors. The channel and
/// event words and the factors mean what the mixer makes of them. Plain value.
struct AnimRequest {
    /// Channel of the animations that a message carries.
    static constexpr int32_t kMessageChannel = 116;
    /// Event raised by a queued animation that waits for its time.
    static constexpr int32_t kTimedEvent = 196;
    static constexpr float kBlendTime = 0.1f;

    Handle_Z animation;
    int32_t channel = 0;
    int32_t event = 0;
    /// Where the animation starts, in seconds.
    float start = 0.0f;
    float blend = kBlendTime;
    float factorA = 1.0f;
    float factorB = 1.0f;
    float spare = 0.0f;
    float factorC = 1.0f;
    uint8_t loop = 1;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    uint8_t flagC = 0;
    /// The forms that take a value and a factor, or a time, store them after the request.
    float value = 0.0f;
    float factor = 0.0f;
    float time = 0.0f;
};
