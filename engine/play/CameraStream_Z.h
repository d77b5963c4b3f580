#pragma once

#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// The companion of the camera occluder for one viewport; it has no per-frame work. Created by
/// the class manager; update group 14. Main thread.
class CameraStream_Z : public Manipulator_Z {
public:
    CameraStream_Z() : Manipulator_Z(kGroupCameraStream) {}
    /// Joins the idle list in group 14 with no viewport.
    void Init() override;
    void Update(float dt) override;

    /// The renderer viewport it serves; -1 for none.
    int32_t viewportIndex = -1;
};
