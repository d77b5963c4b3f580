#pragma once

#include "engine/maths/Vec3f.h"

/// A query shape that the collision queries carry into a node's local space: a point with a
/// length (a sphere's centre and radius, a ray's origin and length) and, for rays and segments,
/// a unit direction with a second length.
struct NodeQueryShape {
    Vec3f point;
    float length = 0.0f;
    Vec3f direction;
    float secondLength = 0.0f;
};
