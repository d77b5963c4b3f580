/*
 * Drives the OpenGL graphics device through its GfxDevice interface and checks result codes and
 * pixels read back from its surfaces. Most tests share one path: a fixture opens a headless
 * context and a device, the body creates and binds resources, draws or copies, then transfers the
 * target into a system-memory surface and compares 0xAARRGGBB words. Where no context can be
 * opened, the tests are skipped rather than failed. Binding calls take raw pointers, while
 * unique_ptr locals own the resources and are destroyed before the device. CheckBlockTextureDraw
 * is shared by two tests, so both ways of handling block formats face the same comparison.
 */
#include "platform/host/gfx/DxtDecoder.h"
#include "platform/host/gfx/GfxImageFile.h"
#include "platform/host/gfx/GlAdapter.h"
#include "platform/host/gfx/GlDevice.h"
#include "tests/platform/host/gfx/GfxTestScene.h"
#include "tests/platform/host/gfx/GlTestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace host;

namespace {

/// Writes a read-back surface as <RIDGE_GFX_DUMP_DIR>/<name>.tga when that variable is set.
void DumpWhenAsked(const GfxSurface& surface, const char* name)
{
    const char* folder = std::getenv("RIDGE_GFX_DUMP_DIR");
    // An empty value counts as unset, so no path starting at the root directory is built from it.
    if (folder == nullptr || *folder == '\0')
        return;
    const std::string path = std::string(folder) + "/" + name + ".tga";
    // EXPECT rather than ASSERT: a failed write is reported with its path, and the pixel
    // comparison in the calling test still runs.
    EXPECT_TRUE(GfxImageFile::WriteTga(path, surface.Desc().width, surface.Desc().height, surface.Storage().data(),
                                       surface.Pitch()))
        << path;
}

// Creates a device sized by GfxTestScene::kScreen and nothing else, because GfxTestScene::Run is
// handed only the device.
class GlDeviceTest : public ::testing::Test {
protected:
    // Declared before device because members are destroyed in reverse order: the device goes
    // first, the adapter that created it afterwards.
    std::unique_ptr<GlAdapter> adapter;
    std::unique_ptr<GfxDevice> device;

    void SetUp() override
    {
        std::string error;
        // Skipping inside SetUp also keeps the test body from running, so the body may dereference
        // device without a null check.
        if (GlAdapter::Open(nullptr, adapter, error) != GfxResult::Ok)
            GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
        GfxPresentParams params;
        params.width = GfxTestScene::kScreen;
        params.height = GfxTestScene::kScreen;
        ASSERT_EQ(adapter->CreateDevice(params, device), GfxResult::Ok);
    }
};

TEST_F(GlDeviceTest, DrawsTexturedQuadIntoTargetAndOntoBackBuffer)
{
    GfxTestScene::Result scene = GfxTestScene::Run(*device);
    // The surfaces are dereferenced from here on, so a failed run has to end the test now;
    // failedStep says where it stopped.
    ASSERT_EQ(scene.result, GfxResult::Ok) << scene.failedStep;
    // Dumped before the comparison, since the ASSERT inside the loops leaves the test at the first
    // wrong pixel and the images are wanted most then.
    DumpWhenAsked(*scene.target, "scene-target");
    DumpWhenAsked(*scene.screen, "scene-screen");
    for (uint32_t y = 0; y < GfxTestScene::kTarget; ++y) {
        for (uint32_t x = 0; x < GfxTestScene::kTarget; ++x)
            ASSERT_EQ(GfxTestScene::PixelAt(*scene.target, x, y), GfxTestScene::ExpectedTarget(x, y))
                << "target " << x << "," << y;
    }
    for (uint32_t y = 0; y < GfxTestScene::kScreen; ++y) {
        for (uint32_t x = 0; x < GfxTestScene::kScreen; ++x)
            ASSERT_EQ(GfxTestScene::PixelAt(*scene.screen, x, y), GfxTestScene::ExpectedScreen(x, y))
                << "screen " << x << "," << y;
    }
}

} // namespace

