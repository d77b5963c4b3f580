/*
 * Checks the sound track table, volumes, fades, music changes, console commands and debug listing
 * without an audio device. A fake scene supplies emitters and listeners and collects the drawn
 * text, while a subclass of the manager logs the platform operations instead of carrying them out.
 * The fixture puts that subclass into gData.soundManager and gives it the scene before each test.
 * Tests often set a track's flags directly and then run a frame through ComputeTrackVolume or
 * Update.
 */
#include "engine/kernel/SoundManager_Z.h"

#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/SoundSceneLink.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

/// Emitters by node handle value and one listener per viewport; records what the manager draws.
class FakeSoundScene : public SoundSceneLink {
public:
    std::map<uint32_t, SoundEmitterPlace> emitters;
    std::vector<SoundListener> listeners;
    std::vector<std::string> lines;
    std::vector<uint32_t> notified;

    // The sub-object is ignored, so all sub-objects of a node share its place; a node missing from
    // the map is not found.
    bool FindEmitter(Handle_Z node, const BaseObject_Z*, SoundEmitterPlace& out) override
    {
        const auto found = emitters.find(node.Value());
        if (found == emitters.end())
            return false;
        out = found->second;
        return true;
    }
    int ViewportCount() override { return static_cast<int>(listeners.size()); }
    // The viewport must be below ViewportCount(), as the index is not checked.
    bool FindListener(int viewport, SoundListener& out) override
    {
        out = listeners[static_cast<size_t>(viewport)];
        return true;
    }
    // No zone and no occlusion for any query, so neither can change the gains the tests compute.
    int32_t FindListenerZone(int) override { return -1; }
    bool IsOccluded(int, int32_t, const Vec3f&) override { return false; }
    void NotifyAgent(Handle_Z, uint32_t word) override { notified.push_back(word); }
    // The handle value is written in decimal, so node 0x100 appears as 256 in the debug listing.
    bool DescribeNode(Handle_Z node, char* out, int size) override
    {
        std::snprintf(out, static_cast<size_t>(size), "%u", node.Value());
        return emitters.count(node.Value()) != 0;
    }
    void DrawDebugText(float, float, float, const float*, const char* text) override { lines.emplace_back(text); }

    void AddEmitter(uint32_t node, int32_t world, Vec3f at)
    {
        SoundEmitterPlace place;
        place.worldNumber = world;
        place.world.SetTranslation(at);
        emitters[node] = place;
    }
    // The view only moves by -at and does not turn, so camera axes stay parallel to the world axes
    // and the expected pans can be worked out by hand.
    void AddListener(int32_t world, Vec3f at)
    {
        SoundListener listener;
        listener.worldNumber = world;
        listener.position = at;
        listener.view.SetTranslation(-at);
        listeners.push_back(listener);
    }
};

/// Stops as the platform's output does: the track is freed at once; records the calls it got.
class RecordingSound : public SoundManager_Z {
public:
    std::vector<int> stopped;
    std::vector<std::string> calls;

    // Because the reset happens inside this call, a stolen track can be taken again within the
    // same PlaySound, and a finished fade leaves inUse false straight away.
    void StopTrack(int track) override
    {
        stopped.push_back(track);
        ResetTrack(track);
    }
    void PlayMusic(const char* name, uint32_t flags, float) override
    {
        calls.push_back(std::string("music ") + name + " " + std::to_string(flags));
    }
    void StopMusic(float) override { calls.emplace_back("stop music"); }
    void OpenSoundBank(const char* name) override { calls.push_back(std::string("open ") + name); }
    void CloseSoundBank() override { calls.emplace_back("close"); }
    // Answers -1, no track, since the tests look only at the logged name.
    int PlayDialog(const char* name, uint32_t, Handle_Z, const BaseObject_Z*, Handle_Z, uint32_t) override
    {
        calls.push_back(std::string("dialog ") + name);
        return -1;
    }
};

