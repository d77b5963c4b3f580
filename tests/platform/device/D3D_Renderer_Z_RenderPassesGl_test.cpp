#include "engine/render/RenderPackets.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/platform/device/ScreenProgramFolder.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TestClassManager.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t kFirstAdaptation = 0x10000;

// The render passes on a headless GL device through the project's own programs, read back from
// the back buffer.
class GlRenderPasses : public NullDeviceRendererTest {
protected:
    TestClassManager classes;
    TempFolder temp;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    GlAdapterSource adapters{nullptr};
    int32_t width = 0;
    std::vector<uint8_t> pixels;
    std::function<ScreenEffectData()> effectData;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        classes.DeleteAll();
        SetPlatformFile(previousFiles);
    }

    /// The device at w x h with the white bitmap standing in for missing textures, with or without
    /// high dynamic range; false skips.
    bool MakeGl(int32_t w, int32_t h, bool hdr = true)
    {
        std::unique_ptr<host::GfxAdapter> probe;
        if (adapters.Open(probe) != host::GfxResult::Ok)
            return false;
        probe.reset();
        auto& white = classes.Make<Bitmap_Z>("Bitmap_Z", "PassWhite");
        const std::vector<uint32_t> texels(16, 0xFFFFFFFFu);
        white.Create(BitmapFormat::BM_8888, 4, 4, texels.data());
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.defaultBitmap = [&white] { return &white; };
        env.shaderFolder = MakeScreenProgramFolder(temp);
        env.shaderCacheFolder = SharedShaderCacheFolder();
        env.screenEffectData = effectData;
        if (!hdr) {
            SetOptionsFile({{"VideoHDRI", 0}});
            env.options = &options;
        }
        renderer->SetEnvironment(env);
        width = w;
        return renderer->CreateDevice(w, h, 0, true);
    }

    /// Records viewport 0 over the whole screen with tone-mapping key, bloom scale and threshold,
    /// and these viewport flags besides the first adaptation's.
    void RecordHdrViewport(int32_t w, int32_t h, float key, float bloomScale, float threshold, uint32_t flags = 0)
    {
        renderer->SetCurrentViewport(0);
        auto& packet = renderer->AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
        for (Float4& r : packet.reg)
            r = Float4{};
        packet.reg[0] = {key, 0.0f, 0.0f, 0.0f};
        packet.reg[2] = {bloomScale, threshold, 0.0f, 0.0f};
        packet.reg[3] = {1.0f, 0.0f, 0.0f, 0.0f};
        packet.width = w;
        packet.height = h;
        packet.viewportFlags = kFirstAdaptation | flags;
        renderer->BuildRecordViewportPacket(0, 0, w, h);
    }

    /// Records viewport 0 over the whole screen with these viewport flags and speed-blur amount,
    /// without tone mapping.
    void RecordLdrViewport(int32_t w, int32_t h, uint32_t flags, float blurAmount = 0.0f)
    {
        renderer->SetCurrentViewport(0);
        auto& packet = renderer->AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
        for (Float4& r : packet.reg)
            r = Float4{};
        packet.reg[5].y = blurAmount;
        packet.width = w;
        packet.height = h;
        packet.viewportFlags = flags;
        renderer->BuildRecordViewportPacket(0, 0, w, h);
    }

    void Grab()
    {
        uint8_t* grabbed = nullptr;
        uint32_t w = 0;
        uint32_t h = 0;
        uint8_t depth = 0;
        ASSERT_TRUE(renderer->GrabBackBuffer(&grabbed, w, h, depth, false));
        ASSERT_EQ(depth, 32);
        pixels.assign(grabbed, grabbed + static_cast<size_t>(w) * h * 4);
        std::free(grabbed);
    }

    /// One frame: `recordViewport` records the viewport, then a square of `colour` from 16 to 48 on
    /// a black screen of `size` goes through the post passes and is read back.
    template <class RecordViewport>
    void DrawSquareOnBlack(int32_t size, const Float4& colour, RecordViewport recordViewport)
    {
        renderer->BeginRender();
        recordViewport();
        const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
        renderer->QueueClear(0, 0, size, size, &black, 1.0f, 0, 2);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->DrawRect2D({16.0f, 16.0f}, {48.0f, 48.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, colour, colour, 0.5f, 0);
        renderer->QueuePostPasses(0);
        renderer->EndRender(0.02f);
        Grab();
    }

    /// The back buffer's pixel as 0xRRGGBB.
    uint32_t Rgb(int32_t x, int32_t y) const
    {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return static_cast<uint32_t>(pixels[at]) | static_cast<uint32_t>(pixels[at + 1]) << 8 |
               static_cast<uint32_t>(pixels[at + 2]) << 16;
    }

    uint32_t Red(int32_t x, int32_t y) const { return Rgb(x, y) >> 16; }
};

} // namespace