namespace {

using GlDraws = GlTestDevice;

// Paints the back buffer half red and half blue, copies it to a texture, then overwrites parts of
// the copy. Each step leaves a region that the probes can tell apart.
TEST_F(GlDraws, ClearsRectanglesAndCopiesBetweenTargets)
{
    // Rectangles are given as left, top, right, bottom, with right and bottom exclusive: left
    // covers columns 0 to 3 and right covers columns 4 to 7, so the halves meet without
    // overlapping.
    const GfxRect left{0, 0, 4, 8};
    const GfxRect right{4, 0, 8, 8};
    ClearScreen(0xFF000000);
    ASSERT_EQ(device->Clear({&left, 1}, kGfxClearTarget, 0xFFFF0000, 1.0f, 0), GfxResult::Ok);
    ASSERT_EQ(device->Clear({&right, 1}, kGfxClearTarget, 0xFF0000FF, 1.0f, 0), GfxResult::Ok);
    std::unique_ptr<GfxTexture> target;
    ASSERT_EQ(device->CreateTexture(kSize, kSize, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default,
                                    target),
              GfxResult::Ok);
    // The surface is a level of the texture, so target has to outlive this reference.
    GfxSurface& surface = *target->GetSurfaceLevel(0);
    ASSERT_EQ(device->StretchRect(*device->GetBackBuffer(), nullptr, surface, nullptr, GfxTextureFilter::Point),
              GfxResult::Ok);
    // Squeezes the 4x8 blue half into the 4x4 top-left corner. Rows 0 to 3 of the left half turn
    // blue, and rows 4 to 7 stay red.
    const GfxRect corner{0, 0, 4, 4};
    ASSERT_EQ(device->StretchRect(*device->GetBackBuffer(), &right, surface, &corner,
                                  GfxTextureFilter::Point),
              GfxResult::Ok);
    const GfxRect middle{5, 5, 7, 7};
    ASSERT_EQ(device->ColorFill(surface, &middle, 0xFF00FF00), GfxResult::Ok);
    ASSERT_EQ(device->GetRenderTargetData(surface, *readBack), GfxResult::Ok);
    struct Probe {
        uint32_t x, y, colour;
    };
    // (1,1) lies in the scaled corner and (1,6) below it. (5,5) and (6,6) are inside the fill,
    // while (4,4) and (7,7) sit just outside it, which shows that the fill's right and bottom
    // edges are exclusive. (3,5) is the last red column beside the blue half.
    const Probe probes[] = {{1, 1, 0xFF0000FF}, {1, 6, 0xFFFF0000}, {6, 1, 0xFF0000FF}, {4, 4, 0xFF0000FF},
                            {5, 5, 0xFF00FF00}, {6, 6, 0xFF00FF00}, {7, 7, 0xFF0000FF}, {3, 5, 0xFFFF0000}};
    for (const Probe& p : probes)
        EXPECT_EQ(GfxTestScene::PixelAt(*readBack, p.x, p.y), p.colour) << p.x << "," << p.y;
    // A surface cannot be both source and destination, even when the rectangles are equal.
    EXPECT_EQ(device->StretchRect(surface, nullptr, surface, nullptr, GfxTextureFilter::Point), GfxResult::InvalidCall);
    // Right edge 9 is one past the 8-pixel width. The call is refused rather than clipped to the
    // surface.
    const GfxRect tooWide{0, 0, 9, 8};
    EXPECT_EQ(device->StretchRect(surface, &tooWide, *device->GetBackBuffer(), nullptr,
                                  GfxTextureFilter::Point),
              GfxResult::InvalidCall);
}

// Counts samples over two rectangles of 16 pixels each, one in front of the cleared depth and one
// behind it, so only the depth test decides the total.
TEST_F(GlDraws, OcclusionQueryCountsVisibleSamples)
{
    std::unique_ptr<GfxQuery> query;
    ASSERT_EQ(device->CreateQuery(GfxQueryType::Occlusion, query), GfxResult::Ok);
    ClearScreen(0xFF000000, 0.5f);
    uint32_t samples = 0;
    // A query that was never issued has no result to wait for, so the answer is InvalidCall and
    // not Pending.
    EXPECT_EQ(device->GetQueryData(*query, samples, true), GfxResult::InvalidCall);
    ASSERT_EQ(device->IssueQuery(*query, GfxQueryIssue::Begin), GfxResult::Ok);
    // Depth 0.25 is in front of the cleared 0.5, so these 4 x 4 = 16 samples pass; the next
    // rectangle at 0.75 fails everywhere and adds 0.
    ASSERT_EQ(DrawRect(0, 0, 4, 4, 0.25f, 0xFFFFFFFF), GfxResult::Ok);
    ASSERT_EQ(DrawRect(4, 4, 8, 8, 0.75f, 0xFFFFFFFF), GfxResult::Ok);
    ASSERT_EQ(device->IssueQuery(*query, GfxQueryIssue::End), GfxResult::Ok);
    // Starts as Pending so that the loop is entered. The 1000 polls are an upper bound: a query
    // that never finishes fails the assertion below instead of hanging the test.
    GfxResult r = GfxResult::Pending;
    for (int i = 0; i < 1000 && r == GfxResult::Pending; ++i)
        r = device->GetQueryData(*query, samples, true);
    ASSERT_EQ(r, GfxResult::Ok);
    EXPECT_EQ(samples, 16u);
}

// Vertex constants belong to the device and not to a program: register 3 is written once, before
// either program is bound, and both must read it.
TEST_F(GlDraws, VertexConstantsPersistAcrossProgramChanges)
{
    // One source holds both entry points; the name passed to CreateProgram selects which of them
    // becomes the program.
    const char* source = "in vec4 aPosition0;\nout vec4 vColor;\n"
                         "void vs_full() { gl_Position = aPosition0; vColor = c[3]; }\n"
                         "void vs_half() { gl_Position = aPosition0; vColor = c[3] * 0.5; }\n";
    std::unique_ptr<GfxProgram> full;
    std::unique_ptr<GfxProgram> half;
    std::string log;
    ASSERT_EQ(device->CreateProgram({GfxProgramStage::Vertex, "vs_full", source}, full, log), GfxResult::Ok) << log;
    ASSERT_EQ(device->CreateProgram({GfxProgramStage::Vertex, "vs_half", source}, half, log), GfxResult::Ok) << log;
    const float colour[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    ASSERT_EQ(device->SetVertexConstants(3, colour, 1), GfxResult::Ok);
    ClearScreen(0xFF000000);
    device->SetVertexProgram(full.get());
    ASSERT_EQ(DrawRect(0, 0, 4, 8, 0.5f, 0), GfxResult::Ok);
    device->SetVertexProgram(half.get());
    ASSERT_EQ(DrawRect(4, 0, 8, 8, 0.5f, 0), GfxResult::Ok);
    // Going back to the first program must bring the full-strength constant with it, not the state
    // left by the halved draw.
    device->SetVertexProgram(full.get());
    ASSERT_EQ(DrawRect(0, 0, 2, 2, 0.5f, 0), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    // The index is row * kSize + column, so this is pixel (1,4) in the left half and the next one
    // is (6,4) in the right half.
    EXPECT_EQ(screen[4 * kSize + 1], 0xFFFF00FFu);
    // Half of 1.0 is 127.5 in 8 bits, which may be stored as 0x7F or 0x80, hence the tolerance of
    // 1. Alpha is halved too, because the whole vector is scaled.
    EXPECT_TRUE(ColoursNear(screen[4 * kSize + 6], 0x80800080, 1));
    EXPECT_EQ(screen[0], 0xFFFF00FFu);
}

// Gives the six 1x1 cube faces different colours, then samples along one axis per pixel, so a
// swapped or mirrored face shows up as a wrong colour at its index.
TEST_F(GlDraws, SamplesCubeFacesAndBlockFormats)
{
    std::unique_ptr<GfxTexture> cube;
    ASSERT_EQ(device->CreateCubeTexture(1, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, cube), GfxResult::Ok);
    const uint32_t faces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    for (uint32_t f = 0; f < 6; ++f) {
        GfxSurface* face = cube->GetCubeMapSurface(static_cast<GfxCubeFace>(f), 0);
        ASSERT_NE(face, nullptr);
        GfxLockedRect locked;
        ASSERT_EQ(face->LockRect(locked, 0), GfxResult::Ok);
        // The face is a single 4-byte texel, so the row pitch does not matter here.
        std::memcpy(locked.bits, &faces[f], 4);
        ASSERT_EQ(face->UnlockRect(), GfxResult::Ok);
    }
    std::unique_ptr<GfxProgram> ps;
    std::string log;
    ASSERT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "ps_cube",
                                     "uniform samplerCube sCube;\nuniform vec4 gDirection;\n"
                                     "void ps_cube() { oColor0 = texture(sCube, gDirection.xyz); }\n"},
                                    ps, log),
              GfxResult::Ok)
        << log;
    // The register numbers used below, texture slot 0 and pixel constant 0, are fixed by these two
    // lookups.
    ASSERT_EQ(ps->FindSampler("sCube"), 0);
    ASSERT_EQ(ps->FindConstant("gDirection"), 0);
    ClearScreen(0xFF000000);
    device->SetPixelProgram(ps.get());
    device->SetTexture(0, cube.get());
    // Ordered like faces: entry 0 points along +X, 1 along -X, and so on to -Z. This has to agree
    // with the numeric order of GfxCubeFace, since f is cast to it above.
    const float directions[6][4] = {{1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}};
    for (uint32_t f = 0; f < 6; ++f) {
        ASSERT_EQ(device->SetPixelConstants(0, directions[f], 1), GfxResult::Ok);
        // Rectangle f covers only pixel (f, 0), so the first six words of the screen hold the six
        // samples. The colour argument of 0 has no effect because ps_cube does not read it.
        ASSERT_EQ(DrawRect(f, 0, f + 1, 1, 0.5f, 0), GfxResult::Ok);
    }
    const std::vector<uint32_t> screen = ReadScreen();
    for (uint32_t f = 0; f < 6; ++f)
        EXPECT_EQ(screen[f], faces[f]) << f;
}

