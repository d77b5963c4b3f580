/*
 * Runs the fxtool commands in process through RunFxTool and checks the returned code, the printed
 * text and, for headless OpenGL runs, the pixels of the captured picture. Most tests write a scene
 * or script into a TempFolder, pass its path along with the command, then read the report from out
 * or the reason for a refusal from error. LinesStarting picks the report lines a test cares about,
 * while Capture and LitPixels read the TGA files. A picture test checks its first run for
 * kFxToolFailed before it asserts success, so a machine without an OpenGL context skips it.
 * Expected numbers are compared as printed text, so a changed format breaks a test just as a
 * changed result does.
 */
#include "tools/weather/FxTool.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

/// The lines of out that start with prefix.
std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix)
{
    // Lines come back without their newline and in the order they were printed, which lets callers
    // compare the whole vector and so check order and count as well as content.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        // For a last line without a newline, end is npos and end - at is still a huge count, which
        // substr cuts down to what is left of the text.
        const std::string line = out.substr(at, end - at);
        // Searching backwards from position 0 can match at position 0 alone, so this is a
        // starts-with test. Leading spaces belong to the prefix: " tank " and "  voice " select
        // different levels of the report.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
        // The npos case needs its own branch: npos + 1 wraps to 0, and the loop would start over
        // without end.
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

// The two console lines name frames 1 and 2, so the effects are off for the middle one of three
// frames. The clock must still advance by 1/30 there: 0.0333, 0.0667, 0.1000.
TEST(FxTool, FxAtAChosenFrameHidesTheRecordsWhileTheClockRunsOnAndTheNextShowsThemAgain)
{
    TempFolder folder;
    const std::string scene = folder.Write("scene.txt", "camera 0 1 -10\n"
                                                        "material 0 0 1 1\n"
                                                        "emitter 11 0 0 0 5 4      // sprites\n"
                                                        "ribbons 11 0 0 1 5 2 3\n"
                                                        "trail 40 1\n"
                                                        "projection 21 0 1\n"
                                                        "owntank 100 18 0 -5\n"
                                                        "viewports 2\n"
                                                        "console 1 FX\n"
                                                        "console 2 FX\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"frame", scene, "3"}, out, error), kFxToolOk) << error;
    EXPECT_EQ(LinesStarting(out, "frame "),
              (std::vector<std::string>{"frame 0 clock 0.0333", "frame 1 clock 0.0667", "frame 2 clock 0.1000"}));
    EXPECT_EQ(LinesStarting(out, "console "), (std::vector<std::string>{"console FX true", "console FX true"}));
    // Two viewports over three frames give six groups of four pass lines. Groups three and four
    // belong to frame 1: its passes are still printed, but with 0 records, and frame 2 returns to
    // the counts of frame 0.
    EXPECT_EQ(LinesStarting(out, "  pass "),
              (std::vector<std::string>{"  pass 1 records 1", "  pass 2 records 3", "  pass 3 records 0", "  pass 4 records 1",
                                        "  pass 1 records 1", "  pass 2 records 3", "  pass 3 records 0", "  pass 4 records 1",
                                        "  pass 1 records 0", "  pass 2 records 0", "  pass 3 records 0", "  pass 4 records 0",
                                        "  pass 1 records 0", "  pass 2 records 0", "  pass 3 records 0", "  pass 4 records 0",
                                        "  pass 1 records 1", "  pass 2 records 3", "  pass 3 records 0", "  pass 4 records 1",
                                        "  pass 1 records 1", "  pass 2 records 3", "  pass 3 records 0", "  pass 4 records 1"}));
    // A view with effects on holds 1 + 3 + 0 + 1 = 5 records, so entries 0 to 4 are the first view
    // of frame 0 and entry 5 opens the next view.
    const auto records = LinesStarting(out, "   kind ");
    // Stops the test here when records are missing, because the lines below index the vector
    // directly.
    ASSERT_GE(records.size(), 6u);
    // A strip of n vertices makes n - 2 triangles, here 40 and 38. The sprites below are a list
    // with 4 vertices and 2 triangles each: 4 sprites give 16 and 8, and the 100 of the owntank
    // line give 400 and 200. The ribbon strip starts at vertex 16, right behind the 16 sprite
    // vertices.
    EXPECT_EQ(records[0], "   kind 18 state 40 layer 27 flags 0x1d depth 20000 strip start 1 vertices 40 triangles 38 stride 56");
    EXPECT_EQ(records[1], "   kind 19 state 0 layer 11 flags 0x1d depth 0 list start 0 vertices 16 triangles 8 stride 32");
    EXPECT_EQ(records[2], "   kind 19 state 0 layer 11 flags 0x1d depth 0 strip start 16 vertices 14 triangles 12 stride 32");
    EXPECT_EQ(records[3], "   kind 2 state 40 layer 18 flags 0x1d depth 5 list start 0 vertices 400 triangles 200 stride 32");
    // The first 40 characters end just after the flags, so the depth and the vertex counts of the
    // projection record are left open here.
    EXPECT_EQ(records[4].substr(0, 40), "   kind 21 state 0 layer 21 flags 0x1c d");
}

// Checks the report for several weather items in one frame: tank counts, voices, two registers and
// two of the draw records.
TEST(FxTool, WeatherTanksPrintTheirCountsVoicesAndRegistersEachFrame)
{
    TempFolder folder;
    const std::string scene = folder.Write("scene.txt", "camera 0 2 0\n"
                                                        "material 0 0 1 1\n"
                                                        "param 5009 8\n"
                                                        "param 5027 -1\n"
                                                        "snow 12000 0.25\n"
                                                        "splash 1024 0.25\n"
                                                        "thunder 16 0.96\n"
                                                        "cloudtop 0 0 40 50 30 0.2\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"frame", scene, "1"}, out, error), kFxToolOk) << error;
    // The active count is the capacity times the share in the scene line: 12000 x 0.25 = 3000 and
    // 1024 x 0.25 = 256. The scene has no rain line, yet a rain tank is expected, with 12 times
    // the splash tank's numbers: 12288 and 3072. Thunder counts as running even with 0 active.
    EXPECT_EQ(LinesStarting(out, " tank "),
              (std::vector<std::string>{" tank SpecialEffectsSnowTank_G capacity 12000 active 3000 running 1 layer 18 material 0",
                                        " tank SpecialEffectsRainTank_G capacity 12288 active 3072 running 1 layer 16 material 0",
                                        " tank SpecialEffectsSplashTank_G capacity 1024 active 256 running 1 layer 17 material 0",
                                        " tank SpecialEffectsThunder_G capacity 16 active 0 running 1 layer 23 material 0"}));
    EXPECT_EQ(LinesStarting(out, "  voice "),
              (std::vector<std::string>{"  voice 0 slot 0 sound 104 volume 0.3750", "  voice 1 slot 1 sound 105 volume 0.1250",
                                        "  voice 0 slot 2 sound 103 volume 0.0200"}));
    EXPECT_NE(out.find("  c4 0.0000 2.0000 8.0000 0.0000\n  c5 0.0000 2.0000 0.0000 8.0000\n"), std::string::npos) << out;
    // The 25 vertices and 32 triangles fit a grid of 5 by 5 points: 4 x 4 cells with 2 triangles
    // each.
    EXPECT_NE(out.find("kind 19 state 50 layer 38 flags 0x1d depth -20000 list start 0 vertices 25 triangles 32 stride 64"),
              std::string::npos)
        << out;
    // The vertex count follows the snow tank's capacity, 12000 x 4 = 48000, while the triangle
    // count follows the active flakes, 3000 x 2 = 6000.
    EXPECT_NE(out.find("kind 19 state 0 layer 18 flags 0x1d depth 0 list start 0 vertices 48000 triangles 6000 stride 32"),
              std::string::npos)
        << out;
}

// Replays a page script and compares the ranges and strips that are left at its end. Ids count
// placements from 0, so a is 0, d is 3 and e is 4.
TEST(FxTool, PagesReplayPlacesAndReleasesAndShowsTheStrips)
{
    TempFolder folder;
    // A placement takes its vertices plus 2. So a gets 0 to 100, b 100 to 150, c 150 to 300 and d
    // 300 to 400. Releasing c frees 150 places, but e needs 152 and therefore goes behind d, to
    // 400 to 552. The last line asks for 2047 + 2 = 2049 and must be refused.
    const std::string script = folder.Write("pages.txt", "place a 98\nplace b 48\nplace c 148\nplace d 98\n"
                                                         "release c\nplace e 150\nrelease b\nplace big 2047\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"pages", script}, out, error), kFxToolOk) << error;
    EXPECT_NE(out.find("place big 2047 refused\n"), std::string::npos) << out;
    // Ranges that touch are drawn as one strip, from one vertex inside the first to one vertex
    // inside the last. For d and e that is 301 up to 551, so 98 + 2 + 150 = 250 vertices. The gap
    // left by b and c keeps a in a strip of its own.
    EXPECT_NE(out.find("page 0\n range 0 100 id 0\n range 300 400 id 3\n range 400 552 id 4\n"
                       " strip start 1 vertices 98\n strip start 301 vertices 250\n"),
              std::string::npos)
        << out;
}

/// A 32-bit TGA capture of a headless frame: its size and its pixels (blue, green, red, alpha).
struct Capture {
    // Holds the whole file including the 18 header bytes, so pixel offsets into it start at 18.
    std::vector<uint8_t> file;
    int width = 0;
    int height = 0;
    bool topDown = false;
    /// False when the file is not a whole capture.
    bool Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The header bytes are read by index below, so a shorter file is turned away first. A file
        // that could not be opened ends here too, since it reads as empty.
        if (file.size() < 18u)
            return false;
        // Sizes are stored low byte first. The shift binds tighter than the or, so bytes 160 and 0
        // give 160, and bytes 0 and 1 give 256.
        width = file[12] | file[13] << 8;
        height = file[14] | file[15] << 8;
        // Bit 0x20 of the descriptor byte says that the first stored row is the top one. Without
        // it, rows run from the bottom up.
        topDown = (file[17] & 0x20) != 0;
        // The size must match exactly, so both a cut-off file and one with extra bytes fail. A
        // picture of 160 by 120 needs 18 + 160 x 120 x 4 = 76818 bytes.
        return file.size() == 18u + static_cast<size_t>(width * height * 4);
    }
    /// The pixel at x, y counted from the picture's top left.
    const uint8_t* At(int x, int y) const
    {
        // Turns the row for files stored from the bottom up: with height 120, y 0 reads stored row
        // 119. There is no range check, so x and y must lie inside the picture and Read must have
        // returned true before.
        const int row = topDown ? y : height - 1 - y;
        return &file[18 + (static_cast<size_t>(row) * width + x) * 4];
    }
};

// Places the two kinds of item in opposite corners, so that a mirrored or upside-down picture
// fails as surely as an empty one.
TEST(FxTool, AHeadlessFrameShowsTheBillboardsAndTheRibbon)
{
    TempFolder folder;
    // Seen from 10 m behind the origin: four sprites up and left, a ribbon down and right.
    const std::string scene = folder.Write("scene.txt", "camera 0 0 -10\n"
                                                        "material 0 0 1 1\n"
                                                        "emitter 15 0 -4 2 0 4\n"
                                                        "ribbons 15 0 1 -3 0 1 5\n");
    const std::string shot = folder / "fx.tga";
    std::string out;
    std::string error;
    const int code = RunFxTool({"frame", scene, "2", "--gl", shot}, out, error);
    // This check has to come before the assertion below, which would otherwise report a machine
    // without a context as a failed test.
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    Capture capture;
    ASSERT_TRUE(capture.Read(shot)) << shot;
    const int width = capture.width;
    const int height = capture.height;
    // Bright pixels counted in the four quarters of the screen, top left first.
    int quarters[4] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = capture.At(x, y);
            // All three colours must be above half, so dim edges of the items are not counted. The
            // index adds 2 for the lower half and 1 for the right half: bottom right is 2 + 1 = 3.
            if (p[0] > 128 && p[1] > 128 && p[2] > 128)
                ++quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
        }
    }
    EXPECT_GT(quarters[0], 100) << "the billboards";
    EXPECT_GT(quarters[3], 20) << "the ribbon";
    // The other two quarters must hold no bright pixel at all, so stray geometry fails the test
    // even when both items are drawn in place.
    EXPECT_EQ(quarters[1], 0);
    EXPECT_EQ(quarters[2], 0);
}

/// The pixels of a TGA capture that are not black; -1 when the file is not a whole capture.
int LitPixels(const std::string& path)
{
    // Failure is -1 rather than 0, so that an unreadable capture cannot pass for a black picture.
    // The callers compare with 0 or ask for more than some hundreds of pixels, and -1 fails both.
    Capture capture;
    if (!capture.Read(path))
        return -1;
    int lit = 0;
    // Steps from pixel to pixel behind the header. Alpha is left out of the sum, so an opaque
    // black pixel still counts as black. Read has checked the exact size, which keeps the reads at
    // + 1 and at + 2 inside the file.
    for (size_t at = 18; at < capture.file.size(); at += 4)
        lit += capture.file[at] + capture.file[at + 1] + capture.file[at + 2] > 0 ? 1 : 0;
    return lit;
}

// Three scenes share the same camera, material, lighting and parameters and differ in a single
// tank line, so light in the snow or rain picture must come from the tank.
TEST(FxTool, HeadlessFramesWithASnowOrARainTankLightPixelsThatOneWithoutLeavesBlack)
{
    TempFolder folder;
    const std::string setting = "camera 0 0 -10\nmaterial 0 0 1 1\nlighting 7\n"
                                "param 5001 16\nparam 5002 0.3\nparam 5004 1\nparam 5009 8\nparam 5026 -2\n"
                                "param 5027 -1\nparam 5040 16\nparam 5042 12\nparam 5044 0.05\nparam 5045 1.5\n"
                                "param 5046 1\nparam 5047 0.5\nparam 5048 30\nparam 5049 6\nparam 5058 -10\n";
    const std::string bare = folder.Write("bare.txt", setting);
    const std::string snow = folder.Write("snow.txt", setting + "snow 300 1\n");
    const std::string rain = folder.Write("rain.txt", setting + "rain 1024 1\n");
    std::string out;
    std::string error;
    const int code = RunFxTool({"frame", bare, "2", "--gl", folder / "bare.tga"}, out, error);
    // A missing context shows at the first run. Once that has worked, the two runs below must
    // succeed and are asserted instead of skipped.
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    ASSERT_EQ(RunFxTool({"frame", snow, "2", "--gl", folder / "snow.tga"}, out, error), kFxToolOk) << error;
    ASSERT_EQ(RunFxTool({"frame", rain, "2", "--gl", folder / "rain.tga"}, out, error), kFxToolOk) << error;
    // This is the baseline for the counts below: with no tank the picture has to be fully black,
    // or the lit pixels would prove nothing.
    EXPECT_EQ(LitPixels(folder / "bare.tga"), 0);
    // 300 flakes leave sky between them; the streaks fill the volume ahead of the camera.
    const int flakes = LitPixels(folder / "snow.tga");
    // The two bounds work together: more than 500 pixels shows that flakes are drawn, and fewer
    // than 19200 shows that they do not cover everything.
    EXPECT_GT(flakes, 500);
    EXPECT_LT(flakes, 160 * 120);
    EXPECT_GT(LitPixels(folder / "rain.tga"), 500);
}

// Follows a flame's geometry in the first part and the life of a track record, from empty to full,
// in the second.
TEST(FxTool, FlameAndTrackLinesPrintTheFlamesQuadsAndTheTrackRecordsEachFrame)
{
    TempFolder folder;
    // A boosted flame of length 0 along -z, and a wheel driving 0.6 a frame along x.
    const std::string scene = folder.Write("scene.txt", "camera 0 2 -6\n"
                                                        "material 0 0 1 1\n"
                                                        "flame 21 0 0 1 0 0 0 -1 0 0.3 1\n"
                                                        "track 27 0 0 0 0 0.6 0 0.8\n");
    std::string out;
    std::string error;
    // The frame count is just enough. A record has 0 points after the first frame and 2 after the
    // second, and with one more in each of the next 30 it reaches 32 in the last frame.
    ASSERT_EQ(RunFxTool({"frame", scene, "32"}, out, error), kFxToolOk) << error;
    // The corners lie 0.3 x 0.7071 = 0.212 from the flame's centre at height 1, so x is 0.212 to
    // either side and y runs from 0.788 to 1.212. With length 0, the quads keep to z -0.05 and
    // 0.05.
    EXPECT_NE(out.find(" flame 0 length 0.000 colour 1.20 1.20 3.00\n"
                       "  quad 0 0.212 0.788 -0.050 -0.212 0.788 -0.050 0.212 1.212 -0.050 -0.212 1.212 -0.050\n"
                       "  quad 1 0.212 0.788 0.050 -0.212 1.212 0.050 0.212 0.788 0.050 -0.212 1.212 0.050\n"
                       "  quad 2 0.212 1.212 0.050 -0.212 0.788 0.050 0.212 1.212 0.050 -0.212 0.788 0.050\n"),
              std::string::npos)
        << "the sheets lie on their base lines, the cap is drawn\n" << out;
    // The record is made at the first update, takes its first two points at the next, and is
    // finished in the frame that lays its 32nd point, when the next record starts.
    const auto records = LinesStarting(out, "  record ");
    ASSERT_GE(records.size(), 3u) << out;
    EXPECT_EQ(records[0], "  record 0 points 0 state 1 kept 0 opacity 0.000");
    EXPECT_EQ(records[1], "  record 0 points 2 state 1 kept 0 opacity 1.000");
    // Finds the first line that shows a full record. The spaces around the number keep the match
    // to exactly 32 points. If there is none, full ends at the size of the vector.
    size_t full = 0;
    while (full < records.size() && records[full].find(" points 32 ") == std::string::npos)
        ++full;
    // Covers two cases at once: no full record was found, or no line follows it. The next line is
    // needed because the new record has to show up in the same frame.
    ASSERT_LT(full + 1, records.size()) << out;
    EXPECT_EQ(records[full], "  record 0 points 32 state 2 kept 1 opacity 1.000");
    EXPECT_EQ(records[full + 1], "  record 1 points 2 state 1 kept 0 opacity 1.000");
    EXPECT_NE(records[full - 1].find(" state 1 kept 0 "), std::string::npos) << "growing until then";
}

// Tells the two flames apart by colour. Their scene lines differ in the x position and in the last
// number, 0 for normal and 1 for boosted.
TEST(FxTool, AHeadlessFrameShowsANormalFlameYellowAndABoostedOneWhite)
{
    TempFolder folder;
    // Two flames pointing up, seen from 6 m: the normal one left, the boosted one right.
    const std::string scene = folder.Write("scene.txt", "camera 0 1 -6\n"
                                                        "material 0 0 1 1\n"
                                                        "flame 15 0 -1.5 0.5 0 0 1 0 1 0.3 0\n"
                                                        "flame 15 0 1.5 0.5 0 0 1 0 1 0.3 1\n");
    const std::string shot = folder / "flames.tga";
    std::string out;
    std::string error;
    const int code = RunFxTool({"frame", scene, "2", "--gl", shot}, out, error);
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    Capture capture;
    ASSERT_TRUE(capture.Read(shot)) << shot;
    const int width = capture.width;
    const int height = capture.height;
    // Lit pixels of each half, by colour: blue, green, red in the file.
    int yellow[2] = {};
    int white[2] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = capture.At(x, y);
            // Yellow and white both have strong green and red, so darker pixels, such as
            // background and faded edges, are passed over before the blue value is looked at.
            if (p[1] < 200 || p[2] < 200)
                continue;
            // The half picks the counter and the blue value picks the array: below 150 the pixel
            // counts as yellow, otherwise as white.
            const int half = x < width / 2 ? 0 : 1;
            (p[0] < 150 ? yellow : white)[half] += 1;
        }
    }
    // The zero checks pair with the counts: the left half must hold no white and the right half no
    // yellow, so swapped or equally coloured flames fail.
    EXPECT_GT(yellow[0], 20);
    EXPECT_EQ(white[0], 0);
    EXPECT_GT(white[1], 20);
    EXPECT_EQ(yellow[1], 0);
}

