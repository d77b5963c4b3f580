#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// One start of an animation on a player's channel. The two words after the animation belong
/// to the sequences (their finished-request message); the players never read them. Plain value.
struct PlayRequest {
    static constexpr float kDefaultBlendFactor = 0.1f;

    Handle_Z animation;
    int32_t messageKey = 0;         ///< 0: no message when the request finishes
    float messageValue = 0.0f;
    float blendFactor = kDefaultBlendFactor;  ///< blend time = the animation's blend scale × this
    float transitionRate = 1.0f;
    float startTime = 0.0f;
    float weight = 1.0f;            ///< channel weight of the blended player
    uint8_t blendedStart = 0;       ///< start through a transition clip
    uint8_t stopAtEnd = 0;
    uint8_t keepState = 0;          ///< the replaced animation's state events are not flushed
    uint8_t reserved = 0;
    float speed = 1.0f;
};
