/*
 * Drives the fade, cut-scene, movie, music, HUD arrow and language commands by their console lines
 * and checks the state they leave behind. A test hands a line to console.Run, whose result tells
 * whether it was accepted, and then reads the front layer, the module, the manipulator, the music
 * manager or the lines collected by Posted(). Many tests run several lines in a row, and later
 * expectations build on the state left by earlier ones. The movie tests also change the global
 * gData, which outlives a test, so values set there have to be put back. The name check for movies
 * is tested directly, without the fixture.
 */
#include "game/commands/GamePresentationCommands.h"

#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/text/TextLanguage.h"
#include "game/career/CareerClasses.h"
#include "game/level/GamePause.h"
#include "game/level/LogicAgent_G.h"
#include "tests/support/LevelAgentFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// A movie service that plays what it is given.
class PlayingMovie : public Movie_Z {
public:
    // Records the full path it is asked for, so a test can check how the command built it. Nothing
    // sets playing back to false, so once started the movie counts as running until the object is
    // gone.
    bool Play(const char* name, uint32_t) override
    {
        asked.emplace_back(name);
        playing = true;
        return true;
    }
    bool IsPlaying(uint32_t) override { return playing; }
    std::vector<std::string> asked;
    bool playing = false;
};

/// The menu level and a playable level, the current level being the playable one.
class PresentationTest : public LevelAgentFixture {
protected:
    // The order of the AddLevel lines matters: ONE is defined second and so becomes Levels()[1],
    // the level that AddCutScene and the music test reach through Level(1). The movie flag is
    // cleared because an earlier test may have left it set in gData, and then every
    // ChoosePlayMovie would be refused.
    PresentationTest()
    {
        Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0", "AddCharacter CAR"});
        module->SetCurrentLevel(module->Levels()[1]);
        music = Get<MusicManager_G>(module->GetGameManager(GameManagerSlot::Music));
        gData.debugFlags[0] &= ~kDebugFlagDisableMovie;
    }
    // A movie that pauses the game sets the top bit of debugFlags[0]. It is cleared here so that
    // it does not carry over into the next test.
    ~PresentationTest() override { gData.debugFlags[0] &= ~0x80000000u; }

    // Adds only the table entry by which the current level knows the cut-scene; loading it is left
    // to the command. A name longer than the entry's array is cut short by snprintf.
    void AddCutScene(const char* name)
    {
        LevelRtcEntry entry;
        std::snprintf(entry.name, sizeof(entry.name), "%s", name);
        Level(1)->rtcEntries.Add(entry);
    }
    // Registers the new layer with the module, because the commands find the layer there and not
    // through the returned pointer. Without arrows the layer exists but has no arrow page.
    InGamePlayer_G* MakePlayerLayer(bool withArrows)
    {
        auto* layer = Get<InGamePlayer_G>(classes->NewObjectAutoName("InGamePlayer_G"));
        layer->gpsArrows.present = withArrows ? 1 : 0;
        module->SetPlayerLayer(layer->GetHandle());
        return layer;
    }

    MusicManager_G* music = nullptr;
};

} // namespace

// The duration is taken only when there is exactly one argument: "2.5" gives 2.5, while "2 4"
// falls back to 0.3 rather than using the 2. Running 2.5 first shows that the next line writes the
// default again instead of keeping the old duration.
TEST_F(PresentationTest, FadesToBlackLastTheirOneArgumentElseAThirdOfASecond)
{
    struct Case {
        const char* line;
        float duration;
    };
    for (const Case& c : {Case{"StartFadeToBlack 2.5", 2.5f}, Case{"StartFadeToBlack", 0.3f},
                          Case{"StartFadeToBlack 2 4", 0.3f}}) {
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingToBlack) << c.line;
        EXPECT_FLOAT_EQ(front->fadeDuration, c.duration) << c.line;
    }
    ASSERT_TRUE(console.Run("StartFadeFromBlack 5"));
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingFromBlack);
    EXPECT_FLOAT_EQ(front->fadeDuration, 0.3f) << "the fade from black ignores its argument";
}

