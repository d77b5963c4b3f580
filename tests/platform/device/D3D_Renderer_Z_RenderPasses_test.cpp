/*
 * Runs the renderer's post-processing on a device that writes its calls down as text lines, and
 * checks order, targets, textures and states from those lines, not from pixels. A test calls Make,
 * then BeginRender, RecordViewport and RunFrame for a frame, and afterwards asks ScreenDraws,
 * StageTextures or CountLines what happened. RunFrame forgets the earlier lines just before
 * EndRender, so these helpers see one frame's execution. The names of pixel programs are kept
 * apart in a map that lasts over the frames, because a program may have been created long before
 * it is used.
 */
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/platform/device/ScreenProgramFolder.h"

#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/HdrSampleTables.h"
#include "platform/os/WinFile_Z.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// With this viewport flag the adaptation draws with ph_lumadaptationinit, without it with
// ph_lumadaptation.
constexpr uint32_t kFirstAdaptation = 0x10000;
// The same flag leads to ph_motionblur with high dynamic range and to the radial blur's fans
// without it.
constexpr uint32_t kMotionBlur = 0x8000;
constexpr uint32_t kGlow = 0x800;

// One screen draw as the null device saw it: the pixel program's entry point and render target 0.
struct ScreenDraw {
    std::string program;
    std::string target;
    // Lets a test compare a whole list of draws at once, so a missing, extra or swapped pass fails
    // the comparison.
    friend bool operator==(const ScreenDraw&, const ScreenDraw&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenDraw; a failed comparison then prints names instead of raw bytes.
void PrintTo(const ScreenDraw& draw, std::ostream* out)
{
    *out << draw.program << " -> " << draw.target;
}

// A device renderer on the null back end that loads the project's screen programs and draws the
// passes with the test's own system data.
class RenderPasses : public NullDeviceRendererTest {
protected:
    Material_Z defaultMaterial;
    Material_Z stencilMaterial;
    Material_Z bloomMaterial;
    // The callback set in Make returns this by value at the time of the call, so a test can change
    // it between frames without making a new device. The material pointers in it refer to the
    // members above.
    ScreenEffectData data;
    TempFolder temp;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        stencilMaterial.colour[0] = 0.2f;
        stencilMaterial.opacity = 0.6f;
        bloomMaterial.colour[2] = 0.8f;
        bloomMaterial.opacity = 0.7f;
        data.defaultMaterial = &defaultMaterial;
        data.stencilMaterial = &stencilMaterial;
        data.bloomMaterial = &bloomMaterial;
        // Both blurs start at full strength because a strength of zero draws nothing, and a test
        // that only sets the viewport flag would then see no pass.
        data.radialBlur.strength = 1.0f;
        data.wavyRadialBlur.strength = 1.0f;
    }

    void TearDown() override
    {
        // The base class finishes while this fixture's file layer is still installed. The previous
        // one must be back before the member is destroyed, or the global pointer would dangle.
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    // True only if the device was created and its dynamic range is the one asked for, so a test
    // that asserts the result knows which of the two pass chains it checks.
    bool Make(bool hdr)
    {
        if (!hdr)
            SetOptionsFile({{"VideoHDRI", 0}, {"VideoResolution", 0}});
        D3D_Renderer_Z::Environment env;
        env.adapters = &source;
        env.options = useOptions ? &options : nullptr;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = MakeScreenProgramFolder(temp);
        env.screenEffectData = [this] { return data; };
        // A clock that stands still gives effects that depend on time the same input in every run.
        env.clock = [] { return 2.0; };
        renderer->SetEnvironment(env);
        return renderer->CreateDevice(64, 48, 0, true) &&
               renderer->capabilities.highDynamicRange == (hdr ? 1 : 0);
    }

    /// Records the viewport's rectangle and flags and the triggers of its passes.
    void RecordViewport(int32_t viewport, int32_t x, int32_t width, uint32_t flags)
    {
        // The viewport is chosen first, then its constants and rectangle are recorded, and its
        // pass triggers come last. Belongs between BeginRender and RunFrame, once for each
        // viewport of the frame.
        renderer->SetCurrentViewport(viewport);
        auto& packet = renderer->AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
        packet.x = x;
        packet.y = 0;
        packet.width = width;
        packet.height = 48;
        packet.viewportFlags = flags;
        packet.reg[5].y = 1.0f;     // the whole speed blur
        renderer->BuildRecordViewportPacket(x, 0, width, 48);
        renderer->QueuePostPasses(viewport);
    }

    /// Pixel programs by device id ("#12") to entry point, from every line recorded so far.
    std::map<std::string, std::string> entries;

    void NoteProgramEntries()
    {
        // A line such as "CreateProgram #12 Pixel ph_2d" stores entries["#12"] = "ph_2d". A line
        // with fewer words leaves the remaining strings empty and fails the test below, so it
        // needs no check of its own.
        for (const std::string& line : recorder.Lines()) {
            std::istringstream words(line);
            std::string call;
            std::string id;
            std::string stage;
            std::string entry;
            words >> call >> id >> stage >> entry;
            if (call == "CreateProgram" && stage == "Pixel")
                entries[id] = entry;
        }
    }

    void RunFrame()
    {
        // Names are gathered twice: here before the lines are dropped, for programs created
        // earlier, and again after EndRender, for programs first created while the frame was
        // drawn.
        NoteProgramEntries();
        recorder.ClearLines();
        renderer->EndRender(0.02f);
        NoteProgramEntries();
    }

    /// The name the null device gives level 0 of a texture table entry.
    std::string TargetName(int32_t index)
    {
        // Looks the entry up at the time of the call. The renderer exchanges some entries during a
        // frame, so a test that wants the surface an entry had before must take the name before
        // RunFrame. A missing texture gives "none", which has no "#" and so equals no surface
        // name.
        host::GfxTexture* texture = renderer->GetTexture(index);
        return texture != nullptr ? "#" + std::to_string(texture->GetSurfaceLevel(0)->Id()) + "/0" : "none";
    }

    // The back buffer is a surface of its own and not a level of a texture, hence no "/0" at the
    // end.
    std::string BackBuffer() { return "#" + std::to_string(renderer->GetDevice()->GetBackBuffer()->Id()); }

    // Replays the lines and keeps the program and target last set, since a draw line names
    // neither. For example "SetPixelProgram #12", "SetRenderTarget 0 #7/0" and two DrawPrimitiveUp
    // lines give two equal entries. Geometry drawn from vertex buffers with DrawPrimitive is not
    // counted.
    std::vector<ScreenDraw> ScreenDraws() const
    {
        std::vector<ScreenDraw> draws;
        std::string program;
        std::string target;
        for (const std::string& line : recorder.Lines()) {
            std::istringstream words(line);
            std::string call;
            std::string first;
            std::string second;
            std::string third;
            words >> call >> first >> second >> third;
            // An id without a noted entry point stays in the result as the id, so the failure
            // message still shows which program was set.
            if (call == "SetPixelProgram")
                program = entries.count(first) != 0 ? entries.at(first) : first;
            else if (call == "SetRenderTarget" && first == "0")
                target = second;
            else if (call == "DrawPrimitiveUp")
                draws.push_back({program, target});
        }
        return draws;
    }

    /// The texture ("#id", "#0" for none) bound to the stage at each screen draw.
    std::vector<std::string> StageTextures(const std::string& stage) const
    {
        std::vector<std::string> textures;
        // Adds one element for each DrawPrimitiveUp, so element i belongs to ScreenDraws()[i]. The
        // replay starts with nothing bound: a texture left on the stage by an earlier frame and
        // not set again shows up as "#0".
        std::string bound = "#0";
        for (const std::string& line : recorder.Lines()) {
            std::istringstream words(line);
            std::string call;
            std::string first;
            std::string second;
            words >> call >> first >> second;
            if (call == "SetTexture" && first == stage)
                bound = second;
            else if (call == "DrawPrimitiveUp")
                textures.push_back(bound);
        }
        return textures;
    }

    // SetTexture lines carry the id of the texture itself, not of its level 0, so these names
    // cannot be compared with those from TargetName. The entry must hold a texture, as there is no
    // fallback here.
    std::string TextureName(int32_t index) { return "#" + std::to_string(renderer->GetTexture(index)->Id()); }

    size_t CountLines(const std::string& prefix) const { return LinesStarting(prefix).size(); }
};

} // namespace

TEST_F(RenderPasses, AnHdrViewportRunsTheLuminanceBloomStreakAndCompositeChainInOrder)
{
    ASSERT_TRUE(Make(true));
    const ScreenTargets& t = renderer->GetScreenTargets();
    // Taken before the frame, because the adaptation exchanges the spare and the current target;
    // the same lookup afterwards would name the other surface.
    const std::string adaptedBefore = TargetName(t.adaptedLuminanceSpare[0]);
    renderer->BeginRender();
    RecordViewport(0, 0, 64, kFirstAdaptation);
    RunFrame();

    // No shadow volume was drawn: the shadow darkening has nothing to darken.
    std::vector<ScreenDraw> expected = {{"ph_2d", TargetName(t.sceneCopy128)},
                                        {"ph_lumlogavg", TargetName(t.measureLuminance[0])}};
    // The fixed indexes further down rest on eight measuring targets: draw 0 is the copy, 1 the
    // log average, 2 to 8 the averages, 9 the adaptation, 10 the bloom's start, 11 to 16 the bloom
    // steps and 17 the composite.
    for (int i = 1; i < ScreenTargets::kMeasureLuminance; ++i)
        expected.push_back({"ph_lumavg", TargetName(t.measureLuminance[i])});
    expected.push_back({"ph_lumadaptationinit", adaptedBefore});
    expected.push_back({"ph_hdrbloominit", TargetName(t.glow[0])});
    // Together with the sources checked below the steps go 0 to 1, 1 to 0, 0 to 1, 1 to 2, 0 to 1
    // and 1 to 3. Target 1 is scratch. Target 0 holds the finished bloom after the second step and
    // feeds both streaks, so no later step may write it before the composite reads 0, 2 and 3.
    for (int target : {1, 0, 1, 2, 1, 3})
        expected.push_back({"ph_hdrbloom", TargetName(t.glow[target])});
    expected.push_back({"ph_tonemapping", BackBuffer()});
    EXPECT_EQ(ScreenDraws(), expected);
    // What each draw reads: stage 0 the source, stage 1 the luminance, stage 2 the bloom.
    const std::vector<std::string> stage0 = StageTextures("0");
    const std::vector<std::string> stage1 = StageTextures("1");
    // Fatal on purpose: the checks below index up to element 17.
    ASSERT_EQ(stage0.size(), expected.size());
    EXPECT_EQ(stage0[0], TextureName(t.sceneColour));
    EXPECT_EQ(stage0[1], TextureName(t.sceneCopy128));
    EXPECT_EQ(stage1[1], TextureName(t.sceneColour));
    for (int i = 1; i < ScreenTargets::kMeasureLuminance; ++i)
        EXPECT_EQ(stage0[1 + i], TextureName(t.measureLuminance[i - 1])) << i;
    EXPECT_EQ(stage0[9], TextureName(t.measureLuminance[7]));
    EXPECT_EQ(stage1[9], TextureName(t.adaptedLuminanceSpare[0]));
    EXPECT_EQ(stage0[10], TextureName(t.sceneCopy128));
    EXPECT_EQ(stage1[10], TextureName(t.adaptedLuminance[0]));
    const int bloomSources[] = {0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stage0[11 + i], TextureName(t.glow[bloomSources[i]])) << i;
    EXPECT_EQ(stage0[17], TextureName(t.sceneColour));
    EXPECT_EQ(stage1[17], TextureName(t.adaptedLuminance[0]));
    EXPECT_EQ(StageTextures("2")[17], TextureName(t.glow[0]));
    EXPECT_EQ(StageTextures("3")[17], TextureName(t.glow[2]));
    EXPECT_EQ(StageTextures("4")[17], TextureName(t.glow[3]));
    // The adaptation wrote the spare target, which now holds the viewport's luminance.
    EXPECT_EQ(TargetName(t.adaptedLuminance[0]), adaptedBefore);
    // The last table is the second diagonal streak's: (-6 offset, 6 offset, weight).
    HdrSampleTables::BlurTap taps[HdrSampleTables::kEntries];
    // The expected values come from the table's own builder, so this checks how offsets and
    // weights are laid out and signed for the diagonal, not the numbers themselves.
    HdrSampleTables::BuildBloomTaps(taps);
    const Float4& last = renderer->GetPacketManager().sampleOffsetWeight[10];
    EXPECT_FLOAT_EQ(last.x, -6.0f * taps[10].offset);
    EXPECT_FLOAT_EQ(last.y, 6.0f * taps[10].offset);
    EXPECT_FLOAT_EQ(last.z, taps[10].weight);
    // The composite went back to the device's own depth surface.
    EXPECT_EQ(LinesStarting("SetDepthStencilSurface").back().substr(0, 24), "SetDepthStencilSurface #");
}

TEST_F(RenderPasses, TheNextFrameDrawsIntoACleanSceneTargetWithTheDeviceDepthSurface)
{
    ASSERT_TRUE(Make(true));
    host::GfxDevice& device = *renderer->GetDevice();
    // Remembered before the first frame. Two frames are run so that the second one starts from
    // whatever the first one left set.
    host::GfxSurface* ownDepth = device.GetDepthStencilSurface();
    ASSERT_NE(ownDepth, nullptr);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->BeginRender();
        RecordViewport(0, 0, 64, kFirstAdaptation);
        RunFrame();
        // The chain drew without depth; the device reports only the surface now set, so the
        // passes must put back the one they kept.
        EXPECT_EQ(device.GetDepthStencilSurface(), ownDepth) << frame;
    }
    // The scene colour target is cleared before the viewport draws into it, or what the frame
    // leaves undrawn (the sky) would show the frame before again.
    const std::vector<std::string> clears = LinesStarting("Clear");
    // Flag 1 clears the colour target alone, while the stencil clear of the shadow pass has flag 4
    // and does not match. The lines are those of the second frame, since RunFrame dropped the
    // first frame's.
    EXPECT_TRUE(std::any_of(clears.begin(), clears.end(), [](const std::string& line) {
        return line.starts_with("Clear rects=0 flags=1 ");
    })) << clears.size();
}

