#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/LightRecord.h"
#include "engine/render/PrimitiveRecord.h"

#include <cstdint>

class Material_Z;
class Renderer_Z;

/// The full-screen quad that every omni light of the deferred pass draws through: four 24-byte
/// vertices {x, y, z, white, u, v} in a triangle strip. Created on first use; owned by whoever
/// draws the deferred lights, which releases it with the renderer. Main thread.
class DeferredOmniQuad {
public:
    static constexpr uint32_t kVertexBytes = 24;
    static constexpr uint32_t kVertexCount = 4;
    static constexpr uint16_t kDeclaration = 23;

    /// Creates the vertex buffer and the record when not done yet; false without a buffer.
    bool Ensure(Renderer_Z& renderer);
    /// Releases the buffer through the renderer that made it.
    void Release(Renderer_Z& renderer);
    PrimitiveRecord& Record() { return record; }

private:
    PrimitiveRecord record;
};

/// What the deferred omni draw needs of the current view: the projection's screen
/// scales (x and y at unit depth).
struct DeferredOmniView {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

/// A screen rectangle in [0, 1] with (0, 0) at the top left.
struct ScreenRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 1.0f;
    float y1 = 1.0f;
};

/// Where a light sits on the screen, in the units of ScreenRect: the projected centre of its
/// sphere and the projected radius across x and y. A light whose centre lies at or behind the
/// eye plane sits in the middle with an unbounded radius: it lights the whole screen evenly.
struct ScreenDisc {
    float x = 0.5f;
    float y = 0.5f;
    float radiusX = 0.0f;
    float radiusY = 0.0f;
};

/// The screen rectangle that a view-space light sphere covers: the whole screen when the eye is
/// within radius + 2 of the light; false when the light is wholly behind the eye or its
/// rectangle wholly off the screen.
bool OmniScreenRect(const Sphere& viewSphere, const DeferredOmniView& view, ScreenRect& out);

/// The screen disc of a view-space light sphere.
ScreenDisc OmniScreenDisc(const Sphere& viewSphere, const DeferredOmniView& view);

/// Draws one light of the deferred light pass: its screen rectangle, disc and the view depth of
/// its sphere's far side (packet 9, registers 0 to 2; the quad is depth-tested there, greater or
/// equal, besides the render states 0x1c), its values for the shaders (packet 11: position and squared range, direction and
/// attenuation, the shading and spot values, the colour, the projected-texture matrix), the light
/// material and its projected texture (stage 10), then the quad. Nothing when the debug-display flag 0x1000000 is set, the quad cannot be made or the
/// light covers nothing. Returns whether it drew.
bool DrawDeferredOmni(Renderer_Z& renderer, DeferredOmniQuad& quad, const LightRecord& light,
                      const DeferredOmniView& view, Material_Z* lightMaterial, uint32_t debugFlags);
