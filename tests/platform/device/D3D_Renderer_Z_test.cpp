#include "platform/device/DeviceEnvironment.h"
#include "platform/os/WinGlobals.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <map>
#include <set>

using host::GfxFormat;
using host::GfxResult;

using DeviceCreation = NullDeviceRendererTest;

TEST_F(DeviceCreation, ConstructionSetsTheRendererDefaultsAndMakesNoDevice)
{
    EXPECT_EQ(renderer->maxLodLevel, 8);
    EXPECT_EQ(renderer->lightingType, 2);
    EXPECT_EQ(renderer->textureLod, 0);
    const DeviceCapabilities& c = renderer->capabilities;
    EXPECT_EQ(c.screenTargetsReady, 1);
    EXPECT_EQ(c.depthFailShadowVolumes, 1);
    EXPECT_EQ(c.hardwareVertexProcessing + c.postProcessing + c.twoSidedStencil + c.stencilShadows +
                  c.occlusionQueries + c.highDynamicRange + c.multipleRenderTargets,
              0);
    EXPECT_EQ(renderer->GetDevice(), nullptr);
    EXPECT_EQ(renderer->GetMultisampleType(), 0u);
    EXPECT_TRUE(recorder.Lines().empty());
}

TEST_F(DeviceCreation, EveryFailureShowsItsOwnMessageAndCreationAnswersFalse)
{
    struct Case {
        const char* call;
        GfxResult result;
        std::vector<ShownMessage> messages;
        size_t waits;
    };
    const std::string videoMode = "Can't find appropriate video mode.";
    const Case cases[] = {
        {"OpenAdapter", GfxResult::Fail, {{"Fatal error", "Can't create Direct3D."}}, 50},
        {"GetCaps", GfxResult::Fail, {{"Error", "Cannot get the device caps even in D3DDEVTYPE_SW.( hr=0x80004005 )"}}, 0},
        {"GetAdapterInfo", GfxResult::NotAvailable, {{"Error", "Cannot identify the adapter.( hr=0x8876086a )"}}, 0},
        {"GetDisplayMode", GfxResult::Fail, {{"ridgerun", videoMode}}, 0},
        {"CreateDevice", GfxResult::OutOfMemory, {{"Error", "Cannot create the Direct3D device.( hr=0x8007000e )"}}, 50},
        {"SetViewport", GfxResult::InvalidCall, {{"Error", "Cannot set default viewport.( hr=0x8876086c )"}}, 0},
        {"Clear", GfxResult::Fail, {{"Error", "Failed to clear frame buffer.( hr=0x80004005 )"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        renderer->Close();
        renderer = std::make_unique<D3D_Renderer_Z>();
        ShownMessages().clear();
        waits.clear();
        recorder.ClearFailures();
        recorder.FailCall(c.call, c.result);
        EXPECT_FALSE(Create());
        ASSERT_EQ(ShownMessages().size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(ShownMessages()[i].caption, c.messages[i].caption);
            EXPECT_EQ(ShownMessages()[i].text, c.messages[i].text);
        }
        EXPECT_EQ(waits.size(), c.waits);
        for (uint32_t wait : waits)
            EXPECT_EQ(wait, 1000u);
    }
}

TEST_F(DeviceCreation, ShaderModelBelowThreeShowsBothMessages)
{
    recorder.caps.pixelShaderVersion = 0x0200;
    EXPECT_FALSE(Create());
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].caption, "Error");
    EXPECT_EQ(ShownMessages()[0].text, "Shader model 3.0 required.( hr=0x0 )");
    EXPECT_EQ(ShownMessages()[1].caption, "ridgerun");
    EXPECT_EQ(ShownMessages()[1].text, "Can't find appropriate video mode.");
}

TEST_F(DeviceCreation, AnAdapterThatComesLateIsWaitedForOneSecondAtATime)
{
    recorder.FailCall("OpenAdapter", GfxResult::Fail);
    // The recorder fails every call after the first failure, so let the 4th attempt through by
    // clearing the failure from the wait.
    int calls = 0;
    D3D_Renderer_Z::Environment env;
    env.adapters = &source;
    env.wait = [&](uint32_t) {
        if (++calls == 3)
            recorder.ClearFailures();
    };
    renderer->SetEnvironment(env);
    EXPECT_TRUE(renderer->CreateDevice(64, 48, 0, true));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(DeviceCreation, TheDeviceIsFullScreenUnlessTheCommandLineHoldsCapitalW)
{
    struct Case {
        const char* commandLine;
        bool windowed;
    };
    const Case cases[] = {{"", false}, {"-W", true}, {"-w", false}, {"-x -W", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        renderer->Close();
        renderer = std::make_unique<D3D_Renderer_Z>();
        gData.debugFlags[0] &= ~D3D_Renderer_Z::kDisplayFullScreen;
        SetCommandLine(c.commandLine);
        ASSERT_TRUE(Create());
        EXPECT_EQ(renderer->GetPresentParams().windowed, c.windowed);
        EXPECT_EQ((gData.debugFlags[0] & D3D_Renderer_Z::kDisplayFullScreen) != 0, !c.windowed);
    }
}

TEST_F(DeviceCreation, HighDynamicRangeFollowsTheOptionAndTurnsMultisamplingOff)
{
    struct Case {
        const char* name;
        bool withFile;
        uint32_t hdri;
        uint32_t multisample;
        uint8_t hdr;
        uint8_t multipleTargets;
        uint32_t multisampleAfter;
    };
    const Case cases[] = {
        {"neither file nor store: HDR tried", false, 0, 0, 1, 1, 0},
        {"HDR off keeps the multisampling", true, 0, 4, 0, 0, 4},
        {"HDR on forces multisampling off", true, 1, 4, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->Close();
        renderer = std::make_unique<D3D_Renderer_Z>();
        // Without a file, the options object has neither the file nor the store.
        options = Options{};
        useOptions = true;
        if (c.withFile)
            SetOptionsFile({{"VideoHDRI", c.hdri}, {"VideoMultisample", c.multisample}});
        ASSERT_TRUE(Create());
        EXPECT_EQ(renderer->GetHdrSetting(), c.withFile ? c.hdri : 1u);
        EXPECT_EQ(renderer->capabilities.highDynamicRange, c.hdr);
        EXPECT_EQ(renderer->capabilities.multipleRenderTargets, c.multipleTargets);
        EXPECT_EQ(renderer->GetMultisampleType(), c.multisampleAfter);
        EXPECT_EQ(renderer->GetPresentParams().multisample, c.multisampleAfter);
    }
}

TEST_F(DeviceCreation, ADeviceMadeWithHighDynamicRangeOffForgetsTheEarlierDevicesFlags)
{
    ASSERT_TRUE(Create());
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    ASSERT_EQ(renderer->capabilities.multipleRenderTargets, 1);
    renderer->Close();
    SetOptionsFile({{"VideoHDRI", 0}});
    ASSERT_TRUE(Create());
    EXPECT_EQ(renderer->GetHdrSetting(), 0u);
    EXPECT_EQ(renderer->capabilities.highDynamicRange, 0);
    EXPECT_EQ(renderer->capabilities.multipleRenderTargets, 0);
}

TEST_F(DeviceCreation, AMultisampleCountTheDeviceLacksFallsBackToNoneWithoutRetrying)
{
    SetOptionsFile({{"VideoHDRI", 0}, {"VideoMultisample", 8}});
    ASSERT_TRUE(Create());
    EXPECT_EQ(renderer->GetMultisampleType(), 0u);
    EXPECT_EQ(renderer->GetPresentParams().multisample, 0u);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(LinesStarting("CreateDevice").size(), 1u);
}

TEST_F(DeviceCreation, OnlyD24S8GivesStencilShadows)
{
    struct Case {
        const char* name;
        uint32_t passingMatches;     // CheckDepthStencilMatch calls that pass before all fail
        GfxFormat format;
        uint8_t stencilShadows;
    };
    const Case cases[] = {
        {"D24S8 offered", 2, GfxFormat::D24S8, 1},
        {"only D32", 1, GfxFormat::D32, 0},
        {"only D16", 0, GfxFormat::D16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->Close();
        renderer = std::make_unique<D3D_Renderer_Z>();
        recorder.ClearFailures();
        if (c.passingMatches < 2)
            recorder.FailCall("CheckDepthStencilMatch", GfxResult::NotAvailable, c.passingMatches);
        ASSERT_TRUE(Create());
        EXPECT_EQ(renderer->GetDepthStencilFormat(), c.format);
        EXPECT_EQ(renderer->GetPresentParams().depthStencilFormat, c.format);
        EXPECT_EQ(renderer->capabilities.stencilShadows, c.stencilShadows);
    }
}

TEST_F(DeviceCreation, VertexProcessingIsHardwareOnlyWhenAllowedAndOffered)
{
    struct Case {
        const char* name;
        bool hardwareTransform;
        bool allow;
        uint32_t flags;
    };
    const Case cases[] = {
        {"offered and allowed", true, true, 0x84},
        {"not allowed", true, false, 0x24},
        {"no hardware transform", false, true, 0x24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->Close();
        renderer = std::make_unique<D3D_Renderer_Z>();
        recorder.caps.hardwareTransform = c.hardwareTransform;
        ASSERT_TRUE(Create(64, 48, c.allow));
        EXPECT_EQ(renderer->GetBehaviourFlags(), c.flags);
        EXPECT_EQ(renderer->capabilities.hardwareVertexProcessing, c.flags == 0x84 ? 1 : 0);
        EXPECT_EQ(renderer->GetDeviceType(), D3D_Renderer_Z::DeviceType::Hal);
    }
}

TEST_F(DeviceCreation, ACreatedDeviceHasItsSizeProfilesIdentifierAndUntouchedGamma)
{
    ASSERT_TRUE(Create(320, 200));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(renderer->GetPresentParams().width, 320u);
    EXPECT_EQ(renderer->GetPresentParams().height, 200u);
    EXPECT_EQ(renderer->GetPresentParams().backBufferFormat, GfxFormat::A8R8G8B8);
    EXPECT_EQ(renderer->Width(), 320);
    EXPECT_EQ(renderer->Height(), 200);
    EXPECT_FLOAT_EQ(renderer->displayAspect, 4.0f / 3.0f);
    ASSERT_EQ(renderer->GetPixelProfiles().GetCount(), 1u);
    ASSERT_EQ(renderer->GetVertexProfiles().GetCount(), 1u);
    EXPECT_STREQ(renderer->GetPixelProfiles()[0].name, "ps_3_0");
    EXPECT_STREQ(renderer->GetVertexProfiles()[0].name, "vs_3_0");
    EXPECT_EQ(renderer->GetPixelProfiles()[0].enabled, 1);
    EXPECT_EQ(renderer->capabilities.postProcessing, 1);
    EXPECT_EQ(renderer->capabilities.twoSidedStencil, 1);
    EXPECT_EQ(renderer->GetAdapterIdentifier().description, "null adapter");
    const auto& id = renderer->GetAdapterIdentifier().deviceIdentifier;
    EXPECT_NE(std::set<uint8_t>(id.begin(), id.end()).size(), 1u);
    EXPECT_FLOAT_EQ(renderer->GetBrightness(), 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetContrast(), 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.0f);
    EXPECT_TRUE(LinesStarting("SetGammaRamp").empty());
    EXPECT_EQ(windowModes, std::vector<bool>{true});
    EXPECT_TRUE(HasLine("SetViewport 0 0 320 200 0 1 -> Ok"));
    EXPECT_TRUE(HasLine("Clear rects=0 flags=7 color=ff000000 z=1 stencil=0 -> Ok"));
}

TEST_F(DeviceCreation, TheAdapterIdentifierFollowsTheDriverText)
{
    const host::GfxAdapterInfo a{"Mesa llvmpipe", "3.3 Mesa 22", 0, 0};
    const host::GfxAdapterInfo b{"Mesa llvmpipe", "3.3 Mesa 23", 0, 0};
    EXPECT_EQ(AdapterIdentifier::From(a).deviceIdentifier, AdapterIdentifier::From(a).deviceIdentifier);
    EXPECT_NE(AdapterIdentifier::From(a).deviceIdentifier, AdapterIdentifier::From(b).deviceIdentifier);
}

namespace {

// The trace that SetDefaultDeviceStates leaves on a device with two-sided stencil.
std::vector<std::string> ExpectedDefaultStateTrace(bool depthFail)
{
    std::vector<std::string> lines = {
        "SetRenderState CullMode 1 -> Ok",          "SetRenderState ShadeMode 2 -> Ok",
        "SetRenderState DitherEnable 1 -> Ok",      "SetRenderState NormalizeNormals 0 -> Ok",
        "SetRenderState Lighting 0 -> Ok",          "SetRenderState Clipping 1 -> Ok",
        "SetRenderState FogVertexMode 0 -> Ok",     "SetRenderState ColorVertex 1 -> Ok",
        "SetRenderState Ambient 0 -> Ok",           "SetRenderState AlphaRef 0 -> Ok",
        "SetRenderState AlphaFunc 5 -> Ok",         "SetRenderState MultisampleAntialias 1 -> Ok",
        "SetRenderState DiffuseMaterialSource 1 -> Ok", "SetRenderState SpecularMaterialSource 2 -> Ok",
        "SetRenderState SpecularEnable 0 -> Ok",    "SetRenderState StencilRef 1 -> Ok",
        "SetRenderState StencilMask 4294967295 -> Ok", "SetRenderState StencilWriteMask 4294967295 -> Ok",
        "SetRenderState StencilFail 1 -> Ok",
    };
    const std::vector<std::string> stencil =
        depthFail ? std::vector<std::string>{"SetRenderState StencilZFail 8 -> Ok", "SetRenderState StencilPass 1 -> Ok",
                                             "SetRenderState CcwStencilFunc 8 -> Ok", "SetRenderState CcwStencilFail 1 -> Ok",
                                             "SetRenderState CcwStencilZFail 7 -> Ok", "SetRenderState CcwStencilPass 1 -> Ok"}
                  : std::vector<std::string>{"SetRenderState StencilZFail 1 -> Ok", "SetRenderState StencilPass 7 -> Ok",
                                             "SetRenderState CcwStencilFunc 8 -> Ok", "SetRenderState CcwStencilFail 1 -> Ok",
                                             "SetRenderState CcwStencilZFail 1 -> Ok", "SetRenderState CcwStencilPass 8 -> Ok"};
    lines.insert(lines.end(), stencil.begin(), stencil.end());
    for (int s = 0; s < D3D_Renderer_Z::kSamplerStages; ++s) {
        const std::string stage = std::to_string(s);
        lines.push_back("SetTexture " + stage + " #0 -> Ok");
        lines.push_back("SetSamplerState " + stage + " MagFilter 2 -> Ok");
        lines.push_back("SetSamplerState " + stage + " MinFilter 2 -> Ok");
        lines.push_back("SetSamplerState " + stage + " MaxMipLevel 0 -> Ok");
        lines.push_back("SetSamplerState " + stage + " MaxAnisotropy 1 -> Ok");
        lines.push_back("SetSamplerState " + stage + " MipMapLodBias 0 -> Ok");
        lines.push_back("SetTextureStageState " + stage + " TextureTransformFlags 0 -> Ok");
    }
    // The record executor's default state bits, every one sent.
    for (const char* state : {"ZEnable 1", "ZWriteEnable 1", "ColorWriteEnable 15", "AlphaBlendEnable 0",
                              "AlphaTestEnable 1", "AlphaRef 0", "CullMode 3", "StencilEnable 0",
                              "TwoSidedStencilMode 0", "ZFunc 4"})
        lines.push_back(std::string("SetRenderState ") + state + " -> Ok");
    lines.push_back("SetStreamSource 0 #0 0 0 -> Ok");
    return lines;
}

} // namespace

TEST_F(DeviceCreation, DefaultStatesSendExactlyTheDeviceDefaults)
{
    ASSERT_TRUE(Create());
    for (bool depthFail : {true, false}) {
        SCOPED_TRACE(depthFail ? "depth-fail shadow volumes" : "depth-pass shadow volumes");
        renderer->capabilities.depthFailShadowVolumes = depthFail ? 1 : 0;
        recorder.ClearLines();
        renderer->SetDefaultDeviceStates();
        EXPECT_EQ(recorder.Lines(), ExpectedDefaultStateTrace(depthFail));
        EXPECT_EQ(renderer->GetAppliedStateBits(), D3D_Renderer_Z::kDefaultStateBits);
        for (int s = 0; s < D3D_Renderer_Z::kSamplerStages; ++s) {
            const auto& stage = renderer->GetSamplerStage(s);
            EXPECT_EQ(stage.stage, static_cast<uint32_t>(s));
            EXPECT_EQ(stage.values[host::GfxValue(host::GfxSamplerState::MagFilter)], 2u);
            EXPECT_EQ(stage.values[host::GfxValue(host::GfxSamplerState::AddressU)],
                      D3D_Renderer_Z::SamplerStageCache::kNotSent);
        }
    }
}

TEST_F(DeviceCreation, WithoutTwoSidedStencilNoCounterClockwiseStateIsSent)
{
    recorder.caps.twoSidedStencil = false;
    ASSERT_TRUE(Create());
    EXPECT_EQ(renderer->capabilities.twoSidedStencil, 0);
    EXPECT_TRUE(LinesStarting("SetRenderState Ccw").empty());
}

TEST_F(DeviceCreation, CloseReleasesEveryCreatedObjectExactlyOnce)
{
    ASSERT_TRUE(Create());
    VertexBuffer_Z* kept = renderer->CreateVertexBuffer(64, 0x22);
    IndexBuffer_Z* released = renderer->CreateIndexBuffer(32, 0x22);
    renderer->ReleaseIndexBuffer(released);
    (void)kept;
    renderer->Close();
    EXPECT_EQ(renderer->GetDevice(), nullptr);
    EXPECT_EQ(renderer->GetAdapter(), nullptr);
    std::map<std::string, int> created;
    std::map<std::string, int> releases;
    for (const std::string& line : recorder.Lines()) {
        const size_t hash = line.find('#');
        if (line.rfind("Create", 0) == 0 && line.rfind("CreateDevice", 0) != 0 && hash != std::string::npos)
            ++created[line.substr(hash, line.find(' ', hash) - hash)];
        if (line.rfind("Release #", 0) == 0)
            ++releases[line.substr(hash)];
    }
    // Two ring vertex buffers and one quad index buffer for each quad ring, the screen ring's two
    // buffers, the two of the test, the 30 screen targets of a high-dynamic-range device, the shader
    // variant table's 32 vertex declarations and occlusion query (no shader folder: no programs), and
    // the built-in primitives' four buffers (query square, radial grid vertices and indices, unit quad).
    EXPECT_EQ(created.size(), 10u + 30u + 33u + 4u);
    for (const auto& [id, count] : created) {
        SCOPED_TRACE(id);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(releases[id], 1);
    }
    EXPECT_EQ(releases.size(), created.size());
    EXPECT_EQ(renderer->GetVertexPool().Capacity(), 0);
    EXPECT_EQ(renderer->GetSecondRing().quadIndices, nullptr);
}

TEST_F(DeviceCreation, ThePlatformEnvironmentReadsTheGlobalsOptions)
{
    WinGlobals globals;
    uint8_t bytes[Options::kFileBytes] = {};
    bytes[6 * 4] = 0;   // "VideoHDRI" off
    bytes[4 * 4] = 2;   // "VideoMultisample" 2
    ASSERT_TRUE(globals.options.ReadFileBytes(bytes, sizeof bytes));
    D3D_Renderer_Z::Environment env = MakeDeviceEnvironment(globals, source);
    env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
    renderer->SetEnvironment(env);
    ASSERT_TRUE(renderer->CreateDevice(64, 48, 0, true));
    EXPECT_EQ(renderer->GetHdrSetting(), 0);
    EXPECT_EQ(renderer->GetMultisampleType(), 2u);
    EXPECT_EQ(env.options, &globals.options);
}