TEST_F(RenderPasses, TwoViewportsEachAdaptTheirOwnLuminance)
{
    ASSERT_TRUE(Make(true));
    const ScreenTargets& t = renderer->GetScreenTargets();
    // All three names are read before the first frame, as each adaptation exchanges the two
    // targets of its viewport.
    const std::string spare0 = TargetName(t.adaptedLuminanceSpare[0]);
    const std::string spare1 = TargetName(t.adaptedLuminanceSpare[1]);
    const std::string adapted1 = TargetName(t.adaptedLuminance[1]);
    renderer->BeginRender();
    RecordViewport(0, 0, 32, 0);
    RecordViewport(1, 32, 32, 0);
    RunFrame();
    std::vector<std::string> adaptations;
    for (const ScreenDraw& draw : ScreenDraws())
        if (draw.program == "ph_lumadaptation")
            adaptations.push_back(draw.target);
    EXPECT_EQ(adaptations, (std::vector<std::string>{spare0, spare1}));
    // The next frame reads what this one wrote and writes the other target.
    renderer->BeginRender();
    // Viewport 1 is recorded alone, so exactly one adaptation is expected. In the first frame it
    // wrote spare1, which became its current target; its former current target, adapted1, is now
    // the spare and gets written.
    RecordViewport(1, 32, 32, 0);
    RunFrame();
    adaptations.clear();
    for (const ScreenDraw& draw : ScreenDraws())
        if (draw.program == "ph_lumadaptation")
            adaptations.push_back(draw.target);
    EXPECT_EQ(adaptations, (std::vector<std::string>{adapted1}));
}

