#pragma once

#include "engine/render/Viewport_Z.h"

class Camera_Z;
class DrawContext;

/// A camera's near, far and far-limit distances and the context viewport's projection, taken
/// before a pass that draws with its own range (shadow cascades, cube faces) and put back after.
class SavedCameraView {
public:
    SavedCameraView(const Camera_Z& camera, const DrawContext& context);

    float GetNear() const { return nearDistance; }
    float GetFar() const { return farDistance; }

    /// Gives the context the camera's view matrix again, puts back the camera's distances and the
    /// viewport's projection (updated for the far limit, then overwritten with the saved values).
    void Restore(Camera_Z& camera, DrawContext& context) const;

private:
    float nearDistance;
    float farDistance;
    float farLimit;
    float projection[Viewport_Z::kProjectionCount] = {};
};