TEST_F(PresentationTest, KillFadeBlackScreenAndStripsReachTheFrontLayer)
{
    ASSERT_TRUE(console.Run("StartSTRIP"));
    EXPECT_EQ(front->stripState, BaseInGameDatas_G::kStripsShown);
    ASSERT_TRUE(console.Run("EndSTRIP"));
    EXPECT_EQ(front->stripState, BaseInGameDatas_G::kStripsHidden);
    ASSERT_TRUE(console.Run("SetBlackScreen"));
    EXPECT_EQ(front->blackScreen, 1);
    // A fade has to be running first, otherwise kNoFade would prove nothing about KillFade.
    ASSERT_TRUE(console.Run("StartFadeToBlack"));
    ASSERT_TRUE(console.Run("KillFade"));
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kNoFade);
}

TEST_F(PresentationTest, BlocFaderHoldsTheFaderAndUnPauseFadeCannotLiftTheHold)
{
    // The refused lines run while the hold and the lock are still 0, so even a partial effect
    // would show.
    EXPECT_FALSE(console.Run("BlocFader WNOWHERE")) << "unknown game";
    EXPECT_FALSE(console.Run("BlocFader WONE extra"));
    EXPECT_FLOAT_EQ(front->fadeHold, 0.0f) << "a refused line changes nothing";
    EXPECT_EQ(front->faderLock, 0);

    ASSERT_TRUE(console.Run("BlocFader"));
    // This is the float nearest to 1e12. Floats of that size lie 65536 apart, which is why the
    // value is not a round number.
    EXPECT_FLOAT_EQ(front->fadeHold, 999999995904.0f);
    EXPECT_EQ(front->faderLock, 1);
    ASSERT_TRUE(console.Run("UnPauseFade"));
    EXPECT_FLOAT_EQ(front->fadeHold, 999999995904.0f) << "the lock keeps the hold";

    // With a game name the command also reaches that game's logic agent, looked up by its owner's
    // handle, and gives it a behavior. The game must therefore exist before the line runs.
    Game_Z& game = MakeLogicGame("WONE", "GameLogicAgent_G");
    auto* logic = Get<LogicAgent_G>(module->FindAgentByOwner(game.GetHandle()));
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(console.Run("BlocFader WONE"));
    EXPECT_NE(logic->FindBehavior(LogicAgent_G::kMsg173Behavior), nullptr);

    // Only the lock is changed by hand. The same UnPauseFade that had no effect above now brings
    // the hold to 0, so it was the lock that stopped it.
    front->faderLock = 0;
    ASSERT_TRUE(console.Run("UnPauseFade"));
    EXPECT_FLOAT_EQ(front->fadeHold, 0.0f);
}