/// Draws one DXT1 block 1:1 into the middle of an 8x8 back buffer and compares each pixel with the
/// CPU decoder (the driver may round the interpolated colours differently).
void CheckBlockTextureDraw(GfxDevice& device)
{
    // Red and blue end points, each row of the block using one of the four colours.
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    // Four rows of four pixels at 4 bytes each; the 16 passed to the decoder is the length of one
    // such row.
    uint8_t decoded[4 * 4 * 4] = {};
    ASSERT_TRUE(DxtDecoder::Decode(GfxFormat::Dxt1, 4, 4, block, sizeof block, decoded, 16));
    std::unique_ptr<GfxTexture> texture;
    ASSERT_EQ(device.CreateTexture(4, 4, 1, 0, GfxFormat::Dxt1, GfxPool::Managed, texture), GfxResult::Ok);
    GfxLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), GfxResult::Ok);
    // For a block format the pitch spans a row of blocks, not of pixels: one 4-pixel-wide DXT1
    // block takes 8 bytes.
    ASSERT_EQ(locked.pitch, 8);
    std::memcpy(locked.bits, block, sizeof block);
    ASSERT_EQ(texture->UnlockRect(0), GfxResult::Ok);
    std::unique_ptr<GfxVertexDecl> uvDecl;
    // Three position floats fill bytes 0 to 11, so the texture coordinates start at 12 and a
    // vertex is 20 bytes long, the stride given to the draw below.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0}};
    ASSERT_EQ(device.CreateVertexDecl(elements, uvDecl), GfxResult::Ok);
    std::unique_ptr<GfxProgram> vs;
    std::unique_ptr<GfxProgram> ps;
    std::unique_ptr<GfxSurface> copy;
    std::string log;
    ASSERT_EQ(GfxTestScene::MakeProgram(device, GfxProgramStage::Vertex, "quad.vs", "vs_quad", {}, vs, log),
              GfxResult::Ok);
    ASSERT_EQ(GfxTestScene::MakeProgram(device, GfxProgramStage::Pixel, "quad.ps", "ps_quad", {}, ps, log),
              GfxResult::Ok);
    // The copy is 8x8, so callers must pass a device with a back buffer of that size.
    ASSERT_EQ(device.CreateOffscreenPlainSurface(8, 8, GfxFormat::A8R8G8B8, GfxPool::SystemMem, copy), GfxResult::Ok);
    // Cleared before the viewport is narrowed, so the border pixel checked at the end holds a
    // known colour.
    ASSERT_EQ(device.Clear({}, kGfxClearTarget | kGfxClearZBuffer, 0xFF000000, 1.0f, 0), GfxResult::Ok);
    device.SetVertexDecl(uvDecl.get());
    device.SetVertexProgram(vs.get());
    device.SetPixelProgram(ps.get());
    device.SetTexture(0, texture.get());
    // Moves the quad by (2,2): texel (x, y) is expected at screen pixel (x + 2, y + 2), at one
    // pixel per texel.
    ASSERT_EQ(device.SetViewport({2, 2, 4, 4, 0.0f, 1.0f}), GfxResult::Ok);
    const std::vector<float> quad = GfxTestScene::QuadVertices(4, 4);
    ASSERT_EQ(device.DrawPrimitiveUp(GfxPrimitive::TriangleStrip, 2, quad.data(), 20), GfxResult::Ok);
    ASSERT_EQ(device.GetRenderTargetData(*device.GetBackBuffer(), *copy), GfxResult::Ok);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            uint32_t expected = 0;
            // Copies the four decoded bytes into a word, which avoids reading a byte array through
            // a uint32_t pointer.
            std::memcpy(&expected, decoded + (y * 4 + x) * 4, 4);
            EXPECT_TRUE(ColoursNear(GfxTestScene::PixelAt(*copy, x + 2, y + 2), expected, 2)) << x << "," << y;
        }
    }
    // A pixel outside the viewport keeps the clear colour, so the quad did not spill over.
    EXPECT_EQ(GfxTestScene::PixelAt(*copy, 0, 0), 0xFF000000u);
}

