/*
 * Draws with a pixel program whose samplers are filled by the renderer itself, then checks which
 * texture and which filters ended up on each sampler register. The fixture compiles the program on
 * the GL backend, attaches it to a shader set under keys of its own, and opens a render with a
 * viewport. Each draw record carries the same keys, which is how the draw finds that set. The
 * tests compare the renderer's cached sampler stages with the registers the program reports, so no
 * pixels are read back.
 */
#include "tests/platform/device/ShaderProgramTest.h"

#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/TestClassManager.h"

namespace {

using host::GfxSamplerState;
using host::GfxTextureFilter;
using host::GfxValue;

// Registered under the class name it stands for, this creator and the one below hand back a new
// object on each call.
BaseObject_Z* ConstructSamplerBitmap()
{
    return new Bitmap_Z();
}

BaseObject_Z* ConstructSamplerMaterial()
{
    return new Material_Z();
}

// A pixel program reading the samplers whose textures the renderer finds itself.
const char* const kSamplersPixel = "uniform sampler2D sZBuffer;\nuniform sampler2D sGBuffer0;\n"
                                   "uniform sampler2D sShadowMap;\nuniform sampler2D sProjSpotMap2;\n"
                                   "uniform sampler2D sDiffuseShadowMap;\n"
                                   "void ph_samplers()\n{\n"
                                   "    oColor0 = texture(sZBuffer, vec2(0.5)) + texture(sGBuffer0, vec2(0.5)) +\n"
                                   "              texture(sShadowMap, vec2(0.5)) + texture(sProjSpotMap2, vec2(0.5)) +\n"
                                   "              texture(sDiffuseShadowMap, vec2(0.5));\n}\n";

// These two values are used twice, once for the path to the shader set and once in the draw
// record. If the two uses differ, the draw no longer leads to the set that holds the test's
// programs.
constexpr uint16_t kSamplerTestClass = 99;
constexpr uint8_t kSamplerTestLighting = 6;

class SpecialSamplersOnGl : public ShaderProgramTest<GlShaderBackend> {
protected:
    void SetUp() override
    {
        ShaderProgramTest<GlShaderBackend>::SetUp();
        // An ASSERT or a skip in the base class returns from that function alone, so it has to be
        // asked for here before the renderer is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteShader("samplers.phl", kSamplersPixel);
        classes->RegisterClass(nullptr, "Bitmap_Z", &ConstructSamplerBitmap);
        classes->RegisterClass(nullptr, "Material_Z", &ConstructSamplerMaterial);
        pixel = renderer->DeclarePixelShader("samplers.phl", "ph_samplers");
        // Loading the program up front makes a compile error fail the setup, not a later draw. The
        // tests then read the register numbers from this declaration.
        ASSERT_NE(renderer->GetLoadedPixelShader(pixel), nullptr);
        // The set of the test's own geometry class, without material (type 0, features 1).
        ShaderSetTree& tree = renderer->GetShaderSets();
        ShaderSetNode* node = tree.FindTopNode(kSamplerTestLighting);
        // Walks from lighting mode 6 through the keys 99, 0, 0 and 1. The class constant is
        // widened so that all elements of the braced list have the same type.
        for (int32_t key : {int32_t{kSamplerTestClass}, 0, 0, 1})
            node = tree.FindChildNode(key, *node);
        ShaderSet* set = tree.AttachShaderSet(*node);
        // Both programs go into slot 0 of the set.
        set->pixelPrograms[0] = pixel;
        set->vertexPrograms[0] = renderer->DeclareVertexShader("mesh.vhl", "vh_base");
        primitive.declaration = kSamplerTestClass;
        // The draws need an open render and a current viewport, so both are set once here for
        // every Execute call in a test.
        renderer->BeginRender();
        renderer->SetCurrentViewport(0);
    }

    // The order matters: the renderer closes while the objects made through the class manager
    // still exist, then those are deleted, and the base class goes last.
    void TearDown() override
    {
        renderer->Close();
        classes.DeleteAll();
        ShaderProgramTest<GlShaderBackend>::TearDown();
    }

    // Starts from a copy of the current draw state and replaces just what the test controls.
    // Texture reference 4 carries the shadow map and 12 the third projected spot map. The record
    // points at members of the fixture, which outlive the call.
    void Execute()
    {
        DrawRecord record = renderer->GetDrawState();
        record.primitive = &primitive;
        record.drawOption = 0;
        record.lightingMode = kSamplerTestLighting;
        record.textures[4] = &shadow;
        record.textures[12] = &spot;
        renderer->ExecuteDrawRecord(record);
    }

