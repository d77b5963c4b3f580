#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"

// Cheap sphere rejections ahead of the exact sweeps: the distance to the infinite line is
// tried first. A capsule is a segment whose radius word is set. Touching counts, except at
// the rounded ends of capsules, where the sphere must reach strictly inside.

/// ‖point - centre‖² ≤ r².
bool PointInSphere(const Sphere& sphere, const Vec3f& point);

/// Sphere against the capsule (segment, radius R): within r + R of the line, and either
/// alongside the segment or strictly within r + R of the nearer end point.
bool SphereTouchesCapsule(const Sphere& sphere, const Segment& capsule);

/// The same in the ground plane: x and z of the centre, origin and direction, the
/// direction's x and z used as they are.
bool SphereTouchesCapsuleXZ(const Sphere& sphere, const Segment& capsule);

/// SphereTouchesCapsuleXZ with a capsule radius of 0.
bool SphereTouchesSegmentXZ(const Sphere& sphere, const Segment& segment);

/// Sphere against the half-line from the segment's origin along its direction (its length is
/// not read): within r of the line, and behind the origin only when the origin lies strictly
/// inside the sphere.
bool SphereTouchesRay(const Sphere& sphere, const Segment& ray);
bool SphereTouchesRayXZ(const Sphere& sphere, const Segment& ray);
