/*
 * Checks the player's options as they are stored and as they reach the sound manager, the
 * generated world, the picture position and the vibration manager. Setters clamp a value, store it
 * and pass it on, while Reset either restores the defaults or applies what is stored. The two
 * paths differ for brightness and for the picture offset, which the reset test covers. The play
 * time needs no module and is tested on a manager of its own.
 */
#include "game/level/GameMgr_G.h"

#include "game/career/CareerClasses.h"
#include "tests/support/ModuleFixture.h"

#include <cmath>

namespace {

class GameOptionsTest : public ModuleFixture {
protected:
    GameMgr_G& options = module->GetGameMgr();
};

// Settings run from 0 to 16 and the device gets setting / 16, so 8 stepped by 4 is stored as 12
// and sounds at 0.75. Both setting and stepping clamp: 20 becomes 16, and 2 stepped by -3 becomes
// 0.
TEST_F(GameOptionsTest, VolumesAreClampedToSixteenthsAndReachTheSoundManager)
{
    struct Case {
        const char* what;
        int32_t start;
        // Member pointers let one loop cover setters and steppers alike, each paired with its
        // getter and the sound manager's value.
        void (GameMgr_G::*change)(int32_t);
        int32_t argument;
        int32_t (GameMgr_G::*stored)() const;
        float (SoundManager_Z::*device)();
        int32_t expected;
        float deviceValue;
    };
    const Case cases[] = {
        {"music set past the top", 8, &GameMgr_G::SetMusicVolume, 20, &GameMgr_G::GetMusicVolume,
         &SoundManager_Z::GetMusicVolume, 16, 1.0f},
        {"music stepped below zero", 2, &GameMgr_G::AddMusicVolume, -3, &GameMgr_G::GetMusicVolume,
         &SoundManager_Z::GetMusicVolume, 0, 0.0f},
        {"effects set", 8, &GameMgr_G::SetSoundVolume, 4, &GameMgr_G::GetSoundVolume, &SoundManager_Z::GetFxVolume, 4,
         0.25f},
        {"speech stepped", 8, &GameMgr_G::AddSpeechVolume, 4, &GameMgr_G::GetSpeechVolume,
         &SoundManager_Z::GetDialogVolume, 12, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three volumes start from the same value, so no case depends on what the one before
        // left.
        options.SetMusicVolume(c.start);
        options.SetSoundVolume(c.start);
        options.SetSpeechVolume(c.start);
        (options.*c.change)(c.argument);
        EXPECT_EQ((options.*c.stored)(), c.expected);
        EXPECT_FLOAT_EQ((sound.*c.device)(), c.deviceValue);
    }
    options.AddStepVolume(20);
    EXPECT_EQ(options.GetStepVolume(), 16) << "the fifth setting is clamped too";
}

// The device gets setting / 16 times both factors: 8/16 × 0.5 × 1.0 = 0.25. Setting the volume
// again sends 0.5 without the factors, so a running fade has to send its factor again afterwards.
TEST_F(GameOptionsTest, TheFadeFactorsScaleTheEffectsVolume)
{
    options.SetSoundVolume(8);
    options.SetVolume(0, 0.5f);
    options.SetVolume(1, 1.0f);
    EXPECT_FLOAT_EQ(sound.GetFxVolume(), 0.25f);
    options.SetSoundVolume(8);
    EXPECT_FLOAT_EQ(sound.GetFxVolume(), 0.5f) << "the setter hands the plain volume";
}

// Brightness runs from 0.5 to 2.0 along the slider, so 1.0 sits at (1.0 - 0.5) / 1.5 = 1/3. The
// steps are given as a distance and a slider length; 500 over 100 is five full lengths and stops
// at the top.
TEST_F(GameOptionsTest, TheBrightnessSliderStepsAndStopsAtItsEnds)
{
    Game_Z& game = MakeGame("TRACK");
    EXPECT_FLOAT_EQ(GameMgr_G::BrightnessSliderPosition(1.0f), 1.0f / 3.0f);
    options.StepBrightnessSlider(500.0f, 100.0f);
    EXPECT_FLOAT_EQ(options.brightness, 2.0f);
    EXPECT_FLOAT_EQ(GeneratedWorldOf(game)->brightness, 2.0f) << "a change is applied to the first game";
    options.StepBrightnessSlider(-600.0f, 100.0f);
    EXPECT_FLOAT_EQ(options.brightness, 0.5f);
}

// A tenth of the slider downwards is 0.1 × 1.5 = 0.15, which takes the default of 1.0 to 0.85.
// There is no world to apply it to, and the value must still be kept.
TEST_F(GameOptionsTest, ABrightnessChangeWithoutAGameIsOnlyStored)
{
    options.StepBrightnessSlider(-10.0f, 100.0f);
    EXPECT_FLOAT_EQ(options.brightness, 0.85f);
}

TEST_F(GameOptionsTest, AResetWithDefaultsMovesThePictureBackAndLeavesTheBrightnessUnapplied)
{
    Game_Z& game = MakeGame("TRACK");
    GenWorld_Z& generated = *GeneratedWorldOf(game);
    // World and option both start away from the default of 1.0, so it shows which of the two the
    // reset changes.
    generated.brightness = 1.7f;
    options.brightness = 1.7f;
    options.screenOffsetX = 16;
    options.screenOffsetY = 0;
    options.SetMusicVolume(3);
    // Moves made before this point are dropped, so that only those of Reset are counted.
    renderer.moves.clear();
    options.Reset(true);
    ASSERT_EQ(renderer.moves.size(), 2u);
    // The picture moves by differences: the first move takes back the stored offset of 16, the
    // second applies the default offset of 0.
    EXPECT_EQ(renderer.moves[0].x, -16);
    EXPECT_EQ(renderer.moves[0].y, 0);
    EXPECT_EQ(renderer.moves[1].x, 0);
    EXPECT_EQ(renderer.moves[1].y, 0);
    EXPECT_EQ(options.screenOffsetX, 0);
    EXPECT_EQ(options.GetMusicVolume(), 8);
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(options.brightness, 1.0f);
    EXPECT_FLOAT_EQ(generated.brightness, 1.7f) << "the default brightness is stored, not applied";

    options.brightness = 1.25f;
    options.invertCameraY = 5;
    options.screenOffsetX = 16;
    options.Reset(false);
    EXPECT_FLOAT_EQ(generated.brightness, 1.25f) << "applying the stored values applies the brightness";
    // Applying the stored values also turns a switch holding a stray number such as 5 into a plain
    // 1.
    EXPECT_EQ(options.invertCameraY, 1);
    EXPECT_EQ(options.screenOffsetX, 16) << "the stored offset stays";
}

TEST_F(GameOptionsTest, VibrationFollowsItsSwitch)
{
    auto* vibration = Get<VibrationManager_C>(module->GetGameManager(GameManagerSlot::Vibration));
    ASSERT_NE(vibration, nullptr);
    options.SetVibration(false);
    EXPECT_EQ(vibration->on, 0);
    // The defaults include vibration on, and the reset passes this to the manager as well as
    // storing it.
    options.Reset(true);
    EXPECT_EQ(vibration->on, 1);
    EXPECT_EQ(options.vibration, 1);
}

// Reaching 3600 s exactly already makes an hour: 3599.5 + 0.5 leaves 0 s. What goes beyond it is
// carried over, so 3599.9 + 0.2 gives one hour and 0.1 s.
TEST(GamePlayTime, AnHourOfSecondsBecomesOneMoreHour)
{
    struct Case {
        float seconds;
        float step;
        float hours;
        float rest;
    };
    const Case cases[] = {
        {3599.9f, 0.2f, 1.0f, 0.1f},
        {3599.5f, 0.5f, 1.0f, 0.0f},
        {10.0f, 0.5f, 0.0f, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        GameMgr_G options;
        options.playSeconds = c.seconds;
        options.AddPlayTime(c.step);
        EXPECT_FLOAT_EQ(options.playHours, c.hours);
        // Near 3600 a float is only good to about 0.0002, so the carried rest can't be compared
        // more tightly.
        EXPECT_NEAR(options.playSeconds, c.rest, 1e-3f);
    }
}

} // namespace
