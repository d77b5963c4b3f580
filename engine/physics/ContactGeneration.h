#pragma once

#include "engine/scene/GroupEnvironment.h"

#include <cstdint>

class PhysicObj_Z;

/// The narrow phase of one contact group, after BroadPhaseGroup: every body's list is emptied
/// and refilled with the contacts of its spheres and boxes against its environment candidates
/// and against the bodies listed with it; with reduce, the soft contacts are then reduced.
/// Bodies of a shared group get no contacts. Main thread; the pair buffer is shared scratch.
void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, GroupEnvironment& environment, bool reduce);

/// Every contact between two bodies of a group (b first in the group), built in the pair buffer
/// (at most 256: a pair stops there) and entered in its owner's list.
void CollideBodyPair(PhysicObj_Z& b, PhysicObj_Z& c, GroupEnvironment& environment);