TEST_F(GlDraws, DrawsBlockCompressedTexturesAsTheDecoderReadsThem)
{
    CheckBlockTextureDraw(*device);
}

// Repeats the comparison on an adapter opened with a fourth argument of true, after which HasS3tc
// must be false even where the driver offers the extension. The fixtures never pass that argument,
// so this test opens its own adapter.
TEST(GlBlockFormats, DecodesOnTheCpuWhenAsked)
{
    std::unique_ptr<GlAdapter> adapter;
    std::string error;
    if (GlAdapter::Open(nullptr, adapter, error, true) != GfxResult::Ok)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    EXPECT_FALSE(adapter->HasS3tc());
    GfxPresentParams params;
    params.width = 8;
    params.height = 8;
    // Declared after adapter, so it is destroyed before it, as in the fixtures.
    std::unique_ptr<GfxDevice> device;
    ASSERT_EQ(adapter->CreateDevice(params, device), GfxResult::Ok);
    CheckBlockTextureDraw(*device);
}

// One draw writes a fixed red to target 0 and the vertex colour to target 1, then a second draw
// must be rejected by the depth surface bound with them.
TEST_F(GlDraws, DrawsIntoSeveralTargetsWithTheirOwnDepthSurface)
{
    std::unique_ptr<GfxTexture> first;
    std::unique_ptr<GfxTexture> second;
    std::unique_ptr<GfxSurface> depth;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, first),
              GfxResult::Ok);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, second),
              GfxResult::Ok);
    // Made in the size of the targets, because drawing to a target larger than its depth surface
    // is refused.
    ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, GfxFormat::D24X8, depth), GfxResult::Ok);
    std::unique_ptr<GfxProgram> ps;
    std::string log;
    ASSERT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "ps_two",
                                     "in vec4 vColor;\nvoid ps_two() { oColor0 = vec4(1.0, 0.0, 0.0, 1.0); "
                                     "oColor1 = vColor; }\n"},
                                    ps, log),
              GfxResult::Ok)
        << log;
    ASSERT_EQ(device->SetRenderTarget(0, first->GetSurfaceLevel(0)), GfxResult::Ok);
    ASSERT_EQ(device->SetRenderTarget(1, second->GetSurfaceLevel(0)), GfxResult::Ok);
    ASSERT_EQ(device->SetDepthStencilSurface(depth.get()), GfxResult::Ok);
    ASSERT_EQ(device->Clear({}, kGfxClearTarget | kGfxClearZBuffer, 0xFF000000, 1.0f, 0), GfxResult::Ok);
    device->SetPixelProgram(ps.get());
    // The viewport now covers the 4x4 targets, so the rectangle is given in their pixels.
    const Vertex v[3] = {{-1, 1, 0.5f, 1, 0xFF00FF00}, {3, 1, 0.5f, 1, 0xFF00FF00}, {-1, -3, 0.5f, 1, 0xFF00FF00}};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::Ok);
    // The first draw left depth 0.5. With Less, an equal 0.5 no longer passes, so the blue
    // triangle must change neither target.
    SetState(GfxRenderState::ZFunc, GfxValue(GfxCmp::Less));
    const Vertex blue[3] = {{-1, 1, 0.5f, 1, 0xFF0000FF}, {3, 1, 0.5f, 1, 0xFF0000FF}, {-1, -3, 0.5f, 1, 0xFF0000FF}};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, blue, sizeof(Vertex)), GfxResult::Ok);
    std::unique_ptr<GfxSurface> copy;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, GfxFormat::A8R8G8B8, GfxPool::SystemMem, copy), GfxResult::Ok);
    ASSERT_EQ(device->GetRenderTargetData(*first->GetSurfaceLevel(0), *copy), GfxResult::Ok);
    EXPECT_EQ(GfxTestScene::PixelAt(*copy, 3, 3), 0xFFFF0000u);
    ASSERT_EQ(device->GetRenderTargetData(*second->GetSurfaceLevel(0), *copy), GfxResult::Ok);
    // Green and not blue shows that the depth test used the newly bound surface; red in the first
    // target shows that the two outputs were kept apart.
    EXPECT_EQ(GfxTestScene::PixelAt(*copy, 0, 3), 0xFF00FF00u);
    // Destroys a texture whose level is still bound as target 0. The device has to go on working,
    // and it accepts an 8x8 viewport although the released texture was 4x4.
    first.reset();
    EXPECT_EQ(device->SetViewport({0, 0, 8, 8, 0.0f, 1.0f}), GfxResult::Ok);
}

