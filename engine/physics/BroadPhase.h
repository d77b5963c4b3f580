#pragma once

#include "engine/scene/GroupEnvironment.h"

#include <cstdint>

class PhysicObj_Z;

/// The broad phase of one contact group: refreshes every body's bounding sphere and box and fills
/// its candidate lists: the environment boxes, spheres and triangles near it and the later bodies
/// of the group it may touch (each pair listed once, on the body first in the group; bodies of a
/// shared group take no part). Leaves the box-box workspace in test mode and the box-triangle
/// clipping skipped. Main thread.
void BroadPhaseGroup(PhysicObj_Z* const* bodies, int32_t count, GroupEnvironment& environment);
