#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// What the zone camera reads and writes of the mover it follows: the level-of-detail movers
/// derive from it. Main thread.
class ZoneCameraTarget {
public:
    virtual ~ZoneCameraTarget() = default;

    /// The node the mover moves.
    virtual Handle_Z GetTargetNode() const = 0;
    /// The camera zone the mover keeps to; -1 for any.
    virtual int32_t GetCameraZoneIndex() const { return -1; }
    /// The mover's position operation; the camera asks with argument 0 for its reference point.
    virtual Vec3f GetReferencePosition(int32_t argument) = 0;
    /// Told the unit direction from the camera to its look-at point after each placement.
    virtual void OnCameraDirection(const Vec3f&) {}
    /// Told where the camera was put.
    virtual void OnCameraPosition(const Vec3f&) {}

    Vec3f firstOffset;
    /// Added to the look point; the camera smooths it towards the origin and writes it back.
    Vec3f secondOffset;
    /// The point on the target that the camera follows, in the target's yaw frame.
    Vec3f cameraOffset;
    /// Added to a blended camera position.
    Vec3f cameraShift;
    /// Cleared by the mover to ask for a new zone entry; set by the camera once it has marked the
    /// zone's records.
    uint8_t zoneEntry[2] = {0, 0};
};