// The size check happens when the targets are used: binding the large one succeeds, while Clear
// and draws return InvalidCall until the depth surface is removed.
TEST_F(GlDraws, ATargetLargerThanItsDepthSurfaceIsRefusedNotClipped)
{
    // The automatic depth surface has the back buffer's 16 x 16; the target is twice as wide and high.
    std::unique_ptr<GfxTexture> large;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, large),
              GfxResult::Ok);
    // Kept as a raw pointer so that the same surface can be bound again at the end.
    GfxSurface* depth = device->GetDepthStencilSurface();
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(device->SetRenderTarget(0, large->GetSurfaceLevel(0)), GfxResult::Ok);
    const Vertex v[3] = {{-1, 1, 0.5f, 1, 0xFF00FF00}, {3, 1, 0.5f, 1, 0xFF00FF00}, {-1, -3, 0.5f, 1, 0xFF00FF00}};
    EXPECT_EQ(device->Clear({}, kGfxClearTarget, 0xFF000000, 1.0f, 0), GfxResult::InvalidCall);
    EXPECT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::InvalidCall);

    // Without a depth surface the whole target is drawn.
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), GfxResult::Ok);
    // Depth testing is switched off along with the surface, so the draw does not depend on depth
    // values.
    SetState(GfxRenderState::ZEnable, 0);
    ASSERT_EQ(device->Clear({}, kGfxClearTarget, 0xFF000000, 1.0f, 0), GfxResult::Ok);
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::Ok);
    std::unique_ptr<GfxSurface> copy;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, GfxFormat::A8R8G8B8, GfxPool::SystemMem, copy), GfxResult::Ok);
    ASSERT_EQ(device->GetRenderTargetData(*large->GetSurfaceLevel(0), *copy), GfxResult::Ok);
    // The far corner is the pixel that clipping to a smaller depth surface would have left black.
    EXPECT_EQ(GfxTestScene::PixelAt(*copy, 31, 31), 0xFF00FF00u);
    device->SetDepthStencilSurface(depth);
    // Puts the back buffer in place while large is still alive, so no destroyed texture stays
    // bound.
    device->SetRenderTarget(0, device->GetBackBuffer());
}

