/*
 * Runs the debug console commands as typed lines and checks both the answer and the effect: flag
 * bits in gData, captures in the render log, files in a temporary folder, calls on the renderer,
 * and input device settings. The fixture puts its own renderer and input manager into the gData
 * slots, sets the output path and registers the commands before each test. An answer of false
 * stands for a refused line, which must leave the checked state as it was.
 */
#include "engine/main/DebugCommands.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// The null back end, with the gamma calls written down.
class GammaRecorder : public NullRenderer_Z {
public:
    void SetGammaRamp(float b, float c, float g) override { Record("ramp", b, c, g); }
    void SetBrightness(float v) override { Record("brightness", v); }
    void SetContrast(float v) override { Record("contrast", v); }
    void SetGamma(float v) override { Record("gamma", v); }
    void UpdateResource() override { calls.emplace_back("update"); }

    std::vector<std::string> calls;

private:
    // The -9 defaults mark arguments that a call does not have, so "gamma 2.2 -9 -9" is a call
    // with one number.
    void Record(const char* what, float a, float b = -9.0f, float c = -9.0f)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%s %g %g %g", what, a, b, c);
        calls.emplace_back(line);
    }
};

// The two slots are declared after the renderer and the input they point to. Members are destroyed
// in reverse order, so the slots go first, while both objects still live.
class DebugCommandsTest : public ::testing::Test {
protected:
    TestConsole console;
    ScopedPaths paths;
    TempFolder folder;
    GammaRecorder renderer;
    InputPlatForm_Z input;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ScopedSlot<InputPlatForm_Z> inputSlot{gData.inputManager, &input};

    void SetUp() override
    {
        // The expected words in the flag table build on this start value, so a change here changes
        // the whole table.
        gData.debugFlags[0] = 0x45000u;
        gData.debugFlags[1] = 0;
        ScopedPaths::Set(kPathOutput, folder.Path().c_str());
        ScreenShotNumber() = 1;
        RegisterDebugCommands(*console);
        renderer.Init(640, 480);
    }

    // Reads the names back from the last frame of the render log only, so all captures of a test
    // must fall in one frame. A capture without a name gives an empty string, which differs from
    // no capture at all.
    std::vector<std::string> Captures()
    {
        std::vector<std::string> captures;
        for (const std::string& line : renderer.GetLog().LastFrameLines()) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind("Capture ", 0) == 0)
                captures.push_back(line.substr(8));
        }
        return captures;
    }
};

} // namespace

