/*
 * Fills a PixelShaderRegisters by asking a linked pixel program where each known sampler and
 * constant name sits. Three constant tables drive the work: material samplers packed into a list,
 * single names that each have their own field, and numbered arrays of three. Clear puts the struct
 * in the state where nothing is found, and Bind then overwrites the entries the program does have.
 * Bind does not call Clear, so an object reused for another program needs Clear first, or single
 * entries from the earlier program remain. Bind also records the size of each constant, on which
 * WritableRegisters bases its limit.
 */
#include "platform/device/PixelShaderRegisters.h"

#include "platform/host/gfx/GfxProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

using PsRegisters = PixelShaderRegisters;

struct MaterialSampler {
    const char* name;
    int32_t layer;      // the texture layer of the material, also its feature bit
};

// The order decides the packing of the two arrays, so it never changes.
constexpr MaterialSampler kMaterialSamplerNames[PsRegisters::kMaterialSamplers] = {
    {"sDiffuse", 0}, {"sSpecular", 4},       {"sEnvmap", 1},    {"sNormal", 3},
    {"sNormalLocal", 5}, {"sAddNormalLocal", 7}, {"sOcclusion", 2}, {"sDirt", 6},
};

// One name and the field that receives its register. The accessor is a function rather than a
// pointer to member because some targets are array elements, such as gBuffer[2], which a pointer
// to member cannot name.
struct NamedRegister {
    const char* name;
    bool sampler;
    int32_t* (*field)(PsRegisters&);
};

// The member text is pasted after "r.", so an indexed element works as well as a plain field. The
// lambda captures nothing, which lets it convert to the function pointer.
#define RIDGE_PS_REGISTER(name, sampler, member) {name, sampler, [](PsRegisters& r) { return &r.member; }}

// Each entry leads to its own field, so the order here has no effect. A name added here also needs
// a field in the struct.
constexpr NamedRegister kSingleNames[] = {
    RIDGE_PS_REGISTER("sViewver", true, viewerMap),
    RIDGE_PS_REGISTER("sDash", true, dashMap),
    RIDGE_PS_REGISTER("sBlendScreenMap", true, blendScreenMap),
    RIDGE_PS_REGISTER("sScreenCopy", true, screenCopy),
    RIDGE_PS_REGISTER("sShrinkedScreenCopy", true, shrunkScreenCopy),
    RIDGE_PS_REGISTER("sRadiosityMap", true, radiosityMap),
    RIDGE_PS_REGISTER("sRenderTarget", true, renderTarget),
    RIDGE_PS_REGISTER("sShadowMap", true, shadowMap),
    RIDGE_PS_REGISTER("sSpotShadowMap", true, spotShadowMap),
    RIDGE_PS_REGISTER("sDiffuseShadowMap", true, diffuseShadowMap),
    RIDGE_PS_REGISTER("sGlobalCube", true, globalCube),
    RIDGE_PS_REGISTER("sDiffuse", true, diffuse),
    RIDGE_PS_REGISTER("sZBuffer", true, depthBuffer),
    RIDGE_PS_REGISTER("sGBuffer0", true, gBuffer[0]),
    RIDGE_PS_REGISTER("sGBuffer1", true, gBuffer[1]),
    RIDGE_PS_REGISTER("sGBuffer2", true, gBuffer[2]),
    RIDGE_PS_REGISTER("sGBuffer3", true, gBuffer[3]),
    RIDGE_PS_REGISTER("sLightBuffer", true, lightBuffer),
    RIDGE_PS_REGISTER("gDOmniPos", false, omniPosition),
    RIDGE_PS_REGISTER("gDOmniDir", false, omniDirection),
    RIDGE_PS_REGISTER("gDOmniValue", false, omniValue),
    RIDGE_PS_REGISTER("gDOmniColor", false, omniColour),
    RIDGE_PS_REGISTER("gDOmniProjMatrix", false, omniProjection),
    RIDGE_PS_REGISTER("gLocalToWorldNormalMatrix", false, localToWorldNormal),
    RIDGE_PS_REGISTER("gViewRotMatrix", false, viewRotation),
    RIDGE_PS_REGISTER("gProjMatrix", false, projection),
    RIDGE_PS_REGISTER("gInvProjMatrix", false, inverseProjection),
    RIDGE_PS_REGISTER("gMaterial", false, material),
    RIDGE_PS_REGISTER("gDLight", false, directionalLight),
    RIDGE_PS_REGISTER("gCamera", false, camera),
    RIDGE_PS_REGISTER("gDSkyDir", false, skyDirection),
    RIDGE_PS_REGISTER("gDSkyColor", false, skyColour),
    RIDGE_PS_REGISTER("gDSkyAmbient", false, skyAmbient),
    RIDGE_PS_REGISTER("gDSunColor", false, sunColour),
    RIDGE_PS_REGISTER("gRefraction", false, refraction),
    RIDGE_PS_REGISTER("gTime", false, time),
    RIDGE_PS_REGISTER("gShadowMatrices", false, shadowMatrices),
    RIDGE_PS_REGISTER("gShadowSliceDist", false, shadowSliceDistances),
    RIDGE_PS_REGISTER("gESMSettings", false, shadowMapSettings),
    RIDGE_PS_REGISTER("gSpotShadow", false, spotShadow),
    RIDGE_PS_REGISTER("gWater", false, water),
    RIDGE_PS_REGISTER("gSampleOffsetWeight", false, sampleOffsetWeight),
    RIDGE_PS_REGISTER("gToneMapping", false, toneMapping),
    RIDGE_PS_REGISTER("gHDRSettings", false, hdrSettings),
    RIDGE_PS_REGISTER("gBloom", false, bloom),
    RIDGE_PS_REGISTER("gBlueShift", false, blueShift),
    RIDGE_PS_REGISTER("gTintLerp", false, tintLerp),
    RIDGE_PS_REGISTER("gGlobalWetness", false, globalWetness),
    RIDGE_PS_REGISTER("gGouraudDefault", false, gouraudDefault),
    RIDGE_PS_REGISTER("gMotionBlurSettings0", false, motionBlurSettings0),
    RIDGE_PS_REGISTER("gMotionBlurSettings1", false, motionBlurSettings1),
    RIDGE_PS_REGISTER("gViewportScaleOffset", false, viewportScaleOffset),
    RIDGE_PS_REGISTER("gViewportScaleOffset2", false, viewportScaleOffset2),
};

