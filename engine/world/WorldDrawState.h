#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/DeferredOmni.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>

/// Debug primitives drawn with a world, in world space; the renderer empties the lists at the
/// end of every frame.
struct DebugLineRecord {
    Vec3f a;
    Vec3f b;
    float colour[4];
    uint8_t flag;                   ///< 1: depth tested
};
struct DebugTriangleRecord {
    Vec3f points[3];
    float colour[4];
};
struct DebugText3DRecord {
    uint8_t font;
    Vec3f position;
    float colour[4];
    char text[256];
};
struct DebugText2DRecord {
    uint8_t font;
    float x;                        ///< screen pixels
    float y;
    float colour[4];
    char text[256];
};
static_assert(sizeof(DebugLineRecord) == 44 && sizeof(DebugTriangleRecord) == 52);
static_assert(sizeof(DebugText3DRecord) == 288 && sizeof(DebugText2DRecord) == 284);

/// The part of a world that its draw keeps from frame to frame: the four shadow cascades'
/// packets (a cascade not redrawn keeps its lookup matrix and eye), the camera-relative shadow
/// matrices, the round-robin counters of the cascades and cube faces, the renderer packets saved
/// around the passes, the quad of the deferred omni lights (released with the world, or by the
/// renderer's own lists when it goes first) and the debug-primitive lists. Embedded in World_Z;
/// main thread.
struct WorldDrawState {
    static constexpr int kCascades = 4;
    static constexpr int kCubeFaces = 6;

    ShadowMapConstant_Z shadowMaps[kCascades];
    ShadowMatricesConstant_Z shadowMatrices;
    /// The last round-robin cascade (0 to 2 for cascades 1 to 3); -1 redraws all four.
    int32_t cascadeCounter = -1;
    /// The last environment-cube face; -1 starts with face 0.
    int32_t cubeFaceCounter = -1;
    /// The renderer's current viewport, shadow-map and view packets when the render core began.
    ObjConstant_Z* savedPackets[3] = {nullptr, nullptr, nullptr};
    DeferredOmniQuad omniQuad;

    DynArray_Z<DebugLineRecord, 32> debugLines;
    DynArray_Z<DebugTriangleRecord, 32> debugTriangles;
    DynArray_Z<DebugText3DRecord, 8> debugTexts3D;
    DynArray_Z<DebugText2DRecord, 8> debugTexts2D;

    /// Count 0 on each list, keeping its block.
    void ClearDebugLists();
};
