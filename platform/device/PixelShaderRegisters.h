#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

namespace host {
class GfxProgram;
}

/// Where a pixel program's named samplers and constants ended up: a sampler stage or a first
/// constant register per name the renderer knows, -1 when the program lacks the name. The material
/// samplers come first as two parallel arrays packed at the front (material layer, stage), ended by
/// the first kind of -1. An array of three whose names are all missing has -2 in its first element,
/// so the draw path skips it with one test. The program's constant sizes bound every write: the
/// GL driver sizes an array by the elements the program reads, and the registers after it hold the
/// program's next constant.
struct PixelShaderRegisters {
    static constexpr int kMaterialSamplers = 8;
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kNoArray = -2;

    int32_t textureKind[kMaterialSamplers];
    int32_t textureRegister[kMaterialSamplers];

    int32_t viewerMap;
    int32_t dashMap;
    int32_t blendScreenMap;
    int32_t screenCopy;
    int32_t shrunkScreenCopy;
    int32_t radiosityMap;
    int32_t renderTarget;
    int32_t shadowMap;
    int32_t spotShadowMap;
    int32_t diffuseShadowMap;
    int32_t globalCube;
    int32_t diffuse;                ///< the same stage as the "sDiffuse" material entry
    int32_t depthBuffer;
    int32_t gBuffer[4];
    int32_t lightBuffer;
    int32_t projSpotMap[3];
    int32_t bumpMap[3];
    int32_t omniPosition;
    int32_t omniDirection;
    int32_t omniValue;
    int32_t omniColour;
    int32_t omniProjection;
    int32_t localToWorldNormal;
    int32_t viewRotation;
    int32_t projection;
    int32_t inverseProjection;
    int32_t material;
    int32_t directionalLight;
    int32_t camera;
    int32_t skyDirection;
    int32_t skyColour;
    int32_t skyAmbient;
    int32_t sunColour;
    int32_t omni[3];
    int32_t refraction;
    int32_t time;
    int32_t shadowMatrices;
    int32_t shadowSliceDistances;
    int32_t shadowMapSettings;
    int32_t spotShadow;
    int32_t water;
    int32_t sampleOffsetWeight;
    int32_t toneMapping;
    int32_t hdrSettings;
    int32_t bloom;
    int32_t blueShift;
    int32_t tintLerp;
    int32_t globalWetness;
    int32_t gouraudDefault;
    int32_t motionBlurSettings0;
    int32_t motionBlurSettings1;
    int32_t viewportScaleOffset;
    int32_t viewportScaleOffset2;

    /// Register count of the program's constant that starts at each register, 0 where none starts.
    uint8_t registerCounts[host::kGfxPixelConstantRegisters];

    PixelShaderRegisters() { Clear(); }
    /// Every entry -1 and no constant, as a released program has it.
    void Clear();
    /// Asks the program for every name; entries of names it lacks keep their value. The register
    /// counts are the program's own.
    void Bind(const host::GfxProgram& program);
    /// How many of `count` registers from `reg` a write may fill: no more than the constant that
    /// starts there holds, none when no constant starts there.
    uint32_t WritableRegisters(int32_t reg, uint32_t count) const
    {
        if (reg < 0 || reg >= static_cast<int32_t>(host::kGfxPixelConstantRegisters))
            return 0;
        return count < registerCounts[reg] ? count : registerCounts[reg];
    }
};
