/*
 * Checks film playback from the request to the last frame: listing, frame timing, looping,
 * skipping with a fade, volumes, reopening and the layout of picture and bands. The engine's movie
 * class runs on a fake decoder: the manager creates a TestMovie through the class manager, opening
 * it asks OpenDecoder for a FakeMovieDecoder, and updates advance that decoder's clock. Fixture
 * and decoder share one FakeMovieScript, so a test sets the answers and reads afterwards what was
 * asked. Start begins a movie and RunFor feeds it time.
 */
#include "engine/play/MovieManipulator_Z.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/ViewportDrawList.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

/// What the fake decoder of the tests was asked, and what it answers.
struct FakeMovieScript {
    // Twelve frames at twelve a second make a film of one second, which the timings in the tests
    // count on.
    uint32_t frames = 12;
    uint32_t rate = 12;
    int32_t tracks = 1;
    std::set<uint32_t> skipped;         ///< frames whose picture the decoder asks to skip
    bool readErrorAt5 = false;
    // Seen:
    std::vector<uint32_t> decoded;
    // -1 marks a track whose volume was never set, so that a silenced track, at 0, can be told
    // from it.
    int32_t volumes[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool paused = false;
    std::vector<uint32_t> gotos;
    int opens = 0;
};

// Keeps its own clock and frame number, while settings and records stay in the script, which
// outlives it: a reopened movie gets a new decoder but the same record.
class FakeMovieDecoder : public MovieDecoder {
public:
    explicit FakeMovieDecoder(FakeMovieScript& script) : script(script) {}
    uint32_t Width() const override { return 16; }
    uint32_t Height() const override { return 9; }
    uint32_t FrameNum() const override { return frame; }
    uint32_t FrameCount() const override { return script.frames; }
    uint32_t FrameRate() const override { return script.rate; }
    uint32_t FrameRateDiv() const override { return 1; }
    int32_t TrackCount() const override { return script.tracks; }
    bool ReadError() const override { return script.readErrorAt5 && frame >= 5; }
    void AdvanceClock(float dt) override
    {
        if (!script.paused)
            clock += dt;
    }
    // A frame is due at frame / rate seconds. The small margin absorbs float rounding: two steps
    // of 1/24 must count as having reached 1/12.
    bool Wait() override { return static_cast<double>(frame) / script.rate > clock + 1e-6; }
    void DoFrame() override { script.decoded.push_back(frame); }
    // Stops at the frame count, one past the last index: after frame 11 of 12 it rests at 12.
    void NextFrame() override { frame = std::min(frame + 1, script.frames); }
    void Goto(uint32_t target) override
    {
        script.gotos.push_back(target);
        frame = target;
        // The clock jumps too, so the target frame is due at once instead of after the time
        // skipped.
        clock = static_cast<double>(target) / script.rate;
    }
    void Pause(bool value) override { script.paused = value; }
    bool ShouldSkip() override { return script.skipped.count(frame) != 0; }
    void SetTrackVolume(int32_t track, int32_t volume) override { script.volumes[track] = volume; }
    void CopyToBuffer(uint8_t* pixels, uint32_t, uint32_t, bool) override { pixels[0] = static_cast<uint8_t>(frame); }

private:
    FakeMovieScript& script;
    uint32_t frame = 0;
    double clock = 0.0;
};

/// The engine's movie with the fake decoder; "copies" each shown frame's number.
class TestMovie : public MovieManipulator_Z {
public:
    // Static because the class manager constructs movies without arguments; it has to be set
    // before the first one opens, or OpenDecoder would follow a null pointer.
    static inline FakeMovieScript* script = nullptr;