TEST_F(RenderPasses, TheShadowVolumePassClearsTheStencilCountsAndRestoresTheStates)
{
    ASSERT_TRUE(Make(true));
    // A mesh's shadow volume: the volume class, two triangles.
    PrimitiveRecord volume;
    volume.declaration = 1;
    volume.vertexBuffer = renderer->CreateVertexBuffer(256, 0);
    volume.stride = 24;
    volume.primitiveCount = 2;
    for (const uint8_t twoSided : {0, 1}) {
        SCOPED_TRACE(twoSided);
        renderer->capabilities.twoSidedStencil = twoSided;
        renderer->BeginRender();
        RecordViewport(0, 0, 64, 0);
        renderer->GetDrawState().drawKind = 14;
        renderer->BeginDrawRecord(&volume, 0);
        RunFrame();
        // The stencil and depth states, the stencil clears and the draws, in order.
        std::vector<std::string> states;
        for (const std::string& line : recorder.Lines()) {
            // SetDepthStencilSurface lines contain "Stencil" too; the test for the SetRenderState
            // prefix below keeps them out of the list.
            const bool stencil = line.find("Stencil") != std::string::npos || line.find("ZFunc") != std::string::npos ||
                                 line.find("DepthBias") != std::string::npos;
            if ((line.rfind("SetRenderState", 0) == 0 && stencil) || line.rfind("Clear rects=0 flags=4", 0) == 0 ||
                line.rfind("DrawPrimitiveUp", 0) == 0)
                states.push_back(line.substr(0, line.find(" -> ")));
        }
        const std::string two = twoSided != 0 ? "1" : "0";
        // The numbers are Direct3D's: comparison 8 is always and 2 is less; stencil operation 8 is
        // decrement and 1 is keep. So while the volume is drawn a count changes where the depth
        // test fails. The two-sided mode is written in both runs, with 0 for the one-sided one.
        const std::vector<std::string> begin = {
            "Clear rects=0 flags=4 color=00000000 z=1 stencil=0", "SetRenderState StencilFunc 8",
            "SetRenderState StencilZFail 8", "SetRenderState StencilPass 1",
            "SetRenderState TwoSidedStencilMode " + two, "SetRenderState ZFunc 2"};
        // Guards the iterator range of six elements taken on the next line.
        ASSERT_GE(states.size(), begin.size());
        EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 6), begin);
        // The end of the pass: normal states, then the darkening quad with the stencil test on.
        const std::vector<std::string> end = {
            "SetRenderState TwoSidedStencilMode 0", "SetRenderState StencilFunc 4", "SetRenderState StencilPass 1",
            "SetRenderState ZFunc 4", "SetRenderState DepthBias 0", "SetRenderState SlopeScaleDepthBias 0",
            "SetRenderState StencilEnable 1", "DrawPrimitiveUp TriangleStrip 2 stride=24",
            "SetRenderState DepthBias 0", "SetRenderState SlopeScaleDepthBias 0"};
        // Looks for the block as one unbroken run, so another stencil or depth state set between
        // these lines makes the test fail. Comparison 4 is less or equal, which lets the quad
        // through where the reference value does not exceed the count.
        const auto at = std::search(states.begin(), states.end(), end.begin(), end.end());
        EXPECT_NE(at, states.end());
    }
    renderer->ReleaseVertexBuffer(volume.vertexBuffer);
}

