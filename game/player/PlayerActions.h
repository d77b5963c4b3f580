#pragma once

#include "engine/maths/Vec3f.h"
#include "game/agents/GameActionSet.h"

#include <cstdint>

class InputPlatForm_Z;
struct ControlRecord;

/// The game's input actions that the control record reads, by their index in the game's action
/// set (GameActionSet): the copy of the set that is a player's input context holds them there.
enum class PlayerAction : int32_t {
    LeftAction = GameActionSet::IndexOfNumber(0),
    RightAction = GameActionSet::IndexOfNumber(1),
    UpAction = GameActionSet::IndexOfNumber(2),
    DownAction = GameActionSet::IndexOfNumber(3),
    CameraLeft = GameActionSet::IndexOfNumber(4),
    CameraRight = GameActionSet::IndexOfNumber(5),
    CameraUp = GameActionSet::IndexOfNumber(6),
    CameraDown = GameActionSet::IndexOfNumber(7),
    CameraReset = GameActionSet::IndexOfNumber(8),
    Context = GameActionSet::IndexOfNumber(11),
    Accel = GameActionSet::IndexOfNumber(12),
    Brake = GameActionSet::IndexOfNumber(13),
    Handbrake = GameActionSet::IndexOfNumber(14),
    Respawn = GameActionSet::IndexOfNumber(15),
    Boost = GameActionSet::IndexOfNumber(16),
    PadDown = GameActionSet::IndexOfNumber(32),
    PadLeft = GameActionSet::IndexOfNumber(33),
    PadUp = GameActionSet::IndexOfNumber(34),
    PadRight = GameActionSet::IndexOfNumber(35),
    LFront = GameActionSet::IndexOfNumber(36),
    RFront = GameActionSet::IndexOfNumber(37),
    LBack = GameActionSet::IndexOfNumber(38),
    RBack = GameActionSet::IndexOfNumber(39),
    /// None: an entry without an action.
    None = -1,
    /// The size of a player's context.
    Count = GameActionSet::kActionCount
};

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
