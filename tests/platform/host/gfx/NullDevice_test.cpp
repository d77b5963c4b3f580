/*
 * Drives the host graphics interface through its recording implementation, where calls leave text
 * lines in a shared recorder. A test makes calls on the device, or lets the shared test scene make
 * them, and compares results, output pointers and recorded text with what is expected. The
 * recorder also steers the calls: failures are injected there by call name and the device state is
 * set there, and the adapter and device answer accordingly. Old lines and injected failures
 * therefore have to be cleared before a step that must not see them.
 */
#include "platform/host/gfx/NullAdapter.h"
#include "tests/platform/host/gfx/GfxTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace host;

namespace {

class NullDeviceTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the device goes first and the recorder last.
    // Objects report their release to the recorder, which must therefore outlive them.
    NullRecorder recorder;
    NullAdapter adapter{recorder};
    std::unique_ptr<GfxDevice> device;

    void SetUp() override
    {
        GfxPresentParams params;
        params.width = GfxTestScene::kScreen;
        params.height = GfxTestScene::kScreen;
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a null
        // device.
        ASSERT_EQ(adapter.CreateDevice(params, device), GfxResult::Ok);
        // Drops whatever device creation recorded, so that a test can compare the trace from its
        // own first call.
        recorder.ClearLines();
    }
};

TEST_F(NullDeviceTest, RecordsTheSceneCallByCall)
{
    {
        // The block ends the life of the scene result before the trace is read, so whatever it
        // still owns is released by then and the Release lines are complete.
        GfxTestScene::Result scene = GfxTestScene::Run(*device);
        ASSERT_EQ(scene.result, GfxResult::Ok) << scene.failedStep;
    }
    // An object keeps its number: #4 is created as a render target, drawn into, bound as a texture
    // and read back into #11. The sizes fit together: a position of 12 bytes and texture
    // coordinates of 8 give the stride of 20, so 80 bytes hold 4 vertices, and 12 index bytes are
    // 6 two-byte indices for 2 triangles.
    EXPECT_EQ(recorder.Text(), "CreateTexture #3 8x8 levels=1 usage=0 A8R8G8B8 Managed\n"
                               "Upload #3/0 8x8\n"
                               "CreateTexture #4 8x8 levels=1 usage=1 A8R8G8B8 Default\n"
                               "CreateVertexDecl #5 Position0:Float3@0+0 TexCoord0:Float2@0+12\n"
                               "CreateVertexBuffer #6 80 usage=8 Managed\n"
                               "Upload #6 0+80\n"
                               "CreateIndexBuffer #7 12 usage=8 Managed\n"
                               "Upload #7 0+12\n"
                               "CreateProgram #8 Vertex vs_quad\n"
                               "CreateProgram #9 Pixel ps_quad\n"
                               "CreateProgram #10 Pixel ps_quad\n"
                               "CreateOffscreenPlainSurface #11 8x8 A8R8G8B8 SystemMem\n"
                               "CreateOffscreenPlainSurface #12 16x16 A8R8G8B8 SystemMem\n"
                               "BeginScene -> Ok\n"
                               "SetRenderTarget 0 #4/0 -> Ok\n"
                               "Clear rects=0 flags=3 color=ff00ff00 z=1 stencil=0 -> Ok\n"
                               "SetVertexDecl #5 -> Ok\n"
                               "SetVertexProgram #8 -> Ok\n"
                               "SetPixelProgram #9 -> Ok\n"
                               "SetPixelConstants 0 1 -> Ok\n"
                               "SetTexture 0 #3 -> Ok\n"
                               "SetSamplerState 0 AddressU 3 -> Ok\n"
                               "SetSamplerState 0 AddressV 3 -> Ok\n"
                               "SetStreamSource 0 #6 0 20 -> Ok\n"
                               "SetIndices #7 -> Ok\n"
                               "DrawIndexedPrimitive TriangleList 0 0 4 0 2 -> Ok\n"
                               "SetRenderTarget 0 #1 -> Ok\n"
                               "Clear rects=0 flags=3 color=ff102030 z=1 stencil=0 -> Ok\n"
                               "SetViewport 4 4 8 8 0 1 -> Ok\n"
                               "SetPixelProgram #10 -> Ok\n"
                               "SetTexture 0 #4 -> Ok\n"
                               "DrawPrimitiveUp TriangleStrip 2 stride=20 -> Ok\n"
                               "EndScene -> Ok\n"
                               "GetRenderTargetData #4/0 #11 -> Ok\n"
                               "GetRenderTargetData #1 #12 -> Ok\n"
                               "Present -> Ok\n"
                               "Release #10\nRelease #9\nRelease #8\nRelease #7\nRelease #6\nRelease #5\n"
                               "Release #4\nRelease #3\nRelease #12\nRelease #11\n");
}