    bool Open(const char* movieName, uint32_t movieFlags) override
    {
        if (!MovieManipulator_Z::Open(movieName, movieFlags))
            return false;
        // Reached only when the base class opened the movie, so a missing file leaves the state at
        // 0.
        state = 1;
        return true;
    }
    /// Closed for good, a movie is no longer playing (the platform's class does the same).
    void Stop(bool keep) override
    {
        MovieManipulator_Z::Stop(keep);
        if (!keep)
            state = 0;
    }
    void CopyFrame() override
    {
        skipFrame = bink->ShouldSkip() ? 1 : 0;
        if (skipFrame == 0)
            bink->CopyToBuffer(&shown, 1, 1, false);
    }
    uint8_t shown = 0xFF; ///< the picture on screen: the number of the last frame copied

protected:
    std::unique_ptr<MovieDecoder> OpenDecoder(std::vector<uint8_t> bytes, uint32_t, std::string& error) override
    {
        // No bytes means there is no film to decode; an error and no decoder make the open fail,
        // and the count below takes in successes only.
        if (bytes.empty()) {
            error = "empty";
            return nullptr;
        }
        ++script->opens;
        return std::make_unique<FakeMovieDecoder>(*script);
    }
};

class FakeMovieSound : public SoundManager_Z {
public:
    bool IsDeviceLost() override { return lost; }
    bool CheckDevice() override
    {
        ++checks;
        return false;
    }
    bool lost = false;
    int checks = 0;
};

class FakeMovieInput : public InputPlatForm_Z {
public:
    bool TestDeviceActivity(uint32_t, int8_t) const override { return active; }
    bool active = false;
};

class MovieTest : public ::testing::Test {
protected:
    MovieTest()
    {
        TestMovie::script = &script;
        classes->RegisterClass(nullptr, "Material_Z", &ConstructForTest<Material_Z>);
        classes->RegisterClass(nullptr, "MovieManipulator_Z", &ConstructForTest<TestMovie>);
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        files.AddFile("/DATA/MOVIES/INTRO.BIK", std::vector<uint8_t>(64, 1));
        renderer.Init(800, 600);
        sound.SetDialogVolume(0.5f);
        manager.Init();
    }
    // Members are still alive in this body, so the former file system returns before the fake one
    // is destroyed.
    ~MovieTest() override { SetPlatformFile(previousFiles); }

    TestMovie& Start(uint32_t flags)
    {
        EXPECT_TRUE(manager.Play("MOVIES\\INTRO", flags));
        auto* movie = dynamic_cast<TestMovie*>(manager.GetMovie(manager.GetMovieCount() - 1).Get());
        EXPECT_NE(movie, nullptr);
        return *movie;
    }
    /// Updates in steps of dt until the total time passes seconds.
    static void RunFor(TestMovie& movie, float seconds, float dt = 1.0f / 24.0f)
    {
        // The margin keeps rounding from adding a step: 5/12 s in steps of 1/24 is ten updates,
        // not eleven.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            movie.Update(dt);
    }
    bool Listed(const TestMovie& movie) const
    {
        for (uint32_t i = 0; i < manager.GetMovieCount(); ++i)
            if (manager.GetMovie(i) == movie.GetHandle())
                return true;
        return false;
    }

    FakeMovieScript script;
    ScopedPaths paths;
    FakeFileSystem files;
    // Installing the fake in an initialiser puts it in place before the members below are built,
    // and keeps the former one for the destructor.
    PlatformFile* previousFiles = SetPlatformFile(&files);
    TestConsole console;
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    FakeMovieSound sound;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};
    FakeMovieInput input;
    ScopedSlot<InputPlatForm_Z> inputSlot{gData.inputManager, &input};
    Movie_Z manager;
    ScopedSlot<Movie_Z> managerSlot{gData.movieManager, &manager};
    // Declared last and so destroyed first, while the renderer, sound and manager that its movies
    // use still exist.
    TestClassManager classes;
};

