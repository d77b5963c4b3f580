/*
 * Drives one channel against a recording sound manager and checks what it plays. SelectSound
 * resolves the channel's sound index to a sample in a bank, SetTargetVolume sets where the volume
 * should go, and Update moves the volume and starts or stops a voice. The voice handle in the
 * channel ties it to one track of the manager, so a test can end that track behind the channel's
 * back and see how the next Update reacts. The sound index has to be set before SelectSound, and a
 * sample has to be found before Update can start a voice.
 */
#include "game/vehicles/SoundChannel.h"

#include "engine/scene/Object_Z.h"
#include "tests/support/RecordingSoundManager.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

/// One channel armed with sound 5 of a bank whose sample is an object of its own.
class SoundChannelTest : public ::testing::Test {
protected:
    SoundChannelTest()
    {
        // The class chain is registered from the root down, before the first Make. Only Object_Z
        // gets a constructor, because the two bases serve just as its parents.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        sample = classes.Make<Object_Z>("Object_Z", "SND_5").GetHandle();
        Object_Z& bankObject = classes.Make<Object_Z>("Object_Z", "BANK");
        bank = bankObject.GetHandle();
        // The bank is filed under its object's name key, and SelectSound is later given that
        // object's handle. Sound 5 is its only member, so the tests use 6 and 7 as sounds it
        // lacks.
        sounds.AddBank(bankObject.GetNameKey(), {{5, sample}});
        channel.soundIndex = 5;
        channel.SelectSound(sounds, bank, false);
    }
    ~SoundChannelTest() override { classes.DeleteAll(); }

    // The top eight bits of a voice handle are its track number: 0x03000001 would give track 3. A
    // cleared voice also gives 0, so read this only while a voice is held.
    int VoiceTrack() const { return static_cast<int>(channel.voice >> 24); }

    TestClassManager classes;
    RecordingSoundManager sounds;
    Handle_Z sample;
    Handle_Z bank;
    SoundChannel channel;
};

TEST_F(SoundChannelTest, SelectingASoundPicksItsSampleFromTheBankOnceAndKeepsTheRestartFlag)
{
    EXPECT_EQ(channel.sample, sample);
    EXPECT_EQ(channel.restart, 0);
    // The same bank again changes nothing, not even the flag.
    channel.SelectSound(sounds, bank, true);
    EXPECT_EQ(channel.restart, 0);
    // A bank without the sound leaves no sample and no restart flag.
    SoundChannel other;
    other.soundIndex = 6;
    other.SelectSound(sounds, bank, true);
    EXPECT_FALSE(other.sample);
    EXPECT_EQ(other.restart, 0);
    // Passing an empty handle first makes the channel forget the bank. Without that step the next
    // call would count as the same bank again and would never look up sound 5 or take the flag.
    other.soundIndex = 5;
    other.SelectSound(sounds, Handle_Z(), true);
    other.SelectSound(sounds, bank, true);
    EXPECT_EQ(other.restart, 1);
}

