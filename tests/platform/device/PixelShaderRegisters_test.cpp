/*
 * Tests how PixelShaderRegisters::Bind turns the sampler and constant names reported by a program
 * into stage and register numbers. The fixture builds a program without compiling anything, by
 * pushing names into its reflection lists. Each test binds it and compares the resulting fields,
 * where -1 stands for a name the program lacks.
 */
#include "platform/device/PixelShaderRegisters.h"
#include "platform/host/gfx/GfxProgram.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// A program needs a sink to be constructed; these tests have no use for its notifications, so all
// of them are dropped.
class IgnoringSink final : public host::GfxResourceSink {
public:
    void SurfaceUnlocked(host::GfxSurface&) override {}
    void BufferUnlocked(host::GfxBuffer&, uint32_t, uint32_t) override {}
    void ResourceReleased(host::GfxResourceKind, uint32_t, uint32_t) override {}
};

class PixelShaderRegistersTest : public ::testing::Test {
protected:
    // Belongs to the fixture, so it outlives the programs made inside a test.
    IgnoringSink sink;

    /// A pixel program reporting these samplers (stage = position) and constants (4 registers each).
    std::unique_ptr<host::GfxProgram> Program(std::initializer_list<const char*> samplers,
                                              std::initializer_list<const char*> constants)
    {
        auto program = std::make_unique<host::GfxProgram>(sink, 1, host::GfxProgramStage::Pixel, "ph");
        // The size is read before the push, so the first sampler gets stage 0 and the next stage
        // 1.
        for (const char* s : samplers)
            program->samplers.push_back({s, static_cast<uint32_t>(program->samplers.size())});
        // Constants are spaced four registers apart: the first sits at 0, the second at 4.
        for (const char* c : constants)
            program->constants.push_back({c, static_cast<uint32_t>(program->constants.size() * 4), 4});
        return program;
    }
};

} // namespace

TEST_F(PixelShaderRegistersTest, MaterialSamplersArePackedInTheirFixedOrder)
{
    PixelShaderRegisters r;
    // The program is a temporary that is gone after this statement, so the checks below read only
    // what Bind stored in r.
    r.Bind(*Program({"sNormal", "sDirt", "sDiffuse"}, {}));
    // The result follows the fixed order of kinds, not the program's order: sDiffuse is kind 0 at
    // stage 2, sNormal kind 3 at stage 0 and sDirt kind 6 at stage 1. Unused entries at the end
    // hold -1.
    const int32_t kinds[8] = {0, 3, 6, -1, -1, -1, -1, -1};
    const int32_t stages[8] = {2, 0, 1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.textureKind[i], kinds[i]) << i;
        EXPECT_EQ(r.textureRegister[i], stages[i]) << i;
    }
    EXPECT_EQ(r.diffuse, 2);
}

TEST_F(PixelShaderRegistersTest, ArraysOfThreeAreMarkedOnlyWhenNoElementExists)
{
    PixelShaderRegisters r;
    r.Bind(*Program({"sBumpMap1", "sProjSpotMap2"}, {"gMaterial", "gToneMapping"}));
    EXPECT_EQ(r.bumpMap[0], -1);
    EXPECT_EQ(r.bumpMap[1], 0);
    EXPECT_EQ(r.projSpotMap[0], -1);
    EXPECT_EQ(r.projSpotMap[2], 1);
    // No omni name exists, so element 0 gets -2 to mark the whole array as absent. bumpMap[0]
    // above is only -1, because sBumpMap1 was found.
    EXPECT_EQ(r.omni[0], -2);
    EXPECT_EQ(r.omni[1], -1);
    EXPECT_EQ(r.omni[2], -1);
    EXPECT_EQ(r.material, 0);
    EXPECT_EQ(r.toneMapping, 4);
    EXPECT_EQ(r.viewerMap, -1);
    // A sampler name is not looked up among the constants, nor the other way round.
    PixelShaderRegisters swapped;
    swapped.Bind(*Program({"gMaterial"}, {"sDash"}));
    EXPECT_EQ(swapped.material, -1);
    EXPECT_EQ(swapped.dashMap, -1);
}

TEST_F(PixelShaderRegistersTest, EveryNameOfTheTableIsLookedUp)
{
    // The names are matched as they are spelled here, sViewver and sShrinkedScreenCopy included.
    // Their order has to agree with the fields array below, since position i is also the expected
    // stage.
    const char* const samplers[] = {"sViewver", "sDash", "sBlendScreenMap", "sScreenCopy", "sShrinkedScreenCopy",
                                    "sRadiosityMap", "sRenderTarget", "sShadowMap", "sDiffuseShadowMap",
                                    "sGlobalCube", "sZBuffer", "sGBuffer0", "sGBuffer1", "sGBuffer2", "sGBuffer3",
                                    "sLightBuffer"};
    const char* const constants[] = {"gDOmniPos", "gDOmniDir", "gDOmniValue", "gDOmniColor", "gDOmniProjMatrix",
                                     "gLocalToWorldNormalMatrix", "gViewRotMatrix", "gProjMatrix", "gInvProjMatrix",
                                     "gMaterial", "gDLight", "gCamera", "gDSkyDir", "gDSkyColor", "gDSkyAmbient",
                                     "gDSunColor", "gRefraction", "gTime", "gShadowMatrices", "gShadowSliceDist",
                                     "gESMSettings", "gWater", "gSampleOffsetWeight", "gToneMapping", "gHDRSettings",
                                     "gBloom", "gBlueShift", "gTintLerp", "gGlobalWetness", "gGouraudDefault",
                                     "gMotionBlurSettings0", "gMotionBlurSettings1", "gViewportScaleOffset",
                                     "gViewportScaleOffset2"};
    auto program = std::make_unique<host::GfxProgram>(sink, 1, host::GfxProgramStage::Pixel, "ph");
    for (const char* s : samplers)
        program->samplers.push_back({s, static_cast<uint32_t>(program->samplers.size())});
    for (const char* c : constants)
        program->constants.push_back({c, static_cast<uint32_t>(program->constants.size()), 1});
    // One register per constant makes each expected register equal to the name's position in the
    // list.
    PixelShaderRegisters r;
    r.Bind(*program);
    const int32_t* fields[] = {&r.viewerMap, &r.dashMap, &r.blendScreenMap, &r.screenCopy, &r.shrunkScreenCopy,
                               &r.radiosityMap, &r.renderTarget, &r.shadowMap, &r.diffuseShadowMap, &r.globalCube,
                               &r.depthBuffer, &r.gBuffer[0], &r.gBuffer[1], &r.gBuffer[2], &r.gBuffer[3],
                               &r.lightBuffer};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(*fields[i], static_cast<int32_t>(i)) << samplers[i];
    EXPECT_EQ(r.omniPosition, 0);
    // Constants are checked at both ends of the list; this is the last of 34 names, so its
    // register is 33.
    EXPECT_EQ(r.viewportScaleOffset2, static_cast<int32_t>(std::size(constants) - 1));
    // Clear has to take a bound table back to -1, both for single registers and for the packed
    // texture kinds.
    r.Clear();
    EXPECT_EQ(r.viewportScaleOffset2, -1);
    EXPECT_EQ(r.textureKind[0], -1);
}
