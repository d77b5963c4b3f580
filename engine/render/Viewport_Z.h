#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/render/Float4.h"
#include "engine/render/ScatteringParams.h"

#include <cstdint>

class Mat4x4Buffer_Z;
class Renderer_Z;

/// One of the renderer's six viewports: a screen rectangle, the world and camera it shows, its
/// projection values and the HDR settings of its passes. Owned by the renderer (indices 0 to 3
/// split screens, 4 full screen, 5 the overlay). Pixels from the top-left corner. Main thread.
class Viewport_Z {
public:
    static constexpr uint32_t kDefaultFlags = 0xf0800;
    static constexpr uint32_t kFlagBloom = 0x800;
    /// The picture's exposure takes the measured luminance at once instead of adapting to it; set
    /// at construction, cleared by the player's mover at each of its updates.
    static constexpr uint32_t kFlagFirstAdaptation = 0x10000;
    static constexpr uint32_t kFlagNotDrawn = 0x200000;
    static constexpr uint32_t kFlagRenderToTexture = 0x2000000;
    static constexpr int kMaxDraws = 16;
    static constexpr float kUnset = -1.0f;

    /// Projection values that the camera update computes; the renderer reads the screen scales.
    enum Projection { kTanHalfAngle, kDistanceScale, kFocal, kAspect, kScreenScaleX, kScreenScaleY, kProjectionCount };

    /// HDR and tone-mapping values, with their defaults.
    struct Hdr {
        float bloomLuminanceScale = 1.500385f;
        float bloomBias = 5.000063f;
        float bloomScale = 0.2f;
        float bloomStar = 0.200004f;
        float reserved1 = 0.0f;
        float screenLuminance = 0.4f;
        float reserved2 = 0.0f;
        float fakeHdrLevel = 2.0f;
        float tintRed = 1.0f;
        float tintGreen = 1.0f;
        float tintBlue = 1.0f;
        float tintLerp = 0.0f;
        float averageGreyLevel = 0.9f;
        float whiteLevel = 25.0f;
        float further[9] = {0.45f, 2.0f, 0.2f, 0.3f, 1.0f, 0.1f, 0.0f, 0.0f, 0.0f};
    };

    /// Takes two matrix slots (identity) from gData.matrixBuffer1 when it exists.
    Viewport_Z();
    /// Gives the matrix slots back to the pool they came from while that pool is still in its slot.
    virtual ~Viewport_Z();
    Viewport_Z(const Viewport_Z&) = delete;
    Viewport_Z& operator=(const Viewport_Z&) = delete;

    /// Stores the rectangle and recomputes the centre (x + width / 2, y + height / 2).
    void SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    /// Binds the world drawn here and clears the root.
    void SetWorld(Handle_Z newWorld);
    bool IsDrawn() const { return (flags & kFlagNotDrawn) == 0; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t flags = kDefaultFlags;
    Handle_Z world;
    Handle_Z root;                      ///< first entry of the world's list when it was bound
    Handle_Z camera;
    Handle_Z renderedMaterial;          ///< material of a render-to-texture viewport
    float projection[kProjectionCount] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
    float centreX = kUnset;
    float centreY = kUnset;
    uint16_t matrixIds[2] = {0, 0};     ///< ids of the two matrix slots, 0 for none
    Hdr hdr;
    float lodFactor = 1.0f;             ///< this viewport's level-of-detail factor
    /// The sky and fog parameters of the frame, copied in by the generated world that is drawn.
    ScatteringParams daylight;
    /// The daylight levels of the frame (sun light intensity, level, a third of it, 20 times
    /// it) and the sky entry (three light factors scaled, then the sun's elevation term), set
    /// each frame by the generated world.
    float daylightLevels[4] = {};
    Float4 skyEntry;
    /// The rain and sand amounts (0 to 1) at the player, written by the weather every frame for
    /// the screen effects of a viewport with a camera.
    float rainAmount = 0.0f;
    float sandAmount = 0.0f;
    /// The speed-blur amount that the game camera writes with the motion-blur flag (0x8000): the
    /// motion-blur value that the device renderer's motion blur draws with.
    float blurAmount = 0.0f;
    Handle_Z draws[kMaxDraws];          ///< draw manipulators in ascending priority
    int32_t drawCount = 0;
    Renderer_Z* owner = nullptr;

private:
    Mat4x4Buffer_Z* matrixPool = nullptr;
};