    // Reads what the renderer remembers having set on a sampler register, without asking the
    // device.
    const D3D_Renderer_Z::SamplerStageCache& Stage(int32_t reg) const
    {
        return renderer->GetSamplerStage(reg);
    }

    // Compares all three filters at once. The cached values are indexed by the sampler state's
    // number.
    bool Filters(int32_t reg, GfxTextureFilter min, GfxTextureFilter mag, GfxTextureFilter mip) const
    {
        const auto& values = Stage(reg).values;
        return values[static_cast<int>(GfxSamplerState::MinFilter)] == GfxValue(min) &&
               values[static_cast<int>(GfxSamplerState::MagFilter)] == GfxValue(mag) &&
               values[static_cast<int>(GfxSamplerState::MipFilter)] == GfxValue(mip);
    }

    TestClassManager classes;
    PShaderDecl_Z* pixel = nullptr;
    PrimitiveRecord primitive;
    // The fixture owns both bitmaps, and their device textures are created and released by the
    // test that needs them.
    Bitmap_Z shadow;
    Bitmap_Z spot;
};

} // namespace

TEST_F(SpecialSamplersOnGl, DepthCopyAndGBufferAreBoundOnlyOnceTheyExist)
{
    const PixelShaderRegisters& r = pixel->registers;
    // A negative register would mean that the program does not use the sampler, and it would also
    // be a bad index for the stage lookups below.
    ASSERT_GE(r.depthBuffer, 0);
    ASSERT_GE(r.gBuffer[0], 0);
    Execute();
    EXPECT_EQ(Stage(r.depthBuffer).texture, nullptr);
    EXPECT_EQ(Stage(r.gBuffer[0]).texture, nullptr);

    // Asking for the two bitmaps is what brings them into being. The draw before and the draw
    // after are otherwise the same, so the change from no texture to a bound one comes from these
    // calls.
    Bitmap_Z* depth = renderer->GetZBufferBitmap();
    Bitmap_Z* gbuffer = renderer->GetGBufferBitmap();
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(gbuffer, nullptr);
    Execute();
    EXPECT_EQ(Stage(r.depthBuffer).texture, renderer->GetTexture(depth->deviceTexture));
    EXPECT_EQ(Stage(r.gBuffer[0]).texture, renderer->GetTexture(gbuffer->deviceTexture));
    EXPECT_EQ(Stage(r.depthBuffer).values[static_cast<int>(GfxSamplerState::MinFilter)],
              GfxValue(GfxTextureFilter::Point));
    EXPECT_TRUE(Filters(r.gBuffer[0], GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None));
}

TEST_F(SpecialSamplersOnGl, ShadowMapAndTheThirdSpotMapComeFromTheirTextureReferences)
{
    // The id is narrowed because a bitmap stores its device texture in 16 bits.
    shadow.deviceTexture = static_cast<uint16_t>(renderer->CreateTargetTexture(16, 16, host::GfxFormat::R32F));
    spot.deviceTexture = static_cast<uint16_t>(renderer->CreateTargetTexture(8, 8, host::GfxFormat::A8R8G8B8));
    Execute();
    const PixelShaderRegisters& r = pixel->registers;
    ASSERT_GE(r.shadowMap, 0);
    ASSERT_GE(r.projSpotMap[2], 0);
    EXPECT_EQ(Stage(r.shadowMap).texture, renderer->GetTexture(shadow.deviceTexture));
    // The shadow map holds depths in one float channel and is read without filtering, while the
    // spot map below is an ordinary colour image and is smoothed.
    EXPECT_TRUE(Filters(r.shadowMap, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None));
    EXPECT_EQ(Stage(r.projSpotMap[2]).texture, renderer->GetTexture(spot.deviceTexture));
    EXPECT_TRUE(
        Filters(r.projSpotMap[2], GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::None));
    EXPECT_EQ(Stage(r.projSpotMap[2]).values[static_cast<int>(GfxSamplerState::AddressU)],
              GfxValue(host::GfxTextureAddress::Clamp));
    // No texture is set up for this sampler, so its filters alone are checked. It differs from the
    // spot map in its mip filter, which is Point and not None.
    ASSERT_GE(r.diffuseShadowMap, 0);
    EXPECT_TRUE(
        Filters(r.diffuseShadowMap, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::Point));
    renderer->ReleaseTexture(shadow.deviceTexture);
    renderer->ReleaseTexture(spot.deviceTexture);
    // The bitmaps live until the fixture is destroyed, so their ids are cleared to keep them from
    // naming textures that are already released.
    shadow.deviceTexture = spot.deviceTexture = Bitmap_Z::kNoDeviceTexture;
}