// One device serves all the rounds, so a round that stops early must leave it usable for the next
// one.
TEST_F(NullDeviceTest, InjectedFailureEndsTheSceneAtThatCall)
{
    const char* calls[] = {"CreateTexture", "CreateVertexDecl", "CreateVertexBuffer", "CreateIndexBuffer",
                           "CreateProgram", "CreateOffscreenPlainSurface", "BeginScene", "SetRenderTarget", "Clear",
                           "SetVertexDecl", "SetVertexProgram", "SetPixelProgram", "SetPixelConstants",
                           "SetTexture", "SetSamplerState", "SetStreamSource", "SetIndices",
                           "DrawIndexedPrimitive", "SetViewport", "DrawPrimitiveUp", "EndScene",
                           "GetRenderTargetData", "Present"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        recorder.ClearFailures();
        recorder.FailCall(call, GfxResult::OutOfMemory);
        GfxTestScene::Result scene = GfxTestScene::Run(*device);
        EXPECT_EQ(scene.result, GfxResult::OutOfMemory);
        // The failed step is the text of the scene's own step. Programs are made through a step
        // called MakeProgram, so this one call is searched for under another name.
        const std::string step = std::string(call) == "CreateProgram" ? "MakeProgram" : call;
        EXPECT_NE(scene.failedStep.find(step), std::string::npos) << scene.failedStep;
        // The failure is removed first, because in the EndScene round the closing call below could
        // otherwise fail as well and leave the scene open for the next BeginScene. The result of
        // that closing call is not checked: rounds that stop at a creation never began a scene.
        recorder.ClearFailures();
        device->EndScene();     // a scene stopped half-way is still open
    }
    recorder.ClearFailures();
    // The last argument lets one call pass first: the plain texture is created and the second
    // CreateTexture, the render target, fails. The usage flag in the step text shows that the
    // failure hit the intended call.
    recorder.FailCall("CreateTexture", GfxResult::NotAvailable, 1);
    GfxTestScene::Result scene = GfxTestScene::Run(*device);
    EXPECT_EQ(scene.result, GfxResult::NotAvailable);
    EXPECT_NE(scene.failedStep.find("kGfxUsageRenderTarget"), std::string::npos) << scene.failedStep;
}

