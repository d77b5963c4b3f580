#pragma once

#include "engine/kernel/Handle_Z.h"

/// What every player channel holds first: the animation it plays (null while idle), its time in
/// that animation and its time scale. The players' channel records extend it. Plain value.
struct PlayerChannel {
    Handle_Z animation;
    float time = 0.0f;
    float speed = 1.0f;
};