class SoundTracksTest : public ::testing::Test {
protected:
    TestClassManager classes;
    TestConsole console;
    FakeSoundScene scene;
    RecordingSound sound;
    // Declared after sound, so the slot object is built once sound exists and is destroyed before
    // it.
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};
    // MakeSample uses classes, so this member has to come after it.
    Handle_Z sample = MakeSample();

    Handle_Z MakeSample()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", &Construct<BaseObject_Z>);
        return classes->NewNamedObject(NameKeyOf("BaseObject_Z"), NameKeyOf("BEEP"));
    }

    using FakeScene = FakeSoundScene;

    void SetUp() override { sound.SetSceneLink(&scene); }
    void TearDown() override
    {
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
    /// Fills every track with sample, each on its own null node, with the given flags.
    void FillTracks(uint32_t flags)
    {
        for (int i = 0; i < SoundManager_Z::kTrackCount; ++i) {
            // A sound on the null node is not treated as a replay, so each call takes the next
            // free track, in index order.
            ASSERT_EQ(sound.PlaySound(sample, 0, Handle_Z(), nullptr), i);
            sound.Track(i).flags = flags;
            // The higher the index, the older the track, unless a test changes it.
            sound.Track(i).elapsed = static_cast<float>(i);
        }
    }
    // Runs one frame for the track, which also advances its fade and may stop it, so two calls in
    // a row can give different answers.
    float Volume(int track, float dt)
    {
        float volume = 0.0f;
        float pan = 0.0f;
        Vec3f direction;
        sound.ComputeTrackVolume(dt, track, volume, pan, direction);
        return volume;
    }
};

TEST_F(SoundTracksTest, AFullTableRefusesANewSoundUnlessAOneShotCanBeStolen)
{
    FillTracks(SoundTrackFlag::kActive | SoundTrackFlag::kLooping);
    // Neither looping nor streamed tracks may be stolen, so a table of 79 looping and one streamed
    // track has no victim.
    sound.Track(7).flags = SoundTrackFlag::kActive | SoundTrackFlag::kStreamed;
    EXPECT_EQ(sound.PlaySound(sample, 0, Handle_Z(), nullptr), -1);
    EXPECT_EQ(sound.GetMissedTrackCount(), 1);
    EXPECT_NE(std::strstr(console->History(), "Not enough free track"), nullptr);
    EXPECT_TRUE(sound.stopped.empty());

    // Now a plain one-shot, and the only possible victim although tracks 43 to 79 have played
    // longer.
    sound.Track(42).flags = SoundTrackFlag::kActive;
    const uint32_t oldId = sound.Track(42).id;
    EXPECT_EQ(sound.PlaySound(sample, 0, Handle_Z(), nullptr), 42);
    EXPECT_EQ(sound.stopped, std::vector<int>{42});
    EXPECT_NE(sound.Track(42).id, oldId);
    // The top byte of an id is the track index. The id as a whole changes with the new sound, so a
    // reference to the stolen one no longer matches.
    EXPECT_EQ(sound.Track(42).id >> 24, 42u);
    EXPECT_EQ(std::string(sound.GetStatsText()), "Snd Tracks: 80/80 (1)");
    EXPECT_EQ(std::string(sound.GetStatsText()), "Snd Tracks: 80/80 (0)") << "the missed count is reset";
}

TEST_F(SoundTracksTest, TheOldestOneShotIsStolenAndTiesKeepTheLowerIndex)
{
    FillTracks(SoundTrackFlag::kActive);
    // The other tracks have at most 79 elapsed, so these two tie for the oldest.
    sound.Track(10).elapsed = 500.0f;
    sound.Track(20).elapsed = 500.0f;
    EXPECT_EQ(sound.AllocTrack(), 10);
}

TEST_F(SoundTracksTest, AReplayOnTheSameNodeAnswersItsTrackPlus80UnlessANewTrackIsAsked)
{
    scene.AddEmitter(0x100, 0, {0.0f, 0.0f, 10.0f});
    scene.AddListener(0, {0.0f, 0.0f, 0.0f});
    const Handle_Z node(0x100);
    const int first = sound.PlaySound(sample, 0, node, nullptr);
    ASSERT_EQ(first, 0);
    // The offset equals the number of tracks: an answer of 80 or more means the sound was already
    // playing on track answer - 80, and one below 80 is a newly taken track.
    EXPECT_EQ(sound.PlaySound(sample, 0, node, nullptr), first + 80);
    EXPECT_EQ(sound.PlaySound(sample, SoundPlayFlag::kNewTrack, node, nullptr), 1);
    EXPECT_EQ(sound.PlaySound(sample, 0, Handle_Z(0x100), &*classes.Get<BaseObject_Z>(sample)), 2)
        << "another sub-object is another emitter";
}