TEST_F(RenderPasses, WithoutAShadowVolumeTheStencilCountsNothingAndNoDarkeningQuadIsDrawn)
{
    // The pass's trigger alone: the stencil, cleared at its start, passes no pixel to the quad.
    ASSERT_TRUE(Make(true));
    renderer->BeginRender();
    RecordViewport(0, 0, 64, 0);
    RunFrame();
    // The stencil is still cleared once although nothing was counted; what must be absent is the
    // enabled stencil test of the darkening quad.
    EXPECT_EQ(CountLines("Clear rects=0 flags=4"), 1u);
    EXPECT_EQ(CountLines("SetRenderState StencilEnable 1"), 0u);
    // Calling front() on an empty list is undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(ScreenDraws().empty());
    EXPECT_EQ(ScreenDraws().front().target, TargetName(renderer->GetScreenTargets().sceneCopy128))
        << "the first screen quad is the luminance chain's";
}

TEST_F(RenderPasses, WithoutStencilShadowsNoStencilWorkHappens)
{
    ASSERT_TRUE(Make(true));
    // Switched off after the device was made, this removes the whole pass, its clear included.
    // Other tests do the same to keep the shadow pass out of their draws and states.
    renderer->capabilities.stencilShadows = 0;
    renderer->BeginRender();
    RecordViewport(0, 0, 64, 0);
    RunFrame();
    EXPECT_EQ(CountLines("Clear rects=0 flags=4"), 0u);
    EXPECT_EQ(CountLines("SetRenderState StencilFunc"), 0u);
    EXPECT_EQ(ScreenDraws().front().program, "ph_2d");
    EXPECT_EQ(ScreenDraws().front().target, TargetName(renderer->GetScreenTargets().sceneCopy128));
}