// Only default-pool resources block Reset. The fixture's system-memory surface, declaration and
// programs stay alive through both calls, and the second one succeeds.
TEST_F(GlDraws, ResetNeedsEveryDefaultPoolResourceReleased)
{
    GfxPresentParams params = device->PresentParams();
    // Only the width changes; the height stays at 8.
    params.width = 16;
    {
        // The inner scope ends this texture's life between the two Reset calls, and that release
        // is what lets the second one pass.
        std::unique_ptr<GfxTexture> target;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, kGfxUsageRenderTarget, GfxFormat::A16B16G16R16F, GfxPool::Default,
                                        target),
                  GfxResult::Ok);
        EXPECT_EQ(device->Reset(params), GfxResult::InvalidCall);
    }
    ASSERT_EQ(device->Reset(params), GfxResult::Ok);
    EXPECT_EQ(device->GetBackBuffer()->Desc().width, 16u);
    // The fixture's readBack is still 8x8 and cannot hold column 12, so the wider back buffer gets
    // its own copy surface.
    std::unique_ptr<GfxSurface> wide;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 8, GfxFormat::A8R8G8B8, GfxPool::SystemMem, wide), GfxResult::Ok);
    // Binds the programs and declaration afresh, so the draw does not rely on bindings surviving
    // Reset.
    UseColourPrograms();
    ClearScreen(0xFF000000);
    // DrawRect scales by kSize, which matches this 8x8 viewport: columns 0 to 7 of the rectangle
    // land on screen columns 8 to 15. Pixel (3,3) therefore stays black and (12,3) turns white.
    ASSERT_EQ(device->SetViewport({8, 0, 8, 8, 0.0f, 1.0f}), GfxResult::Ok);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFFFFFFFF), GfxResult::Ok);
    ASSERT_EQ(device->GetRenderTargetData(*device->GetBackBuffer(), *wide), GfxResult::Ok);
    EXPECT_EQ(GfxTestScene::PixelAt(*wide, 3, 3), 0xFF000000u);
    EXPECT_EQ(GfxTestScene::PixelAt(*wide, 12, 3), 0xFFFFFFFFu);
}

