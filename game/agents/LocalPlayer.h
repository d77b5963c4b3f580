#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

/// Player 0's node position in the first game; the origin when there is no such player.
Vec3f GetLocalPlayerPosition();
/// Player 0's node rotation in the first game; the identity when there is no such player.
Quat GetLocalPlayerNodeRotation();
/// Puts player 0's node at the position with the rotation (world space) and updates it; false
/// when there is no such player.
bool PlaceLocalPlayer(const Vec3f& position, const Quat& rotation);