// Works without a picture, from the drawer's own counts.
TEST(FxTool, OneNullDeviceFrameDrawsEightThousandDrawerParticlesInTwoHundredAndFiftySixBatches)
{
    TempFolder folder;
    const std::string scene = folder.Write("scene.txt", "material 0 0 1 1\nparticles 0 -90 3 20 8192\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"frame", scene, "1"}, out, error), kFxToolOk) << error;
    // 8192 particles in 256 batches are 32 to a batch. There is one record for each batch, and 4
    // vertices for each particle make 32768.
    EXPECT_NE(out.find("  drawer batches 256 particles 8192 drawn 256 records 256 vertices 32768\n"), std::string::npos)
        << out;
}

// One picture holds three effects, which are told apart by screen half and by colour spread, the
// gap between a pixel's strongest and weakest channel.
TEST(FxTool, AHeadlessFrameShowsCloudBillboardsOverTheDrawersColouredParticlesAndATyreTrackOnTheGround)
{
    TempFolder folder;
    // Clouds 20 m up on a disc of 120 m around the camera; rows of particle batches at eye height
    // ahead; a wheel laying its track across the ground 6 m before the camera, 1 m a frame.
    const std::string scene = folder.Write(
        "scene.txt", "camera 0 2 -10\nmaterial 0 0 1 1\nlighting 7\nparam 5201 1\nparam 5202 30\nparam 5203 20\n"
                     "param 5206 120\nparam 5207 15\nparam 5208 14\nparam 5209 8\nclouds 64\n"
                     "particles 0 -90 0.5 5 2048\ntrack 27 0 -4 0 -4 1 0 1.5\n");
    const std::string shot = folder / "clouds.tga";
    std::string out;
    std::string error;
    // Eight frames at 1 m a frame take the wheel from x -4 past the camera's x of 0, so the track
    // crosses the middle of the picture.
    const int code = RunFxTool({"frame", scene, "8", "--gl", shot}, out, error);
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    Capture capture;
    ASSERT_TRUE(capture.Read(shot)) << shot;
    const int width = capture.width;
    const int height = capture.height;
    int greyAbove = 0;
    int colouredBelowClouds = 0;
    int whiteBelow = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = capture.At(x, y);
            // The strongest and weakest channel do not depend on the blue, green, red order of the
            // file. Alpha, the fourth byte, stays out.
            const int high = std::max({p[0], p[1], p[2]});
            const int low = std::min({p[0], p[1], p[2]});
            // Clouds are nearly grey. A pixel of 90, 92, 95 counts with a spread of 5, while black
            // sky fails the brightness limit of 40.
            if (y < height / 2 && high > 40 && high - low < 8)
                ++greyAbove;
            // The spread ranges in the lower half do not overlap: over 40 is a coloured particle,
            // and under 30 with a weakest channel above 150 is the white track. No pixel is
            // counted for both.
            if (y >= height / 2 && high - low > 40)
                ++colouredBelowClouds;
            if (y >= height / 2 && low > 150 && high - low < 30)
                ++whiteBelow;
        }
    }
    // A quarter of all pixels is half of the upper half, so the clouds have to cover most of the
    // sky and not just speckle it.
    EXPECT_GT(greyAbove, width * height / 4) << "the cloud billboards";
    EXPECT_GT(colouredBelowClouds, 100) << "the drawer's particles";
    EXPECT_GT(whiteBelow, 150) << "the track's white strip on the ground";
}