TEST_F(GlRenderPasses, AScreenQuadCoversExactlyItsDestinationPixels)
{
    if (!MakeGl(16, 16))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    host::GfxDevice& device = *renderer->GetDevice();
    renderer->BeginRender();
    device.SetRenderTarget(0, device.GetBackBuffer());
    device.Clear({}, host::kGfxClearTarget, 0xFF000000u, 1.0f, 0);
    const int32_t white = renderer->CreateTargetTexture(4, 4, host::GfxFormat::A8R8G8B8);
    renderer->FillTexture(white, {1.0f, 1.0f, 1.0f, 1.0f});
    renderer->BindTexture(0u, white);
    renderer->ApplyStateBits(0x2C);
    renderer->BuildViewportPacket(0, 0, 16, 16);
    renderer->DrawScreenQuad({1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {4.0f, 4.0f},
                             {10.0f, 8.0f}, 0.0f, 0);
    Grab();
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 4 && y < 8;
            EXPECT_EQ(Rgb(x, y), inside ? 0xFF0000u : 0u) << x << "," << y;
        }
}

TEST_F(GlRenderPasses, ABrightQuadInADarkSceneBloomsAroundItAndNowhereElse)
{
    if (!MakeGl(64, 64))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    renderer->BeginRender();
    RecordHdrViewport(64, 64, 1.0f, 8.0f, 0.1f);
    const Float4 bright{1.0f, 1.0f, 1.0f, 1.0f};
    renderer->DrawRect2D({28.0f, 28.0f}, {36.0f, 36.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, bright, bright, 0.5f, 0);
    renderer->QueuePostPasses(0);
    renderer->EndRender(0.02f);
    Grab();
    EXPECT_GT(Red(32, 32), 200u);
    // Beside the quad the bloom lights the black scene (further right and down, where the kernel's
    // taps reach from); far to the side nothing does.
    EXPECT_GT(Red(26, 32), 8u);
    EXPECT_GT(Red(32, 26), 8u);
    EXPECT_GT(Red(38, 32), 32u);
    EXPECT_LT(Red(38, 32), Red(32, 32));
    EXPECT_EQ(Rgb(2, 32), 0u);
    EXPECT_EQ(Rgb(32, 61), 0u);
}

TEST_F(GlRenderPasses, AUniformGreyFrameMeasuresItsOwnGrey)
{
    if (!MakeGl(64, 64))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    host::GfxDevice& device = *renderer->GetDevice();
    for (float grey : {0.2f, 0.5f, 0.8f}) {
        SCOPED_TRACE(grey);
        renderer->BeginRender();
        RecordHdrViewport(64, 64, 1.0f, 0.0f, 1.0f);
        const Float4 colour{grey, grey, grey, 1.0f};
        renderer->QueueClear(0, 0, 64, 64, &colour, 1.0f, 0, 2);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->QueuePostPasses(0);
        renderer->EndRender(0.02f);
        // The viewport's adapted luminance, taken at once from this frame's measure.
        host::GfxTexture* adapted = renderer->GetTexture(renderer->GetScreenTargets().adaptedLuminance[0]);
        ASSERT_NE(adapted, nullptr);
        std::unique_ptr<host::GfxSurface> readBack;
        ASSERT_EQ(device.CreateOffscreenPlainSurface(1, 1, host::GfxFormat::R32F, host::GfxPool::SystemMem, readBack),
                  host::GfxResult::Ok);
        ASSERT_EQ(device.GetRenderTargetData(*adapted->GetSurfaceLevel(0), *readBack), host::GfxResult::Ok);
        host::GfxLockedRect locked;
        ASSERT_EQ(readBack->LockRect(locked, host::kGfxLockReadOnly), host::GfxResult::Ok);
        float measured = 0.0f;
        std::memcpy(&measured, locked.bits, sizeof measured);
        readBack->UnlockRect();
        EXPECT_NEAR(measured, grey, 1.0f / 255.0f);
    }
}

TEST_F(GlRenderPasses, TheHdrDebugViewDrawsItsThumbnailsAtTheirPlaces)
{
    constexpr int32_t w = 640;
    constexpr int32_t h = 480;
    if (!MakeGl(w, h))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    renderer->ChangeFlags(D3D_Renderer_Z::kFlagHdrDebugView, true);
    renderer->BeginRender();
    // A white scene tone-mapped with key 3 is bright everywhere outside the thumbnails.
    RecordHdrViewport(w, h, 3.0f, 0.0f, 0.1f);
    const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
    renderer->QueueClear(0, 0, w, h, &white, 1.0f, 0, 2);
    renderer->BeginDrawRecord(nullptr, 0);
    renderer->QueuePostPasses(0);
    renderer->EndRender(0.02f);
    Grab();
    const uint32_t background = Red(320, 200);
    EXPECT_GT(background, 150u);
    // The first and last pixel rows and columns inside, the ones after (and before, where no
    // other thumbnail lies) outside.
    const auto expectThumbnail = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool freeBefore,
                                     const char* name) {
        SCOPED_TRACE(name);
        EXPECT_NE(Red(x0, y0), background);
        EXPECT_NE(Red(x1 - 1, y1 - 1), background);
        EXPECT_EQ(Red(x1, y1 - 1), background);
        EXPECT_EQ(Red(x1 - 1, y1), background);
        if (freeBefore) {
            EXPECT_EQ(Red(x0 - 1, y0), background);
            EXPECT_EQ(Red(x0, y0 - 1), background);
        }
    };
    // The scene colour at half brightness (the quads' grey), from (16, 16) a quarter screen wide.
    EXPECT_NEAR(static_cast<int>(Red(16, 16)), 128, 2);
    EXPECT_EQ(Red(15, 16), background);
    EXPECT_EQ(Red(16, 15), background);
    EXPECT_NEAR(static_cast<int>(Red(16, 16 + h / 4 - 1)), 128, 2);
    EXPECT_EQ(Red(16, 16 + h / 4), background);
    // The 128 copy below it, at a quarter brightness.
    EXPECT_NEAR(static_cast<int>(Red(16, h / 4 + 32)), 64, 2);
    EXPECT_EQ(Red(16, h / 4 + 31), background);
    expectThumbnail(16, h - 48, 48, h - 16, true, "adapted luminance");
    expectThumbnail(16, h - 256, 144, h - 128, false, "first luminance target");
    expectThumbnail(160, h - 256, 288, h - 128, false, "second luminance target");
    expectThumbnail(w - 144, 16, w - 16, 112, true, "first glow target");
    expectThumbnail(w - 288, 16, w - 160, 112, true, "second glow target");
}

