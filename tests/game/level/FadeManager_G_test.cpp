/*
 * Checks when the screen fades in after a load. The fixture starts from the state a load leaves
 * behind: black front layer, loading picture up, idle console and a countdown of 1.5 s. Each
 * Update either counts down, puts the fade off because something is still busy, or starts the fade
 * and ends the loading picture.
 */
#include "game/level/FadeManager_G.h"

#include "engine/kernel/Movie_Z.h"
#include "game/level/LoadingDraw_C.h"
#include "tests/support/LevelAgentFixture.h"

namespace {

class FadeMovie : public Movie_Z {
public:
    // The argument is ignored, so the flag stands for any movie that is asked about.
    bool IsPlaying(uint32_t) override { return playing; }
    bool playing = false;
};

/// The fade manager armed after a level's load, the front layer black and the loading picture up.
class FadeManagerTest : public LevelAgentFixture {
protected:
    FadeManagerTest()
    {
        fade = Get<FadeManager_G>(module->GetGameManager(GameManagerSlot::Fade));
        loading = Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw));
        // A duration of 0 makes the layer black at once; the fade-in starts only from a black
        // screen.
        front->StartFadeToBlack(0.0f, Handle_Z(), 0);
        loading->StartPicture();
        // A console still busy from the setup would hold the fade back in every test.
        ReleaseConsoleInterp();
        fade->countdown = 1.5f;
    }
    ~FadeManagerTest() override { classes->SetBigFileRead(false); }

    bool FadedIn() const { return front->fadeState == BaseInGameDatas_G::kFadingFromBlack; }

    FadeManager_G* fade = nullptr;
    LoadingDraw_C* loading = nullptr;
    FadeMovie movie;
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &movie};
};

} // namespace

// 1.5 s less 1.0 leaves 0.5, and the next 0.5 brings the countdown to 0, which is enough: it need
// not go below zero.
TEST_F(FadeManagerTest, TheFadeInComesOnceTheCountdownRanOutOnABlackQuietScreen)
{
    fade->Update(1.0f);
    EXPECT_FLOAT_EQ(fade->countdown, 0.5f);
    EXPECT_FALSE(FadedIn());
    fade->Update(0.5f);
    EXPECT_TRUE(FadedIn());
    EXPECT_FLOAT_EQ(front->fadeDuration, 0.2f);
    EXPECT_TRUE(loading->IsFinished());
    fade->Update(0.1f);
    EXPECT_TRUE(FadedIn()) << "the screen is no longer black: nothing more happens";
}

// The obstacles come one after another on the same manager, so each expected countdown builds on
// the one before.
TEST_F(FadeManagerTest, TeleportsMoviesLoadsAndConsoleLinesHoldTheFadeIn)
{
    manipulator->teleportState = LevelManipulator_G::kGenerating;
    fade->Update(1.0f);
    EXPECT_FLOAT_EQ(fade->countdown, 1.5f) << "a teleport stops the countdown";
    manipulator->teleportState = LevelManipulator_G::kIdle;

    classes->SetBigFileRead(true);
    fade->Update(1.0f);
    // Counting alone would have left 0.5, so the pending load sets the countdown to a full second
    // instead.
    EXPECT_FLOAT_EQ(fade->countdown, 1.0f) << "pending loads retry after a second";
    classes->SetBigFileRead(false);

    movie.playing = true;
    fade->Update(2.0f);
    EXPECT_FALSE(FadedIn()) << "the fade waits for the movie's end";
    // Although 2 s went by, the countdown still stands at 1.0, so the end of the movie doesn't
    // bring the fade at once.
    EXPECT_FLOAT_EQ(fade->countdown, 1.0f);
    movie.playing = false;

    // The posted line keeps the console busy until ReleaseConsoleInterp is called below.
    module->PostLine("StillRunning");
    fade->Update(2.0f);
    EXPECT_FLOAT_EQ(fade->countdown, 0.25f) << "a busy console retries after a quarter second";
    EXPECT_FALSE(FadedIn());
    ReleaseConsoleInterp();
    fade->Update(0.25f);
    EXPECT_TRUE(FadedIn()) << "the first frame with an idle console";
}

TEST_F(FadeManagerTest, AnIdleManagerOrAScreenThatIsNotBlackDoesNothing)
{
    fade->countdown = FadeManager_G::kIdle;
    fade->Update(5.0f);
    EXPECT_FALSE(FadedIn());
    EXPECT_FALSE(loading->IsFinished());
    // The countdown is now due, so only the half-faded layer is left to prevent the fade.
    fade->countdown = 0.0f;
    front->fadeLevel = 0.5f;
    fade->Update(0.1f);
    EXPECT_FALSE(FadedIn());
}
