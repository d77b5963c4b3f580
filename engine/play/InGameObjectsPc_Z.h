#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/play/InGameObjects_Z.h"

#include <cstdint>

/// The PC form of an in-game object preview: its scene gets its own projection, view, viewport
/// rectangle (the inset) and depth clear on the renderer, and the preview's render option byte,
/// for the length of the base draw; the renderer's matrices and option byte are put back after.
/// Created for "InGameObjects_Z" by the platform's class registration; main thread.
class InGameObjectsPc_Z : public InGameObjects_Z {
public:
    void Draw(Viewport_Z& viewport) override;

    /// The inset's projection (row vectors): x and y scaled by the inverses of the camera's two
    /// projection scales, depth mapped to [0, 1] from near to far.
    static Mat4x4 InsetProjection(float xScale, float yScale, float nearDistance, float farDistance);

    /// Handed to the renderer while the preview draws.
    uint8_t renderOption = 0;
};