TEST_F(GlRenderPasses, TheShadowVolumePassDarkensOnlyThePixelsWithAStencilCount)
{
    Material_Z defaultMaterial;
    Material_Z shadow;
    shadow.colour[0] = shadow.colour[1] = shadow.colour[2] = 0.0f;
    shadow.opacity = 0.5f;
    effectData = [&] {
        ScreenEffectData data;
        data.defaultMaterial = &defaultMaterial;
        data.stencilMaterial = &shadow;
        return data;
    };
    if (!MakeGl(16, 16))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    if (renderer->capabilities.stencilShadows == 0)
        GTEST_SKIP() << "no stencil bits";
    // Without post-processing the viewport draws to the back buffer and its shadow pass ends with
    // its list.
    renderer->capabilities.postProcessing = 0;
    renderer->BeginRender();
    RecordHdrViewport(16, 16, 1.0f, 0.0f, 0.0f);
    const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
    renderer->QueueClear(0, 0, 16, 16, &white, 1.0f, 0, 2);
    renderer->BeginDrawRecord(nullptr, 0);
    // A stand-in volume: the pass counts 1 in the stencil of a square.
    renderer->GetDrawState().drawKind = 14;
    renderer->QueueClear(4, 4, 8, 8, nullptr, 1.0f, 1, 4);
    renderer->BeginDrawRecord(nullptr, 0);
    renderer->EndRender(0.02f);
    Grab();
    EXPECT_EQ(Rgb(3, 4), 0xFFFFFFu);
    EXPECT_EQ(Rgb(12, 11), 0xFFFFFFu);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{11, 11}}) {
        EXPECT_NEAR(static_cast<int>(Red(x, y)), 128, 1);
        EXPECT_EQ(Rgb(x, y) & 0xFF, Red(x, y));
    }
}

