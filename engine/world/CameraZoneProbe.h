#pragma once

#include "engine/maths/Vec3f.h"

class World_Z;

/// Where the camera zones of a world would put a camera watching a point, when the polygon under
/// the point has a record flagged 4 (a fixed viewpoint the game camera may use). False otherwise.
bool ProbeFlaggedCameraZone(const World_Z& world, const Vec3f& point, Vec3f& position);
