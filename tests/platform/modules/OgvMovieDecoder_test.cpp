/*
 * Plays a small movie, encoded in memory by the test itself, and checks through the mixer what the
 * decoder does with its sound. Opening the movie gives each sound track a mixer voice; volume,
 * pause and seeking then act on these voices, and destroying the decoder frees them. The second
 * test does the same without a mixer.
 */
#include "platform/modules/OgvMovieDecoder.h"

#include "engine/kernel/SoundManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/host/movie/OgvWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kDecoderFirstVoice = 4;

/// 24 frames at 12 per second with two one-channel tone tracks at 8,000 Hz.
std::vector<uint8_t> TwoTrackMovie()
{
    host::OgvWriter writer;
    host::OgvWriterSettings settings;
    settings.width = 16;
    settings.height = 16;
    settings.trackCount = 2;
    settings.soundRate = 8000;
    EXPECT_TRUE(writer.Begin(settings));
    std::vector<uint8_t> pixels(16 * 16 * 4, 90);
    for (int frame = 0; frame < 24; ++frame)
        writer.AddFrame(pixels.data(), 16 * 4);
    // 16000 samples at 8,000 Hz last two seconds, the same as 24 frames at 12 per second, so sound
    // and picture end together.
    std::vector<float> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.4f * std::sin(0.3f * static_cast<float>(i));
    writer.AddSound(0, tone.data(), tone.size());
    writer.AddSound(1, tone.data(), tone.size());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.Finish(bytes));
    return bytes;
}

TEST(OgvMovieDecoder, TracksPlayOnTheMovieVoicesAtTheirVolumesFromTheMoviesClock)
{
    // Declared outside the inner block because the decoder keeps using it, and because the voices
    // are looked at again once the decoder is gone.
    host::AudioMixer mixer(8);
    std::string error;
    {
        OgvMovieDecoder decoder(&mixer, kDecoderFirstVoice, 3);
        ASSERT_TRUE(decoder.Open(TwoTrackMovie(), error)) << error;
        ASSERT_EQ(decoder.TrackCount(), 2);
        EXPECT_EQ(decoder.VoiceOf(0), kDecoderFirstVoice);
        EXPECT_EQ(decoder.VoiceOf(1), kDecoderFirstVoice + 1);
        // The movie has two tracks, so index 2 has no voice.
        EXPECT_EQ(decoder.VoiceOf(2), -1);
        // The voice runs although it cannot be heard yet: -10000, in hundredths of a decibel, is
        // silence. A volume set later is then heard from the right place in the track.
        EXPECT_TRUE(mixer.IsPlaying(kDecoderFirstVoice));
        // Silent until the movie gives a volume: the heard track at half, the other off.
        EXPECT_EQ(mixer.Snapshot(kDecoderFirstVoice).GetVolume(), -10000);
        decoder.SetTrackVolume(0, MovieDecoder::kFullVolume / 2);
        decoder.SetTrackVolume(1, 0);
        EXPECT_EQ(mixer.Snapshot(kDecoderFirstVoice).GetVolume(), SoundManager_Z::VolumeToCentibels(0.5f));
        EXPECT_EQ(mixer.Snapshot(kDecoderFirstVoice + 1).GetVolume(), -10000);
        decoder.Pause(true);
        // Pausing stops the voice itself and does not just turn it down.
        EXPECT_FALSE(mixer.IsPlaying(kDecoderFirstVoice));
        decoder.Pause(false);
        EXPECT_TRUE(mixer.IsPlaying(kDecoderFirstVoice));
        // Frame 12 stands at one second: 8,000 samples of two bytes.
        decoder.Goto(12);
        EXPECT_EQ(mixer.GetCurrentPosition(kDecoderFirstVoice), 16000u);
    }
    // Closing the movie lets its voices go.
    EXPECT_FALSE(mixer.HasBuffer(kDecoderFirstVoice));
    EXPECT_FALSE(mixer.HasBuffer(kDecoderFirstVoice + 1));
}

TEST(OgvMovieDecoder, WithoutAMixerOrAFreeVoiceTheMovieIsSilentButPlays)
{
    std::string error;
    OgvMovieDecoder silent(nullptr, 0, 0);
    ASSERT_TRUE(silent.Open(TwoTrackMovie(), error));
    EXPECT_EQ(silent.VoiceOf(0), -1);
    // There is no voice to set, so the call must simply have no effect.
    silent.SetTrackVolume(0, MovieDecoder::kFullVolume);
    EXPECT_FALSE(silent.Wait());
    OgvMovieDecoder refused(nullptr, 0, 0);
    // A hundred equal bytes lack the "OggS" mark that an Ogg stream starts with. Open has to
    // refuse them and say why in error.
    EXPECT_FALSE(refused.Open(std::vector<uint8_t>(100, 7), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