TEST_F(RenderPasses, SceneCopiesFeedKindsSixteenToTwentyTwoAndAFailedCopyTurnsThemOff)
{
    ASSERT_TRUE(Make(true));
    const std::string copy = "StretchRect " + TargetName(renderer->GetScreenTargets().sceneColour) + " " +
                             TargetName(renderer->GetScreenTargets().screenCopy) + " Linear -> Ok";
    // The good frame goes first, so that passes switched off by the failing one cannot disturb it.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        if (fail)
            recorder.FailCall("StretchRect", host::GfxResult::InvalidCall);
        renderer->BeginRender();
        RecordViewport(0, 0, 64, 0);
        for (const uint8_t kind : {16, 21, 22}) {
            renderer->GetDrawState().drawKind = kind;
            renderer->BeginDrawRecord(nullptr, 0);
        }
        RunFrame();
        const uint8_t* enabled = renderer->GetPassEnables();
        // In the failing frame kind 22 ends at 0 without having called StretchRect, so it was
        // switched off by the failure of an earlier kind.
        EXPECT_EQ(enabled[16], fail ? 0 : 1);
        EXPECT_EQ(enabled[21], fail ? 0 : 1);
        EXPECT_EQ(enabled[22], fail ? 0 : 1);
        // 16 copies; 21 copies; 22 is skipped after a failure, else copies again.
        EXPECT_EQ(CountLines("StretchRect"), fail ? 2u : 3u);
        if (!fail) {
            EXPECT_EQ(LinesStarting("StretchRect").front(), copy);
        }
        // The post-processing needs the copy of kind 21.
        EXPECT_EQ(CountLines("DrawPrimitiveUp") > 1, !fail);
    }
}

