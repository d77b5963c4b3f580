#pragma once

#include "net/ComObj_Z.h"

#include <cstdint>

/// One player's race status (type 7), in its least form: the byte before the ready byte and the
/// ready byte, each replicated. The local player marks itself ready while the online start is
/// synchronised; held by its world; main thread.
class GameRaceStatus_G : public ComObj_Z {
public:
    static constexpr uint8_t kType = 7;

    GameRaceStatus_G();
    /// Sets the ready byte and marks it changed.
    void MarkReady();
    /// Clears both bytes and marks them changed.
    void ClearBytes();

    uint8_t before = 0;
    uint8_t ready = 0;
};