TEST_F(MovieTest, PlayListsTheMovieOnTheFullScreenViewportInTheGroupThatRunsWhilePaused)
{
    TestMovie& movie = Start(0);
    EXPECT_EQ(manager.GetMovieCount(), 1u);
    EXPECT_EQ(movie.GetGroup(), kGroupMovies);
    EXPECT_TRUE(movie.IsActive());
    EXPECT_GE(ViewportDrawList(renderer.GetViewport(Renderer_Z::kFullViewport)).IndexOf(movie.GetHandle()), 0);
    EXPECT_EQ(movie.GetNameKey(), NameKeyOf("INTRO"));
    EXPECT_EQ(manager.FindMovie("INTRO"), movie.GetHandle());
    EXPECT_EQ(manager.FindMovie(nullptr), movie.GetHandle());
    EXPECT_NE(dynamic_cast<Material_Z*>(movie.material.Get()), nullptr);
    EXPECT_TRUE(manager.IsPlaying(0));
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    EXPECT_FLOAT_EQ(movie.GetDuration(), 1.0f);
    // A texture-only movie does not count for the interface layers.
    TestMovie& background = Start(Movie_Z::kFlagNotDrawn);
    movie.Stop(false);
    // The argument names flags whose movies do not count: with kFlagNotDrawn the remaining
    // background movie is passed over, with 0 it counts.
    EXPECT_FALSE(manager.IsPlaying(Movie_Z::kFlagNotDrawn));
    EXPECT_TRUE(manager.IsPlaying(0));
    EXPECT_TRUE(Listed(background));
}

TEST_F(MovieTest, TheHandleCheckKeepsPlayingMoviesAndTheirMaterials)
{
    TestMovie& movie = Start(0);
    const Handle_Z handle = movie.GetHandle();
    const Handle_Z material = movie.material;
    const Handle_Z loose = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf("LOOSE"));
    // The check deletes what nothing reaches: the movie is held through the manager and the
    // material by the movie, but nothing refers to the loose one.
    classes->CheckHandles();
    EXPECT_EQ(handle.Get(), &movie);
    EXPECT_NE(material.Get(), nullptr);
    EXPECT_EQ(loose.Get(), nullptr);
}

TEST_F(MovieTest, AMovieStoppedForGoodLeavesTheClassManagerAtTheEndOfTheFrame)
{
    TestMovie& ended = Start(0);
    const Handle_Z endedHandle = ended.GetHandle();
    TestMovie& stopped = Start(0);
    const Handle_Z stoppedHandle = stopped.GetHandle();
    TestMovie& kept = Start(0);
    RunFor(ended, 1.2f); // it stops itself at its end, inside its update
    stopped.Stop(false);
    kept.Stop(true);
    // Handles die at the stop, the objects later: RunFor kept calling Update on the first movie
    // after it had stopped itself, which needs the object to stay allocated. Only the class
    // manager's update lowers the live count, by two.
    EXPECT_EQ(endedHandle.Get(), nullptr);
    EXPECT_EQ(stoppedHandle.Get(), nullptr);
    EXPECT_EQ(kept.GetHandle().Get(), &kept) << "a movie closed keeping its place stays";
    EXPECT_EQ(manager.GetMovieCount(), 1u);
    const uint32_t live = classes.LiveCount();
    classes->Update(1.0f / 30.0f);
    EXPECT_EQ(classes.LiveCount(), live - 2);
    EXPECT_EQ(kept.GetHandle().Get(), &kept);
}

TEST_F(MovieTest, DisabledMoviesMakePlayAnswerFalse)
{
    gData.debugFlags[0] |= kDebugFlagDisableMovie;
    EXPECT_FALSE(manager.Play("MOVIES\\INTRO", 0));
    EXPECT_EQ(manager.GetMovieCount(), 0u);
    EXPECT_EQ(classes.LiveCount(), 0u);
}

