#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// One control action of a control record: how long it has been held, since its last press and
/// release (seconds), its analogue value and its frame bytes.
struct ControlSlot {
    float heldTime = 0.0f;
    float sincePress = 0.0f;
    float sinceRelease = 0.0f;
    float value = 0.0f;
    uint8_t down = 0;
    uint8_t pressed = 0;
    uint8_t released = 0;
    uint8_t latch = 0;
};

/// The per-frame control state of a creature or a player: twenty action slots, two directions,
/// the motion input and a flag, filled by the creature's mover (from the pad for a player) and
/// copied whole by the vehicle the player drives. Plain value; main thread.
struct ControlRecord {
    static constexpr int32_t kSlotCount = 20;
    /// The slots the vehicle reads: values of accelerator and brake, down bytes of handbrake and
    /// boost, the pressed byte of respawn.
    static constexpr int32_t kAccelerator = 0;
    static constexpr int32_t kBrake = 1;
    static constexpr int32_t kHandbrake = 2;
    static constexpr int32_t kBoost = 3;
    static constexpr int32_t kRespawn = 5;

    ControlSlot slots[kSlotCount];
    Vec3f directionA;   ///< x steering (-1 left to 1 right), z lean (-1 to 1, fore and aft)
    Vec3f directionB;
    Vec3f motionInput;
    uint8_t flag = 0;
};

/// The default record: all zero.
inline void ResetPadState(ControlRecord& record) { record = ControlRecord(); }