// Draws the same scene with and without rain. The spray is looked for in the rainy picture itself,
// the screen drops in the difference between the two.
TEST(FxTool, AHeadlessFrameShowsTheWheelsSprayInAPuddleAndTheRainDropsOnTheScreen)
{
    TempFolder folder;
    // Four wheels cross a puddle from x -2 to 2 before a row of drawer particles; large drops so
    // that the screen behind them is seen shifted. The same scene without rain has no drops.
    std::string scene = "camera 0 1.5 -7\nlighting 7\nparticles 0 -60 0.5 8 2048\n";
    for (int i = 0; i < 48; ++i)
        scene += "material 0 0 1 1\n";
    // At 0.15 a frame, 45 frames move a wheel by 6.75: from -5 to 1.75 and from -7.5 to -0.75. All
    // four wheels are therefore inside the puddle, which runs from -2 to 2, when the picture is
    // taken.
    scene += "param 5111 0.6\nparam 5112 1.4\nparam 5113 0.25\nparam 5114 0.1\nparam 5115 0.6\nparam 5116 1\n"
             "param 5118 0.85\nparam 5122 0.7\nparam 5123 0.3\nparam 5124 0.5\nparam 5120 -1\nparam 5121 -2\n"
             "param 5510 0.05\nparam 5511 0.1\nparam 5516 0.8\nparam 5517 0.9\n"
             "wheel -5 0 0 0.15 -2 2 0.3\nwheel -7.5 0 0 0.15 -2 2 0.3\n"
             "wheel -5 0 1.6 0.15 -2 2 0.3\nwheel -7.5 0 1.6 0.15 -2 2 0.3\n";
    const std::string rainy = folder.Write("rainy.txt", scene + "weather 0.08\n");
    const std::string dry = folder.Write("dry.txt", scene);
    std::string out;
    std::string error;
    const int code = RunFxTool({"frame", rainy, "45", "--gl", folder / "rainy.tga"}, out, error);
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    EXPECT_NE(out.find("kind 21 state 0 layer 34"), std::string::npos) << "the drops' projection quads";
    // A second text buffer keeps the dry report apart from the rainy one.
    std::string dryOut;
    ASSERT_EQ(RunFxTool({"frame", dry, "45", "--gl", folder / "dry.tga"}, dryOut, error), kFxToolOk) << error;
    // Returns the raw file, header included. The braces still select the iterator-range
    // constructor, because a stream iterator does not convert to a byte. A file that cannot be
    // opened gives an empty vector.
    const auto read = [&](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::vector<uint8_t> wet = read("rainy.tga");
    const std::vector<uint8_t> plain = read("dry.tga");
    // Comes before the header bytes are read by index. The equal sizes asserted next make an
    // offset in the wet picture valid in the dry one as well.
    ASSERT_GT(wet.size(), 18u);
    ASSERT_EQ(wet.size(), plain.size());
    const int width = wet[12] | wet[13] << 8;
    int spray = 0;
    int shiftedAtTheSides = 0;
    for (size_t i = 18; i + 4 <= wet.size(); i += 4) {
        // Just the column is needed, so it does not matter whether the rows are stored from the
        // top or from the bottom.
        const int x = static_cast<int>((i - 18) / 4) % width;
        const int high = std::max({wet[i], wet[i + 1], wet[i + 2]});
        const int low = std::min({wet[i], wet[i + 1], wet[i + 2]});
        if (high > 60 && high - low < 8)
            ++spray;
        // The particle row is the same in both frames away from the spray in the middle.
        if ((x < width * 5 / 16 || x > width * 3 / 4) && !std::equal(&wet[i], &wet[i + 3], &plain[i]))
            ++shiftedAtTheSides;
    }
    EXPECT_GT(spray, 100) << "the white spray of the wheels in the puddle";
    EXPECT_GT(shiftedAtTheSides, 100) << "the drops show the picture behind them shifted";
}

// Walks through wrong command lines and wrong input lines of several commands. They must share one
// outcome: kFxToolBadLine, a message with the reason, and no output.
TEST(FxTool, WrongCommandsAndLinesAreRefusedWithALine)
{
    TempFolder folder;
    // An "@" among the args stands for the path of a file that holds the scene text. Cases without
    // it leave scene unused.
    struct Case { std::vector<std::string> args; std::string scene; const char* error; };
    const Case cases[] = {
        {{}, "", ">? fxtool: no command\n"},
        {{"frame"}, "", ">? fxtool: frame takes SCENE FRAMES [--gl OUT.tga]\n"},
        {{"frame", "@", "0"}, "emitter 1 2 3\n", ">? fxtool: FRAMES is a count from 1 to 1000: 0\n"},
        {{"frame", "@", "2"}, "emitter 1 2 3\n", "line 1: emitter takes 6 numbers\n"},
        {{"frame", "@", "2"}, "tank 1 x 3 4 5\n", "line 1: not a number: x\n"},
        {{"frame", "@", "2"}, "camera 0 0 0\nsmoke 1\n", "line 2: unknown item smoke\n"},
        {{"frame", "@", "2"}, "track 27 0 0 0 0 0.5 0\n", "line 1: track takes 8 numbers\n"},
        {{"pages", "@"}, "place a\n", ">? fxtool: line 1: expected"},
        {{"tornado", "@"}, "tornado 0 medium 1 2 3\n", "line 1: tornado takes FRAME big|small X Y Z\n"},
        {{"tornado", "@"}, "tornado 0 big 1 2 3\nfadeout 2 1\n", "line 2: fadeout names a tornado of no earlier line\n"},
        {{"tornado", "@"}, "step 2\n", "line 1: step is a time above 0 and at most 1 second\n"},
        {{"sand", "@"}, "place 0 1.5 0 0 0\n", "line 1: place: SLOT is a whole number from 0 to 1000\n"},
        {{"sand", "@", "--gl"}, "storm 0\n", ">? fxtool: sand takes SCRIPT [--world WORLD] [--gl OUT.tga]\n"},
        {{"sand", "@", "--world", "no-world.txt"}, "storm 0\n", ">? fxtool: "},
    };
    for (const Case& c : cases) {
        // The loop shares its assertions between the cases, so the expected message is attached to
        // a failure to show which case it was.
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = c.args;
        // Works on a copy of the case's arguments and takes them by reference, since the "@" is
        // replaced in place. The file is rewritten for each case that uses it.
        for (std::string& a : args)
            if (a == "@")
                a = folder.Write("input.txt", c.scene);
        std::string out;
        std::string error;
        EXPECT_EQ(RunFxTool(args, out, error), kFxToolBadLine);
        // Looks for a fragment, because the full message may carry more around it, such as the
        // input's path before the line number.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

// Three updates of half a second take one tornado through fading in, standing and fading out, each
// in its own printed fade state.
TEST(FxTool, TornadoScenesPrintTheFadeTheTopTheFunnelAndItsRecordsEachUpdate)
{
    TempFolder folder;
    const std::string script = folder.Write("tornado.txt", "frames 3\nstep 0.5\nparam 5216 1\nparam 5217 2\n"
                                                           "param 5211 30\nparam 5210 60\ncamera 0 0 100 -600\n"
                                                           "tornado 0 big 0 0 0\nfadeout 2 0\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"tornado", script}, out, error), kFxToolOk) << error;
    // Fading in takes 1 second, so one step of 0.5 gives alpha 0.5 and the second gives 1. The
    // fade-out starts at update 2 and takes 2 seconds: 1 - 0.5 / 2 = 0.75.
    EXPECT_EQ(LinesStarting(out, " tornado 0 "),
              (std::vector<std::string>{" tornado 0 fade 2 alpha 0.5000 top 600.00", " tornado 0 fade 0 alpha 1.0000 top 600.00",
                                        " tornado 0 fade 1 alpha 0.7500 top 600.00"}));
    // The whole expected text serves as the prefix. The clock value in it ties the match to the
    // first update, so exactly one line may fit.
    EXPECT_EQ(LinesStarting(out, " funnel big clock 0.5000 rebuilds 1 strength 1.000 height 850.00 vertices 512 "
                                 "indices 2976 fragments 200").size(),
              1u)
        << out;
    EXPECT_EQ(LinesStarting(out, "  ring radii 0:30.00 ").size(), 3u) << out;
    // The depth is the distance from the camera to the tornado's foot: the root of 600² + 100² is
    // 608.28. The 992 triangles are the funnel's 2976 indices divided by 3, and the 400 on layer
    // 37 are 2 for each of its 200 fragments.
    EXPECT_EQ(LinesStarting(out, " draw layer 35 depth 608.28 triangles 992").size(), 3u) << out;
    EXPECT_EQ(LinesStarting(out, " draw layer 37 depth 608.28 triangles 400").size(), 3u) << out;
}

// Four updates show the storm before it is placed, from outside, from inside and after its
// removal.
TEST(FxTool, SandScenesPrintTheWallsOpacityDepthAndTheFogRequestEachUpdate)
{
    TempFolder folder;
    // A wall of radius 300 x sqrt(2) at the origin; the camera walks in from 1200 away.
    const std::string script = folder.Write("sand.txt", "frames 4\nparam 5380 4\nparam 5381 9\nparam 5382 299\n"
                                                        "param 5383 0.5\nparam 5392 800\nparam 5393 100\n"
                                                        "param 5397 600\nparam 5398 50\nparam 5399 0.8\n"
                                                        "camera 0 0 20 -1200\ncamera 3 0 20 0\nstorm 0\n"
                                                        "place 1 0 0 0 0\nremove 3 0\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"sand", script}, out, error), kFxToolOk) << error;
    // The wall's radius is 424.26. From 800 away the distance is 800 - 424.26 = 375.74, so the
    // camera's height of 20 does not count, and from 400 away the camera is inside. The fog is
    // (800 - 375.74) / (800 - 100) x 0.8 = 0.4849 and reaches the full 0.8 inside. With no storm
    // placed yet it is 0, and after the removal it is -1.
    EXPECT_EQ(LinesStarting(out, " sand "),
              (std::vector<std::string>{" sand storms 1 slots 1 nearest 10000.00 inside 0 fog 0.0000",
                                        " sand storms 1 slots 1 nearest 375.74 inside 0 fog 0.4849",
                                        " sand storms 1 slots 1 nearest 0.00 inside 1 fog 0.8000",
                                        " sand storms 0 slots 0 nearest 10000.00 inside 0 fog -1.0000"}))
        << out;
    // The wall's opacity drops as the camera comes nearer: (375.74 - 50) / (600 - 50) = 0.5922,
    // with the two limits taken from params 5397 and 5398.
    EXPECT_EQ(LinesStarting(out, "  slot 0 state 2 opacity 0.5922 depth 375.74 next column 0").size(), 1u) << out;
    EXPECT_EQ(LinesStarting(out, " draw layer 20 depth 375.74 triangles 54").size(), 1u) << out;
    EXPECT_EQ(LinesStarting(out, " draw layer 20 depth 10000.00 ").size(), 1u) << "inside, the wall draws last" << out;
}

// Looks at brightness alone; the numbers behind the two effects are compared in the text tests.
TEST(FxTool, HeadlessTornadoAndSandScenesLightTheFunnelAndTheWall)
{
    TempFolder folder;
    // The fade-in of 0.5 seconds is shorter than the step of 1, so the funnel is fully opaque from
    // the first update on.
    const std::string tornado = folder.Write("tornado.txt", "frames 2\nstep 1\nparam 5216 0.5\nparam 5211 80\n"
                                                            "param 5210 250\nparam 5214 2\ncamera 0 0 400 -1200\n"
                                                            "tornado 0 big 0 0 0\n");
    const std::string sand = folder.Write("sand.txt", "frames 2\nparam 5380 8\nparam 5381 33\nparam 5382 299\n"
                                                      "param 5383 0.5\nparam 5387 3\nparam 5388 1.5\n"
                                                      "param 5389 250\nparam 5397 600\nparam 5398 50\n"
                                                      "camera 0 0 60 -800\nstorm 0\nplace 1 0 0 0 0\n");
    std::string out;
    std::string error;
    const int code = RunFxTool({"tornado", tornado, "--gl", folder / "tornado.tga"}, out, error);
    if (code == kFxToolFailed)
        GTEST_SKIP() << "no headless OpenGL 3.3 context: " << error;
    ASSERT_EQ(code, kFxToolOk) << error;
    ASSERT_EQ(RunFxTool({"sand", sand, "--gl", folder / "sand.tga"}, out, error), kFxToolOk) << error;
    EXPECT_GT(LitPixels(folder / "tornado.tga"), 1000) << "the funnel";
    EXPECT_GT(LitPixels(folder / "sand.tga"), 5000) << "the wall";
}

// Follows one particle from its spawn to its end, and then the emitter's own removal. A step of
// 0.4 puts frame n at clock 0.4 x (n + 1).
TEST(FxTool, EmitterStepsTheTemplateAlongItsPathUntilTheManagerDeletesIt)
{
    TempFolder folder;
    const std::string config = folder.Write("config.txt", "kind particle   // timed\n"
                                                          "interval 1 1\nlife 0.5 0.5\nsize 0.5 0.5\n"
                                                          "opacity FadeOut\nsizecurve Grow\n");
    const std::string path = folder.Write("path.txt", "camera 0 0 0 0\nemitter 0 1 2 3\nstart 0\nstop 3\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"emitter", config, path, "7", "0.4"}, out, error), kFxToolOk) << error;
    // The interval of 1 second is first passed in frame 2, at 1.2, as frame 1 stands at 0.8. The
    // particle appears at the position given by the emitter line of the path file.
    EXPECT_NE(out.find("frame 2 clock 1.2000\n spawn 1.2000 1.000 2.000 3.000\n live 1\n"), std::string::npos) << out;
    // One step later the particle has lived 0.4 of its 0.5 seconds, so FadeOut leaves 1 - 0.8 =
    // 0.2 of the opacity.
    EXPECT_NE(out.find("frame 3 clock 1.6000\n live 1\n particle 0 position 1.000 2.000 3.000 age 0.400 opacity 0.200 "
                       "size 0.425\n"),
              std::string::npos)
        << out;
    // At 2.0 the particle would be 0.8 seconds old, past its life of 0.5, so it is gone.
    EXPECT_NE(out.find("frame 4 clock 2.0000\n live 0\n"), std::string::npos) << out;
    // Deletion comes after the last particle has ended and not with the stop at frame 3. Frame 6
    // is the last of the 7 frames, so a shorter run would not show it.
    EXPECT_NE(out.find("frame 6 clock 2.8000\n deleted\n"), std::string::npos) << "stopped, emptied, deleted: " << out;
}

TEST(FxTool, TrailAndRibbonScriptsPrintTheirVerticesAndPoints)
{
    TempFolder folder;
    const std::string trail = folder.Write("trail.txt", "size 0.5\noffset 0.5\npoint 0 0 0\npoint 1 0 0\n"
                                                        "point 2 0 0\nupdate\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"trail", trail}, out, error), kFxToolOk) << error;
    // Two vertices for each of the three points make 6.
    EXPECT_EQ(LinesStarting(out, "trail "), (std::vector<std::string>{"trail points 3 vertices 6 next 0 end 1.1000"}));
    // Vertex 2 is the first of the middle point's pair, so x is 1, and it sits 0.5 to the side at
    // z -0.5. The space after the number keeps out longer numbers such as 20.
    EXPECT_EQ(LinesStarting(out, " vertex 2 "),
              (std::vector<std::string>{" vertex 2 position 1.000 0.000 -0.500 u 0.7998 v 0.0 direction -1.000 0.000 "
                                        "0.000 alpha 1.000"}));

    const std::string ribbon = folder.Write("ribbon.txt", "head 0 0 1\nupdate\n");
    // Emptied so that text from the trail run cannot satisfy the ribbon check.
    out.clear();
    ASSERT_EQ(RunFxTool({"ribbon", ribbon}, out, error), kFxToolOk) << error;
    EXPECT_NE(out.find("ribbon points 4\n point 0 0.0000 0.0000 1.0000\n point 1 0.0000 0.0000 0.9710\n"),
              std::string::npos)
        << out;
}

// Runs one wheel through rest, motion and water and checks which of its emitters run in each of
// the five frames, then does the same for the simple mode.
TEST(FxTool, WheelRunsTheSubEmittersTheGroundCallsForEachFrame)
{
    TempFolder folder;
    // Still, then moving on bare ground, then into water.
    const std::string script = folder.Write("wheel.txt", "share SP_FLATEARTH 1\nvelocity 0 0 10\nspin 10\n"
                                                         "param 5131 0.01\nparam 5072 0.5\nparam 5073 0.5\n"
                                                         "position 0 0 0\nframe\nframe\nposition 0 0 1\nframe\n"
                                                         "position 0 0 2\nframe\nwater 0.3\nframe\n");
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"wheel", script}, out, error), kFxToolOk) << error;
    const std::vector<std::string> dust = LinesStarting(out, "  dust ");
    const std::vector<std::string> trail = LinesStarting(out, "  trail ");
    // The report has one line per frame for each emitter, so index n means the nth frame, counted
    // from 0. The sizes are asserted before the lines are indexed.
    ASSERT_EQ(dust.size(), 5u) << out;
    ASSERT_EQ(trail.size(), 5u) << out;
    // Index 2 is the first frame after the position moved to z 1, and the dust still reads as
    // stopped. The move to z 2 before the next frame is the one that sets it running.
    EXPECT_EQ(dust[2].rfind("  dust stopped", 0), 0u) << "at rest the dust stops: " << out;
    EXPECT_EQ(trail[2].rfind("  trail running", 0), 0u) << "at rest on bare ground the track stays: " << out;
    EXPECT_EQ(dust[3].rfind("  dust running emit distance layer 14 motion 3 handover 1", 0), 0u) << out;
    EXPECT_EQ(dust[4].rfind("  dust stopped", 0), 0u) << "under water only the spray: " << out;
    EXPECT_EQ(LinesStarting(out, "  water running").size(), 1u) << out;
    EXPECT_NE(out.find("curves (1-t)^2 sqrt(0.25+0.75t)"), std::string::npos) << out;
    EXPECT_EQ(LinesStarting(out, "frame 4 state moving").size(), 1u) << out;

    const std::string simple = folder.Write("simple.txt", "mode simple\nshare SP_ROUGHROCK 1\nframe\nframe\n");
    out.clear();
    ASSERT_EQ(RunFxTool({"wheel", simple}, out, error), kFxToolOk) << error;
    // Simple mode replaces the dust emitter with one of its own. The prefix with its leading
    // spaces does not match the simpleDust lines, so the 0 below really means no normal dust line.
    EXPECT_EQ(LinesStarting(out, "  simpleDust running").size(), 2u) << out;
    EXPECT_EQ(LinesStarting(out, "  dust ").size(), 0u) << out;
}

// Covers the commands that read an emitter configuration, a path or a script, and expects the
// number of the first bad line in the message.
TEST(FxTool, BadEmitterConfigurationsPathsAndScriptsAreRefusedWithTheirLine)
{
    TempFolder folder;
    // For trail, ribbon and wheel the config field holds the script, and frames and dt are null
    // because these commands take a single file.
    struct Case { const char* command; std::string config; std::string path; const char* frames; const char* dt;
                  const char* error; };
    const Case cases[] = {
        {"emitter", "kind smoke\n", "", "2", "0.1", "config.txt line 1: kind is particle, quad or ribbon: smoke\n"},
        {"emitter", "size 1\nopacity NoSuchCurve\n", "", "2", "0.1", "line 1: size takes 2 numbers"},
        {"emitter", "opacity NoSuchCurve\n", "", "2", "0.1", "line 1: unknown curve NoSuchCurve\n"},
        {"emitter", "flags 300\n", "", "2", "0.1", "line 1: flags takes whole numbers from 0 to 255\n"},
        {"emitter", "", "camera 0 1 2\n", "2", "0.1", "path.txt line 1: camera takes FRAME X Y Z or FRAME none\n"},
        {"emitter", "", "start 1.5\n", "2", "0.1", "line 1: start takes whole numbers from 0 to 1000000\n"},
        {"emitter", "", "", "2", "0", ">? fxtool: DT is a time step above 0 and at most 10 seconds: 0\n"},
        {"trail", "point 1 2\n", "", nullptr, nullptr, "line 1: point takes 3 numbers\n"},
        {"ribbon", "point 1 2 3\n", "", nullptr, nullptr, "line 1: unknown item point\n"},
        {"wheel", "mode fast\n", "", nullptr, nullptr, "line 1: mode is normal, simple or player\n"},
        {"wheel", "frame\nshare SP_LAVA 1\n", "", nullptr, nullptr, "line 2: unknown surface SP_LAVA\n"},
        {"wheel", "frame\nmode simple\n", "", nullptr, nullptr, "line 2: mode comes first\n"},
        {"wheel", "param 9000 1\n", "", nullptr, nullptr, "line 1: param takes an entry from 0 to 8191\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string config = folder.Write("config.txt", c.config);
        const std::string path = folder.Write("path.txt", c.path);
        std::vector<std::string> args = {c.command, config};
        // The null check also guards the conversion: building a std::string from a null pointer is
        // undefined.
        if (c.frames != nullptr)
            args.insert(args.end(), {path, c.frames, c.dt});
        std::string out;
        std::string error;
        EXPECT_EQ(RunFxTool(args, out, error), kFxToolBadLine);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    std::string error;
    // With too few arguments the command is refused by its usage line, so the name "a" needs no
    // file behind it.
    EXPECT_EQ(RunFxTool({"emitter", "a"}, out, error), kFxToolBadLine);
    EXPECT_NE(error.find("emitter takes CONFIG PATH FRAMES DT"), std::string::npos);
}

// Asks for points along a polyline and for projections onto it. Distances are measured on the
// ground, while heights are interpolated between the points.
TEST(FxTool, RouteAnswersPointsAtDistanceAndProjectionsOnTheRoutePath)
{
    TempFolder folder;
    struct Case {
        const char* what;
        const char* polyline;
        std::vector<std::string> questions;
        std::vector<std::string> answers;   // the lines after the path's own
    };
    // A bend of 10 + 10 units whose middle point is stacked twice (a segment of no horizontal length),
    // climbing 4 units on its first leg.
    const char* bend = "point 0 0 0\npoint 10 4 0\npoint 10 9 0\npoint 10 9 10\n";
    // On the bend, 5 along the first leg is halfway, so the height is 4 x 5 / 10 = 2. At exactly
    // 10 the answer has height 9 and comes from the leg behind the stacked point. The projection
    // of 12, -2 meets the corner at the root of 2² + 2² = 2.828 from both legs and takes height 4
    // from the earlier one.
    const Case cases[] = {
        {"one point", "point 3 1 2\n", {"at", "5", "at", "-1", "project", "0", "0", "0"},
         {"at 5.000 -> 0.000 point 3.000 1.000 2.000", "at -1.000 -> 0.000 point 3.000 1.000 2.000",
          "project 0.000 0.000 0.000 -> none"}},
        {"no point", "", {"at", "1", "project", "1", "2", "3"}, {"at 1.000 -> -1.000 none", "project 1.000 2.000 3.000 -> none"}},
        {"heights interpolated, distances horizontal", bend, {"at", "5", "at", "15"},
         {"at 5.000 -> 5.000 point 5.000 2.000 0.000", "at 15.000 -> 15.000 point 10.000 9.000 5.000"}},
        {"the stacked segment is skipped", bend, {"at", "10"}, {"at 10.000 -> 10.000 point 10.000 9.000 0.000"}},
        {"past the ends", bend, {"at", "25", "at", "-3"},
         {"at 25.000 -> 20.000 point 10.000 9.000 10.000", "at -3.000 -> 0.000 point 0.000 0.000 0.000"}},
        {"beyond the end projects onto the last point", bend, {"project", "10", "50", "30"},
         {"project 10.000 50.000 30.000 -> distance 20.000 along 20.000 point 10.000 9.000 10.000"}},
        // At the bend's corner both legs are as near: the first leg wins, never the stacked one.
        {"ties keep the earlier segment", bend, {"project", "12", "0", "-2", "project", "4", "0", "3"},
         {"project 12.000 0.000 -2.000 -> distance 2.828 along 10.000 point 10.000 4.000 0.000",
          "project 4.000 0.000 3.000 -> distance 3.000 along 4.000 point 4.000 1.600 0.000"}},
        {"stacked points only", "point 1 0 1\npoint 1 5 1\n", {"project", "1", "0", "1"},
         {"project 1.000 0.000 1.000 -> none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"route", folder.Write("route.txt", c.polyline)};
        // The questions follow the file name as plain arguments, so a single run can answer
        // several of them.
        args.insert(args.end(), c.questions.begin(), c.questions.end());
        std::string out;
        std::string error;
        ASSERT_EQ(RunFxTool(args, out, error), kFxToolOk) << error;
        // The prefix "at " passes over the "point 0 at ..." lines, which start differently.
        // Projections are appended after the distances, so the expected answers must list them in
        // that order too.
        std::vector<std::string> answers = LinesStarting(out, "at ");
        const std::vector<std::string> projections = LinesStarting(out, "project ");
        answers.insert(answers.end(), projections.begin(), projections.end());
        EXPECT_EQ(answers, c.answers) << out;
    }
    std::string out;
    std::string error;
    ASSERT_EQ(RunFxTool({"route", folder.Write("route.txt", bend)}, out, error), kFxToolOk) << error;
    // The segment column is the ground length to the next point. It is 0 for point 1, where the
    // path just rises from 4 to 9, and 0 for the last point. The total is 10 + 0 + 10 = 20.
    EXPECT_EQ(out, "route points 4 length 20.000\n"
                   "point 0 at 0.000 0.000 0.000 distance 0.000 segment 10.000\n"
                   "point 1 at 10.000 4.000 0.000 distance 10.000 segment 0.000\n"
                   "point 2 at 10.000 9.000 0.000 distance 10.000 segment 10.000\n"
                   "point 3 at 10.000 9.000 10.000 distance 20.000 segment 0.000\n");
    // A wrong question or polyline line prints nothing but the error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"route", folder.Write("route.txt", bend), "at", "x"},
          std::vector<std::string>{"route", folder.Write("route.txt", bend), "project", "1", "2"},
          std::vector<std::string>{"route", folder.Write("route.txt", "point 1 2\n")}}) {
        out.clear();
        error.clear();
        EXPECT_EQ(RunFxTool(args, out, error), kFxToolBadLine);
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_EQ(error.rfind(">? fxtool: ", 0), 0u) << error;
    }
}

} // namespace

namespace {

// Hue runs from 0 to 6 with red at 0, green at 2 and blue at 4. Saturation and value run from 0 to
// 1.
TEST(FxTool, HsvAndRgbConvertThroughTheHexcone)
{
    struct Case { std::vector<std::string> args; const char* line; };
    // For 1, 0, 0.5 the hue is (0 - 0.5) / 1 = -0.5, which wraps to 5.5. Back from 3, 0.5, 0.8 the
    // weakest channel is 0.8 x (1 - 0.5) = 0.4.
    const Case cases[] = {
        {{"hsv", "1", "0", "0"}, "hsv 0.0000 1.0000 1.0000\n"},
        {{"hsv", "0", "1", "0"}, "hsv 2.0000 1.0000 1.0000\n"},
        {{"hsv", "0", "0", "1"}, "hsv 4.0000 1.0000 1.0000\n"},
        {{"hsv", "1", "0", "0.5"}, "hsv 5.5000 1.0000 1.0000\n"},  // a negative hue wraps by 6
        {{"hsv", "0", "0", "0"}, "hsv 0.0000 0.0000 0.0000\n"},      // black: no saturation, hue 0
        {{"hsv", "0.5", "0.5", "0.5"}, "hsv 0.0000 0.0000 0.5000\n"},
        {{"rgb", "6", "1", "1"}, "rgb 1.0000 0.0000 0.0000\n"},      // hue 6 counts as 0
        {{"rgb", "2.5", "1", "1"}, "rgb 0.0000 1.0000 0.5000\n"},
        {{"rgb", "3", "0.5", "0.8"}, "rgb 0.4000 0.8000 0.8000\n"},
        {{"rgb", "5.5", "1", "1"}, "rgb 1.0000 0.0000 0.5000\n"},
        {{"rgb", "1", "0", "0.3"}, "rgb 0.3000 0.3000 0.3000\n"},    // grey whatever the hue
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        EXPECT_EQ(RunFxTool(c.args, out, error), kFxToolOk) << error;
        EXPECT_EQ(out, c.line) << c.args[0] << " " << c.args[1] << " " << c.args[2] << " " << c.args[3];
    }
    // Covers a missing value, a word in place of a number, and values outside the ranges on both
    // sides. Hue 6 is still accepted above, while 6.5 is not.
    const std::vector<std::string> wrong[] = {
        {"hsv", "1", "0"}, {"hsv", "x", "0", "0"}, {"hsv", "1.5", "0", "0"}, {"rgb", "6.5", "0", "0"},
        {"rgb", "1", "-0.1", "0"},
    };
    for (const std::vector<std::string>& args : wrong) {
        std::string out;
        std::string error;
        EXPECT_NE(RunFxTool(args, out, error), kFxToolOk) << args[1];
        EXPECT_NE(error.find("takes"), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

// Checks that a code is read the same in decimal and in hex, and what the nine curves give at one
// moment of a life.
TEST(FxTool, CurveGivesTheSelectorOfADecimalOrHexCodeAndCurvesTheNineLifeCurves)
{
    struct Case { std::vector<std::string> args; const char* out; };
    // 257 and 0x0101 are the same code and must print the same line, with four lower-case hex
    // digits. At t 0.25, FadeOut is 1 - t = 0.75 and its square is 0.5625. Grow is 1 - 0.5625 =
    // 0.4375, with the root 0.6614 for GrowSqrt. FadeOutSoft and Pulse print no code.
    const Case cases[] = {
        {{"curve", "0x0101"}, "curve 0x0101 selector 0.01 0 0.01 100\n"},
        {{"curve", "257"}, "curve 0x0101 selector 0.01 0 0.01 100\n"},
        {{"curve", "0xA03"}, "curve 0x0a03 selector 0 0.01 0 400\n"},
        {{"curve", "65535"}, "curve 0xffff selector 0 0 0.01 400\n"},
        {{"curves", "0.25"},
         "One 1.0000 code 0x0000\nFadeOut 0.7500 code 0x0101\nFadeOutSquare 0.5625 code 0x0301\nFadeOutSoft 0.9306\n"
         "RiseSqrt 0.5000 code 0x0401\nGrow 0.4375 code 0x0003\nGrowSqrt 0.6614 code 0x0403\nPulse 0.9170\n"
         "Bell 0.9989 code 0x0005\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        EXPECT_EQ(RunFxTool(c.args, out, error), kFxToolOk) << error;
        EXPECT_EQ(out, c.out) << c.args[0] << " " << c.args[1];
    }
    // 65535 is the largest code, so one more is refused in both notations, as is a bare "0x". The
    // moment for curves must lie between 0 and 1.
    const std::vector<std::string> wrong[] = {
        {"curve"}, {"curve", "65536"}, {"curve", "0x10000"}, {"curve", "-1"}, {"curve", "0x"}, {"curve", "1.5"},
        {"curve", "12", "13"}, {"curves"}, {"curves", "1.5"}, {"curves", "-0.1"}, {"curves", "t"},
    };
    for (const std::vector<std::string>& args : wrong) {
        std::string out;
        std::string error;
        // The last argument is used as the label because some of these cases consist of the
        // command alone.
        EXPECT_EQ(RunFxTool(args, out, error), kFxToolBadLine) << args.back();
        EXPECT_NE(error.find("takes"), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