TEST_F(MovieTest, MissingFileMarksTheMovieForReopeningAndTheGameGoesOn)
{
    EXPECT_TRUE(console.Run("MoviePlay MOVIES\\NONE 0x20"));
    ASSERT_EQ(manager.GetMovieCount(), 1u);
    auto* movie = dynamic_cast<TestMovie*>(manager.GetMovie(0).Get());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetFlags(), 0x20u);
    EXPECT_EQ(movie->GetState(), 0);
    EXPECT_TRUE(manager.NeedsReopen());
    EXPECT_FALSE(manager.IsPlaying(0));
    // Nothing holds the script interpreter for a movie that does not play.
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    movie->Update(0.1f);
    EXPECT_FLOAT_EQ(movie->GetTime(), -1.0f);
    // A missing name and flags that are not a whole number are refused, so neither call adds a
    // movie.
    EXPECT_FALSE(console.Run("MoviePlay"));
    EXPECT_FALSE(console.Run("MoviePlay MOVIES\\INTRO 2x"));
    EXPECT_TRUE(console.Run("PlayMOVie MOVIES\\INTRO 1"));
    EXPECT_EQ(manager.GetMovieCount(), 1u); // it plays nothing
}

TEST_F(MovieTest, FrameNAppearsAtNOverTheRateAndASkippedFrameLeavesThePreviousPicture)
{
    script.skipped = {3};
    TestMovie& movie = Start(0);
    movie.Update(0.0f);
    EXPECT_EQ(script.decoded, std::vector<uint32_t>{0});
    EXPECT_EQ(movie.shown, 0);
    movie.Update(1.0f / 24.0f); // 1/24 s: frame 1 not yet due
    EXPECT_EQ(script.decoded.size(), 1u);
    movie.Update(1.0f / 24.0f); // 1/12 s
    EXPECT_EQ(script.decoded.back(), 1u);
    EXPECT_EQ(movie.shown, 1);
    // Four steps take the clock from 1/12 to 3/12, when frame 3 falls due. lastFrame and GetTime
    // already point at the frame after it, 4.
    RunFor(movie, 2.0f / 12.0f);
    EXPECT_EQ(script.decoded.back(), 3u);
    EXPECT_EQ(movie.shown, 2); // frame 3 was skipped
    EXPECT_EQ(movie.skipFrame, 1);
    EXPECT_EQ(movie.lastFrame, 4u);
    EXPECT_NEAR(movie.GetTime(), 4.0f / 12.0f, 1e-6f);
}

TEST_F(MovieTest, AtItsEndAMovieStopsAndLeavesTheListUnlessItLoops)
{
    TestMovie& once = Start(0);
    RunFor(once, 1.2f);
    EXPECT_EQ(script.decoded.size(), 12u);
    EXPECT_FALSE(Listed(once));
    EXPECT_EQ(once.GetState(), 0);
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    script.decoded.clear();
    TestMovie& looped = Start(Movie_Z::kFlagLoop);
    RunFor(looped, 1.2f);
    EXPECT_TRUE(Listed(looped));
    ASSERT_GT(script.decoded.size(), 12u);
    // Entry 12 follows frames 0 to 11, so it is the first of the second round, reached by a single
    // jump to 0.
    EXPECT_EQ(script.decoded[12], 0u);
    EXPECT_EQ(script.gotos, std::vector<uint32_t>{0});
}

