/*
 * Runs the statistics overlay through the renderer's overlay viewport and inspects the rectangles
 * and texts it draws. What appears depends on gData.debugFlags and gData.buildFlags, which the
 * fixture clears before each test; the frame rate comes from the time step given to DrawViewport.
 * The recording renderer keeps the drawn items, and DrawFrames leaves those of the last frame. The
 * text formatters are also called directly.
 */
#include "engine/render/FrameStatsOverlay.h"

#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DrawnRect {
    Vec2f from;
    Vec2f to;
    Float4 colour;
    float depth;
};

struct DrawnText {
    Vec2f position;
    std::string text;
};

// The null back end, keeping what the overlay drew with where it drew it.
class OverlayRecordingRenderer : public NullRenderer_Z {
public:
    void DrawRect2D(const Vec2f& from, const Vec2f& to, const Vec2f& uv0, const Vec2f& uv1, const Float4& colour0,
                    const Float4& colour1, float depth, int32_t flag) override
    {
        NullRenderer_Z::DrawRect2D(from, to, uv0, uv1, colour0, colour1, depth, flag);
        rects.push_back({from, to, colour0, depth});
    }
    void DrawString(const Vec2f& position, const char* text, const Float4& colour, float depth, float scale,
                    int32_t flag) override
    {
        NullRenderer_Z::DrawString(position, text, colour, depth, scale, flag);
        // The text is copied into a string, so the record does not depend on the caller's buffer.
        texts.push_back({position, text});
    }

    std::vector<DrawnRect> rects;
    std::vector<DrawnText> texts;
};

class FrameStatsOverlayTest : public ::testing::Test {
protected:
    TestConsole console;
    OverlayRecordingRenderer renderer;
    // These initialisers run when the fixture is constructed, before SetUp changes the globals, so
    // TearDown can put the earlier values back.
    uint32_t savedBuildFlags = gData.buildFlags;
    float savedTotalTime = gData.totalTime;

    void SetUp() override
    {
        renderer.Init(640, 480);
        gData.debugFlags[0] = 0;
        gData.buildFlags = 0;
    }
    void TearDown() override
    {
        gData.buildFlags = savedBuildFlags;
        gData.totalTime = savedTotalTime;
    }

    // Frames of the overlay viewport at a steady rate; what the last one drew is kept.
    void DrawFrames(int count, float fps)
    {
        for (int i = 0; i < count; ++i) {
            renderer.rects.clear();
            renderer.texts.clear();
            // The time step is the inverse of the rate, so fps must not be zero.
            renderer.DrawViewport(Renderer_Z::kOverlayViewport, 1.0f / fps);
        }
    }

    int RedBars() const
    {
        // A bar is recognised by full red, no green, half alpha and depth 0.1; each match adds 1
        // to the count.
        int bars = 0;
        for (const DrawnRect& r : renderer.rects)
            bars += r.colour.x == 1.0f && r.colour.y == 0.0f && r.colour.w == 0.5f && r.depth == 0.1f;
        return bars;
    }
};

} // namespace

TEST_F(FrameStatsOverlayTest, LowFrameRatesShowRedBarsUnlessTheTargetIsHalved)
{
    gData.debugFlags[0] = FrameStatsOverlay::kDebugFlagStatistics;
    DrawFrames(30, 45.0f);
    ASSERT_EQ(RedBars(), 4);
    const DrawnRect& right = renderer.rects[1];
    // On the 640 by 480 screen the right bar starts at x = 624 and ends at y = 464, one bar width
    // in from the edges.
    EXPECT_EQ(right.from.x, 640.0f - 16.0f);
    EXPECT_EQ(right.to.y, 480.0f - 16.0f);

    // The same 45 frames a second now count as fast enough, and one frame suffices for the bars to
    // go.
    gData.buildFlags = FrameStatsOverlay::kVideoFlagHalfRate;
    DrawFrames(1, 45.0f);
    EXPECT_EQ(RedBars(), 0);
}