TEST_F(PresentationTest, CheatNoRtcSwitchesOnlyOnTheExactWordsAndTogglesOtherwise)
{
    struct Case {
        const char* line;
        uint8_t off;
    };
    // Each row starts from the state the row before it left, so the order matters. ON twice stays
    // at 1 and OFF gives 0; "on" is not the exact word, so it toggles to 1 and then back to 0; no
    // word toggles to 1, and "off" toggles to 0.
    const Case cases[] = {{"CheatNoRtc ON", 1}, {"CheatNoRtc ON", 1}, {"CheatNoRtc OFF", 0}, {"CheatNoRtc on", 1},
                          {"CheatNoRtc on", 0}, {"CheatNoRtc", 1},    {"CheatNoRtc off", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(module->cutScenesOff, c.off) << c.line;
        // The console symbol must follow the module's byte after each line, whether it was set or
        // toggled.
        EXPECT_EQ(console->IsSymbolSet("CHEAT_NO_RTC"), c.off != 0) << c.line;
    }
}

TEST_F(PresentationTest, CutSceneCommandsPlayTheLevelsCutScenesThroughItsTableAndSetTheirBytes)
{
    AddCutScene("Intro");
    const std::string game = Level(1)->gameName;
    // An unknown name must fail before anything is written: the fade byte stays 0 and no line is
    // posted.
    EXPECT_FALSE(console.Run("DPlayRtc Missing"));
    EXPECT_EQ(level->keepFadeAfterCutScene, 0);
    EXPECT_TRUE(Posted().empty());
    // The name is found regardless of case, and the posted lines carry the table's spelling,
    // Intro, not the typed INTRO.
    EXPECT_TRUE(console.Run("DPlayRtc INTRO"));
    EXPECT_EQ(level->keepFadeAfterCutScene, 1);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"OpenBF Intro", "LoadRtc " + game + " Intro RtcScriptAgent_G",
                                                  "CloseBF", "SetRtcFatherDummy NONE", "PlayRtc " + game + " Intro"}))
        << "the cut-scene is loaded, then played";
    ReleaseConsoleInterp();
    EXPECT_TRUE(console.Run("StackPlayRtc Intro Father"));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"SetRtcFatherDummy Father", "PlayRtc " + game + " Intro"}))
        << "loaded once, now played under its father";
    // The second play reused the entry of the first and only changed its father, so the table
    // still holds one.
    ASSERT_EQ(module->rtcTable.GetEntries().size(), 1u);
    EXPECT_STREQ(module->rtcTable.GetEntries()[0].fatherDummy, "Father");

    ReleaseConsoleInterp();
    ASSERT_TRUE(console.Run("CheatNoRtc ON"));
    // Set back to 0 to show that the byte is written even when the cut-scene itself is skipped.
    level->keepFadeAfterCutScene = 0;
    EXPECT_TRUE(console.Run("DPlayRtc Intro"));
    EXPECT_TRUE(console.Run("StackPlayRtc Intro Father"));
    EXPECT_TRUE(Posted().empty()) << "cut-scenes switched off play nothing";
    EXPECT_EQ(level->keepFadeAfterCutScene, 1);
    ASSERT_TRUE(console.Run("CheatNoRtc OFF"));

    level->keepFadeAfterCutScene = 0;
    EXPECT_TRUE(console.Run("BlindageFadeAfterRTC"));
    EXPECT_EQ(level->keepFadeAfterCutScene, 1);

    ASSERT_TRUE(console.Run("SetRtcFatherDummy Camp"));
    EXPECT_STREQ(module->rtcFatherDummy, "Camp");
    ASSERT_TRUE(console.Run("SetRtcFatherDummy none"));
    EXPECT_STREQ(module->rtcFatherDummy, "");

    module->SetCurrentLevel(Handle_Z());
    EXPECT_FALSE(console.Run("DPlayRtc Intro")) << "no current level";
}

TEST_F(PresentationTest, AMoviePlaysFromTheVideoFolderAndPausesTheGame)
{
    PlayingMovie movie;
    // The slot is declared after the movie, so it goes out of scope first, while the movie it
    // refers to still exists.
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &movie};
    // The time factor and the music flag start away from their expected results, so the checks
    // below show real writes.
    gData.timeFactor = 0.5f;
    music->flags = MusicManager_G::kFlagLevelLoading;
    ASSERT_TRUE(console.Run("ChoosePlayMovie X"));
    EXPECT_EQ(movie.asked, std::vector<std::string>{"VIDEOS\\720P\\X"});
    EXPECT_FLOAT_EQ(gData.timeFactor, 1.0f);
    EXPECT_TRUE(IsGamePaused());
    EXPECT_NE(gData.debugFlags[0] & 0x80000000u, 0u);
    EXPECT_EQ(music->flags & MusicManager_G::kFlagLevelLoading, 0u);
    EXPECT_EQ(manipulator->movieSeen, 1);
    EXPECT_EQ(manipulator->waitForConsole, 1);
    // A passing run already has 1.0 here. A failed EXPECT does not end the test, though, and 0.5
    // would then stay in the global for later tests.
    gData.timeFactor = 1.0f;
}

TEST_F(PresentationTest, AMovieWithFalsePlaysWithoutPausing)
{
    PlayingMovie movie;
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &movie};
    // The word false drops the pause and the wait for the console, but the movie still counts as
    // seen.
    ASSERT_TRUE(console.Run("ChoosePlayMovie Y false"));
    EXPECT_FALSE(IsGamePaused());
    EXPECT_EQ(manipulator->movieSeen, 1);
    EXPECT_EQ(manipulator->waitForConsole, 0);
}