#undef RIDGE_PS_REGISTER

// The pattern takes an index from 0 to 2, and the accessor returns the first of at least three
// consecutive elements, since Bind writes all three through it.
struct NamedArray {
    const char* pattern;
    bool sampler;
    int32_t* (*first)(PsRegisters&);
};

constexpr NamedArray kArrayNames[] = {
    {"sBumpMap%d", true, [](PsRegisters& r) { return r.bumpMap; }},
    {"sProjSpotMap%d", true, [](PsRegisters& r) { return r.projSpotMap; }},
    {"gOmni%d", false, [](PsRegisters& r) { return r.omni; }},
};

// Samplers and constants are looked up separately, so a wrong flag in a table searches the wrong
// set. Bind treats a negative result as a missing name.
int32_t LookupPixelName(const host::GfxProgram& program, const char* name, bool sampler)
{
    return sampler ? program.FindSampler(name) : program.FindConstant(name);
}

// Clear overwrites the object byte by byte, which is defined only for a trivially copyable type.
static_assert(std::is_trivially_copyable_v<PixelShaderRegisters>);

} // namespace

void PixelShaderRegisters::Clear()
{
    // Every field is an int32_t, and -1 is all bits set.
    static_assert(sizeof(PixelShaderRegisters) % sizeof(int32_t) == 0);
    std::memset(static_cast<void*>(this), 0xFF, sizeof *this);
    // Has to follow the fill above, which leaves each count at 255; WritableRegisters would then
    // allow writes where the program has no constant.
    std::memset(registerCounts, 0, sizeof registerCounts);
}

void PixelShaderRegisters::Bind(const host::GfxProgram& program)
{
    std::memset(registerCounts, 0, sizeof registerCounts);
    // Only the first register of a constant gets a count, so a write must begin where the constant
    // begins. The count is cut at the end of the register range: a constant of 4 registers that
    // starts 2 before the limit is stored as 2.
    for (const host::GfxProgram::Constant& c : program.constants)
        if (c.firstRegister < host::kGfxPixelConstantRegisters)
            registerCounts[c.firstRegister] = static_cast<uint8_t>(
                std::min<uint32_t>(c.registerCount, host::kGfxPixelConstantRegisters - c.firstRegister));
    int used = 0;
    // Packs the samplers that were found without gaps. A program with only sDiffuse at stage 0 and
    // sNormal at stage 2 gets kinds 0, 3 and registers 0, 2, followed by -1.
    for (const MaterialSampler& m : kMaterialSamplerNames) {
        const int32_t stage = program.FindSampler(m.name);
        if (stage < 0)
            continue;
        textureKind[used] = m.layer;
        textureRegister[used] = stage;
        ++used;
    }
    // Clears the tail left by an earlier, longer list. With all eight samplers present there is no
    // -1 at the end, so a reader must also stop at kMaterialSamplers.
    for (int i = used; i < kMaterialSamplers; ++i)
        textureKind[i] = textureRegister[i] = kNone;
    for (const NamedRegister& n : kSingleNames) {
        const int32_t value = LookupPixelName(program, n.name, n.sampler);
        if (value >= 0)
            *n.field(*this) = value;
    }
    for (const NamedArray& a : kArrayNames) {
        int32_t* element = a.first(*this);
        // Looks at the elements after they are updated. Starting from a cleared struct, a program
        // with only gOmni1 at register 12 ends with -1, 12, -1 and highest 12, so the first
        // element stays -1. With none found, highest stays -1 and the first element becomes -2.
        int32_t highest = kNone;
        for (int i = 0; i < 3; ++i) {
            char name[32];
            // A pattern has to expand to at most 31 characters; a longer name would be cut and
            // looked up in its shortened form.
            std::snprintf(name, sizeof name, a.pattern, i);
            const int32_t value = LookupPixelName(program, name, a.sampler);
            if (value >= 0)
                element[i] = value;
            highest = element[i] > highest ? element[i] : highest;
        }
        if (highest < 0)
            element[0] = kNoArray;
    }
}