TEST_F(SoundTracksTest, AnEmitterOutOfEveryListenersRangeIsRefusedUnlessNeverCulled)
{
    scene.AddEmitter(0x100, 0, {0.0f, 0.0f, 300.0f});   // default range 140 × 1.5 = 210
    scene.AddListener(0, {0.0f, 0.0f, 0.0f});
    scene.AddListener(1, {0.0f, 0.0f, 290.0f});          // close but in another world
    EXPECT_EQ(sound.PlaySound(sample, 0, Handle_Z(0x100), nullptr), -1);
    // The distance is still 300, but the flag skips the range test. The refused call took no
    // track, so this one gets track 0.
    EXPECT_EQ(sound.PlaySound(sample, SoundPlayFlag::kNeverCull, Handle_Z(0x100), nullptr), 0);
}

TEST_F(SoundTracksTest, AFadeOfTwoSecondsLowersTheVolumeLinearlyAndAFadeOfZeroStopsNextFrame)
{
    const int track = sound.PlaySound(sample, 0, Handle_Z(), nullptr);
    // Replaces whatever flags PlaySound chose, so the track is a plain active one-shot.
    sound.Track(track).flags = SoundTrackFlag::kActive;
    EXPECT_EQ(sound.StopSound(sample, Handle_Z(), nullptr, 2.0f), track);
    // The first frame still plays at full volume. Each later one is 0.5 / 2.0 = 0.25 lower, so the
    // fifth reaches 0.
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (float volume : expected)
        EXPECT_NEAR(Volume(track, 0.5f), volume, 1e-6f);
    EXPECT_TRUE(sound.stopped.empty());
    EXPECT_NEAR(Volume(track, 0.5f), 0.0f, 1e-6f) << "the frame that reaches 0 also stops the track";
    EXPECT_EQ(sound.stopped, std::vector<int>{track});

    const int next = sound.PlaySound(sample, 0, Handle_Z(), nullptr);
    EXPECT_EQ(sound.StopSound(sample, Handle_Z(), nullptr, 0.0f), next);
    EXPECT_TRUE(sound.Track(next).inUse) << "stopped by the next frame, not at once";
    // The length of the frame does not matter here: with no fade time left, any frame carries out
    // the stop.
    Volume(next, 0.02f);
    EXPECT_FALSE(sound.Track(next).inUse);

    EXPECT_EQ(sound.StopSound(sample, Handle_Z(), nullptr, -1.0f), -1) << "no matching track";
    EXPECT_EQ(sound.StopSound(Handle_Z(0x12345), Handle_Z(), nullptr, -1.0f), -1) << "dead sound";
}

TEST_F(SoundTracksTest, ANodeInNoWorldPlaysAtFullCategoryVolumeWithoutPan)
{
    // World -1 means the node is in no world, so its x of 50 gives no pan and the distance does
    // not lower the volume. Only the effects volume of 0.6 is left.
    scene.AddEmitter(0x100, -1, {50.0f, 0.0f, 0.0f});
    sound.SetFxVolume(0.6f);
    const int track = sound.PlaySound(sample, SoundPlayFlag::kNeverCull, Handle_Z(0x100), nullptr);
    sound.Track(track).flags = SoundTrackFlag::kActive | SoundTrackFlag::kNeverCulled;
    float volume = 0.0f;
    // Starts at 1 so that the 0 expected below proves the call wrote it.
    float pan = 1.0f;
    Vec3f direction;
    sound.ComputeTrackVolume(0.02f, track, volume, pan, direction);
    EXPECT_FLOAT_EQ(volume, 0.6f);
    EXPECT_FLOAT_EQ(pan, 0.0f);
}