TEST_F(SoundChannelTest, TheVolumeFadesTowardItsTargetAtTheChannelsRates)
{
    struct Case {
        const char* name;
        float fadeIn;
        float fadeOut;
        float start;
        float target;
        float expected[3];
    };
    // The step is the rate times 0.1 s, so a fade-out rate of 3 takes 1.0 through 0.7 and 0.4 to
    // 0.1. A rate of zero or below skips the fade.
    const Case cases[] = {
        {"a jump reaches the target in one update", -1.0f, -1.0f, 0.0f, 0.8f, {0.8f, 0.8f, 0.8f}},
        {"rate 2 rises 0.2 per update of 0.1 s", 2.0f, -1.0f, 0.0f, 0.8f, {0.2f, 0.4f, 0.6f}},
        {"a falling volume uses the fade-out rate", 2.0f, 3.0f, 1.0f, 0.0f, {0.7f, 0.4f, 0.1f}},
        {"a rate of 0 jumps", 0.0f, 0.0f, 0.0f, 0.5f, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one channel, so the voice of the previous case is stopped before the new
        // rates and volumes are written.
        channel.Stop(sounds);
        channel.fadeInRate = c.fadeIn;
        channel.fadeOutRate = c.fadeOut;
        channel.volume = c.start;
        channel.targetVolume = c.target;
        // A pitch of 1.5 turns the sample's 22050 into the 33075 expected below.
        channel.pitch = 1.5f;
        // A looping sample, so that a channel that starts above 0 plays at once.
        sounds.looping = {sample};
        for (float expected : c.expected) {
            channel.Update(sounds, 0.1f);
            EXPECT_NEAR(channel.volume, expected, 1e-5f);
            // This must be an ASSERT: without a voice, VoiceTrack would point the next two checks
            // at the wrong track.
            ASSERT_TRUE(channel.IsPlaying(sounds));
            EXPECT_NEAR(sounds.Track(VoiceTrack()).ownVolume, expected, 1e-5f);
            EXPECT_EQ(sounds.Track(VoiceTrack()).frequency, 33075) << "the sample's rate times the pitch";
        }
    }
    EXPECT_EQ(sounds.plays.back().flags, SoundChannel::kPlayFlags);
}

TEST_F(SoundChannelTest, FallingToZeroStopsTheVoice)
{
    channel.SetTargetVolume(0.5f);
    channel.Update(sounds, 0.1f);
    ASSERT_TRUE(channel.IsPlaying(sounds));
    // The track is kept now because the next Update clears the voice, and VoiceTrack would then
    // return 0.
    const int track = VoiceTrack();
    channel.SetTargetVolume(0.0f);
    channel.Update(sounds, 0.1f);
    EXPECT_EQ(channel.voice, 0u);
    EXPECT_EQ(sounds.stops, std::vector<int>{track});
    channel.Update(sounds, 0.1f);
    EXPECT_EQ(sounds.plays.size(), 1u) << "a silent channel starts nothing";
}

TEST_F(SoundChannelTest, AOneShotThatEndedStaysSilentWhileALostLoopStartsAgain)
{
    channel.SetTargetVolume(0.6f);
    channel.Update(sounds, 0.1f);
    ASSERT_EQ(sounds.plays.size(), 1u);
    // The track ends by itself. The sample is not in the looping list, so the channel takes the
    // sound as finished and zeroes both volumes, which keeps later updates from replaying it.
    sounds.EndTrack(VoiceTrack());
    channel.Update(sounds, 0.1f);
    EXPECT_EQ(sounds.plays.size(), 1u);
    EXPECT_EQ(channel.volume, 0.0f);
    EXPECT_EQ(channel.targetVolume, 0.0f);

    sounds.looping = {sample};
    // The finished one-shot zeroed the target, so it has to be set again before anything can play.
    channel.SetTargetVolume(0.6f);
    channel.Update(sounds, 0.1f);
    ASSERT_EQ(sounds.plays.size(), 2u);
    sounds.EndTrack(VoiceTrack());
    channel.Update(sounds, 0.1f);
    EXPECT_EQ(sounds.plays.size(), 3u);
    EXPECT_TRUE(channel.IsPlaying(sounds));
    EXPECT_FLOAT_EQ(channel.volume, 0.6f);
}

TEST_F(SoundChannelTest, AStaleVoiceHandleIsClearedAndAVoiceStartedAtTheNextUpdate)
{
    sounds.looping = {sample};
    channel.SetTargetVolume(1.0f);
    channel.Update(sounds, 0.1f);
    const TrackRef first = channel.voice;
    sounds.EndTrack(VoiceTrack());
    // IsPlaying is more than a query: on finding the track gone it also clears the stored handle.
    EXPECT_FALSE(channel.IsPlaying(sounds));
    EXPECT_EQ(channel.voice, 0u);
    channel.Update(sounds, 0.1f);
    EXPECT_NE(channel.voice, 0u);
    // Even if the new voice lands on the same track, its handle has to differ, or an old copy
    // would pass for the live voice.
    EXPECT_NE(channel.voice, first);
    EXPECT_EQ(sounds.CountTracksOf(sample), 1);
}

TEST_F(SoundChannelTest, TheTargetVolumeIsClampedToTheUnitRange)
{
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& [given, stored] : cases) {
        channel.SetTargetVolume(given);
        EXPECT_EQ(channel.targetVolume, stored) << given;
    }
}

TEST_F(SoundChannelTest, AChannelWithoutASoundOrSampleDoesNothing)
{
    SoundChannel unarmed;
    unarmed.SetTargetVolume(1.0f);
    unarmed.Update(sounds, 0.1f);
    // The first Update ran before any sound was selected; this one runs after a lookup that finds
    // no sample. In both, the volume stays at 0 although the target is 1.
    unarmed.soundIndex = 7;
    unarmed.SelectSound(sounds, bank, true);
    unarmed.Update(sounds, 0.1f);
    EXPECT_EQ(unarmed.volume, 0.0f);
    EXPECT_TRUE(sounds.plays.empty());
}

} // namespace