TEST_F(GlRenderPasses, TheRadialBlurWithoutHdrSmearsASharpEdgeOutwardFromTheCentreByTheSpeedBlur)
{
    constexpr int32_t size = 64;
    RadialBlurParams blur;
    blur.strength = 1.0f;
    for (int i = 0; i < 3; ++i)
        blur.innerColour[i] = blur.outerColour[i] = 1.0f;
    for (float& opacity : blur.opacity)
        opacity = 64.0f;
    effectData = [&] {
        ScreenEffectData data;
        data.radialBlur = blur;
        return data;
    };
    if (!MakeGl(size, size, false))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 0);
    ASSERT_EQ(renderer->capabilities.postProcessing, 1);
    // A square of the colour around the centre of a black screen: the zoomed fans spread it
    // outward, so its rim blurs out and the black just outside it lightens; the square's middle
    // keeps its colour.
    const auto frame = [&](uint32_t flags, float amount, uint32_t colour) {
        const Float4 c{static_cast<float>(colour >> 16 & 0xFF) / 255.0f, static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                       static_cast<float>(colour & 0xFF) / 255.0f, 1.0f};
        DrawSquareOnBlack(size, c, [&] { RecordLdrViewport(size, size, flags, amount); });
    };
    frame(0, 1.0f, 0xFFFFFF);
    ASSERT_EQ(Rgb(48, 32), 0u);
    ASSERT_EQ(Rgb(47, 32), 0xFFFFFFu);
    frame(0x8000, 1.0f, 0xFFFFFF);
    EXPECT_EQ(Rgb(32, 32), 0xFFFFFFu);
    uint32_t fullAmount[4] = {};
    int i = 0;
    for (const auto& [x, y] : {std::pair{48, 32}, std::pair{32, 48}, std::pair{15, 32}, std::pair{32, 15}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        fullAmount[i++] = Red(x, y);
        EXPECT_GT(Red(x, y), 16u);
        EXPECT_LT(Red(x, y), 240u);
    }
    // Well outside the square's zoomed copies the screen stays black.
    EXPECT_EQ(Rgb(56, 32), 0u);
    EXPECT_EQ(Rgb(4, 4), 0u);

    // A smaller speed blur smears less; none leaves the picture as it is.
    frame(0x8000, 0.25f, 0xFFFFFF);
    EXPECT_GT(Red(48, 32), 0u);
    EXPECT_LT(Red(48, 32), fullAmount[0]);
    frame(0x8000, 0.0f, 0xFFFFFF);
    EXPECT_EQ(Rgb(48, 32), 0u);

    // The layers lay the picture over itself at its own brightness: inside the square, where every
    // layer reads the same colour, nothing darkens (a dark copy would pull it towards black).
    frame(0x8000, 1.0f, 0x80C040);
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{40, 40}, std::pair{24, 30}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_NEAR(static_cast<int>(Red(x, y)), 0x80, 3);
        EXPECT_NEAR(static_cast<int>(Rgb(x, y) >> 8 & 0xFF), 0xC0, 3);
        EXPECT_NEAR(static_cast<int>(Rgb(x, y) & 0xFF), 0x40, 3);
    }
}