TEST_F(RenderPasses, TheLdrPathCopiesGlowsThresholdsSmearsAndCompositesLeavingTheDefaultBlend)
{
    ASSERT_TRUE(Make(false));
    const ScreenTargets& t = renderer->GetScreenTargets();
    renderer->capabilities.stencilShadows = 0;
    renderer->BeginRender();
    RecordViewport(0, 0, 64, kGlow);
    RunFrame();
    // Without high dynamic range the scene is drawn straight into the back buffer, so the chain
    // has to begin by copying it to a texture it can read.
    EXPECT_EQ(LinesStarting("StretchRect").at(0), "StretchRect " + BackBuffer() + " " + TargetName(t.sceneColour) +
                                                      " Linear -> Ok");
    const std::string glow0 = TargetName(t.glow[0]);
    const std::string glow1 = TargetName(t.glow[1]);
    // The copy and the threshold both draw into glow 0, the second blending over the first. Two
    // rounds of three draws there and three back follow, then the composite: 2 + 2 * 6 + 1 = 15
    // draws.
    std::vector<ScreenDraw> expected = {{"ph_2d", glow0}, {"ph_2d", glow0}};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i)
            expected.push_back({"ph_2d", glow1});
        for (int i = 0; i < 3; ++i)
            expected.push_back({"ph_2d", glow0});
    }
    expected.push_back({"ph_2d", BackBuffer()});
    EXPECT_EQ(ScreenDraws(), expected);
    std::vector<std::string> blends;
    // "SetRenderState " is 15 characters long, so "SetRenderState BlendOp 3 -> Ok" is cut to
    // "BlendOp 3". Lines that turn blending on or off are left out.
    for (const std::string& line : LinesStarting("SetRenderState"))
        if (line.find("Blend") != std::string::npos && line.find("Enable") == std::string::npos)
            blends.push_back(line.substr(15, line.find(" -> ") - 15));
    // Reverse subtract for the threshold, the default for the smear, ONE for the composite, then
    // the default again.
    EXPECT_EQ(blends, (std::vector<std::string>{"BlendOp 3", "SrcBlend 5", "DestBlend 2", "BlendOp 1", "SrcBlend 5",
                                                "DestBlend 6", "BlendOp 1", "SrcBlend 5", "DestBlend 2", "BlendOp 1",
                                                "SrcBlend 5", "DestBlend 6"}));
    // The renderer's own note of the blend must agree with the states last sent to the device.
    EXPECT_EQ(renderer->GetAppliedBlendFlags(), 0u);
}

