#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

/// What an animation player keeps for one bone of the skeleton it drives: the bone's turn (a
/// rotation the player applies over the animation), an offset and a scale, and the object bound
/// to the bone. Indexed like the skeleton's bone block.
struct PlayerBoneRecord {
    Quat transform;
    Vec3f offset;
    Vec3f scale{1.0f, 1.0f, 1.0f};
    Handle_Z object;
};
