#pragma once

#include "net/ComObj_Z.h"

#include <cstdint>

/// One player's car (type 2), in its least form: where it stands and how it is turned, whether
/// it is hidden, and the player whose name it carries, each replicated. The networking wave adds
/// its moved state and the puppet vehicle. Held by its world; main thread.
class GameCar_G : public ComObj_Z {
public:
    static constexpr uint8_t kType = 2;

    GameCar_G();
    /// The position once it has arrived.
    bool GetPosition(float out[3]) override;
    /// The rotation (x, y, z, w) once it has arrived.
    bool GetOrientation(float out[4]) override;

    float position[3] = {};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t hidden = 0;
    uint32_t driverId = 0;
};