// Compiles on a worker while the device's own thread clears and draws, then uses the worker's
// program there.
TEST_F(GlDraws, ProgramsMadeOnAnotherThreadDrawOnTheDevicesOwn)
{
    ASSERT_TRUE(device->CreatesProgramsOnAnyThread());
    std::unique_ptr<GfxProgram> tint;
    std::unique_ptr<GfxProgram> broken;
    // Both results start at the value the test does not expect, so a worker that never assigned
    // them would be noticed.
    GfxResult tintResult = GfxResult::Fail;
    GfxResult brokenResult = GfxResult::Ok;
    std::string log;
    // Everything is captured by reference, so the locals above must outlive the thread, and this
    // thread must not read them before join. The worker makes no test assertions; it only stores
    // results.
    std::thread worker([&] {
        std::string brokenLog;
        brokenResult =
            device->CreateProgram({GfxProgramStage::Pixel, "ps", "void ps() { oColor0 = nope; }\n"}, broken, brokenLog);
        // A program dropped on this thread is deleted later on the device's.
        std::unique_ptr<GfxProgram> dropped;
        device->CreateProgram({GfxProgramStage::Pixel, "ps", "void ps() { oColor0 = vec4(1.0); }\n"}, dropped,
                              brokenLog);
        dropped.reset();
        tintResult = device->CreateProgram(
            {GfxProgramStage::Pixel, "ps_tint", "uniform vec4 gTint;\nvoid ps_tint() { oColor0 = gTint; }\n"}, tint, log);
    });
    // The device's thread keeps drawing meanwhile.
    for (int i = 0; i < 10; ++i) {
        ClearScreen(0xFF000000);
        EXPECT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFF00FF00), GfxResult::Ok);
    }
    // After join the worker's writes are visible here, and only then are the results, the pointers
    // and log examined.
    worker.join();
    EXPECT_EQ(brokenResult, GfxResult::CompileError);
    EXPECT_EQ(broken, nullptr);
    ASSERT_EQ(tintResult, GfxResult::Ok) << log;
    ASSERT_EQ(tint->FindConstant("gTint"), 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device->SetPixelConstants(0, red, 1);
    // ps_tint ignores the vertex colour, so the white rectangle drawn below must come out in the
    // constant's red.
    device->SetPixelProgram(tint.get());
    ClearScreen(0xFF000000);
    ASSERT_EQ(device->BeginScene(), GfxResult::Ok);
    ASSERT_EQ(DrawRect(2, 2, 6, 6, 0.5f, 0xFFFFFFFF), GfxResult::Ok);
    ASSERT_EQ(device->EndScene(), GfxResult::Ok);
    EXPECT_EQ(Pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}

// Covers three moments of failure: when a program is created, when two stages are first linked by
// a draw, and when a draw asks for more vertices or indices than the buffers hold.
TEST_F(GlDraws, ProgramErrorsAndBadRangesComeBackAsResults)
{
    std::unique_ptr<GfxProgram> broken;
    std::string log;
    EXPECT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "ps", "void ps() { oColor0 = nope; }\n"}, broken, log),
              GfxResult::CompileError);
    EXPECT_EQ(broken, nullptr);
    EXPECT_FALSE(log.empty());
    // An entry point name cannot begin with a digit in GLSL, so it is refused as a bad argument
    // and not reported as a compile error.
    EXPECT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "2ps", "void ps() {}\n"}, broken, log),
              GfxResult::InvalidCall);
    // A source whose entry point is called main gets it renamed, beside the device's own main.
    std::unique_ptr<GfxProgram> namedMain;
    EXPECT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "main", "void main() { oColor0 = vec4(1.0); }\n"},
                                    namedMain, log),
              GfxResult::Ok)
        << log;

    std::unique_ptr<GfxProgram> unmatched;
    // The vec2 input is valid on its own, so creation succeeds. It disagrees with the vec4 that
    // vs_colour writes, and this appears only when the draw links both stages.
    ASSERT_EQ(device->CreateProgram({GfxProgramStage::Pixel, "ps", "in vec2 vColor;\nvoid ps() { oColor0 = vColor.xyxy; }\n"},
                                    unmatched, log),
              GfxResult::Ok)
        << log;
    ClearScreen(0xFF000000);
    device->SetPixelProgram(unmatched.get());
    EXPECT_EQ(DrawRect(0, 0, 8, 8, 0.5f, 0xFFFFFFFF), GfxResult::Fail);
    // The link message is read through GlDevice, hence the cast; the draw itself can return only a
    // result code.
    EXPECT_FALSE(static_cast<GlDevice&>(*device).LastLinkLog().empty());
    // Restores a matching pair, otherwise the draws below would fail for the same reason.
    UseColourPrograms();

    std::unique_ptr<GfxVertexBuffer> vertices;
    std::unique_ptr<GfxIndexBuffer> indices;
    // Room for exactly three vertices; their contents are not filled in, as the checks below look
    // only at result codes.
    ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof(Vertex), 0, GfxPool::Managed, vertices), GfxResult::Ok);
    ASSERT_EQ(device->CreateIndexBuffer(6, 0, GfxPool::Managed, indices), GfxResult::Ok);
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, data, 0), GfxResult::Ok);
    // Indices 0 and 1 exist in the three-vertex buffer, while 7 does not.
    const uint16_t list[3] = {0, 1, 7};
    std::memcpy(data, list, sizeof list);
    ASSERT_EQ(indices->Unlock(), GfxResult::Ok);
    device->SetStreamSource(0, vertices.get(), 0, sizeof(Vertex));
    device->SetIndices(indices.get());
    EXPECT_EQ(device->DrawPrimitive(GfxPrimitive::TriangleList, 0, 1), GfxResult::Ok);
    // Starting at vertex 1, a triangle needs vertices 1 to 3, and the last valid one is 2.
    EXPECT_EQ(device->DrawPrimitive(GfxPrimitive::TriangleList, 1, 1), GfxResult::InvalidCall);
    // Reads all three indices and meets the 7, which lies outside the buffer. The line list after
    // it reads only 0 and 1 and is accepted.
    EXPECT_EQ(device->DrawIndexedPrimitive(GfxPrimitive::TriangleList, 0, 0, 3, 0, 1), GfxResult::InvalidCall);
    EXPECT_EQ(device->DrawIndexedPrimitive(GfxPrimitive::LineList, 0, 0, 2, 0, 1), GfxResult::Ok);
    // Two lines starting at index 1 need indices 1 to 4, but the buffer holds three.
    EXPECT_EQ(device->DrawIndexedPrimitive(GfxPrimitive::LineList, 0, 0, 2, 1, 2), GfxResult::InvalidCall);
}

} // namespace

namespace {

// The ramp is set and read as a whole, so changing red alone must leave green as it was.
TEST_F(GlDraws, KeepsTheGammaRampItIsGiven)
{
    GfxGammaRamp ramp;
    device->GetGammaRamp(ramp);
    EXPECT_EQ(ramp.green[255], 65535);
    // The initial ramp is linear: entry i is i * 257, which spreads 0 to 255 evenly over 0 to
    // 65535, with 255 * 257 = 65535.
    EXPECT_EQ(ramp.blue[128], 128 * 257);
    ramp.red.fill(1000);
    device->SetGammaRamp(ramp);
    GfxGammaRamp back;
    device->GetGammaRamp(back);
    EXPECT_EQ(back.red, ramp.red);
    EXPECT_EQ(back.green[255], 65535);
}

} // namespace

