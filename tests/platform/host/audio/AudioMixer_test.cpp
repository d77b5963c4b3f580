/*
 * Renders short buffers through the mixer and compares the samples with values worked out by hand.
 * A test creates a buffer from raw bytes, duplicates it onto a numbered voice, sets levels on that
 * voice, plays it and then mixes frames of interleaved stereo. Each mix moves the playing voices
 * forward, so successive renders continue where the last one stopped. Pitch is measured by
 * counting zero crossings, and loudness by reading single samples of a constant signal.
 */
#include "platform/host/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Makes a mono sine as 16-bit samples, low byte first. The amplitude must stay within 32767 to
// fit, and the detour over the unsigned type makes the shift for the high byte well defined for
// negative samples.
std::vector<uint8_t> MixerToneBytes(float frequency, int frames, float amplitude, uint32_t rate = 44100)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(
            std::lround(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate))));
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return bytes;
}

// Counts steps from below zero to zero or above in one channel. A sine has one per period, so over
// one second the count is the frequency, give or take one for the edges.
int CountRisingCrossings(const std::vector<int16_t>& stereo, int channel)
{
    int count = 0;
    for (size_t f = 1; f < stereo.size() / 2; ++f)
        count += stereo[2 * (f - 1) + static_cast<size_t>(channel)] < 0 && stereo[2 * f + static_cast<size_t>(channel)] >= 0;
    return count;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // 80 voices, numbered 0 to 79.
    host::AudioMixer mixer{80};
    host::AudioFormat mono16{44100, 1, 16};

    int32_t Buffer(const std::vector<uint8_t>& bytes, host::AudioFormat format)
    {
        return mixer.CreateBuffer(format, bytes.data(), bytes.size());
    }
    // Two samples per frame, left then right. Voice positions move on with each call.
    std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

TEST_F(AudioMixerTest, AMonoToneAtFullVolumeComesOutUnchangedOnBothChannels)
{
    const auto tone = MixerToneBytes(440.0f, 44100, 12000.0f);
    ASSERT_TRUE(mixer.Duplicate(Buffer(tone, mono16), 3));
    mixer.Play(3, false);
    const std::vector<int16_t> out = Render(44100);
    EXPECT_NEAR(CountRisingCrossings(out, 0), 440, 1);
    for (size_t f = 0; f < 44100; ++f) {
        // Puts the two bytes back together as a signed sample. At full volume and with equal rates
        // nothing is scaled or resampled, so the match must be exact.
        const auto expected = static_cast<int16_t>(tone[2 * f] | tone[2 * f + 1] << 8);
        ASSERT_EQ(out[2 * f], expected) << f;
        ASSERT_EQ(out[2 * f + 1], expected) << f;
    }
}

TEST_F(AudioMixerTest, VolumePanAndFrequencyActAsTheBufferLevelsSay)
{
    const std::vector<uint8_t> dc(2000 * 2, 0);
    std::vector<uint8_t> level = dc;
    for (size_t i = 0; i < level.size(); i += 2) {
        level[i] = 0x10;      // 10000 = 0x2710
        level[i + 1] = 0x27;
    }
    const int32_t buffer = Buffer(level, mono16);
    // Volume and pan count in hundredths of a decibel, so the factor is 10^(level/2000). A pan of
    // 2000 gives 10^-1 on the far side, 10000 * 0.1 = 1000, and a volume of -10000 is silent.
    struct Case { int32_t volume; int32_t pan; int left; int right; };
    const Case cases[] = {
        {0, 0, 10000, 10000},
        {-601, 0, 5008, 5008},         // 10^(−601/2000) ≈ 0.5
        {0, 2000, 1000, 10000},        // a pan to the right lowers the left side only
        {0, -2000, 10000, 1000},
        {-10000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        // Duplicating onto voice 0 again replaces what the previous case was playing.
        ASSERT_TRUE(mixer.Duplicate(buffer, 0));
        mixer.SetVolume(0, c.volume);
        mixer.SetPan(0, c.pan);
        mixer.Play(0, false);
        const std::vector<int16_t> out = Render(4);
        // Indexes 2 and 3 are the left and right samples of the second frame. The margin of 2
        // leaves room for rounding.
        EXPECT_NEAR(out[2], c.left, 2);
        EXPECT_NEAR(out[3], c.right, 2);
    }

    const auto tone = MixerToneBytes(440.0f, 44100, 12000.0f);
    ASSERT_TRUE(mixer.Duplicate(Buffer(tone, mono16), 0));
    // The last case left this voice silent, so both levels are set back before the pitch is
    // measured.
    mixer.SetVolume(0, 0);
    mixer.SetPan(0, 0);
    mixer.SetFrequency(0, 22050);
    mixer.Play(0, false);
    EXPECT_NEAR(CountRisingCrossings(Render(44100), 1), 220, 1) << "half the rate, half the pitch";
}

TEST_F(AudioMixerTest, AOneShotStopsAtItsEndAndALoopWrapsWithoutAClick)
{
    // 441 Hz at 44,100 Hz: 100 frames per period, so a 10,000-frame buffer loops seamlessly.
    const auto tone = MixerToneBytes(441.0f, 10000, 20000.0f);
    const int32_t buffer = Buffer(tone, mono16);
    ASSERT_TRUE(mixer.Duplicate(buffer, 0));
    mixer.Play(0, false);
    Render(9000);
    EXPECT_TRUE(mixer.IsPlaying(0));
    // 9000 and 2000 frames make 11000, beyond the 10000 in the buffer, so the one-shot ends within
    // this render.
    Render(2000);
    EXPECT_FALSE(mixer.IsPlaying(0));

    ASSERT_TRUE(mixer.Duplicate(buffer, 1));
    mixer.SetFrequency(1, 44100 * 3 / 4);        // resampled, so the seam is read between frames
    mixer.Play(1, true);
    // At 3/4 speed, 40000 output frames use 30000 source frames. The loop therefore passes the
    // seam at 10000 and again at 20000.
    const std::vector<int16_t> out = Render(40000);
    EXPECT_TRUE(mixer.IsPlaying(1));
    int largestStep = 0;
    for (size_t f = 1; f < out.size() / 2; ++f)
        largestStep = std::max(largestStep, std::abs(out[2 * f] - out[2 * (f - 1)]));
    // A 441 Hz sine of 20000 read at 3/4 speed moves at most 2π·330.75·20000/44100 ≈ 943 a frame.
    EXPECT_LT(largestStep, 960);
}

TEST_F(AudioMixerTest, EightyLoudVoicesSaturateInsteadOfWrapping)
{
    std::vector<uint8_t> loud(64 * 2);
    for (size_t i = 0; i < loud.size(); i += 2) {
        loud[i] = 0x30;      // 30000 = 0x7530
        loud[i + 1] = 0x75;
    }
    const int32_t positive = Buffer(loud, mono16);
    // All voices add up to 80 * 30000 = 2400000, far beyond 16 bits. Clamping gives 32767 in every
    // sample, whereas wrapping would give some other value.
    for (int v = 0; v < 80; ++v) {
        ASSERT_TRUE(mixer.Duplicate(positive, v));
        mixer.Play(v, true);
    }
    for (int16_t sample : Render(32))
        ASSERT_EQ(sample, 32767);
}

TEST_F(AudioMixerTest, EightBitAndStereoBuffersAndUnknownIdsAreHandled)
{
    // Eight-bit samples are unsigned around 128 and are widened as (value - 128) * 256. So 128
    // becomes 0, 255 becomes 32512 and 0 becomes -32768. The even indexes read below are the left
    // samples of successive frames.
    const std::vector<uint8_t> eightBit = {128, 255, 0, 192};
    ASSERT_TRUE(mixer.Duplicate(Buffer(eightBit, {44100, 1, 8}), 0));
    mixer.Play(0, false);
    std::vector<int16_t> out = Render(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 127 * 256);
    EXPECT_EQ(out[4], -128 * 256);

    const std::vector<uint8_t> stereo = {0x10, 0x27, 0xF0, 0xD8};   // left 10000, right −10000
    ASSERT_TRUE(mixer.Duplicate(Buffer(stereo, {44100, 2, 16}), 0));
    mixer.Play(0, false);
    // The four bytes hold a single stereo frame, so one frame is all that is rendered.
    out = Render(1);
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], -10000);

    // Bad input is reported and not played: three channels give no buffer, an unknown buffer id
    // cannot be duplicated, and voice 80 is one past the last.
    EXPECT_EQ(mixer.CreateBuffer({44100, 3, 16}, stereo.data(), stereo.size()), -1);
    EXPECT_FALSE(mixer.Duplicate(9999, 0));
    EXPECT_FALSE(mixer.Duplicate(1, 80));
}

TEST_F(AudioMixerTest, DuplicatesShareTheSampleAndKeepItAfterItsBufferIsReleased)
{
    const auto tone = MixerToneBytes(440.0f, 1000, 1000.0f);
    const int32_t buffer = Buffer(tone, mono16);
    ASSERT_TRUE(mixer.Duplicate(buffer, 0));
    ASSERT_TRUE(mixer.Duplicate(buffer, 1));
    // Both voices point at the same sample data, so duplicating does not copy it.
    EXPECT_EQ(mixer.Snapshot(0).Buffer(), mixer.Snapshot(1).Buffer());
    // Releasing removes the buffer's id, but the voices keep the sample alive. Voice 1 can still
    // play it, while a further duplicate from that id is refused.
    mixer.ReleaseBuffer(buffer);
    mixer.Play(1, false);
    mixer.SetCurrentPosition(1, 200);
    EXPECT_EQ(mixer.GetCurrentPosition(1), 200u);
    Render(10);
    // Positions count in bytes: 10 frames of 2 bytes each move the voice from 200 to 220.
    EXPECT_EQ(mixer.GetCurrentPosition(1), 220u);
    EXPECT_FALSE(mixer.Duplicate(buffer, 2));
}

} // namespace
