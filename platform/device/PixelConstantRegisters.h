#pragma once

#include <cstdint>

/// Where a pixel program's compiler put each named constant that the packets feed: a constant
/// register, or -1 when the program has no such name. For the array of three omni lights, -2 in
/// the first element says that the program has none of the three, so the whole array is skipped
/// with one test. Part of a pixel program's register table; a new program starts with every entry -1.
struct PixelConstantRegisters {
    static constexpr int32_t kAbsent = -1;
    static constexpr int32_t kNoArray = -2;
    static constexpr int kOmniLights = 3;

    int32_t dOmniPos = kAbsent;                 ///< "gDOmniPos"
    int32_t dOmniDir = kAbsent;                 ///< "gDOmniDir"
    int32_t dOmniValue = kAbsent;               ///< "gDOmniValue"
    int32_t dOmniColor = kAbsent;               ///< "gDOmniColor"
    int32_t dOmniProjMatrix = kAbsent;          ///< "gDOmniProjMatrix"
    int32_t localToWorldNormalMatrix = kAbsent; ///< "gLocalToWorldNormalMatrix"
    int32_t viewRotMatrix = kAbsent;            ///< "gViewRotMatrix"
    int32_t projMatrix = kAbsent;               ///< "gProjMatrix"
    int32_t invProjMatrix = kAbsent;            ///< "gInvProjMatrix"
    int32_t material = kAbsent;                 ///< "gMaterial"
    int32_t dLight = kAbsent;                   ///< "gDLight"
    int32_t camera = kAbsent;                   ///< "gCamera"
    int32_t dSkyDir = kAbsent;                  ///< "gDSkyDir"
    int32_t dSkyColor = kAbsent;                ///< "gDSkyColor"
    int32_t dSkyAmbient = kAbsent;              ///< "gDSkyAmbient"
    int32_t dSunColor = kAbsent;                ///< "gDSunColor"
    int32_t omni[kOmniLights] = {kAbsent, kAbsent, kAbsent};   ///< "gOmni%d" with 0, 1, 2
    int32_t refraction = kAbsent;               ///< "gRefraction"
    int32_t time = kAbsent;                     ///< "gTime"
    int32_t shadowMatrices = kAbsent;           ///< "gShadowMatrices"
    int32_t shadowSliceDist = kAbsent;          ///< "gShadowSliceDist"
    int32_t esmSettings = kAbsent;              ///< "gESMSettings"
    int32_t water = kAbsent;                    ///< "gWater"
    int32_t sampleOffsetWeight = kAbsent;       ///< "gSampleOffsetWeight"
    int32_t toneMapping = kAbsent;              ///< "gToneMapping"
    int32_t hdrSettings = kAbsent;              ///< "gHDRSettings"
    int32_t bloom = kAbsent;                    ///< "gBloom"
    int32_t blueShift = kAbsent;                ///< "gBlueShift"
    int32_t tintLerp = kAbsent;                 ///< "gTintLerp"
    int32_t globalWetness = kAbsent;            ///< "gGlobalWetness"
    int32_t gouraudDefault = kAbsent;           ///< "gGouraudDefault"
    int32_t motionBlurSettings0 = kAbsent;      ///< "gMotionBlurSettings0"
    int32_t motionBlurSettings1 = kAbsent;      ///< "gMotionBlurSettings1"
    int32_t viewportScaleOffset = kAbsent;      ///< "gViewportScaleOffset"
    int32_t viewportScaleOffset2 = kAbsent;     ///< "gViewportScaleOffset2"
};