TEST_F(GlRenderPasses, TheDepthOfFieldSmearsWhatLiesPastItsDistanceAndLeavesTheNearerSharp)
{
    constexpr int32_t size = 64;
    if (!MakeGl(size, size, false))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.postProcessing, 1);
    // Two white squares on black, one near (depth 0.5) and one far (depth 0.99): with the divisor v
    // the smear lies at depth 1 - 1/v.
    const auto frame = [&](float divisor) {
        renderer->SetEffectDivisor(divisor);
        renderer->BeginRender();
        RecordLdrViewport(size, size, 0x10);
        const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
        const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
        renderer->QueueClear(0, 0, size, size, &black, 1.0f, 0, 3);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->QueueClear(8, 16, 16, 32, &white, 0.5f, 0, 3);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->QueueClear(40, 16, 16, 32, &white, 0.99f, 0, 3);
        renderer->BeginDrawRecord(nullptr, 0);
        renderer->QueuePostPasses(0);
        renderer->EndRender(0.02f);
        Grab();
    };
    frame(34.0f);
    EXPECT_EQ(Rgb(8, 32), 0xFFFFFFu) << "the near square's edge stays sharp";
    EXPECT_EQ(Rgb(16, 32), 0xFFFFFFu);
    EXPECT_LT(Red(40, 32), 245u) << "the far square's edge takes in the black beside it";
    EXPECT_GT(Red(40, 32), 200u);
    EXPECT_EQ(Rgb(48, 32), 0xFFFFFFu) << "inside, the smear lays white over white";
    EXPECT_GT(Red(56, 32), 10u) << "the far background takes in the square beside it";
    EXPECT_EQ(Rgb(56, 32) >> 8 & 0xFF, Red(56, 32)) << "grey, not darkened or tinted";
    // Further away the far square lies before the depth of field's distance.
    frame(1000.0f);
    EXPECT_EQ(Rgb(40, 32), 0xFFFFFFu);
    EXPECT_GT(Red(56, 32), 10u);
}