TEST_F(SoundTracksTest, TwoViewportsGiveTheLargerGainAndTheMeanPan)
{
    scene.AddEmitter(0x100, 0, {3.0f, 0.0f, 4.0f});
    scene.AddListener(0, {0.0f, 0.0f, 0.0f});      // 5 m away: inside the 6 m full radius
    scene.AddListener(0, {6.0f, 0.0f, -20.0f});    // (−3, 0, 24) in its camera space
    const int track = sound.PlaySound(sample, 0, Handle_Z(0x100), nullptr);
    sound.Track(track).flags = SoundTrackFlag::kActive;
    float gain = 0.0f;
    float pan = 0.0f;
    float spare = 0.0f;
    Vec3f direction;
    sound.GetTrack3DParams(track, gain, pan, spare, direction);
    // The near listener alone gives full gain. The larger gain is taken, not the sum or the mean,
    // so the far listener does not lower it.
    EXPECT_FLOAT_EQ(gain, 1.0f);
    const float far = std::sqrt(9.0f + 24.0f * 24.0f);
    // Each viewport's pan is 0.9 * x / distance in its camera space: 0.9 * 3 / 5 = 0.54 for the
    // near one and -0.9 * 3 / 24.19 = -0.11 for the far one, with a mean of about 0.21.
    EXPECT_NEAR(pan, (0.9f * 3.0f / 5.0f - 0.9f * 3.0f / far) / 2.0f, 1e-5f);

    scene.listeners.erase(scene.listeners.begin());
    sound.GetTrack3DParams(track, gain, pan, spare, direction);
    // With only the far listener left, the gain is the smaller of two curves: the linear fall from
    // 6 m to 140 m gives 1 - 18.19 / 134 = 0.86, and 7 / distance gives 7 / 24.19 = 0.29, which
    // wins.
    EXPECT_NEAR(gain, std::min(1.0f - (far - 6.0f) / 134.0f, 7.0f / far), 1e-5f);
}

TEST_F(SoundTracksTest, AStaleTrackReferenceIsClearedByTheFirstCheck)
{
    const int track = sound.PlaySound(sample, 0, Handle_Z(), nullptr);
    // A copy of the id, which the table cannot update when the track is reset; the ByRef calls
    // have to notice that it is stale.
    TrackRef ref = sound.Track(track).id;
    EXPECT_TRUE(sound.SetTrackVolumeByRef(ref, 0.5f));
    EXPECT_FLOAT_EQ(sound.Track(track).ownVolume, 0.5f);
    sound.ResetTrack(track);
    // The id no longer matches, so the call changes no track and sets the caller's reference to 0,
    // the value for no track.
    EXPECT_FALSE(sound.SetTrackPitchByRef(ref, 2.0f));
    EXPECT_EQ(ref, 0u);
    EXPECT_FALSE(sound.IsTrackRefValid(ref));

    TrackRef live = sound.Track(sound.PlaySound(sample, 0, Handle_Z(), nullptr)).id;
    EXPECT_TRUE(sound.StopTrackByRef(live));
    // A successful stop clears the reference as well, so the caller cannot go on using it.
    EXPECT_EQ(live, 0u);
}

TEST(SoundManagerMusicFade, StepsOutThenInAsTheRecordSays)
{
    MusicFade fade;
    // While fading out, the level is the time left over the whole time: 0.75 / 1.0 after the first
    // step and 0.25 after the second. The third step overshoots and ends at 0, not below.
    fade.fadeOutTime = fade.fadeOutLeft = 1.0f;
    EXPECT_FALSE(fade.Step(0.25f));
    EXPECT_FLOAT_EQ(fade.level, 0.75f);
    EXPECT_FALSE(fade.Step(0.5f));
    EXPECT_FLOAT_EQ(fade.level, 0.25f);
    EXPECT_TRUE(fade.Step(0.5f)) << "the step that ends the fade-out";
    EXPECT_FLOAT_EQ(fade.level, 0.0f);
    // Only the step that ends the fade-out answers true, and the one after it is back at full
    // level. A caller must therefore act on that answer at once.
    EXPECT_FALSE(fade.Step(0.5f));
    EXPECT_FLOAT_EQ(fade.level, 1.0f) << "idle";

    // Fading in, the level is the part already done: 0.5 of 2.0 s gives 0.25. The end of a fade-in
    // is not reported, and an overshooting step leaves 0 s, not a negative time.
    fade.fadeInTime = fade.fadeInLeft = 2.0f;
    EXPECT_FALSE(fade.Step(0.5f));
    EXPECT_FLOAT_EQ(fade.level, 0.25f);
    EXPECT_FALSE(fade.Step(2.0f));
    EXPECT_FLOAT_EQ(fade.level, 1.0f);
    EXPECT_FLOAT_EQ(fade.fadeInLeft, 0.0f);
}

