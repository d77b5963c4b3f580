#pragma once

#include <cstdint>

/// The renderer's switches set from the video options at start-up: features switched off for
/// every viewport, and the texture bits that every draw record clears. Process-wide, written once
/// by the platform start-up before the first frame and only read afterwards. Main thread.
struct RenderFeatureMasks {
    static constexpr uint32_t kNoShadowMaps = 0x20000;
    static constexpr uint32_t kNoEnvironmentCube = 0x40000;

    uint32_t featureMask = 0;   ///< bits set here switch the feature off
    uint32_t textureMask = 0;   ///< "BitmapEnable"; 0 when the setting is absent
};

extern constinit RenderFeatureMasks gRenderFeatureMasks;