// Runs each entry twice, first with a failure injected under its name and then without. The table
// is in order of dependency: creations fill the pointers that the binding, drawing and copying
// entries below them use, so an entry can't be moved freely.
TEST_F(NullDeviceTest, EveryCallCanBeMadeToFail)
{
    std::unique_ptr<GfxTexture> texture;
    std::unique_ptr<GfxTexture> cube;
    std::unique_ptr<GfxSurface> depth;
    std::unique_ptr<GfxSurface> copy;
    std::unique_ptr<GfxVertexBuffer> vertices;
    std::unique_ptr<GfxIndexBuffer> indices;
    std::unique_ptr<GfxVertexDecl> decl;
    std::unique_ptr<GfxProgram> vertexProgram;
    std::unique_ptr<GfxProgram> pixelProgram;
    std::unique_ptr<GfxQuery> query;
    // One Float4 position takes 16 bytes, the stride used below. The 64-byte vertex buffer thus
    // holds 4 vertices, just enough for a fan of 2 triangles.
    const GfxVertexElement element{0, 0, GfxDeclType::Float4, GfxDeclUsage::Position, 0};
    const float values[4] = {};
    std::string log;
    uint32_t samples = 0;
    GfxGammaRamp ramp;
    GfxCaps caps;
    GfxAdapterInfo info;
    GfxDisplayMode mode;
    std::unique_ptr<GfxDevice> second;
    GfxDevice& d = *device;
    using Call = std::function<GfxResult()>;
    // The lambdas capture by reference, so pointers such as depth.get() are read when an entry
    // runs. Evaluated while the table is built, they would still be null.
    const std::pair<const char*, Call> calls[] = {
        {"GetCaps", [&] { return adapter.GetCaps(caps); }},
        {"GetAdapterInfo", [&] { return adapter.GetAdapterInfo(info); }},
        {"GetDisplayMode", [&] { return adapter.GetDisplayMode(mode); }},
        {"CheckDeviceFormat",
         [&] { return adapter.CheckDeviceFormat(kGfxUsageRenderTarget, GfxResourceType::Texture, GfxFormat::R32F); }},
        {"CheckDepthStencilMatch", [&] { return adapter.CheckDepthStencilMatch(GfxFormat::A8R8G8B8, GfxFormat::D24S8); }},
        {"CheckFormatConversion", [&] { return adapter.CheckFormatConversion(GfxFormat::A8R8G8B8, GfxFormat::A8R8G8B8); }},
        {"CreateDevice", [&] { return adapter.CreateDevice(d.PresentParams(), second); }},
        {"TestCooperativeLevel", [&] { return d.TestCooperativeLevel(); }},
        {"CreateTexture",
         [&] { return d.CreateTexture(4, 4, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, texture); }},
        {"CreateCubeTexture",
         [&] { return d.CreateCubeTexture(4, 0, 0, GfxFormat::Dxt5, GfxPool::Managed, cube); }},
        {"CreateDepthStencilSurface", [&] { return d.CreateDepthStencilSurface(4, 4, GfxFormat::D24X8, depth); }},
        {"CreateOffscreenPlainSurface",
         [&] { return d.CreateOffscreenPlainSurface(4, 4, GfxFormat::A8R8G8B8, GfxPool::SystemMem, copy); }},
        {"CreateVertexBuffer", [&] { return d.CreateVertexBuffer(64, kGfxUsageDynamic, GfxPool::Default, vertices); }},
        {"CreateIndexBuffer", [&] { return d.CreateIndexBuffer(64, 0, GfxPool::Managed, indices); }},
        {"CreateVertexDecl", [&] { return d.CreateVertexDecl({&element, 1}, decl); }},
        {"CreateProgram",
         [&] { return d.CreateProgram({GfxProgramStage::Vertex, "vs", "void vs() {}"}, vertexProgram, log); }},
        {"CreateQuery", [&] { return d.CreateQuery(GfxQueryType::Occlusion, query); }},
        {"SetRenderTarget", [&] { return d.SetRenderTarget(0, texture->GetSurfaceLevel(0)); }},
        {"SetDepthStencilSurface", [&] { return d.SetDepthStencilSurface(depth.get()); }},
        {"SetViewport", [&] { return d.SetViewport({0, 0, 4, 4, 0.0f, 1.0f}); }},
        {"SetRenderState", [&] { return d.SetRenderState(GfxRenderState::FillMode, GfxValue(GfxFill::Wireframe)); }},
        {"SetSamplerState", [&] { return d.SetSamplerState(15, GfxSamplerState::MaxAnisotropy, 8); }},
        {"SetTexture", [&] { return d.SetTexture(1, cube.get()); }},
        {"SetClipPlane", [&] { return d.SetClipPlane(5, values); }},
        {"SetTextureStageState",
         [&] { return d.SetTextureStageState(7, GfxTextureStageState::TextureTransformFlags, 0); }},
        {"SetVertexDecl", [&] { return d.SetVertexDecl(decl.get()); }},
        {"SetStreamSource", [&] { return d.SetStreamSource(0, vertices.get(), 0, 16); }},
        {"SetIndices", [&] { return d.SetIndices(indices.get()); }},
        {"SetVertexProgram", [&] { return d.SetVertexProgram(vertexProgram.get()); }},
        {"SetPixelProgram", [&] {
             // The CreateProgram entry makes only a vertex program, so the pixel program is made
             // here. The injected failure names SetPixelProgram and leaves this creation alone.
             // The second run replaces the first program, which was not bound because setting it
             // had failed.
             d.CreateProgram({GfxProgramStage::Pixel, "ps", "void ps() {}"}, pixelProgram, log);
             return d.SetPixelProgram(pixelProgram.get());
         }},
        {"SetVertexConstants", [&] { return d.SetVertexConstants(255, values, 1); }},
        {"SetPixelConstants", [&] { return d.SetPixelConstants(223, values, 1); }},
        {"BeginScene", [&] { return d.BeginScene(); }},
        {"Clear", [&] { return d.Clear({}, kGfxClearTarget | kGfxClearStencil, 0, 1.0f, 0); }},
        {"DrawPrimitive", [&] { return d.DrawPrimitive(GfxPrimitive::TriangleFan, 0, 2); }},
        {"DrawIndexedPrimitive", [&] { return d.DrawIndexedPrimitive(GfxPrimitive::LineList, 0, 0, 4, 0, 2); }},
        {"DrawPrimitiveUp", [&] { return d.DrawPrimitiveUp(GfxPrimitive::TriangleList, 1, values, 16); }},
        {"EndScene", [&] { return d.EndScene(); }},
        {"StretchRect", [&] {
             // Copies the whole 16x16 back buffer to a 4x4 texture level, so the call has to
             // scale.
             return d.StretchRect(*d.GetBackBuffer(), nullptr, *texture->GetSurfaceLevel(0), nullptr,
                                  GfxTextureFilter::Linear);
         }},
        {"GetRenderTargetData", [&] { return d.GetRenderTargetData(*texture->GetSurfaceLevel(0), *copy); }},
        {"ColorFill", [&] { return d.ColorFill(*texture->GetSurfaceLevel(0), nullptr, 0xFFFFFFFF); }},
        {"IssueQuery", [&] {
             // Begin and End go through the same call name. With the failure injected, Begin
             // already returns it; End is reached only in the clean run, which leaves a finished
             // query for the GetQueryData entry.
             const GfxResult r = d.IssueQuery(*query, GfxQueryIssue::Begin);
             return r == GfxResult::Ok ? d.IssueQuery(*query, GfxQueryIssue::End) : r;
         }},
        {"GetQueryData", [&] { return d.GetQueryData(*query, samples, true); }},
        {"Present", [&] { return d.Present(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        recorder.FailCall(name, GfxResult::Fail);
        EXPECT_EQ(call(), GfxResult::Fail);
        recorder.ClearFailures();
        ASSERT_EQ(call(), GfxResult::Ok);   // the later calls use what this one made
    }
    EXPECT_TRUE(second != nullptr);
    // The line of a gamma ramp carries no result, so this call is checked by its trace alone
    // instead of in the table.
    d.SetGammaRamp(ramp);
    EXPECT_EQ(recorder.Lines().back(), "SetGammaRamp 0 0 0");
}

// The line of a failed creation ends with the result and has no object number: "CreateTexture 4x4
// -> OutOfMemory", against "CreateTexture #3 8x8 ..." for one that succeeded.
TEST_F(NullDeviceTest, FailedCreationsLeaveNothingBehind)
{
    recorder.FailCall("CreateTexture", GfxResult::OutOfMemory);
    recorder.FailCall("CreateDevice", GfxResult::NotAvailable);
    std::unique_ptr<GfxTexture> texture;
    std::unique_ptr<GfxDevice> second;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, GfxFormat::L8, GfxPool::Managed, texture), GfxResult::OutOfMemory);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(adapter.CreateDevice(device->PresentParams(), second), GfxResult::NotAvailable);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(recorder.Text(), "CreateTexture 4x4 -> OutOfMemory\nCreateDevice 16x16 A8R8G8B8 depth=D24S8 -> NotAvailable\n");
}

TEST_F(NullDeviceTest, ALongRunKeepsItsTraceWithinTheBoundEndingWithTheLastCalls)
{
    // Some thousand frames of a headless run: the trace stops growing and still ends with the
    // latest calls, in order.
    const GfxGammaRamp ramp{};
    // More than twice the bound forces lines to be dropped. With a bound of B, at most B of the 2B
    // + 7 lines are kept, so at least B + 7 must be counted as dropped.
    const size_t calls = NullRecorder::kTraceBound * 2 + 7;
    for (size_t i = 0; i < calls; ++i) {
        // The one differing call is next to last, so the check of the final two lines notices a
        // trace that lost its end or its order.
        if (i == calls - 2)
            ASSERT_EQ(device->SetRenderState(GfxRenderState::ZEnable, 1), GfxResult::Ok);
        else
            device->SetGammaRamp(ramp);
        // Checked after each call, since a trace that overshoots and is trimmed later would pass a
        // single check at the end.
        ASSERT_LE(recorder.Lines().size(), NullRecorder::kTraceBound);
    }
    // Lines may be dropped in blocks, but at least half the bound must remain as history.
    EXPECT_GE(recorder.Lines().size(), NullRecorder::kTraceBound / 2);
    // Each call writes one line, which is either kept or counted as dropped. The sum is exact
    // because SetUp emptied the trace.
    EXPECT_EQ(recorder.DroppedLines() + recorder.Lines().size(), calls);
    const std::vector<std::string>& lines = recorder.Lines();
    EXPECT_EQ(lines[lines.size() - 2], "SetRenderState ZEnable 1 -> Ok");
    EXPECT_EQ(lines.back(), "SetGammaRamp 0 0 0");
    recorder.ClearLines();
    EXPECT_EQ(recorder.DroppedLines(), 0u);
}

TEST_F(NullDeviceTest, AnUploadCoveringTheShownRegistersAddsALineOfTheirValues)
{
    // Registers 114 and 115 shown: each register's four values are 10 x register + lane.
    float values[16 * 4];
    // The sum is divided by 4, which gives fractions that a float holds exactly and that print
    // briefly. Register 114 starts at i = 16 with 1140 / 4 = 285, and register 115 at i = 20 with
    // 1150 / 4 = 287.5.
    for (int i = 0; i < 16 * 4; ++i)
        values[i] = static_cast<float>(10 * (110 + i / 4) + i % 4) / 4.0f;
    // Valid for registers 110 to 125, the 16 that the array holds. Below 110 the unsigned
    // subtraction would wrap.
    const auto from = [&values](uint32_t reg) { return values + 4 * (reg - 110); };
    recorder.ShowVertexValues(114, 2, "Shown");
    const std::string shown = "Shown 114 285 285.25 285.5 285.75 287.5 287.75 288 288.25";
    struct Case {
        const char* what;
        uint32_t first;
        uint32_t count;
        std::vector<std::string> lines;
    };
    // The extra line needs both shown registers in one upload. Register 113 with count 2 reaches
    // only 114, and 115 with count 4 covers 115 to 118, so both of these keep the plain line.
    const Case cases[] = {
        {"exactly the shown registers", 114, 2, {"SetVertexConstants 114 2 -> Ok", shown}},
        {"a wider upload around them", 110, 16, {"SetVertexConstants 110 16 -> Ok", shown}},
        {"only the first of them", 113, 2, {"SetVertexConstants 113 2 -> Ok"}},
        {"only the second of them", 115, 4, {"SetVertexConstants 115 4 -> Ok"}},
        {"other registers", 20, 5, {"SetVertexConstants 20 5 -> Ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.ClearLines();
        // Register 20 is below the range of the helper, so that case sends the start of the array;
        // its values are not expected in the trace.
        ASSERT_EQ(device->SetVertexConstants(c.first, c.first >= 110 ? from(c.first) : values, c.count), GfxResult::Ok);
        EXPECT_EQ(recorder.Lines(), c.lines);
    }

    // A failed upload set nothing, and pixel constants are not vertex registers.
    recorder.ClearLines();
    recorder.FailCall("SetVertexConstants", GfxResult::Fail);
    EXPECT_EQ(device->SetVertexConstants(114, from(114), 2), GfxResult::Fail);
    recorder.ClearFailures();
    EXPECT_EQ(device->SetPixelConstants(114, from(114), 2), GfxResult::Ok);
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"SetVertexConstants 114 2 -> Fail", "SetPixelConstants 114 2 -> Ok"}));

    // Without shown registers (count 0) the trace keeps its plain lines.
    recorder.ShowVertexValues(114, 0, "Shown");
    recorder.ClearLines();
    EXPECT_EQ(device->SetVertexConstants(114, from(114), 2), GfxResult::Ok);
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"SetVertexConstants 114 2 -> Ok"});
}

