#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/MoveHit.h"

#include <cstdint>

class Camera_Z;
class NodeWorld;
class Skel_Z;
struct Quat;
class World_Z;
class Viewport_Z;

// The geometry and smoothing routines that the cameras share. Stateless; main thread.

/// The obstacle test of the cameras: a world to test in (null: nothing is ever blocked).
struct CameraQuery {
    NodeWorld* world = nullptr;
};

/// The object's focus point: the translation of its node's world matrix, or, for the node of an
/// agent that carries a linked body, a point on that body; (0, 0, 0) when the handle does not
/// resolve.
Vec3f CameraFocusPoint(Handle_Z handle);

/// The head offset of a followed figure: the translation of bone 15's world matrix (in block
/// order) turned by the figure node's world rotation, when the skeleton has more than 15 bones;
/// (0, 0, 0) otherwise or without a skeleton.
Vec3f CameraHeadOffset(Skel_Z* skeleton, const Quat& nodeRotation);

/// Whether the segment hits something of the camera classes (0x204 / 0x3FC1); a hit on a surface
/// of kind 1 does not count. The nearest counted hit goes to out.
bool IsSegmentBlocked(const CameraQuery& query, const Segment& segment, MoveHit& out);

/// Sixteen directions around the centre at radius R, from +x turning by pi/8 about up: the middle
/// of the longest run of free directions (the first on ties), true; with none free, the one whose
/// obstacle is farthest, false. The point is always written.
bool FindFreeViewpoint(const CameraQuery& query, const Vec3f& centre, Vec3f& out, float radius);
/// The same choice over given blocked flags and reaches (what the search decides from its tests).
int32_t ChooseFreeViewpoint(const bool (&blocked)[16], const float (&reach)[16], bool& anyFree);

/// The ground height below the point: the generated terrain (its altitude when asked, else its
/// detailed height) and a ray of 100 down against the world's objects; hit is 1 when the ray gave
/// the height. -10000 when there is neither.
float GetGroundHeightBelow(World_Z* world, const Vec3f& point, bool useGeneratedTerrain, uint8_t& hit);

/// The point on the viewport: 0..1 across it, y growing downward; false (and (0.5, 0.5)) when
/// the point is no more than 0.1 in front of the camera.
bool ProjectToViewport(const Vec3f& point, const Camera_Z& camera, const Viewport_Z& viewport, Vec3f& out);
/// The same with only the camera's yaw.
bool ProjectToViewportByYaw(const Vec3f& point, const Camera_Z& camera, const Viewport_Z& viewport, Vec3f& out);

/// v with its part along n taken away when it points into the plane (v . n < 0).
void ClipVectorToPlane(const Vec3f& normal, const Vec3f& vector, Vec3f& out);
/// v with its part along n taken away.
void ProjectVectorOnPlane(const Vec3f& normal, Vec3f& out, const Vec3f& vector);

/// The cameras' first-order approach: the fraction dt (k - 1) 30.30303 (1 - a), a being half of
/// that step; 1 when a exceeds 1, capped at 1. Rate 1 leaves the value where it is.
float CameraDampFraction(float rate, float dt);
void DampVector(const Vec3f& from, Vec3f& out, const Vec3f& to, float rate, float dt);
/// The float form of DampVector (the engine's two-argument form follows another law).
void DampFloatTowardsClamped(float value, float target, float rate, float dt, float& out);