TEST_F(MovieTest, SkippingWaitsOneAndAHalfSecondsThenFadesOverOneSecondAndStops)
{
    // Input starts the fade unless the movie forbids skipping; the debug flag starts it even then,
    // and with no input at all.
    struct Case {
        uint32_t flags;
        uint32_t debugFlags;
        bool input;
        bool fades;
    } cases[] = {
        {0, 0, true, true},
        {0, 0, false, false},
        {Movie_Z::kFlagNoSkip, 0, true, false},
        {Movie_Z::kFlagNoSkip, kDebugFlagSkipMovie, false, true},
    };
    // Ten seconds of film, so no case reaches its end during the 2.65 s that it runs at most.
    script.frames = 120;
    for (const Case& c : cases) {
        // The bit is cleared first, since the debug flags are global and would carry over from the
        // case before.
        gData.debugFlags[0] = (gData.debugFlags[0] & ~kDebugFlagSkipMovie) | c.debugFlags;
        TestMovie& movie = Start(c.flags);
        input.active = c.input;
        RunFor(movie, 1.5f, 0.05f);
        EXPECT_EQ(movie.fading, 0) << c.flags;
        EXPECT_FLOAT_EQ(movie.colour[0], 0.5f);
        RunFor(movie, 0.55f, 0.05f);
        EXPECT_EQ(movie.fading, c.fades ? 1 : 0) << c.flags;
        if (!c.fades) {
            EXPECT_TRUE(Listed(movie));
            movie.Stop(false);
            continue;
        }
        // Half way through the fade the picture is drawn at half its colour.
        EXPECT_NEAR(movie.colour[0], 0.5f * (1.0f - movie.fadeTime), 1e-4f);
        EXPECT_LT(movie.colour[0], 0.5f);
        EXPECT_TRUE(Listed(movie));
        // 0.55 s plus 0.6 s is past the fade's one second. The stopped movie can still be read
        // below, because the object lives until the class manager's next update.
        RunFor(movie, 0.6f, 0.05f);
        EXPECT_FALSE(Listed(movie)) << c.flags;
        EXPECT_FLOAT_EQ(movie.colour[0], 0.0f);
    }
    input.active = false;
}

TEST_F(MovieTest, TheTextLanguagesTrackIsHeardAtTheDialogueTimesTheMovieVolume)
{
    manager.SetVolume(0.8f);
    script.tracks = 3;
    TestMovie& movie = Start(0);
    // 0.5 × 0.8 × 65536 = 26214.4, cut to 26214; a volume of 1 would be 65536.
    const auto heard = static_cast<int32_t>(std::trunc(0.5f * 0.8f * 65536.0f));
    EXPECT_EQ(movie.audioTrack, 0);
    EXPECT_EQ(script.volumes[0], heard);
    // Also covers tracks the movie lacks: all eight must have been written, as an untouched one
    // would still read -1.
    for (int track = 1; track < 8; ++track)
        EXPECT_EQ(script.volumes[track], 0) << track;
    movie.Pause(true);
    EXPECT_TRUE(script.paused);
    EXPECT_EQ(script.volumes[0], 0);
    const size_t decoded = script.decoded.size();
    RunFor(movie, 0.5f);
    EXPECT_EQ(script.decoded.size(), decoded + 1); // the frame due at the pause, then nothing
    manager.PauseAll(false);
    EXPECT_FALSE(script.paused);
    EXPECT_EQ(script.volumes[0], heard);
    manager.SetVolume(0.25f);
    EXPECT_EQ(script.volumes[0], static_cast<int32_t>(std::trunc(0.5f * 0.25f * 65536.0f)));
    // A language with no track of its own, such as 3 of 3 or -1, falls back to track 0.
    EXPECT_EQ(MovieManipulator_Z::LanguageTrack(2, 3), 2);
    EXPECT_EQ(MovieManipulator_Z::LanguageTrack(3, 3), 0);
    EXPECT_EQ(MovieManipulator_Z::LanguageTrack(-1, 3), 0);
}

TEST_F(MovieTest, ALostSoundDeviceStopsTheMovie)
{
    TestMovie& movie = Start(0);
    movie.Update(0.1f);
    sound.lost = true;
    movie.Update(0.1f);
    EXPECT_FALSE(Listed(movie));
    EXPECT_EQ(movie.bink, nullptr);
    EXPECT_EQ(sound.checks, 1);
}

