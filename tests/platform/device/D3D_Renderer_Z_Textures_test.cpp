/*
 * Checks the renderer's texture table, sampler stages, screen targets and back-buffer grabs
 * against a null device that draws nothing but logs each call as a line of text. A test clears the
 * log, runs a renderer call, then looks at the returned index, the renderer's own state and the
 * lines that were added. The recorder can also be told to make a named call fail, and it goes on
 * failing until the failures are cleared. Because the log and the failures are shared by a whole
 * test, the order of clearing, acting and checking matters.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/BackBufferGrab.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "platform/host/gfx/NullAdapter.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <cstdlib>

namespace {

// A bitmap whose payload is still on its way from the stream file.
class StreamingBitmap : public Bitmap_Z {
public:
    // Reports loading for good, even after Create has given the bitmap pixels, so binding has to
    // choose the default on the stream state and not on missing data.
    uint32_t GetStreamState() override { return kStreamLoading; }
};

// A plain image made in memory, as the default textures are.
class Image : public Bitmap_Z {
public:
    // A constructor cannot hold an ASSERT, so a failed Create is reported by EXPECT and the test
    // goes on.
    Image(uint8_t format, int32_t width, int32_t height) { EXPECT_TRUE(Create(format, width, height, nullptr)); }
};

} // namespace

// Starts each test with a made device and an empty log, so the lines of device creation are not
// counted as the test's own.
class DeviceTextures : public NullDeviceRendererTest {
protected:
    // Bitmaps give their textures back to the renderer in the slot when they go.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, renderer.get()};

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        ASSERT_TRUE(Create());
        recorder.ClearLines();
    }

    /// A one-texel target in a new table entry.
    int32_t MakeEntry() { return renderer->CreateTargetTexture(1, 1, host::GfxFormat::A8R8G8B8); }
};

TEST_F(DeviceTextures, AFreedIndexIsTheNextHandedOut)
{
    DeviceTextureTable table;
    // Works on a table of its own, so the indices start at 0 whatever the renderer holds.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(table.Allocate(), i);
    // The hole at 2 is filled before the table grows: the next index is 2, and only then 5, which
    // makes six entries.
    table.Free(2);
    EXPECT_EQ(table.UsedCount(), 4);
    EXPECT_EQ(table.Allocate(), 2);
    EXPECT_EQ(table.Allocate(), 5);
    EXPECT_EQ(table.EntryCount(), 6);
    // Indices below or past the table are ignored, and the used count stays at 6.
    table.Free(-1);
    table.Free(99);
    EXPECT_EQ(table.UsedCount(), 6);
}

TEST_F(DeviceTextures, ReleasingNoTextureDoesNothing)
{
    const int32_t first = MakeEntry();
    // Both ways of saying no texture are tried: a plain -1 and the value a bitmap keeps in its
    // unsigned field.
    renderer->ReleaseTexture(-1);
    renderer->ReleaseTexture(Bitmap_Z::kNoDeviceTexture);
    // Used and entry counts are equal only if the table has no holes, so no other entry was
    // released by mistake.
    EXPECT_EQ(renderer->GetTextureTable().UsedCount(), renderer->GetTextureTable().EntryCount());
    EXPECT_NE(renderer->GetTexture(first), nullptr);
    EXPECT_TRUE(LinesStarting("Release").empty());
}

TEST_F(DeviceTextures, MinimizeKeepsEntriesUpToTheHighestUsedIndex)
{
    // Creating the device has already filled some entries, so the indices below are counted from
    // here.
    const int32_t base = renderer->GetTextureTable().EntryCount();
    std::vector<int32_t> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(MakeEntry());
    // Of the entries base to base + 11, the last two and base + 3 are released. That leaves base +
    // 9 as the highest in use, with one hole beneath it.
    const int32_t highest = base + 9;
    for (int32_t index : made)
        if (index > highest || index == base + 3)
            renderer->ReleaseTexture(index);
    renderer->MinimizePoolBuffer();
    const DeviceTextureTable& table = renderer->GetTextureTable();
    // The table is cut after the highest used entry and the hole stays, since moving entries would
    // change indices that bitmaps still hold.
    EXPECT_EQ(table.EntryCount(), highest + 1);
    // One word holds the used bits of 32 entries: 42 entries need 42 / 32 + 1 = 2 words. An exact
    // multiple such as 64 gives one word more than is filled.
    EXPECT_EQ(table.UsedWordCount(), static_cast<uint32_t>(highest + 1) / 32 + 1);
    EXPECT_FALSE(table.IsUsed(base + 3));
    EXPECT_EQ(renderer->CreateTargetTexture(1, 1, host::GfxFormat::A8R8G8B8), base + 3);
}

TEST_F(DeviceTextures, AStreamingBitmapBindsTheDefaultWithTheDefaultsBias)
{
    Image fallback(BitmapFormat::BM_8888, 2, 2);
    // The expected bias is 0.5 - 1.0 + 0.25 = -0.25. With the streaming bitmap's own 3.0 it would
    // be 2.25, so the check tells whose bias was used.
    fallback.lodBias = 0.5f;
    D3D_Renderer_Z::Environment env;
    env.defaultBitmap = [&fallback] { return &fallback; };
    renderer->SetEnvironment(env);
    renderer->lodBiasOffset = -1.0f;
    renderer->mipmapLodBias = 0.25f;
    StreamingBitmap streaming;
    ASSERT_TRUE(streaming.Create(BitmapFormat::BM_8888, 4, 4, nullptr));
    streaming.lodBias = 3.0f;
    ASSERT_NE(renderer->BindBitmap(2, &streaming), nullptr);
    // The streaming bitmap must keep no texture, so that its real pixels can still be uploaded
    // once they arrive.
    EXPECT_EQ(streaming.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    ASSERT_NE(fallback.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_EQ(renderer->GetSamplerStage(2).texture, renderer->GetBitmapTexture(fallback));
    // Sampler values are kept as 32-bit integers, so the float is compared by its bits.
    EXPECT_EQ(renderer->GetSamplerStage(2).values[host::GfxValue(host::GfxSamplerState::MipMapLodBias)],
              host::GfxFloatBits(-0.25f));
}

TEST_F(DeviceTextures, AFailedUploadBindsNothingAndIsTriedAgain)
{
    Image bitmap(BitmapFormat::BM_565, 4, 4);
    Image other(BitmapFormat::BM_565, 4, 4);
    // A first bitmap fills the stage, so that the failure below has something to unbind.
    ASSERT_NE(renderer->BindBitmap(0, &other), nullptr);
    recorder.FailCall("CreateTexture", host::GfxResult::OutOfMemory);
    recorder.ClearLines();
    // The stage had a texture: it is unbound and its record answered.
    EXPECT_NE(renderer->BindBitmap(0, &bitmap), nullptr);
    EXPECT_EQ(bitmap.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_EQ(renderer->GetSamplerStage(0).texture, nullptr);
    // The log writes a null texture as #0.
    EXPECT_TRUE(HasLine("SetTexture 0 #0 -> Ok"));
    // Nothing bound any more: no record, no call.
    recorder.ClearLines();
    EXPECT_EQ(renderer->BindBitmap(0, &bitmap), nullptr);
    EXPECT_TRUE(LinesStarting("SetTexture").empty());
    // The failed try left the bitmap without a texture, so this bind uploads it afresh and no
    // reset is needed.
    recorder.ClearFailures();
    ASSERT_NE(renderer->BindBitmap(0, &bitmap), nullptr);
    EXPECT_NE(bitmap.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    EXPECT_EQ(renderer->GetSamplerStage(0).texture, renderer->GetBitmapTexture(bitmap));
}

TEST_F(DeviceTextures, SamplerStagesSendOnlyChanges)
{
    Image bitmap(BitmapFormat::BM_8888, 2, 2);
    // Brings the stage and the filters to a known state before the log is cleared.
    renderer->BindBitmap(3, &bitmap);
    renderer->SetLinearFilters();
    recorder.ClearLines();
    // The same texture is asked for by bitmap and by index, and the same filters are set again.
    // The renderer compares with the stage values it keeps, so not one call may reach the device.
    renderer->BindBitmap(3, &bitmap);
    renderer->BindTexture(3, bitmap.deviceTexture);
    renderer->SetLinearFilters();
    EXPECT_TRUE(recorder.Lines().empty()) << recorder.Text();
    renderer->SetPointFilters();
    EXPECT_EQ(LinesStarting("SetSamplerState").size(), 16u);
    // Index -1 unbinds, and as the stage held a texture, one call has to go out.
    renderer->BindTexture(3, -1);
    EXPECT_EQ(LinesStarting("SetTexture 3 #0").size(), 1u);
}

TEST_F(DeviceTextures, EachUploadedLevelAndFaceShowsItsSize)
{
    Bitmap_Z blocks;
    // The fields are set by hand because Load takes only the payload and needs format, size and
    // mips in place first.
    blocks.format = BitmapFormat::BM_DXT5;
    blocks.width = 8;
    blocks.height = 8;
    blocks.mipCount = 3;
    // DXT5 takes 16 bytes a block: four blocks for 8 x 8, then one whole block each for 4 x 4, 2 x
    // 2 and 1 x 1, 112 bytes in all.
    std::vector<uint8_t> bytes(64 + 16 + 16 + 16);
    blocks.dataSize = static_cast<uint32_t>(bytes.size());
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(blocks.Load(cursor));
    const int32_t index = renderer->CreateBitmapTexture(0, blocks, host::GfxPool::Managed);
    ASSERT_GE(index, 0);
    const uint32_t id = renderer->GetTexture(index)->Id();
    // Levels below 4 x 4 must be reported with their true size, although each holds a whole block.
    for (const char* size : {"/0 8x8", "/1 4x4", "/2 2x2", "/3 1x1"})
        EXPECT_TRUE(HasLine("Upload #" + std::to_string(id) + size)) << size << "\n" << recorder.Text();

    Bitmap_Z cube;
    cube.format = BitmapFormat::BM_8888;
    cube.kind = Bitmap_Z::kKindCube;
    cube.width = 4;
    cube.height = 4;
    cube.mipCount = 2;
    // GetDataSize reads the fields set above, so it has to come after them.
    std::vector<uint8_t> faces(cube.GetDataSize());
    ByteReader faceCursor(faces.data(), faces.size());
    ASSERT_TRUE(cube.Load(faceCursor));
    recorder.ClearLines();
    ASSERT_GE(renderer->CreateBitmapTexture(0, cube, host::GfxPool::Managed), 0);
    // Six faces of three levels make 18 uploads. In the line checked below, 5:2 is the last face
    // and its smallest level.
    EXPECT_EQ(LinesStarting("Upload").size(), 18u);
    const uint32_t cubeId = renderer->GetBitmapTexture(cube)->Id();
    EXPECT_TRUE(HasLine("Upload #" + std::to_string(cubeId) + "/5:2 1x1"));
}

TEST_F(DeviceTextures, FormatsWithoutADeviceTextureStayOffTheDevice)
{
    // None of these may be given a texture, and the bitmap must stay marked as having none.
    // BM_JPEG_FILE belongs here because an image made in memory holds no JPEG file.
    for (const uint8_t format : {BitmapFormat::BM_4, BitmapFormat::BM_1555, BitmapFormat::BM_CTX1,
                                 BitmapFormat::BM_D24X8, BitmapFormat::BM_JPEG_FILE}) {
        SCOPED_TRACE(static_cast<int>(format));
        Image bitmap(format, 4, 4);
        EXPECT_EQ(renderer->CreateBitmapTexture(0, bitmap, host::GfxPool::Managed), -1);
        EXPECT_EQ(bitmap.deviceTexture, Bitmap_Z::kNoDeviceTexture);
    }
    Image colour(BitmapFormat::BM_8888, 4, 4);
    // A colour format is refused as a depth target with the same -1.
    EXPECT_EQ(renderer->CreateDepthTarget(colour), -1);
}

class ScreenTargetsTest : public NullDeviceRendererTest {
protected:
    std::vector<std::string> TargetSizes()
    {
        std::vector<std::string> sizes;
        for (const std::string& line : LinesStarting("CreateTexture #")) {
            // Takes the word after the id: a line starting "CreateTexture #12 256x192" gives
            // "256x192". The order of the sizes is the order of creation, which the tests below
            // rely on.
            const size_t size = line.find(' ', line.find('#')) + 1;
            sizes.push_back(line.substr(size, line.find(' ', size) - size));
        }
        return sizes;
    }
};

TEST_F(ScreenTargetsTest, ShrunkCopiesFollowTheRoundedScreen)
{
    struct Case { uint32_t hdri; int32_t width, height; const char* shrunk; };
    // The copy is a quarter of the screen with high dynamic range and half without. The width is
    // first rounded down to a multiple of 8: 1366 becomes 1360 and gives 340, where the unrounded
    // width would give 341.
    const Case cases[] = {{1, 1024, 768, "256x192"}, {0, 1024, 768, "512x384"}, {1, 1366, 768, "340x192"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shrunk);
        recorder.ClearLines();
        // The options have to be set before Create, which settles the target sizes.
        SetOptionsFile({{"VideoHDRI", c.hdri}});
        ASSERT_TRUE(Create(c.width, c.height));
        const std::vector<std::string> sizes = TargetSizes();
        ASSERT_GE(sizes.size(), 3u);
        // The shrunk copy is the third texture made, after two of screen size.
        EXPECT_EQ(sizes[2], c.shrunk);
        const ScreenTargets& t = renderer->GetScreenTargets();
        EXPECT_EQ(t.roundedWidth, c.width / 8 * 8);
        renderer->Close();
        // Each case starts from a fresh renderer, so no target or setting of the last one is
        // carried over.
        renderer = std::make_unique<D3D_Renderer_Z>();
    }
}

TEST_F(ScreenTargetsTest, HighDynamicRangeMakesAndFillsTheLuminanceAndGlowTargets)
{
    ASSERT_TRUE(Create(1024, 768));
    // The list below holds only with high dynamic range on, so the test stops here if it is off.
    ASSERT_EQ(renderer->capabilities.highDynamicRange, 1);
    // Sizes in order of creation: 30 textures, with a chain halving from 128 to 1 near the end and
    // the four glow targets last. Adding or moving a target means changing this list and the fixed
    // positions used with it.
    const std::vector<std::string> expected = {"1024x768", "1024x768", "256x192", "1024x768", "1024x768", "128x128",
                                               "1x1", "1x1", "1x1", "1x1", "1x1", "1x1",
                                               "1x1", "1x1", "1x1", "1x1", "1x1", "1x1",
                                               "128x128", "64x64", "32x32", "16x16", "8x8", "4x4", "2x2", "1x1",
                                               "128x128", "128x128", "128x128", "128x128"};
    EXPECT_EQ(TargetSizes(), expected);
    // Position 6 is the first of the 1 x 1 targets, which must be a single-channel float.
    EXPECT_EQ(LinesStarting("CreateTexture #").at(6).find("R32F") != std::string::npos, true);
    const ScreenTargets& t = renderer->GetScreenTargets();
    // The scene colour, the reduced copy, the measure and the glow targets.
    EXPECT_EQ(LinesStarting("ColorFill").size(), 2u + 8u + 4u);
    EXPECT_TRUE(HasLine("ColorFill #" + std::to_string(renderer->GetTexture(t.shrunkCopy)->Id()) + "/0 ff000000 -> Ok"));
    // The measure chain is filled white while the shrunk copy and the glow targets are filled
    // black, so the fill colour is checked for each group.
    for (int i = 0; i < ScreenTargets::kMeasureLuminance; ++i)
        EXPECT_TRUE(HasLine("ColorFill #" + std::to_string(renderer->GetTexture(t.measureLuminance[i])->Id()) +
                            "/0 ffffffff -> Ok"));
    EXPECT_TRUE(HasLine("ColorFill #" + std::to_string(renderer->GetTexture(t.glow[3])->Id()) + "/0 ff000000 -> Ok"));
    EXPECT_FLOAT_EQ(t.shadowMapSettings[0], 5000.0f);
    EXPECT_TRUE(HasLine("Clear rects=0 flags=7 color=ff800000 z=1 stencil=0 -> Ok"));
}

TEST_F(ScreenTargetsTest, AFailedTargetIsFatalWithItsName)
{
    std::vector<int> exits;
    D3D_Renderer_Z::Environment env;
    env.adapters = &source;
    env.wait = [](uint32_t) {};
    // The exit is only noted down, so CreateDevice returns to the test afterwards instead of
    // ending the process.
    env.exitProcess = [&exits](int code) { exits.push_back(code); };
    renderer->SetEnvironment(env);
    // From here each texture creation fails, yet one exit is expected: the first failure has to
    // stop the rest.
    recorder.FailCall("CreateTexture", host::GfxResult::OutOfMemory);
    renderer->CreateDevice(64, 48, 0, true);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_NE(exits[0], 0);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().caption, "Fatal error");
    EXPECT_EQ(ShownMessages().back().text, "Can't create RenderTarget texture.");
}

// Registers the bitmap and material classes that the renderer's named targets are made from. On
// the way out the renderer is torn down before the objects are deleted, as it may still refer to
// them.
class NamedTargets : public NullDeviceRendererTest {
protected:
    TestClassManager classes;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        classes->RegisterClass(nullptr, "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        classes.DeleteAll();
    }
};

TEST_F(NamedTargets, ShadowSlicesAreFourSquaresStacked)
{
    struct Case { const char* line; int32_t size; };
    // The second command line adds -HS and doubles the edge. The stacked heights are 4 * 1024 =
    // 4096 and 4 * 2048 = 8192.
    for (const Case& c : {Case{"-W", 1024}, Case{"-W -HS", 2048}}) {
        SCOPED_TRACE(c.line);
        // The command line is read while the device is made, so it is set before Create.
        SetCommandLine(c.line);
        ASSERT_TRUE(Create());
        Bitmap_Z* slice = renderer->GetShadowTarget(0);
        ASSERT_NE(slice, nullptr);
        EXPECT_EQ(slice->width, c.size);
        EXPECT_EQ(slice->height, 4 * c.size);
        EXPECT_EQ(slice->format, BitmapFormat::BM_R32F);
        Bitmap_Z* depth = renderer->GetShadowSliceZBuffer(0);
        ASSERT_NE(depth, nullptr);
        EXPECT_NE(renderer->GetTextureSurface(depth->deviceTexture), nullptr);
        Material_Z* material = renderer->GetShadowSliceMaterial(0);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetLayerBitmap(0), slice);
        renderer->Close();
        // The objects of this pass are deleted after the renderer is closed, so that the next pass
        // makes its slices anew at the other size.
        classes.DeleteAll();
    }
}

TEST_F(NamedTargets, ScreenSizedTargetsAreMadeAgainWhenTheWidthChanges)
{
    ASSERT_TRUE(Create(64, 48));
    Bitmap_Z* gBuffer = renderer->GetGBufferBitmap();
    ASSERT_NE(gBuffer, nullptr);
    const uint16_t first = gBuffer->deviceTexture;
    // Asking again at the same screen size must give the same texture.
    EXPECT_EQ(renderer->GetGBufferBitmap()->deviceTexture, first);
    recorder.ClearLines();
    renderer->Init(80, 48);   // a new screen size, as a mode change leaves it
    // The getters notice the new width when they are called, and each has to answer with a bitmap
    // of the new size.
    for (Bitmap_Z* bitmap : {renderer->GetGBufferBitmap(), renderer->GetZBufferBitmap(), renderer->GetLightBufferBitmap()}) {
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, 80);
    }
    // One new texture for each of the three getters, and none for a target that still fits.
    EXPECT_EQ(LinesStarting("CreateTexture #").size(), 3u);
    // The material has to show the bitmap in use now and not one of the old size.
    EXPECT_EQ(renderer->GetGBufferMaterial()->GetLayerBitmap(0), renderer->GetGBufferBitmap());
    Material_Z* cube = renderer->GetCubeMapMaterial();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(renderer->GetCubeMapBitmap()->kind, Bitmap_Z::kKindCube);
}

TEST_F(DeviceTextures, GrabCopiesThirtyTwoBitRowsAndFailsCleanly)
{
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    ASSERT_TRUE(renderer->GrabBackBuffer(&pixels, width, height, depth, false));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(depth, 32);
    // The first grab succeeded, so its buffer is freed and the pointer cleared; the null checks
    // below would mean nothing otherwise.
    std::free(pixels);
    pixels = nullptr;
    // The calls fail one at a time, first making the copy surface and then filling it. In both
    // cases the pointer must stay null, so the caller has nothing to free.
    for (const char* call : {"CreateOffscreenPlainSurface", "GetRenderTargetData"}) {
        SCOPED_TRACE(call);
        recorder.FailCall(call, host::GfxResult::Fail);
        recorder.ClearLines();
        EXPECT_FALSE(renderer->GrabBackBuffer(&pixels, width, height, depth, false));
        EXPECT_EQ(pixels, nullptr);
        recorder.ClearFailures();
    }
}

TEST(BackBufferGrab, ConvertsRowsByFormatAndOrder)
{
    const uint8_t wide[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};     // 2 rows of 2 pixels
    uint8_t out[16] = {};
    ConvertGrabbedRows(host::GfxFormat::X8R8G8B8, wide, 8, 2, 2, false, out);
    // Without the flip, 32-bit rows are copied byte for byte.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(wide, wide + 16));
    ConvertGrabbedRows(host::GfxFormat::A8R8G8B8, wide, 8, 2, 2, true, out);
    // The flip turns the order of the rows and not of the bytes in them: the second row, starting
    // with 9, comes first.
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[8], 1);

    // Red 31, green 32 and blue 1. Shifted up to eight bits they become 248, 128 and 8, and they
    // are written blue first. The low bits stay zero, so full red is 248 and not 255.
    const uint16_t packed565 = 31 << 11 | 32 << 5 | 1;
    // Red 1, green 31 and blue 2 with five bits each, which come out as blue 16, green 248 and red
    // 8.
    const uint16_t packed555 = 1 << 10 | 31 << 5 | 2;
    // Each 16-bit pixel is laid out low byte first.
    const uint8_t narrow[] = {static_cast<uint8_t>(packed565), static_cast<uint8_t>(packed565 >> 8),
                              static_cast<uint8_t>(packed555), static_cast<uint8_t>(packed555 >> 8)};
    uint8_t rgb[3] = {};
    ConvertGrabbedRows(host::GfxFormat::R5G6B5, narrow, 2, 1, 1, false, rgb);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{8, 128, 248}));
    ConvertGrabbedRows(host::GfxFormat::X1R5G5B5, narrow + 2, 2, 1, 1, false, rgb);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{16, 248, 8}));
    // Sixteen-bit formats widen to three bytes a pixel. Zero means the format cannot be grabbed.
    EXPECT_EQ(GrabBytesPerPixel(host::GfxFormat::R5G6B5), 3u);
    EXPECT_EQ(GrabBytesPerPixel(host::GfxFormat::L8), 0u);
}

TEST(BackBufferGrab, ASixteenBitBackBufferGivesTwentyFourBits)
{
    // Uses the null adapter directly, without a renderer, because the back-buffer format has to be
    // chosen here.
    host::NullRecorder recorder;
    host::NullAdapter adapter{recorder};
    host::GfxPresentParams params;
    params.width = 4;
    params.height = 2;
    params.backBufferFormat = host::GfxFormat::R5G6B5;
    std::unique_ptr<host::GfxDevice> device;
    ASSERT_EQ(adapter.CreateDevice(params, device), host::GfxResult::Ok);
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    ASSERT_TRUE(GrabDeviceBackBuffer(*device, &pixels, width, height, depth, true));
    // The depth describes the converted pixels and not the 16-bit back buffer.
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 2u);
    std::free(pixels);
    // A failing lock gives back the copy it made and reports nothing.
    recorder.FailCall("GetRenderTargetData", host::GfxResult::DeviceLost);
    pixels = nullptr;
    EXPECT_FALSE(GrabDeviceBackBuffer(*device, &pixels, width, height, depth, false));
    EXPECT_EQ(pixels, nullptr);
}