TEST_F(DebugCommandsTest, FlagCommandsReadTheirWordsByForm)
{
    // The commands read their words in different ways. One word after DisplayFPS sets the bit for
    // "1" and clears it for "yes", while PosPersoDebug refuses any count but one. DisplayFrameBar
    // 0 still turns its bit 0x20 on, so its word is not read as off. EnableDebugMOuse works the
    // other way round: ON clears 0x40000 and off sets it.
    struct Case {
        const char* line;
        bool answer;
        uint32_t low;
        uint32_t high;
    };
    // Each line starts from the flags that the one before left.
    const Case cases[] = {
        {"DisplayFPS", true, 0x45010, 0},
        {"DisplayFPS", true, 0x45000, 0},
        {"DisplayFPS 1", true, 0x45010, 0},
        {"DisplayFPS 1", true, 0x45010, 0},
        {"DisplayFPS 0", true, 0x45000, 0},
        {"DisplayFPS yes", true, 0x45000, 0},
        {"DisplayFPS 1 2", true, 0x45010, 0},
        {"PosPersoDebug", false, 0x45010, 0},
        {"PosPersoDebug 1 2", false, 0x45010, 0},
        {"PosPersoDebug x", true, 0x45010, 0},
        {"PosPersoDebug 1", true, 0x45018, 0},
        {"PosPersoDebug 0", true, 0x45010, 0},
        {"DoSkelDynamic off", true, 0x44010, 0},
        {"DoSkelDynamic ON", true, 0x45010, 0},
        {"DoSkelDynamic", true, 0x44010, 0},
        {"DoSkelDynamic", true, 0x45010, 0},
        {"EnableDebugMOuse ON", true, 0x05010, 0},
        {"EnableDebugMOuse off", true, 0x45010, 0},
        {"EnableDebugMOuse 1", true, 0x05010, 0},
        {"EnableDebugMOuse 0", true, 0x45010, 0},
        {"EnableDebugMOuse 1 2", false, 0x45010, 0},
        {"EnableDebugMOuse", false, 0x45010, 0},
        {"EnablePopupMenu", true, 0x145010, 0},
        {"EnablePopupMenu 0", true, 0x45010, 0},
        {"EnablePopupMenu 1 1", false, 0x45010, 0},
        {"DisplayFrameBar 0", true, 0x45030, 0},
        {"SkipMOvie whatever words", true, 0x45430, 0},
        {"DisplayStreamPOPing 1", true, 0x45430, 2},
        {"DisplayStreamPOPing", true, 0x45430, 0},
        {"EnableTSProfiler 1", true, 0x65430, 0},
        {"DrawTEXInfos", true, 0x8065430, 0},
        {"DisableConsole On", true, 0x8065470, 0},
        {"DisableConsole Off", true, 0x8065430, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(console.Run(c.line), c.answer);
        // Both words are compared after refused lines too, so "PosPersoDebug 1 2" has to leave
        // 0x45010 untouched.
        EXPECT_EQ(gData.debugFlags[0], c.low);
        EXPECT_EQ(gData.debugFlags[1], c.high);
    }
}

TEST_F(DebugCommandsTest, ScreenShotsAreNumberedInTheOutputFolder)
{
    // ScreenShot and SS draw on one counter, giving 001 to 003. The shot with its own name takes
    // no number, so the next one is 4.
    EXPECT_TRUE(console.Run("ScreenShot"));
    EXPECT_TRUE(console.Run("ScreenShot"));
    EXPECT_TRUE(console.Run("SS"));
    EXPECT_TRUE(console.Run("ScreenShot named.tga"));
    const std::vector<std::string> expected = {folder / "KIVRA_001.TGA", folder / "KIVRA_002.TGA",
                                               folder / "KIVRA_003.TGA", folder / "named.tga"};
    EXPECT_EQ(Captures(), expected);
    EXPECT_EQ(ScreenShotNumber(), 4);
}

TEST_F(DebugCommandsTest, CaptureFrameAsksForANumberedCaptureWithoutAName)
{
    // The renderer receives an empty name, and the screenshot counter does not move.
    EXPECT_TRUE(console.Run("CaptureFrame"));
    EXPECT_EQ(Captures(), std::vector<std::string>{""});
    EXPECT_EQ(ScreenShotNumber(), 1);
}

TEST_F(DebugCommandsTest, ScreenShotRefusesNamesWithAPath)
{
    // The name is joined to the output folder, so anything that could lead out of it is refused:
    // both kinds of slash, a drive colon and a bare "..".
    for (const char* line : {"ScreenShot ../up.tga", "ScreenShot sub/x.tga", "ScreenShot sub\\x.tga",
                             "ScreenShot C:x.tga", "ScreenShot /tmp/x.tga", "ScreenShot .."}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    // Without an output folder even a numbered shot is refused, and it must not use up number 1.
    ScopedPaths::Set(kPathOutput, "");
    EXPECT_FALSE(console.Run("ScreenShot"));
    EXPECT_TRUE(Captures().empty());
    EXPECT_EQ(ScreenShotNumber(), 1);
}

TEST_F(DebugCommandsTest, CleanTempPicDeletesOnlyTheShots)
{
    // A shot is a file whose name begins with KIVRA and ends with .TGA, in either case. KIVRAX.TGA
    // shows that the underscore is not needed, and MY_KIVRA_1.TGA that the match is at the start.
    for (const char* name : {"KIVRA_001.TGA", "kivra_7.tga", "KIVRAX.TGA", "KIVRA_001.TGA.bak", "other.tga",
                             "KIV.TGA", "MY_KIVRA_1.TGA"})
        folder.Write(name, "pixels");
    // A folder with a matching name has to stay, and so does a matching file one level down.
    std::filesystem::create_directory(folder / "KIVRA_DIR.TGA");
    std::filesystem::create_directory(folder / "sub");
    folder.Write("sub/KIVRA_002.TGA", "pixels");

    EXPECT_TRUE(console.Run("CleanTempPic"));
    for (const char* gone : {"KIVRA_001.TGA", "kivra_7.tga", "KIVRAX.TGA"})
        EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
    for (const char* kept : {"KIVRA_001.TGA.bak", "other.tga", "KIV.TGA", "MY_KIVRA_1.TGA", "KIVRA_DIR.TGA",
                             "sub/KIVRA_002.TGA"})
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
}

TEST_F(DebugCommandsTest, GammaCommandsTakeTheirNumbersOrDefaults)
{
    struct Case {
        const char* line;
        bool answer;
        const char* call;       // null: no call
    };
    // No words means the defaults, and a wrong count is refused. Words that are not numbers differ
    // by command: "SetGammaRamp a b c" answers true but makes no call, while "SetBrightness up"
    // answers false.
    const Case cases[] = {
        {"SetGammaRamp 0.1 1.2 1.5", true, "ramp 0.1 1.2 1.5"},
        {"SetGammaRamp", true, "ramp 0 1 1"},
        {"SetGammaRamp 1 2", false, nullptr},
        {"SetGammaRamp a b c", true, nullptr},
        {"SetBrightness 0.25", true, "brightness 0.25 -9 -9"},
        {"SetBrightness", true, "brightness 0 -9 -9"},
        {"SetBrightness up", false, nullptr},
        {"SetContrast", true, "contrast 1 -9 -9"},
        {"SetGAmma", true, "gamma 1 -9 -9"},
        {"SetGAmma 2.2", true, "gamma 2.2 -9 -9"},
        {"SetGAmma 1 2", false, nullptr},
        {"UpdateRes", true, "update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case expects exactly one call or none, so calls left from the case before would
        // fail it.
        renderer.calls.clear();
        EXPECT_EQ(console.Run(c.line), c.answer);
        if (c.call)
            EXPECT_EQ(renderer.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(renderer.calls.empty());
    }
}

TEST_F(DebugCommandsTest, RendererSwitches)
{
    EXPECT_TRUE(console.Run("SwitchScreenMode 1"));
    EXPECT_FLOAT_EQ(renderer.displayAspect, 16.0f / 9.0f);
    // The aspect is already 16:9 here, so this shows that an unknown word is accepted and does not
    // bring back 4:3.
    EXPECT_TRUE(console.Run("SwitchScreenMode wide"));
    EXPECT_FLOAT_EQ(renderer.displayAspect, 16.0f / 9.0f);
    EXPECT_FALSE(console.Run("SwitchScreenMode"));
    EXPECT_TRUE(console.Run("SwitchScreenMode 0"));
    EXPECT_FLOAT_EQ(renderer.displayAspect, 4.0f / 3.0f);

    const uint32_t vsync = Renderer_Z::kFlagVsync;
    EXPECT_TRUE(console.Run("EnableVSYnc"));
    EXPECT_EQ(renderer.GetFlags() & vsync, 0u);
    // A word other than 1 leaves vsync off, and only the line with 1 below turns it on.
    EXPECT_TRUE(console.Run("EnableVSYnc x"));
    EXPECT_EQ(renderer.GetFlags() & vsync, 0u);
    EXPECT_TRUE(console.Run("EnableVSYnc 1"));
    EXPECT_EQ(renderer.GetFlags() & vsync, vsync);

    // The debug viewport is the overlay: shown while the bit is set, hidden again after.
    const Viewport_Z& overlay = renderer.GetViewport(Renderer_Z::kOverlayViewport);
    EXPECT_TRUE(console.Run("EnableDebugViewport"));
    EXPECT_EQ(renderer.debugWord, Renderer_Z::kDebugWordViewport);
    EXPECT_TRUE(overlay.IsDrawn());
    EXPECT_TRUE(console.Run("EnableDebugViewport"));
    EXPECT_EQ(renderer.debugWord, 0u);
    EXPECT_FALSE(overlay.IsDrawn());
}

TEST_F(DebugCommandsTest, EnableBloomEffectSwitchesEveryViewport)
{
    auto bloomCount = [this] {
        int count = 0;
        for (int32_t i = 0; i < Renderer_Z::kViewportCount; ++i)
            count += (renderer.GetViewport(i).flags & Viewport_Z::kFlagBloom) != 0;
        return count;
    };
    // One viewport is made to differ first. Flipping each viewport on its own then leaves only
    // number 2 lit, a count of 1, where setting all to one common value would give none or all.
    renderer.GetViewport(2).flags &= ~Viewport_Z::kFlagBloom;
    EXPECT_TRUE(console.Run("EnableBloomEffect"));
    EXPECT_EQ(bloomCount(), 1);
    EXPECT_TRUE(console.Run("EnableBloomEffect 1"));
    EXPECT_EQ(bloomCount(), Renderer_Z::kViewportCount);
    // A refused line must not switch some of the viewports before it fails.
    EXPECT_FALSE(console.Run("EnableBloomEffect 0 1"));
    EXPECT_EQ(bloomCount(), Renderer_Z::kViewportCount);
    EXPECT_TRUE(console.Run("EnableBloomEffect 0"));
    EXPECT_EQ(bloomCount(), 0);
}

TEST_F(DebugCommandsTest, SwapStartButtonSwapsTheCodesOfOneDevice)
{
    input.AddDevice();
    input.AddDevice();
    input.devices[1].startButton = InputPlatForm_Z::kStartButtonB;
    EXPECT_TRUE(console.Run("SwapStartButton 1"));
    EXPECT_EQ(input.devices[1].startButton, InputPlatForm_Z::kStartButtonA);
    EXPECT_EQ(input.devices[0].startButton, InputPlatForm_Z::kStartButtonA);
    // The index is cut to a whole number, not rounded: 0.9 picks device 0.
    EXPECT_TRUE(console.Run("SwapStartButton 0.9"));
    EXPECT_EQ(input.devices[0].startButton, InputPlatForm_Z::kStartButtonB);
    // Two devices have indices 0 and 1, so 2 is the first one out of range.
    for (const char* refused : {"SwapStartButton 2", "SwapStartButton -1", "SwapStartButton", "SwapStartButton x"})
        EXPECT_FALSE(console.Run(refused)) << refused;
}

TEST_F(DebugCommandsTest, DynamicsSwitchesToggle)
{
    // This must be a copy: a reference would change along with the switches and make the
    // comparisons below meaningless.
    const DynamicsSwitches before = GetDynamicsSwitches();
    EXPECT_TRUE(console.Run("PauseTheDynamics"));
    EXPECT_TRUE(console.Run("DisplaySurfaceBox"));
    EXPECT_NE(GetDynamicsSwitches().paused, before.paused);
    EXPECT_NE(GetDynamicsSwitches().surfaceBox, before.surfaceBox);
    EXPECT_EQ(GetDynamicsSwitches().dynamicInfo, before.dynamicInfo);
    // The switches outlive the test, so they are put back by hand. The checks above do not end the
    // test when they fail, so this line is still reached.
    GetDynamicsSwitches() = before;
    for (const char* idle : {"BoxPatchClip", "NbHandle", "DeltaTime", "DrawMemGraph", "DisplayMemStatus"})
        EXPECT_TRUE(console.Run(idle)) << idle;
}
