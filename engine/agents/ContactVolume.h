#pragma once

#include "engine/maths/Sphere.h"

class NodeWorld;
class VolumeAgent_Z;

/// The trigger volume a mover stands in: of the collision volumes whose boxes the contact sphere
/// touches (at most 32 looked at), the one whose agent is a trigger-volume agent; a later one
/// replaces the first found only when its box volume is strictly smaller, so that of nested
/// volumes the innermost answers. Null when none qualifies. Main thread.
VolumeAgent_Z* FindContactVolume(NodeWorld& world, const Sphere& contact);
