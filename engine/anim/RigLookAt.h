#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <optional>

/// The hinge of a link that looks from one end towards another: a turn about the link axis
/// (X, or Z when the axis has a z part) that brings the height of the mesh's look-at direction L
/// to the height of the wanted direction D. The side of the turn follows D (its z for the X
/// axis, its x for the Z axis); straight across it the hinge is the identity. Nothing when D or
/// L has no length, which skips the link.
std::optional<Quat> RigLookAtHinge(const Vec3f& axis, const Vec3f& direction, const Vec3f& lookAt);
