/*
 * Writes small movies in memory with the writer and plays them back through the reader, so the two
 * are tested against each other without files on disk. Playback is a loop driven by the caller:
 * Wait tells whether the current frame is still ahead of the clock, DoFrame decodes it,
 * CopyToBuffer hands out the pixels, NextFrame moves on and AdvanceClock adds seconds. The
 * remaining tests cover seeking and input that is foreign, cut short or damaged.
 */
#include "platform/host/movie/OgvMovie.h"
#include "platform/host/movie/OgvWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Bgr {
    uint8_t b, g, r;
};

/// A small movie: frame i is filled with colours[i % count], one tone per track.
std::vector<uint8_t> MakeMovie(const std::vector<Bgr>& colours, uint32_t frameCount, int trackCount,
                               uint32_t width = 32, uint32_t height = 18)
{
    host::OgvWriter writer;
    host::OgvWriterSettings settings;
    settings.width = width;
    settings.height = height;
    settings.rate = 12;
    settings.trackCount = trackCount;
    settings.soundRate = 22050;
    // Checks here are EXPECT, because the ASSERT macros return without a value and can't be used
    // in a function that returns one.
    EXPECT_TRUE(writer.Begin(settings)) << writer.Error();
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    for (uint32_t frame = 0; frame < frameCount; ++frame) {
        const Bgr colour = colours[frame % colours.size()];
        for (size_t at = 0; at < pixels.size(); at += 4) {
            pixels[at] = colour.b;
            pixels[at + 1] = colour.g;
            pixels[at + 2] = colour.r;
            pixels[at + 3] = 255;
        }
        EXPECT_TRUE(writer.AddFrame(pixels.data(), width * 4));
    }
    // The sound lasts as long as the pictures: 6 frames at 12 per second are half a second, 22050
    // x 6 / 12 = 11025 sound frames. The multiplication comes first so that the division loses
    // less.
    const size_t soundFrames = size_t{settings.soundRate} * frameCount / settings.rate;
    for (int track = 0; track < trackCount; ++track) {
        std::vector<float> tone(soundFrames);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(6.2831853f * 440.0f * (track + 1) * static_cast<float>(i) / 22050.0f);
        EXPECT_TRUE(writer.AddSound(track, tone.data(), tone.size()));
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.Finish(bytes)) << writer.Error();
    return bytes;
}

// An ASSERT in here leaves only this helper; the calling test goes on after it.
void ExpectPictureNear(const host::OgvMovie& movie, Bgr colour)
{
    std::vector<uint8_t> pixels(size_t{movie.Width()} * movie.Height() * 4, 0);
    movie.CopyToBuffer(pixels.data(), movie.Width() * 4, movie.Height());
    // The codec's tolerance: a flat colour comes back within a few steps per channel.
    for (size_t at = 0; at < pixels.size(); at += 4) {
        ASSERT_NEAR(pixels[at], colour.b, 6) << at;
        ASSERT_NEAR(pixels[at + 1], colour.g, 6) << at;
        ASSERT_NEAR(pixels[at + 2], colour.r, 6) << at;
        ASSERT_EQ(pixels[at + 3], 255);
    }
}

// Neighbouring colours differ far beyond the tolerance of 6, so showing the wrong frame is
// noticed. The order is blue, green, red, which makes the first entry red.
const std::vector<Bgr> kColours = {{0, 0, 200}, {0, 200, 0}, {200, 0, 0}, {128, 128, 128}};

TEST(OgvMovie, WrittenMoviePlaysBackItsFramesColoursAndTracks)
{
    const std::vector<uint8_t> bytes = MakeMovie(kColours, 6, 2);
    host::OgvMovie movie;
    ASSERT_TRUE(movie.Open(bytes.data(), bytes.size())) << movie.Error();
    EXPECT_EQ(movie.Width(), 32u);
    EXPECT_EQ(movie.Height(), 18u);
    EXPECT_EQ(movie.FrameCount(), 6u);
    EXPECT_EQ(movie.FrameRate(), 12u);
    EXPECT_EQ(movie.FrameRateDiv(), 1u);
    ASSERT_EQ(movie.TrackCount(), 2);
    EXPECT_EQ(movie.Track(0).rate, 22050u);
    EXPECT_EQ(movie.Track(0).channels, 1);
    // Half a second is 11025 sound frames; the wide margin accepts a decoded length that is not
    // exact to the sample.
    EXPECT_NEAR(static_cast<double>(movie.Track(0).FrameCount()), 22050.0 / 2, 2048.0);
    for (uint32_t frame = 0; frame < 6; ++frame) {
        ASSERT_FALSE(movie.Wait()) << frame;
        movie.DoFrame();
        ExpectPictureNear(movie, kColours[frame % kColours.size()]);
        movie.NextFrame();
        // The extra microsecond keeps rounding in the summed twelfths from leaving the clock just
        // short of the next frame's time.
        movie.AdvanceClock(1.0 / 12.0 + 1e-6);
    }
    EXPECT_EQ(movie.FrameNum(), 6u);
    EXPECT_FALSE(movie.Wait()); // the end is due: the last frame has had its time
    // At the end NextFrame stays put, so the frame number never passes the frame count.
    movie.NextFrame();
    EXPECT_EQ(movie.FrameNum(), 6u);
    EXPECT_FALSE(movie.ReadError());
}

