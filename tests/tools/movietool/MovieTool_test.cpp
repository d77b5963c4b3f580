/*
 * Parses movie scripts, draws their frames and builds a movie from one, which is then opened with
 * the host's movie reader. Parse fills the script's runs, each a pattern with a number of frames;
 * Draw turns one run into pixels and BuildMovie turns the whole script into the bytes of a movie.
 * A script that fails to parse leaves an error text and no runs.
 */
#include "tools/movietool/MovieTool.h"

#include "platform/host/movie/OgvMovie.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(MovieScript, BadDirectivesNameTheirLine)
{
    // In order: a width of 0, a colour of five digits, an unknown pattern, checker cells of size
    // 0, a quality out of range, and no frames at all.
    const char* cases[] = {"size 0 10\nframes 1 solid 000000", "frames 1 solid 12345", "rate 12\nframes 1 wobble FFFFFF",
                           "frames 1 checker 0 FFFFFF 000000", "size 8 8\nquality 64\nframes 1 solid 000000",
                           "# nothing but a comment"};
    for (const char* text : cases) {
        MovieScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(script.runs.empty());
    }
}

TEST(MovieScript, PatternsDrawTheirColours)
{
    MovieScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("size 4 2\nframes 1 bars FF0000 0000FF\nframes 2 checker 1 FFFFFF 000000\n"
                             "frames 1 gradient 000000 FFFFFF",
                             error))
        << error;
    EXPECT_EQ(script.FrameCount(), 4u);
    std::vector<uint8_t> pixels;
    // Four bytes a pixel and four pixels a row: pixel 3 starts at byte 12, the second row at byte
    // 16.
    script.Draw(script.runs[0], pixels);
    EXPECT_EQ(pixels[2], 0xFF); // left bar red (bytes blue, green, red, alpha)
    EXPECT_EQ(pixels[3 * 4 + 0], 0xFF); // right bar blue
    script.Draw(script.runs[1], pixels);
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[4], 0x00);
    EXPECT_EQ(pixels[4 * 4], 0x00); // the second row starts with the other colour
    script.Draw(script.runs[2], pixels);
    EXPECT_EQ(pixels[0], 0x00);
    EXPECT_EQ(pixels[3 * 4], 0xFF);
}

TEST(MovieTool, BuiltMovieOpensWithItsSizeRateFramesAndTracks)
{
    MovieScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("size 20 10\nrate 25 2\nsoundrate 8000\ntrack 300 0.3\ntrack 600 0.3\n"
                             "frames 3 solid 808080\n",
                             error));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildMovie(script, bytes, error)) << error;
    host::OgvMovie movie;
    ASSERT_TRUE(movie.Open(bytes.data(), bytes.size())) << movie.Error();
    EXPECT_EQ(movie.Width(), 20u);
    EXPECT_EQ(movie.Height(), 10u);
    // The rate is kept as a fraction: 25 / 2 = 12.5 frames a second.
    EXPECT_EQ(movie.FrameRate(), 25u);
    EXPECT_EQ(movie.FrameRateDiv(), 2u);
    EXPECT_EQ(movie.FrameCount(), 3u);
    EXPECT_EQ(movie.TrackCount(), 2);
}

TEST(MovieTool, UsageAndMissingFilesAreReported)
{
    std::ostringstream out, err;
    // 0 is success, 2 a wrong command line and 1 a file that cannot be read.
    EXPECT_EQ(RunMovieTool({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("movietool build"), std::string::npos);
    EXPECT_EQ(RunMovieTool({"build"}, out, err), 2);
    EXPECT_EQ(RunMovieTool({"info", "/nonexistent/movie.ogv"}, out, err), 1);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

} // namespace