TEST_F(RenderPasses, TheLdrGlowNeedsItsFlagAndTheBloomMaterial)
{
    ASSERT_TRUE(Make(false));
    renderer->capabilities.stencilShadows = 0;
    // Each case takes away one of the two conditions and keeps the other, so neither is enough
    // alone.
    for (const auto& [flags, bloom] : {std::pair{0u, true}, std::pair{kGlow, false}}) {
        data.bloomMaterial = bloom ? &bloomMaterial : nullptr;
        renderer->BeginRender();
        RecordViewport(0, 0, 64, flags);
        RunFrame();
        // The scene copy is made all the same; only the draws that would follow it are missing.
        EXPECT_EQ(CountLines("StretchRect"), 1u);
        EXPECT_TRUE(ScreenDraws().empty());
    }
}

TEST_F(RenderPasses, ARadialBlurShrinksTheCopyAndDrawsFourFansUnlessItsStrengthIsZero)
{
    ASSERT_TRUE(Make(false));
    renderer->capabilities.stencilShadows = 0;
    const std::string shrunk = TargetName(renderer->GetScreenTargets().shrunkCopy);
    for (const uint32_t flags : {kMotionBlur, 0x80u}) {
        for (const float strength : {1.0f, 0.0f}) {
            SCOPED_TRACE(strength);
            // Both blurs get the same strength, so the loop need not know which of them the flag
            // selects.
            data.radialBlur.strength = strength;
            data.wavyRadialBlur.strength = strength;
            renderer->BeginRender();
            RecordViewport(0, 0, 64, flags);
            RunFrame();
            // At zero strength the shrinking draw is dropped as well, not just the fans.
            if (strength == 0.0f) {
                EXPECT_TRUE(ScreenDraws().empty());
                continue;
            }
            const std::vector<ScreenDraw> draws = ScreenDraws();
            // One draw shrinks the copy and four fans go over the back buffer, which makes five.
            ASSERT_EQ(draws.size(), 5u);
            EXPECT_EQ(draws[0].target, shrunk);
            EXPECT_EQ(draws[4].target, BackBuffer());
            const std::string fan = flags == kMotionBlur ? "DrawPrimitiveUp TriangleFan 10"
                                                         : "DrawPrimitiveUp TriangleFan 30";
            EXPECT_EQ(CountLines(fan), 4u);
        }
    }
}

TEST_F(RenderPasses, TheHdrMotionBlurAlternatesItsTargetsAndCopiesANarrowViewportWithoutIt)
{
    ASSERT_TRUE(Make(true));
    renderer->capabilities.stencilShadows = 0;
    const ScreenTargets& t = renderer->GetScreenTargets();
    std::vector<std::string> composites;
    // Three frames are the fewest that show the first target coming round again.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginRender();
        RecordViewport(0, 0, 64, kMotionBlur);
        RunFrame();
        const std::vector<ScreenDraw> draws = ScreenDraws();
        ASSERT_GE(draws.size(), 2u);
        // The last draw brings the picture to the back buffer, so the composite is the one before
        // it.
        composites.push_back(draws[draws.size() - 2].target);
        EXPECT_EQ(draws.back(), (ScreenDraw{"ph_motionblur", BackBuffer()}));
    }
    const std::string first = TargetName(t.motionBlur[0]);
    const std::string second = TargetName(t.motionBlur[1]);
    EXPECT_EQ(composites, (std::vector<std::string>{first, second, first}));
    // Eight weights 1, a, ..., a^7 over their sum.
    const float a = renderer->GetPacketManager().motionBlurSettings[1].x;
    // With a = 0.5, for instance, the sum is 1.9921875 and entry 1 is about 0.251. The factor is
    // read from the settings, so the check does not depend on its value.
    float sum = 0.0f;
    for (int i = 0; i < 8; ++i)
        sum += std::pow(a, static_cast<float>(i));
    EXPECT_FLOAT_EQ(renderer->GetPacketManager().sampleOffsetWeight[1].z, a / sum);

    renderer->BeginRender();
    // Half the width of the 64 pixel screen: the blur flag is set, yet the last draw is a plain
    // copy.
    RecordViewport(0, 0, 32, kMotionBlur);
    RunFrame();
    // The composite went to a motion-blur target all the same: its picture reaches the screen.
    EXPECT_EQ(ScreenDraws().back(), (ScreenDraw{"ph_2d", BackBuffer()}));
}
