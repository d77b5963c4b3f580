#pragma once

#include <cstdint>

/// What the pedal values of a vehicle step are made from: the control record's values, the
/// vehicle's state and the parameter entries that switch handbrake (396) and boost (632) on.
struct PedalInputs {
    float accelerator = 0.0f;
    float brake = 0.0f;
    float steering = 0.0f;
    float lean = 0.0f;
    bool handbrakeDown = false;
    bool boostDown = false;
    bool wrecked = false;
    bool drowned = false;
    bool reversing = false;     ///< gear −1
    bool gaugeLocked = false;   ///< the first local player's boost gauge
    bool pilotAllows = true;    ///< pilot mode 0 or 4 and an action outside 37 to 40
    bool collisionBrake = false;
    bool localPlayer = false;
    bool missionOver = false;   ///< mission status finished or failed
    float holdBrake = 0.0f;
    float throttleOffset = 0.0f;
    float handbrakeEntry = 0.0f;
    float boostEntry = 0.0f;
};

/// The pedal values the rest of the vehicle reads (0 to 1 unless said).
struct PedalValues {
    float brakeSide = 0.0f;
    float forward = 0.0f;
    float handbrake = 0.0f;
    float combined = 0.0f;
    float clutch = 0.0f;
    float brake = 0.0f;
    float throttle = 0.0f;
    float steering = 0.0f;   ///< −1 to 1
    float lean = 0.0f;       ///< −1 to 1
    float boost = 0.0f;
    bool boostRequest = false;   ///< boost with a throttle above 0.5
};

/// The pedal values of a step; reverse swaps accelerator and brake, wrecked or drowned disables.
PedalValues ComputePedals(const PedalInputs& in);

/// The hold brake: below the speed of entry 662, 1 − clamp(speed − (entry − 1), 0, 1) released by
/// the throttle (fully at 0.25); 0 at or above it.
float ComputeHoldBrake(float speed, float holdSpeed, float throttle);

/// The body's time factor from a network car's replicated time and the session's current time:
/// x = (replicated − current − 50) × 0.004; 1.05 above 1, 1 + 0.05 x from 0 to 1, else 1.
float NetworkTimeFactor(float replicated, float current);