TEST_F(GlRenderPasses, TheScreenBlurSoftensTheEdgesByItsAmountInItsColour)
{
    constexpr int32_t size = 64;
    if (!MakeGl(size, size, false))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.postProcessing, 1);
    const auto frame = [&](bool on, const Float4& colour) {
        renderer->ChangeFlags(Renderer_Z::kFlagScreenBlur, on);
        renderer->cutSceneColour = colour;
        DrawSquareOnBlack(size, {1.0f, 1.0f, 1.0f, 1.0f}, [&] { RecordLdrViewport(size, size, 0); });
    };
    // Across the square's right edge, how many pixels of the row lie between black and white.
    const auto softened = [&] {
        int count = 0;
        for (int32_t x = 40; x < 56; ++x)
            count += Red(x, 32) > 8u && Red(x, 32) < 247u ? 1 : 0;
        return count;
    };
    frame(false, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(softened(), 0);
    frame(true, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_GE(softened(), 2);
    EXPECT_NEAR(static_cast<int>(Red(32, 32)), 255, 2) << "the grey of 0.5 keeps the picture's brightness";
    const uint32_t fullEdge = Red(48, 32);
    EXPECT_GT(fullEdge, 8u);
    frame(true, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_GT(Red(48, 32), 0u);
    EXPECT_LT(Red(48, 32), fullEdge) << "half the amount, half the blur";
    frame(true, {0.5f, 0.5f, 0.5f, 0.0f});
    EXPECT_EQ(softened(), 0) << "no amount, no blur";
    // The colour tints the blurred picture: green halved.
    frame(true, {0.5f, 0.25f, 0.5f, 1.0f});
    EXPECT_NEAR(static_cast<int>(Red(32, 32)), 255, 2);
    EXPECT_NEAR(static_cast<int>(Rgb(32, 32) >> 8 & 0xFF), 128, 3);
}

TEST_F(GlRenderPasses, TheHdrMotionBlurKeepsATrailOfTheLastFramesAndDropsItAfterAFrameWithout)
{
    constexpr int32_t size = 64;
    if (!MakeGl(size, size))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    const auto frame = [&](uint32_t flags, float left) {
        // The tweaks' settings with the sample vehicles' greatest speed blur.
        renderer->GetPacketManager().motionBlurSettings[0] = {1.0f, 0.0f, 6.0f, 0.3f};
        renderer->GetPacketManager().motionBlurSettings[1] = {0.95f, 0.0f, 0.0f, 0.0f};
        renderer->BeginRender();
        RecordHdrViewport(size, size, 1.0f, 0.0f, 1.0f, flags);
        const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
        renderer->QueueClear(0, 0, size, size, &black, 1.0f, 0, 2);
        renderer->BeginDrawRecord(nullptr, 0);
        const Float4 white{1.0f, 1.0f, 1.0f, 1.0f};
        renderer->DrawRect2D({left, 16.0f}, {left + 16.0f, 48.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, white, white, 0.5f, 0);
        renderer->QueuePostPasses(0);
        renderer->EndRender(0.02f);
        Grab();
    };
    constexpr uint32_t kBlur = 0x8000;
    frame(kBlur, 8.0f);
    const uint32_t square = Red(16, 32);
    EXPECT_GT(square, 100u) << "the first frame of the blur shows its picture";
    frame(kBlur, 40.0f);
    const uint32_t moved = Red(48, 32);
    EXPECT_GT(moved, 0u);
    EXPECT_GT(Red(16, 32), 16u) << "where the square was, its trail";
    EXPECT_LT(Red(16, 32), moved);
    frame(kBlur, 40.0f);
    const uint32_t fading = Red(16, 32);
    EXPECT_GT(fading, 0u);
    EXPECT_LT(fading + 8u, square) << "the trail fades frame by frame";
    frame(0, 40.0f);
    EXPECT_EQ(Rgb(16, 32), 0u);
    frame(kBlur, 40.0f);
    EXPECT_EQ(Rgb(16, 32), 0u) << "a frame without the blur leaves no trail for the next";
    EXPECT_GT(Red(48, 32), 100u);
}

TEST_F(GlRenderPasses, WithHdrTheScreenBlurSoftensTheToneMappedPicture)
{
    constexpr int32_t size = 64;
    if (!MakeGl(size, size))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    const auto frame = [&](bool on) {
        renderer->ChangeFlags(Renderer_Z::kFlagScreenBlur, on);
        renderer->cutSceneColour = {0.5f, 0.5f, 0.5f, 1.0f};
        DrawSquareOnBlack(size, {1.0f, 1.0f, 1.0f, 1.0f}, [&] { RecordHdrViewport(size, size, 1.0f, 0.0f, 1.0f); });
    };
    const auto softened = [&] {
        int count = 0;
        for (int32_t x = 40; x < 56; ++x)
            count += Red(x, 32) > 8u && Red(x, 32) + 8u < Red(32, 32) ? 1 : 0;
        return count;
    };
    frame(false);
    const uint32_t sharpInside = Red(32, 32);
    ASSERT_GT(sharpInside, 100u);
    EXPECT_EQ(softened(), 0);
    frame(true);
    // The reduced copy is a quarter of the screen: the edge spreads over a few pixels.
    EXPECT_GE(softened(), 2);
    EXPECT_NEAR(static_cast<int>(Red(32, 32)), static_cast<int>(sharpInside), 3);
}