TEST_F(SoundTracksTest, TheEndOfAFadeOutStopsTheMusicAndStartsThePendingOne)
{
    sound.GetMusicFade().fadeOutTime = sound.GetMusicFade().fadeOutLeft = 0.1f;
    sound.SetPendingMusic("RALLY", 0x100);
    sound.Update(0.05f);
    // Half of the fade-out is left, so the old music must still be playing.
    EXPECT_TRUE(sound.calls.empty());
    sound.Update(0.1f);
    // The old music is stopped before the pending one starts with its stored flags, 0x100 or 256.
    // The pending name is then cleared, so it cannot start a second time.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop music", "music RALLY 256"}));
    EXPECT_STREQ(sound.GetPendingMusic(), "");
}

TEST(SoundManagerOutput, VolumesPansAndFrequenciesMapToTheOutputUnits)
{
    struct Case { float volume; int32_t centibels; };
    // The scale is logarithmic, in hundredths of a decibel: half volume is about 6 dB down.
    // Silence and values as small as 1e-7 stop at the floor of -10000, and volumes over 1 are not
    // amplified.
    const Case volumes[] = {{0.5f, -601}, {0.0f, -10000}, {1.5f, 0}, {1.0f, 0}, {1e-7f, -10000}};
    for (const Case& c : volumes) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(SoundManager_Z::VolumeToCentibels(c.volume), c.centibels);
    }
    // Here the volume field holds a pan. A pan p gives the size of volume 1 - |p| with the sign of
    // p: -0.5 gives -601, as volume 0.5 does, and a full pan reaches the limit of 10000.
    const Case pans[] = {{0.9f, 1998}, {-0.5f, -601}, {0.0f, 0}, {1.0f, 10000}, {-1.0f, -10000}};
    for (const Case& c : pans) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(SoundManager_Z::PanToCentibels(c.volume), c.centibels);
    }
    // Frequencies are held between 100 and 100000; a value within the range passes unchanged.
    EXPECT_EQ(SoundManager_Z::ClampFrequency(50), 100);
    EXPECT_EQ(SoundManager_Z::ClampFrequency(22050), 22050);
    EXPECT_EQ(SoundManager_Z::ClampFrequency(200000), 100000);
}

