#pragma once

#include "engine/maths/Vec2f.h"

/// A wall (or a far edge of the view outline) that the occluder's sweep walks: its two ends on
/// the ground and the sweep parameters of its ends, the smaller first. 24 bytes.
struct OccludingSegment {
    Vec2f a;
    Vec2f b;
    float smin = 0.0f;
    float smax = 0.0f;
};

static_assert(sizeof(OccludingSegment) == 24);