TEST_F(MovieTest, SuspendAndResumeReopenMoviesAtTheFrameReached)
{
    TestMovie& movie = Start(0);
    RunFor(movie, 5.0f / 12.0f);
    EXPECT_EQ(movie.lastFrame, 6u); // frame 5 shown, 6 next
    manager.SuspendAll();
    EXPECT_EQ(movie.bink, nullptr);
    EXPECT_TRUE(Listed(movie));
    EXPECT_TRUE(manager.NeedsReopen());
    manager.ResumeAll();
    ASSERT_NE(movie.bink, nullptr);
    EXPECT_EQ(script.opens, 2);
    // The new decoder starts at 0, so the reopened movie sends it to the saved frame 6, which is
    // then due even with a step of 0.
    EXPECT_EQ(script.gotos, std::vector<uint32_t>{6});
    EXPECT_EQ(movie.GetState(), 1);
    EXPECT_FALSE(manager.NeedsReopen());
    script.decoded.clear();
    movie.Update(0.0f);
    EXPECT_EQ(script.decoded, std::vector<uint32_t>{6});
}

TEST_F(MovieTest, AReadErrorClosesTheMovieForReopeningAtTheFrameReached)
{
    script.readErrorAt5 = true;
    TestMovie& movie = Start(0);
    // Frame 4 is decoded, the decoder moves on to 5 and reports the error, so 5 is the frame to
    // resume from. Unlike at its end, the movie keeps its place in the list.
    RunFor(movie, 5.0f / 12.0f);
    EXPECT_EQ(movie.bink, nullptr);
    EXPECT_TRUE(Listed(movie));
    EXPECT_TRUE(movie.IsReopenPending());
    EXPECT_EQ(movie.lastFrame, 5u);
}

TEST(MovieLayout, PictureAndBandsFollowTheAspectRule)
{
    struct Case {
        float aspect, x, y, w, h, screenAspect;
        bool fillWidth;
        // Picture and bands are left, top, right and bottom, while w and h above are sizes. In
        // each case the second band begins one unit before the picture's end, as 524 against 525,
        // so the two overlap.
        float picture[4], first[4], second[4];
    } cases[] = {
        // 16:9 in an 800 × 600 viewport: letterboxed, bands of an eighth of the height.
        {16.0f / 9.0f, 0, 0, 800, 600, 4.0f / 3.0f, false, {0, 75, 800, 525}, {0, 0, 800, 75}, {0, 524, 800, 600}},
        // 4:3 in 1280 × 720: pillarboxed.
        {4.0f / 3.0f, 0, 0, 1280, 720, 4.0f / 3.0f, false, {160, 0, 1120, 720}, {0, 0, 160, 720}, {1119, 0, 1280, 720}},
        // With a screen aspect factor of 1 the rule gives taller bands than an eighth.
        {16.0f / 9.0f, 0, 0, 800, 600, 1.0f, false, {0, 131.25f, 800, 468.75f}, {0, 0, 800, 131.25f},
         {0, 467.75f, 800, 600}},
        // Filling the width cuts a tall movie to the viewport's height.
        {0.5f, 10, 20, 400, 300, 4.0f / 3.0f, true, {10, 20, 410, 320}, {10, 20, 410, 20}, {10, 319, 410, 320}},
    };
    for (const Case& c : cases) {
        float picture[4], first[4], second[4];
        // In the first case the picture is 800 / (16/9) = 450 high, leaving (600 - 450) / 2 = 75
        // on either side. With a factor of 1 the height shrinks to 337.5 and the bands grow to
        // 131.25.
        MovieManipulator_Z::ComputeLayout(c.aspect, c.x, c.y, c.w, c.h, c.screenAspect, 1.0f, c.fillWidth, picture,
                                          first, second);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(picture[i], c.picture[i], 1e-3f) << c.aspect << " " << i;
            EXPECT_NEAR(first[i], c.first[i], 1e-3f) << c.aspect << " " << i;
            EXPECT_NEAR(second[i], c.second[i], 1e-3f) << c.aspect << " " << i;
        }
    }
}

} // namespace
