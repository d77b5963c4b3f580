#pragma once

#include <cstdint>

/// The work record that the renderer prepares for each viewport it draws and hands to the
/// viewport's world draw and to the debug-draw hooks. Lives on the stack for one viewport.
class DrawContext {
public:
    float frameTime = 0.0f;             ///< seconds
    float farDrawDistance = 0.0f;       ///< the renderer's second draw distance
    float drawDistance = 0.0f;
    float minLodLevel = 1.0f;
    float maxLodLevel = 8.0f;
    float lodFarDistance = -1.0f;       ///< -1: the camera's far distance
    int32_t viewportIndex = -1;
    int32_t reserved[2] = {-1, -1};
    uint8_t frameListIndex = 0;
};