TEST(OgvMovie, FramesFallDueByTheClockAndPauseStopsIt)
{
    const std::vector<uint8_t> bytes = MakeMovie(kColours, 4, 0);
    host::OgvMovie movie;
    ASSERT_TRUE(movie.Open(bytes.data(), bytes.size()));
    EXPECT_FALSE(movie.Wait()); // frame 0 at time 0
    movie.DoFrame();
    movie.NextFrame();
    EXPECT_TRUE(movie.Wait());
    movie.AdvanceClock(0.08);
    EXPECT_TRUE(movie.Wait());
    // The clock stands at 0.08 s, just before frame 1 is due at 0.0833 s. The paused second must
    // not count; the 0.01 s after it brings the clock to 0.09 s.
    movie.Pause(true);
    movie.AdvanceClock(1.0);
    EXPECT_TRUE(movie.Wait());
    movie.Pause(false);
    movie.AdvanceClock(0.01);
    EXPECT_FALSE(movie.Wait()); // 1/12 s reached
    // Far behind: the picture just decoded is not worth showing.
    movie.AdvanceClock(0.5);
    movie.DoFrame();
    EXPECT_TRUE(movie.ShouldSkip());
}

TEST(OgvMovie, GotoDecodesFromTheKeyFrameAndSetsTheClock)
{
    const std::vector<uint8_t> bytes = MakeMovie(kColours, 8, 0);
    host::OgvMovie movie;
    ASSERT_TRUE(movie.Open(bytes.data(), bytes.size()));
    // Frame 5 has colour 5 % 4 = 1, and its time is 5 / 12 s. The later jump to 0 covers seeking
    // backwards.
    movie.Goto(5);
    EXPECT_EQ(movie.FrameNum(), 5u);
    EXPECT_NEAR(movie.Clock(), 5.0 / 12.0, 1e-9);
    movie.DoFrame();
    ExpectPictureNear(movie, kColours[5 % kColours.size()]);
    movie.Goto(0);
    movie.DoFrame();
    ExpectPictureNear(movie, kColours[0]);
}

TEST(OgvMovie, FilesWithoutAPictureStreamAreRefused)
{
    host::OgvMovie movie;
    const uint8_t text[] = "not a movie at all";
    EXPECT_FALSE(movie.Open(text, sizeof text));
    EXPECT_FALSE(movie.Error().empty());
    EXPECT_FALSE(movie.Open(nullptr, 0));
    const std::vector<uint8_t> bytes = MakeMovie(kColours, 4, 1);
    // The first page alone: the headers are incomplete.
    EXPECT_FALSE(movie.Open(bytes.data(), 100));
    EXPECT_FALSE(movie.IsOpen());
}

TEST(OgvMovie, TruncatedOrDamagedMoviesAreRefusedOrStopCleanly)
{
    const std::vector<uint8_t> bytes = MakeMovie(kColours, 12, 1);
    // A fixed seed repeats the same damage on each run with the same C library.
    std::srand(7);
    for (int round = 0; round < 24; ++round) {
        std::vector<uint8_t> damaged = bytes;
        if (round % 2 == 0) {
            // Even rounds cut the movie short, from 1/25 of its bytes in round 0 to 23/25 in round
            // 22.
            damaged.resize(damaged.size() * static_cast<size_t>(round + 1) / 25);
        } else {
            // Odd rounds change bytes in place. The mask is 1 to 255 and never 0, so each step
            // alters the byte it hits.
            for (int flip = 0; flip < 4; ++flip)
                damaged[static_cast<size_t>(std::rand()) % damaged.size()] ^= static_cast<uint8_t>(1 + std::rand() % 255);
        }
        host::OgvMovie movie;
        if (!movie.Open(damaged.data(), damaged.size()))
            continue;
        // Sized from the opened movie, since damaged headers may give other dimensions than those
        // written.
        std::vector<uint8_t> pixels(size_t{movie.Width()} * movie.Height() * 4);
        // The step limit ends the loop even if damage has raised the frame count.
        for (uint32_t step = 0; step < 40 && !movie.ReadError() && movie.FrameNum() < movie.FrameCount(); ++step) {
            movie.AdvanceClock(1.0);
            movie.DoFrame();
            movie.CopyToBuffer(pixels.data(), movie.Width() * 4, movie.Height());
            movie.NextFrame();
        }
        EXPECT_LE(movie.FrameNum(), movie.FrameCount());
    }
}

} // namespace
