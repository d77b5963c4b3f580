#pragma once

#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// Each frame, for the camera of one renderer viewport: refreshes its projection and has the
/// first zone object of the viewport's world (an occluder) shorten its far distance and hide the
/// polygons it cannot see. Created by the class manager; update group 13. Main thread.
class CameraOccluder_Z : public Manipulator_Z {
public:
    CameraOccluder_Z() : Manipulator_Z(kGroupCameraOccluders) {}
    /// Joins the idle list in group 13 with no viewport.
    void Init() override;
    void Update(float dt) override;

    /// The renderer viewport it serves; -1 for none.
    int32_t viewportIndex = -1;
};
