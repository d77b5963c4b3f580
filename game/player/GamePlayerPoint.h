#pragma once

#include "engine/maths/Vec3f.h"

/// The game's global point of the player character: where a cut-scene last put the player, with
/// the value the placing gives it. Least form: kept for the creature code that reads it. Main thread.
struct GamePlayerPoint {
    Vec3f position;
    float value = 0.0f;
};

/// The one point of the game.
GamePlayerPoint& GetGamePlayerPoint();