TEST_F(NullDeviceTest, LostDeviceIsReportedUntilReset)
{
    // This is a copy, so the width can be changed below without the device seeing it before Reset.
    GfxPresentParams params = device->PresentParams();
    recorder.SetDeviceState(GfxResult::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::DeviceLost);
    EXPECT_EQ(device->Present(), GfxResult::DeviceLost);
    EXPECT_EQ(device->Reset(params), GfxResult::DeviceLost);
    recorder.SetDeviceState(GfxResult::DeviceNotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::DeviceNotReset);
    {
        // Reset is refused while this default-pool texture is alive. The block destroys it, which
        // is what lets the later Reset succeed.
        std::unique_ptr<GfxTexture> target;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, target),
                  GfxResult::Ok);
        EXPECT_EQ(device->Reset(params), GfxResult::InvalidCall);
    }
    params.width = 32;
    // A successful Reset returns the device to Ok by itself; the test does not set the state back
    // in the recorder.
    EXPECT_EQ(device->Reset(params), GfxResult::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), GfxResult::Ok);
    EXPECT_EQ(device->GetBackBuffer()->Desc().width, 32u);
}

TEST_F(NullDeviceTest, RefusesCallsThatBreakTheRules)
{
    std::unique_ptr<GfxTexture> managed;
    std::unique_ptr<GfxTexture> target;
    std::unique_ptr<GfxVertexBuffer> vertices;
    // A level count of 0 asks for the full chain: sizes 8, 4, 2 and 1 make 4 levels. The 1x1 level
    // still takes a whole Dxt1 block of 8 bytes.
    ASSERT_EQ(device->CreateTexture(8, 8, 0, 0, GfxFormat::Dxt1, GfxPool::Managed, managed), GfxResult::Ok);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, target),
              GfxResult::Ok);
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, GfxPool::Managed, vertices), GfxResult::Ok);
    EXPECT_EQ(managed->Levels(), 4u);
    EXPECT_EQ(managed->GetSurfaceLevel(3)->Storage().size(), 8u);
    GfxLockedRect rect;
    void* data = nullptr;
    const float constants[8] = {};
    // The calls run from top to bottom while the table is built, and only their results are
    // stored. The lock entries must stay above the refused creations, which empty managed and
    // target. The ranges are narrowly exceeded: bytes 60 + 8 = 68 of 64, pixels 8 + 9 = 17 of 16,
    // and 5 levels where the chain has 4.
    const std::pair<const char*, GfxResult> results[] = {
        {"lock of a render target", target->LockRect(0, rect, 0)},
        {"lock past the last level", managed->LockRect(4, rect, 0)},
        {"unlock without lock", managed->UnlockRect(0)},
        {"buffer range past the end", vertices->Lock(60, 8, data, 0)},
        {"buffer offset past the end", vertices->Lock(65, 0, data, 0)},
        {"render target in a managed pool",
         device->CreateTexture(8, 8, 1, kGfxUsageRenderTarget, GfxFormat::A8R8G8B8, GfxPool::Managed, managed)},
        {"block format as render target",
         device->CreateTexture(8, 8, 1, kGfxUsageRenderTarget, GfxFormat::Dxt1, GfxPool::Default, target)},
        {"more levels than the chain",
         device->CreateTexture(8, 8, 5, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, managed)},
        {"null render target 0", device->SetRenderTarget(0, nullptr)},
        {"viewport outside the target", device->SetViewport({8, 8, 9, 9, 0.0f, 1.0f})},
        {"boolean state out of range", device->SetRenderState(GfxRenderState::ZEnable, 2)},
        {"sampler stage out of range", device->SetSamplerState(16, GfxSamplerState::MagFilter, 1)},
        {"draw without programs", device->DrawPrimitive(GfxPrimitive::TriangleList, 0, 1)},
        {"vertex constants past the file", device->SetVertexConstants(255, constants, 2)},
    };
    for (const auto& [what, result] : results) {
        SCOPED_TRACE(what);
        EXPECT_EQ(result, GfxResult::InvalidCall);
    }
    // Both pointers held live textures before, so null shows that a refused creation clears its
    // output instead of leaving the old object there.
    EXPECT_EQ(managed, nullptr);
    EXPECT_EQ(target, nullptr);
}

} // namespace
