/*
 * Checks the sound tool's tone and mix commands by measuring the waves they write. The tone file
 * is the input of the mix, and the mixed samples are then searched for peak level, pitch and the
 * end of the sound. A second test runs commands that must fail and checks how the error text
 * begins.
 */
#include "tools/sndtool/SoundTool.h"

#include "tests/support/TempFolder.h"
#include "tools/sound/WavFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
// failed read the caller still gets a content object.
WavFileContent ReadBack(const std::string& path)
{
    const std::string bytes = TempFolder::Read(path);
    WavFileContent content;
    std::string error;
    EXPECT_TRUE(ReadWavFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), content, error)) << error;
    return content;
}

// Joins two little-endian bytes, and the cast restores the sign: 0x00 0x80 gives -32768. The index
// counts single samples, so stereo frame f has its left side at 2 * f and its right at 2 * f + 1.
int16_t SampleAt(const WavFileContent& wav, size_t index)
{
    return static_cast<int16_t>(wav.samples[2 * index] | wav.samples[2 * index + 1] << 8);
}

TEST(SoundTool, ToneWritesAMonoWaveAndMixPlaysItWithVolumePanAndFrequency)
{
    TempFolder folder;
    std::string out;
    std::string error;
    ASSERT_EQ(RunSoundTool({"tone", folder / "tone.wav", "--seconds", "0.5"}, out, error), kSoundToolOk) << error;
    const WavFileContent tone = ReadBack(folder / "tone.wav");
    EXPECT_EQ(tone.channels, 1);
    EXPECT_EQ(tone.samples.size(), 22050u * 2);

    // Playing the 44100 Hz tone at 22050 stretches its half second to a whole one. The mix itself
    // lasts 1.2 s, which is 52920 frames of 4 bytes.
    ASSERT_EQ(RunSoundTool({"mix", folder / "tone.wav", folder / "mix.wav", "--volume", "0.5", "--pan", "0.9",
                            "--frequency", "22050", "--seconds", "1.2"},
                           out, error),
              kSoundToolOk)
        << error;
    const WavFileContent mix = ReadBack(folder / "mix.wav");
    EXPECT_EQ(mix.channels, 2);
    EXPECT_EQ(mix.sampleRate, 44100u);
    ASSERT_EQ(mix.samples.size(), 52920u * 4);
    int left = 0;
    int right = 0;
    int crossings = 0;
    // Starts at frame 1 because the crossing test looks back at the right sample of the frame
    // before.
    for (size_t f = 1; f < 44100; ++f) {
        left = std::max(left, static_cast<int>(SampleAt(mix, 2 * f)));
        right = std::max(right, static_cast<int>(SampleAt(mix, 2 * f + 1)));
        crossings += SampleAt(mix, 2 * f - 1) < 0 && SampleAt(mix, 2 * f + 1) >= 0;
    }
    EXPECT_NEAR(right, 6000, 20) << "−601 cB halves the tone";
    EXPECT_NEAR(left, 600, 5) << "a pan of 0.9 lowers the left side by 1998 cB";
    EXPECT_NEAR(crossings, 220, 1) << "half the frequency, half the pitch";
    // Frame 52000 is at about 1.18 s, past the tone's end but inside the mix.
    EXPECT_EQ(SampleAt(mix, 2 * 52000 + 1), 0) << "the one-shot ended after a second";
}

TEST(SoundTool, WrongCommandsAndFilesFailWithALine)
{
    TempFolder folder;
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"noise"},
        {"tone"},
        {"tone", folder / "a.wav", "--seconds"},
        {"tone", folder / "a.wav", "--loud", "1"},
        {"mix", folder / "missing.wav", folder / "b.wav"},
    };
    for (const auto& words : lines) {
        std::string out;
        std::string error;
        EXPECT_EQ(RunSoundTool(words, out, error), kSoundToolFailed);
        // rfind with position 0 matches at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind(">? sndtool", 0), 0u) << error;
    }
}

} // namespace
