/*
 * Runs the SDL audio output through open, device removal, close, reopen and a failed open. Each
 * test sets SDL_AUDIODRIVER before Open, because SDL reads that variable when it picks a driver.
 */
#include "platform/host/audio/AudioMixer.h"
#include "platform/host/audio/SdlAudio.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlAudio, TheDummyDriverOpensAndReportsAnInjectedRemovalOnce)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    host::AudioMixer mixer(4);
    // Declared after the mixer, so it is destroyed first, while the mixer it was opened with still
    // exists.
    host::SdlAudio audio;
    ASSERT_TRUE(audio.Open(mixer));
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_FALSE(audio.TakeRemoval());
    audio.InjectRemoval();
    EXPECT_TRUE(audio.TakeRemoval());
    EXPECT_FALSE(audio.TakeRemoval());
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_TRUE(audio.Open(mixer)) << "it opens again after a close";
}

TEST(SdlAudio, WithoutAnAudioDriverOpenFails)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    host::AudioMixer mixer(4);
    host::SdlAudio audio;
    EXPECT_FALSE(audio.Open(mixer));
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(audio.TakeRemoval());
}

} // namespace