TEST_F(FrameStatsOverlayTest, NothingIsDrawnWithoutTheDisplayFlags)
{
    // 20 frames a second is well below the rate that brings up the bars, so the cleared flags
    // alone keep the screen empty.
    DrawFrames(30, 20.0f);
    EXPECT_TRUE(renderer.rects.empty());
    EXPECT_TRUE(renderer.texts.empty());
}

TEST_F(FrameStatsOverlayTest, TextsAreFormattedAtMostTenTimesASecond)
{
    gData.debugFlags[0] = FrameStatsOverlay::kDebugFlagStatistics;
    gData.totalTime = 3725.0f;
    DrawFrames(60, 60.0f);
    // 60 frames at 60 a second make one second, so ten rebuilds are the most allowed. The lower
    // bound catches text that is rebuilt too rarely.
    EXPECT_LE(renderer.frameStats.GetRebuildCount(), 10u);
    EXPECT_GE(renderer.frameStats.GetRebuildCount(), 9u);
    EXPECT_STREQ(renderer.frameStats.Text(FrameStatsOverlay::kLineTime), "\xB5Time:  1h02m05s");
    ASSERT_FALSE(renderer.texts.empty());
    EXPECT_EQ(renderer.texts[0].text, "\xB5Time:  1h02m05s");
    EXPECT_EQ(renderer.texts[0].position.x, 640.0f - 210.0f);
    EXPECT_EQ(renderer.texts[0].position.y, 480.0f - 24.0f);
}

TEST_F(FrameStatsOverlayTest, MemoryIsShownInMebibytesWithOneTruncatedDecimal)
{
    // 3932160 / 1048576 is 3.75, which is cut to 3.7 and not rounded to 3.8.
    EXPECT_EQ(FormatStatsMebibytes("Largest Block", 3932160), "\xB5Largest Block: 3.7 Mo");
    // The literal is split because F is a hex digit and would otherwise be read as part of the
    // \xB5 escape.
    EXPECT_EQ(FormatStatsMebibytes("Free Mem", 0), "\xB5" "Free Mem: 0.0 Mo");
    renderer.frameStats.sources.largestFreeBlock = [] { return uint64_t{3932160}; };
    gData.debugFlags[0] = FrameStatsOverlay::kDebugFlagStatistics;
    DrawFrames(1, 60.0f);
    EXPECT_STREQ(renderer.frameStats.Text(FrameStatsOverlay::kLineLargestBlock), "\xB5Largest Block: 3.7 Mo");
}

TEST_F(FrameStatsOverlayTest, TheConsoleEchoShowsTheLastLinesNewestLowest)
{
    // The empty line takes up no row: the long line, cut to 63 characters, is drawn lowest at y =
    // 300, and the older one sits 10 above it.
    console->AppendHistory("older line", false);
    console->AppendHistory(std::string(100, 'x').c_str(), false);
    console->AppendHistory("", false);
    gData.debugFlags[0] = FrameStatsOverlay::kDebugFlagConsoleEcho;
    DrawFrames(1, 60.0f);
    ASSERT_GE(renderer.texts.size(), 2u);
    EXPECT_EQ(renderer.texts[0].text, std::string(63, 'x'));
    EXPECT_EQ(renderer.texts[0].position.x, 10.0f);
    EXPECT_EQ(renderer.texts[0].position.y, 300.0f);
    EXPECT_EQ(renderer.texts[1].text, "older line");
    EXPECT_EQ(renderer.texts[1].position.y, 290.0f);
}

TEST(FrameStatsTime, HoursTakeTwoCharacters)
{
    EXPECT_EQ(FormatStatsTime(3725.0f), "\xB5Time:  1h02m05s");
    // Seconds are cut, not rounded, so 59.9 stays at 59 and does not carry into the minutes.
    EXPECT_EQ(FormatStatsTime(59.9f), "\xB5Time:  0h00m59s");
    EXPECT_EQ(FormatStatsTime(36000.0f), "\xB5Time: 10h00m00s");
}