TEST_F(SoundTracksTest, TheSoundCommandsReachTheirOperationsAndRefuseWrongWordCounts)
{
    struct Case { const char* line; bool ran; const char* call; };
    // Names reach the manager in upper case. Music gets flag 256 unless the second word is exactly
    // NO_LOOP; in lower case that word is accepted but has no effect. PlayDIalog takes one number,
    // which is put after TT to form the name.
    const Case cases[] = {
        {"PlayMUsic rally_01", true, "music RALLY_01 256"},
        {"PlayMUsic menu NO_LOOP", true, "music MENU 0"},
        {"PlayMUsic menu no_loop", true, "music MENU 256"},
        {"PlayMUsic", false, nullptr},
        {"StopMUsic", true, "stop music"},
        {"OpenSBF bank01", true, "open BANK01"},
        {"OpenSBF", false, nullptr},
        {"CloseSBF", true, "close"},
        {"PlayDIalog 12", true, "dialog TT 12"},
        {"PlayDIalog", false, nullptr},
        {"PlayDIalog twelve", false, nullptr},
        {"PlayDIalog 1 2", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sound.calls.clear();
        EXPECT_EQ(console.Run(c.line), c.ran);
        // A refused line must not reach the manager at all, so the log has to stay empty.
        if (c.call)
            EXPECT_EQ(sound.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(sound.calls.empty());
    }
}

TEST_F(SoundTracksTest, TheDebugListingDrawsTheHeaderAndOneLinePerTrack)
{
    sound.DisplaySoundInfo();
    EXPECT_TRUE(scene.lines.empty()) << "only while the sound-info flag is set";
    gData.debugFlags[0] |= kDebugFlagSoundInfo;
    scene.AddEmitter(0x100, 0, {0.0f, 0.0f, 3.0f});
    scene.AddListener(0, {0.0f, 0.0f, 0.0f});
    const int track = sound.PlaySound(sample, 0, Handle_Z(0x100), nullptr);
    sound.Track(track).flags = SoundTrackFlag::kActive | SoundTrackFlag::kMuted;
    sound.DisplaySoundInfo();
    // The header and one line for each of the 80 tracks, free ones included.
    ASSERT_EQ(scene.lines.size(), 81u);
    // The literal is split because the F of FxVolume is a hex digit and would otherwise be read as
    // part of the \xB5 escape.
    EXPECT_EQ(scene.lines[0], "\xB5" "FxVolume=1.00, DlgVolume=1.00, MusicVolume=1.00");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(scene.lines[1].rfind("\xB5 0 MUTED ", 0), 0u) << scene.lines[1];
    EXPECT_NE(scene.lines[1].find("^930Start:"), std::string::npos) << "default distances are highlighted";
    // 256 is node 0x100 as DescribeNode writes it.
    EXPECT_NE(scene.lines[1].find("^900256^999 "), std::string::npos);
    EXPECT_EQ(scene.lines[2], " 1 - FREE");
}

TEST_F(SoundTracksTest, ResettingADialogueTrackNotifiesItsAgent)
{
    const int track = sound.PlaySound(sample, 0, Handle_Z(), nullptr);
    // Any handle serves as the agent, since the fake scene records only the word.
    sound.Track(track).notifyAgent = sample;
    sound.Track(track).notifyWord = 77;
    sound.ResetTrack(track);
    EXPECT_EQ(scene.notified, std::vector<uint32_t>{77});
    EXPECT_EQ(sound.Track(track).userWords[0], -1);
}

TEST(SoundManagerVolumes, EveryCategoryIsClampedToZeroOne)
{
    struct Setter {
        const char* name;
        void (SoundManager_Z::*set)(float);
        float (SoundManager_Z::*get)();
    };
    // Member pointers let one loop run the same clamp cases over every category.
    const Setter setters[] = {
        {"fx", &SoundManager_Z::SetFxVolume, &SoundManager_Z::GetFxVolume},
        {"dialog", &SoundManager_Z::SetDialogVolume, &SoundManager_Z::GetDialogVolume},
        {"music", &SoundManager_Z::SetMusicVolume, &SoundManager_Z::GetMusicVolume},
        {"master", &SoundManager_Z::SetMasterLevel, &SoundManager_Z::GetMasterLevel},
    };
    // NaN has to become 0. It fails every comparison, so a clamp that only asks for below 0 or
    // above 1 would let it through.
    const float cases[][2] = {
        {1.5f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Setter& setter : setters) {
        // A new manager for each setter, so the starting level of 1 is seen before anything is
        // set.
        SoundManager_Z sound;
        EXPECT_FLOAT_EQ((sound.*setter.get)(), 1.0f) << setter.name << " starts full";
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << setter.name << " " << c[0]);
            (sound.*setter.set)(c[0]);
            EXPECT_FLOAT_EQ((sound.*setter.get)(), c[1]);
        }
    }
}

TEST(SoundManagerVolumes, TheMuteMaskIsKept)
{
    SoundManager_Z sound;
    EXPECT_EQ(sound.GetMuteMask(), 0u);
    // Kept bit for bit, unlike the levels above, which are clamped.
    sound.SetMuteMask(11);
    EXPECT_EQ(sound.GetMuteMask(), 11u);
}

} // namespace
