#pragma once

#include "net/ComObj_Z.h"

#include <cstdint>

/// One player's online state and race standing (type 8), in its least form: the phase byte, the
/// two further bytes, the start grid's size and the player's slot, the rank and the result, each
/// replicated. Held by its world; main thread.
class GameState_G : public ComObj_Z {
public:
    static constexpr uint8_t kType = 8;

    GameState_G();

    uint8_t phase = 0;
    uint8_t further[2] = {};
    uint8_t gridSize = 0;
    uint8_t gridSlot = 0;
    uint8_t rank = 0;
    uint8_t result = 0;
};