namespace {

TEST_F(GlDraws, DrawsFansAndLineLists)
{
    ClearScreen(0xFF000000);
    const uint32_t w = 0xFFFFFFFF;
    // The centre comes first, then the four corners with the first one repeated to close the ring.
    // Four triangles need 4 + 2 = 6 vertices; without the repeat one quarter would stay black.
    const Vertex fan[6] = {At(3.5f, 3.5f, 0.5f, w),  At(-0.5f, -0.5f, 0.5f, w), At(7.5f, -0.5f, 0.5f, w),
                           At(7.5f, 7.5f, 0.5f, w),  At(-0.5f, 7.5f, 0.5f, w),  At(-0.5f, -0.5f, 0.5f, w)};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleFan, 4, fan, sizeof(Vertex)), GfxResult::Ok);
    const std::vector<uint32_t> filled = ReadScreen();
    // Corners at -0.5 and 7.5 are the outer pixel edges, so all 64 pixels must be white.
    EXPECT_EQ(std::count(filled.begin(), filled.end(), w), static_cast<long>(kSize * kSize));

    ClearScreen(0xFF000000);
    // Two separate lines, one through the centres of row 2 and one through the centres of column
    // 5.
    const Vertex lines[4] = {At(-0.5f, 2.0f, 0.5f, w), At(7.5f, 2.0f, 0.5f, w), At(5.0f, -0.5f, 0.5f, w),
                             At(5.0f, 7.5f, 0.5f, w)};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::LineList, 2, lines, sizeof(Vertex)), GfxResult::Ok);
    const std::vector<uint32_t> screen = ReadScreen();
    // Pixels 0 and 7 are left out, since whether a line's end pixels are lit depends on
    // rasterisation rules that this test does not pin down.
    for (uint32_t x = 1; x < 7; ++x)
        EXPECT_EQ(screen[2 * kSize + x], w) << x;
    for (uint32_t y = 1; y < 7; ++y)
        EXPECT_EQ(screen[y * kSize + 5], w) << y;
    EXPECT_EQ(screen[4 * kSize + 2], 0xFF000000u);
}

} // namespace

namespace {

// Widens an IEEE half: 1 sign bit, 5 exponent bits with bias 15, 10 mantissa bits. For example
// 0x3800 has exponent 14 and mantissa 0, giving 2^-1 = 0.5. Exponent 0 means no implicit leading
// 1. Exponent 31 gets no special treatment, so infinities and NaNs are not recognised; the values
// read here lie between 0 and 1.
float HalfToFloat(uint16_t h)
{
    const int exponent = h >> 10 & 0x1F;
    const float mantissa = static_cast<float>(h & 0x3FF) / 1024.0f;
    const float value = exponent == 0 ? std::ldexp(mantissa, -14) : std::ldexp(1.0f + mantissa, exponent - 15);
    return (h & 0x8000) != 0 ? -value : value;
}

// Draws into one face of a floating-point cube texture and checks the stored halves, so both the
// face attachment and the format are exercised.
TEST_F(GlDraws, RendersIntoCubeFacesAndFloatTargets)
{
    std::unique_ptr<GfxTexture> cube;
    ASSERT_EQ(device->CreateCubeTexture(4, 1, kGfxUsageRenderTarget, GfxFormat::A16B16G16R16F, GfxPool::Default, cube),
              GfxResult::Ok);
    GfxSurface& face = *cube->GetCubeMapSurface(GfxCubeFace::NegativeZ, 0);
    ASSERT_EQ(device->SetRenderTarget(0, &face), GfxResult::Ok);
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), GfxResult::Ok);
    ASSERT_EQ(device->Clear({}, kGfxClearTarget, 0xFF000000, 1.0f, 0), GfxResult::Ok);
    SetState(GfxRenderState::ZEnable, 0);
    // Colour 0x80FF4000 splits into alpha 128, red 255, green 64 and blue 0, each divided by 255
    // on the way to the shader.
    const Vertex v[3] = {{-1, 1, 0.5f, 1, 0x80FF4000}, {3, 1, 0.5f, 1, 0x80FF4000}, {-1, -3, 0.5f, 1, 0x80FF4000}};
    ASSERT_EQ(device->DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, v, sizeof(Vertex)), GfxResult::Ok);
    std::unique_ptr<GfxSurface> copy;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, GfxFormat::A16B16G16R16F, GfxPool::SystemMem, copy),
              GfxResult::Ok);
    ASSERT_EQ(device->GetRenderTargetData(face, *copy), GfxResult::Ok);
    uint16_t texel[4] = {};
    // Addresses texel (2,2): two rows of Pitch bytes, then two texels of 8 bytes, four halves
    // each. The halves lie in the order red, green, blue, alpha.
    std::memcpy(texel, copy->Storage().data() + 2 * copy->Pitch() + 2 * 8, sizeof texel);
    EXPECT_NEAR(HalfToFloat(texel[0]), 1.0f, 1e-3f);
    EXPECT_NEAR(HalfToFloat(texel[1]), 64.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(HalfToFloat(texel[2]), 0.0f, 1e-3f);
    EXPECT_NEAR(HalfToFloat(texel[3]), 128.0f / 255.0f, 1e-3f);
    std::unique_ptr<GfxSurface> wrong;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, GfxFormat::A8R8G8B8, GfxPool::SystemMem, wrong), GfxResult::Ok);
    // Read-back does not convert: the size matches, but an 8-bit surface cannot receive a
    // half-float target.
    EXPECT_EQ(device->GetRenderTargetData(face, *wrong), GfxResult::InvalidCall);
}

} // namespace