TEST_F(PresentationTest, AMovieThatCannotPlayOrIsNotAPlainNameChangesNothing)
{
    // The base class refuses to play. All the state that a successful start would change is given
    // a recognizable value first, so a change made before the refusal would show.
    Movie_Z base;
    ScopedSlot<Movie_Z> movieSlot{gData.movieManager, &base};
    gData.timeFactor = 0.5f;
    music->flags = MusicManager_G::kFlagLevelLoading;
    sound.SetMusicVolume(0.8f);
    EXPECT_FALSE(console.Run("ChoosePlayMovie X")) << "the base service plays nothing";
    EXPECT_FLOAT_EQ(gData.timeFactor, 0.5f);
    EXPECT_FALSE(IsGamePaused());
    EXPECT_EQ(music->flags, MusicManager_G::kFlagLevelLoading);
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.8f);
    EXPECT_EQ(manipulator->movieSeen, 0);
    gData.timeFactor = 1.0f;

    // From here on the service would accept any name. An empty asked list therefore proves that
    // the command refused the line itself, before reaching the service.
    PlayingMovie movie;
    gData.movieManager = &movie;
    for (const char* line : {"ChoosePlayMovie ../x", "ChoosePlayMovie a\\b", "ChoosePlayMovie a/b", "ChoosePlayMovie",
                             "ChoosePlayMovie ..", "ChoosePlayMovie c:x"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_TRUE(movie.asked.empty());
    gData.debugFlags[0] |= kDebugFlagDisableMovie;
    EXPECT_FALSE(console.Run("ChoosePlayMovie X")) << "movies are switched off";
    EXPECT_TRUE(movie.asked.empty());
    // The movie was declared after the slot and is destroyed before it, so the global must stop
    // pointing at it here.
    gData.movieManager = &base;
}

TEST_F(PresentationTest, LevelMusicFollowsTheCurrentLevelAndUnMuteSoundsUnmutes)
{
    // Two tracks make both 0 and 1 valid: the level starts with track 1 and later gets track 0 by
    // name.
    music->tracks.Add(MusicTrack{});
    music->tracks.Add(MusicTrack{});
    Level(1)->musicTrack = 1;
    ASSERT_TRUE(console.Run("PlayLevelMUSIC"));
    EXPECT_EQ(music->currentTrack, 1);
    ASSERT_TRUE(console.Run("StopLevelMUSIC"));
    EXPECT_EQ(music->currentTrack, -1);

    // Mask 3 has its two lowest bits set, and the command must clear both. It also raises the
    // level loading flag of the music manager.
    sound.SetMuteMask(3);
    ASSERT_TRUE(console.Run("UnMuteSounds"));
    EXPECT_EQ(sound.GetMuteMask(), 0u);
    EXPECT_NE(music->flags & MusicManager_G::kFlagLevelLoading, 0u);

    std::snprintf(music->tracks[0].name, sizeof(music->tracks[0].name), "CALM");
    // Finds the level by ONE and the track by CALM, which is index 0, and stores that index in the
    // level in place of 1. Stopping and playing again shows that the track is read back from the
    // level.
    ASSERT_TRUE(console.Run("SetMUSIC ONE CALM"));
    ASSERT_TRUE(console.Run("StopLevelMUSIC"));
    ASSERT_TRUE(console.Run("PlayLevelMUSIC"));
    EXPECT_EQ(music->currentTrack, 0) << "the level keeps the track that SetMUSIC gave it";

    // Without a current level the two commands differ: stopping is refused, while playing is
    // accepted.
    module->SetCurrentLevel(Handle_Z());
    EXPECT_FALSE(console.Run("StopLevelMUSIC"));
    EXPECT_TRUE(console.Run("PlayLevelMUSIC"));
}

TEST_F(PresentationTest, HudVisibilityRunsTheGpsArrowsState)
{
    InGamePlayer_G* layer = MakePlayerLayer(true);
    struct Case {
        const char* line;
        uint8_t visible;
        uint8_t arrows;
    };
    // Rows build on each other. A line without a word toggles, from 1 to 0 and then back to 1, and
    // so does the unknown word yes, which goes to 0 again. The arrows follow the HUD in each row,
    // and gps3dHidden is their opposite.
    const Case cases[] = {{"SetHudsVisibleState off", 0, 0}, {"SetHudsVisibleState on", 1, 1},
                          {"SetHudsVisibleState", 0, 0},     {"SetHudsVisibleState", 1, 1},
                          {"SetHudsVisibleState yes", 0, 0}, {"SetHudsVisibleState ON", 1, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(module->hudsVisible, c.visible) << c.line;
        EXPECT_EQ(layer->gpsArrows.shown, c.arrows) << c.line;
        EXPECT_EQ(module->gps3dHidden, c.arrows == 0 ? 1 : 0) << c.line;
    }
    module->gpsArrowsWanted = 0;
    ASSERT_TRUE(console.Run("SetHudsVisibleState on"));
    EXPECT_EQ(layer->gpsArrows.shown, 0) << "the game does not want the arrows";
}

TEST_F(PresentationTest, TheGpsArrowsChangeOnlyWhenTheirStateChanges)
{
    // Run before MakePlayerLayer on purpose, since the command needs a registered layer.
    EXPECT_FALSE(console.Run("SetGPS3DVisibleState 1")) << "no player layer";
    InGamePlayer_G* layer = MakePlayerLayer(true);
    EXPECT_FALSE(console.Run("SetGPS3DVisibleState"));
    EXPECT_FALSE(console.Run("SetGPS3DVisibleState 1 2"));
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 0"));
    EXPECT_EQ(layer->gpsArrows.emitter, 0);
    EXPECT_EQ(module->gps3dHidden, 1);

    // Showing arrows that already show changes nothing.
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 1"));
    // The 7 serves as a mark: if a repeated show started the arrows again, it would be
    // overwritten.
    layer->gpsArrows.emitter = 7;
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 1"));
    EXPECT_EQ(layer->gpsArrows.emitter, 7);
    EXPECT_EQ(module->gps3dHidden, 0);

    layer->gpsArrows.present = 0;
    EXPECT_FALSE(console.Run("SetGPS3DVisibleState 0")) << "no arrow page";
}

TEST_F(PresentationTest, TheGpsArrowsCommandStartsTheRouteArrowsAndStopsThem)
{
    InGamePlayer_G* layer = MakePlayerLayer(true);
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 1"));
    const Navigator3dHUD::ArrowEmitter* emitter = layer->navigator3d.GetArrowEmitter();
    ASSERT_NE(emitter, nullptr) << "the module's effects manager holds the arrows";
    EXPECT_EQ(emitter->ParticleCount(), Navigator3dHUD::kArrowCount);
    EXPECT_EQ(layer->navigator3d.shown, 1);
    // The same pointer afterwards means that the repeated show kept the running emitter and made
    // no second one.
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 1"));
    EXPECT_EQ(layer->navigator3d.GetArrowEmitter(), emitter);
    // Hiding drops the emitter, so the pointer taken above must not be followed after this line.
    ASSERT_TRUE(console.Run("SetGPS3DVisibleState 0"));
    EXPECT_EQ(layer->navigator3d.GetArrowEmitter(), nullptr);
    EXPECT_EQ(layer->navigator3d.shown, 0);
}

TEST_F(PresentationTest, SetLanguageAutoTakesTheSystemLanguagesRecordElseTheFirst)
{
    // The system language depends on the machine, so the record's id is built relative to it and
    // cannot match it anywhere.
    const int32_t system = GetSystemLanguage();
    LanguageRecord other;
    other.id = system + 1;
    other.values[1] = system + 1;
    module->Languages().Add(other);
    ASSERT_TRUE(console.Run("SetLanguageAuto"));
    EXPECT_EQ(module->GetUnitsFlag(), ScriptManager_G::IsMilesLanguage(system) ? 1 : 0);
    EXPECT_EQ(module->GetSavedUnitsFlag(), module->GetUnitsFlag());

    module->Languages().Clear();
    ASSERT_TRUE(console.Run("SetLanguageAuto")) << "no language record at all";
}

// A single dot is fine, as in intro.bik, but two dots in a row are refused even inside a name, as
// in a..b. Slashes, backslashes and colons are refused too, because the name is appended to the
// video folder and these could lead out of it.
TEST(PlainMovieNameTest, OnlyAPlainNameIsAccepted)
{
    struct Case {
        const char* name;
        bool plain;
    };
    for (const Case& c : {Case{"INTRO", true}, Case{"intro.bik", true}, Case{"", false}, Case{"..", false},
                          Case{"a..b", false}, Case{"a\\b", false}, Case{"a/b", false}, Case{"c:x", false}})
        EXPECT_EQ(IsPlainMovieName(c.name), c.plain) << c.name;
}
