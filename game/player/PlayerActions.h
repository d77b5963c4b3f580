#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class InputPlatForm_Z;
struct ControlRecord;

/// The game's input actions that a player's context holds, by their index in the player's
/// context template; the control record's entries are filled from them.
enum class PlayerAction : int32_t {
    Accel,
    Brake,
    Handbrake,
    Boost,
    Context,
    Respawn,
    PadDown,
    PadLeft,
    PadUp,
    PadRight,
    LFront,
    RFront,
    LBack,
    RBack,
    CameraLeft,
    CameraRight,
    CameraUp,
    CameraDown,
    CameraReset,
    LeftAction,
    RightAction,
    UpAction,
    DownAction,
    Count
};

/// The names of the actions in index order ("ACCEL" ... "DOWN_ACTION").
extern const char* const kPlayerActionNames[static_cast<int32_t>(PlayerAction::Count)];

/// Reads the actions of one input context: value and the two flag bytes (down, pressed); an
/// action the context does not hold reads 0.
struct PlayerActionReader {
    InputPlatForm_Z& input;
    int32_t context;
    float Value(PlayerAction action) const;
    uint8_t FirstFlag(PlayerAction action) const;
    uint8_t SecondFlag(PlayerAction action) const;
};

/// Fills the twenty entries from the actions (value, first or both flag bytes as each entry
/// takes them), the movement stick and the camera stick (each scaled to length 1 when longer)
/// and the stick turned into the camera's horizontal frame (forward: the camera's forward axis).
void FillFromActions(const PlayerActionReader& actions, const Vec3f& cameraForward, ControlRecord& record);
