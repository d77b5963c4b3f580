/*
 * Plays generated samples through a WinSound_Z whose output is a WAV sink, then checks the tracks,
 * the mixer's per-track snapshots or the samples that reached the file. The fixture opens the
 * device and installs the manager in gData; tests build a Sound_Z with MakeSample, start it with
 * PlaySound and move time on with Update, mostly in 20 ms steps through Run. Tests that need a
 * placed emitter lend the manager an OutputSoundScene and take it back before it goes out of
 * scope. The last test works without the fixture, on a sink whose folder does not exist.
 */
#include "platform/os/WinSound_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundSceneLink.h"
#include "platform/host/audio/WavSink.h"
#include "tools/sound/SoundRecord.h"
#include "platform/resources/Sound_Z.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

/// One listener at the origin of world 0 and emitters by node handle value.
class OutputSoundScene : public SoundSceneLink {
public:
    // Handle value and position; with duplicate values the first pair is the one found.
    std::vector<std::pair<uint32_t, Vec3f>> emitters;

    // Matches on the handle value alone, so tests can use made-up handles such as 0x100 with no
    // object behind them. An unlisted handle answers false and leaves out untouched.
    bool FindEmitter(Handle_Z node, const BaseObject_Z*, SoundEmitterPlace& out) override
    {
        for (const auto& [value, at] : emitters)
            if (value == node.Value()) {
                out.worldNumber = 0;
                out.world.SetTranslation(at);
                return true;
            }
        return false;
    }
    int ViewportCount() override { return 1; }
    bool FindListener(int, SoundListener& out) override
    {
        // Same world number as the emitters get; the rest of the listener keeps the values the
        // caller passed in.
        out.worldNumber = 0;
        return true;
    }
    int32_t FindListenerZone(int) override { return -1; }
    bool IsOccluded(int, int32_t, const Vec3f&) override { return false; }
    void NotifyAgent(Handle_Z, uint32_t) override {}
    bool DescribeNode(Handle_Z, char*, int) override { return false; }
    void DrawDebugText(float, float, float, const float*, const char*) override {}
};

class WinSoundTest : public ::testing::Test {
protected:
    TempFolder folder;
    TestClassManager classes;
    // Borrowed: the sink belongs to sound once SetUp has moved it in, so this pointer is good only
    // as long as sound lives.
    host::WavSink* sink = nullptr;
    std::unique_ptr<WinSound_Z> sound;
    // Declared after sound and therefore destroyed before it, while the manager still exists.
    ScopedSlot<SoundManager_Z> slot{gData.soundManager, nullptr};

    void SetUp() override
    {
        classes->RegisterClass(nullptr, "Sound_Z", &Construct<Sound_Z>);
        auto output = std::make_unique<host::WavSink>(folder / "out.wav");
        // The raw pointer has to be taken before the move below, which leaves output empty.
        sink = output.get();
        sound = std::make_unique<WinSound_Z>(std::move(output));
        gData.soundManager = sound.get();
        ASSERT_TRUE(sound->Init());
        ASSERT_TRUE(sound->IsReady());
    }
    void TearDown() override
    {
        // Tests that call Written have already shut the manager down, so Shutdown must bear a
        // second call. It comes before the samples are deleted.
        sound->Shutdown();
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
    // Writes a record to bytes and loads it back through ReadKey and Load, so the samples take the
    // stored-data path instead of being set by hand. Failures use EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Handle_Z MakeSample(const char* name, std::vector<uint8_t> samples, uint8_t flags, uint32_t rate = 44100)
    {
        SoundRecord record;
        record.nameKey = NameKeyOf(name);
        record.sampleRate = rate;
        record.formatFlags = flags;
        record.samples = std::move(samples);
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        record.Write(writer);
        const Handle_Z handle = classes->NewNamedObject(NameKeyOf("Sound_Z"), record.nameKey);
        auto* sample = classes.Get<Sound_Z>(handle);
        ByteReader reader(bytes.data(), bytes.size());
        // ReadKey must run first: both calls share one reader, and Load goes on where the header
        // ended.
        EXPECT_TRUE(sample && sample->ReadKey(reader) && sample->Load(reader));
        return handle;
    }
    // A 440 Hz mono tone with amplitude 12000, unless flags say otherwise. Each call makes a new
    // object under the same name key.
    Handle_Z Tone(float seconds, uint8_t flags = Sound_Z::kFormat16Bit)
    {
        return MakeSample("TONE", MakeToneSamples(44100, 440.0f, seconds, 12000.0f), flags);
    }
    void Run(float seconds)
    {
        // The small margin absorbs float rounding in the summed steps. Run(0.1f) makes five
        // updates; without the margin a sum just under 0.1 would add a sixth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f)
            sound->Update(0.02f);
    }
    /// The sink's file as interleaved stereo samples.
    std::vector<int16_t> Written()
    {
        // The file is read only after shutdown, so no test can go on playing once it has called
        // this.
        sound->Shutdown();
        const std::string bytes = TempFolder::Read(folder / "out.wav");
        std::vector<int16_t> out((bytes.size() - 44) / 2);
        // Skips the 44-byte WAV header and joins little-endian byte pairs. The casts to uint8_t
        // stop a negative char from filling the high bits: bytes 0x18 and 0xFC give 0xFC18, which
        // is -1000.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                          static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
        return out;
    }
};

TEST_F(WinSoundTest, A440HzToneAtFullVolumeComesOutAt440HzOnBothChannelsWithItsAmplitude)
{
    const int track = sound->PlaySound(Tone(1.0f), 0, Handle_Z(), nullptr);
    ASSERT_EQ(track, 0);
    Run(0.5f);
    const std::vector<int16_t> out = Written();
    // Half a second at 44100 Hz is 22050 frames of two samples; the bound leaves 50 frames of
    // slack.
    ASSERT_GE(out.size(), 2u * 22000);
    int crossings = 0;
    int peak = 0;
    for (size_t f = 1; f < out.size() / 2; ++f) {
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
        // Counts steps from negative to non-negative, one per period, so 440 Hz over 0.5 s gives
        // 220. The loop starts at frame 1 because it looks back one frame.
        crossings += out[2 * (f - 1)] < 0 && out[2 * f] >= 0;
        peak = std::max(peak, std::abs(static_cast<int>(out[2 * f])));
    }
    EXPECT_NEAR(crossings, 220, 1);
    EXPECT_NEAR(peak, 12000, 2);
}

TEST_F(WinSoundTest, AOneShotAskedAgainWhilePlayingRestartsFromItsStartOnTheSameTrack)
{
    OutputSoundScene scene;
    scene.emitters.push_back({0x100, {0.0f, 0.0f, 2.0f}});
    sound->SetSceneLink(&scene);
    const Handle_Z tone = Tone(1.0f);
    const int track = sound->PlaySound(tone, 0, Handle_Z(0x100), nullptr);
    Run(0.3f);
    EXPECT_NEAR(sound->GetTrackTime(track), 0.3f, 0.01f);
    // The same sample on the same node gets its old track back. The call itself only marks the
    // restart; the next Update carries it out, which is why the track time then reads one step,
    // 0.02 s, and not 0.32 s.
    EXPECT_EQ(sound->PlaySound(tone, 0, Handle_Z(0x100), nullptr), track);
    EXPECT_NE(sound->Track(track).flags & SoundTrackFlag::kRestartPending, 0u);
    sound->Update(0.02f);
    EXPECT_NEAR(sound->GetTrackTime(track), 0.02f, 0.005f);
    // Track 1 staying free shows that the second request did not start another voice.
    EXPECT_EQ(sound->Track(1).inUse, 0);
    // The scene is a local that dies before TearDown shuts the manager down, so the link must be
    // cleared here.
    sound->SetSceneLink(nullptr);
}

TEST_F(WinSoundTest, AVoiceStopsAtTheEndOfItsSampleAndFreesItsTrack)
{
    const int track = sound->PlaySound(Tone(0.1f), 0, Handle_Z(), nullptr);
    TrackRef ref = sound->Track(track).id;
    // After exactly the sample's length the reference must still hold; the three further updates
    // below give the manager time to notice the end and free the track.
    Run(0.1f);
    EXPECT_TRUE(sound->IsTrackRefValid(ref));
    Run(0.06f);
    EXPECT_EQ(sound->Track(track).inUse, 0);
    EXPECT_FALSE(sound->IsTrackRefValid(ref));
    EXPECT_FALSE(sound->Mixer().HasBuffer(track));

    const int loop = sound->PlaySound(Tone(0.1f, Sound_Z::kFormat16Bit | Sound_Z::kFormatLooping), 0, Handle_Z(),
                                      nullptr);
    // Five times the sample's length, far beyond the point where the one-shot above had lost its
    // track.
    Run(0.5f);
    EXPECT_EQ(sound->Track(loop).inUse, 1) << "a loop plays on";
    EXPECT_NE(sound->Track(loop).flags & SoundTrackFlag::kLooping, 0u);
}

TEST_F(WinSoundTest, TheOutputGetsCentibelsAClampedFrequencyAndNoPanForStereo)
{
    OutputSoundScene scene;
    scene.emitters.push_back({0x100, {4.0f, 0.0f, 0.0f}});
    sound->SetSceneLink(&scene);
    const Handle_Z mono = Tone(1.0f);
    const Handle_Z slow = MakeSample("SLOW", MakeToneSamples(50, 5.0f, 1.0f, 1000.0f), Sound_Z::kFormat16Bit, 50);
    // One second of silence: 44100 frames of two 16-bit samples, four bytes a frame.
    const Handle_Z stereo = MakeSample("WIDE", std::vector<uint8_t>(44100 * 4), Sound_Z::kFormat16Bit | Sound_Z::kFormatStereo);
    const int placed = sound->PlaySound(mono, SoundPlayFlag::kStereo, Handle_Z(0x100), nullptr);
    // Same node and same play flag as the mono sound, so the sample's own stereo format is what
    // makes the pan differ.
    const int wide = sound->PlaySound(stereo, SoundPlayFlag::kStereo, Handle_Z(0x100), nullptr);
    const int low = sound->PlaySound(slow, 0, Handle_Z(), nullptr);
    // Addresses the track by sample and node, so the stereo track on the same node is not the one
    // meant.
    sound->SetTrackVolume(mono, Handle_Z(0x100), nullptr, 0.5f);
    sound->Update(0.02f);
    // Half gain is about 6.02 dB down, or -602 in hundredths of a decibel; the expected value is
    // within one unit of that. These are exact integers, so a change of rounding in the conversion
    // shows up here.
    EXPECT_EQ(sound->Mixer().Snapshot(placed).GetVolume(), -601);
    EXPECT_EQ(sound->Mixer().Snapshot(placed).GetPan(), 1998) << "4 m to the right pans fully to 0.9";
    EXPECT_EQ(sound->Mixer().Snapshot(wide).GetPan(), 0);
    // The sample's rate of 50 Hz is raised to 100, the lowest frequency expected at the output.
    EXPECT_EQ(sound->Mixer().Snapshot(low).GetFrequency(), 100u);
    sound->SetSceneLink(nullptr);
}

TEST_F(WinSoundTest, AnInjectedDeviceRemovalStopsEveryTrackAndReopensWithinTwoSeconds)
{
    const Handle_Z tone = Tone(1.0f, Sound_Z::kFormat16Bit | Sound_Z::kFormatLooping);
    sound->PlaySound(tone, 0, Handle_Z(), nullptr);
    sound->PlaySound(MakeSample("OTHER", MakeToneSamples(44100, 220.0f, 1.0f, 1000.0f), Sound_Z::kFormat16Bit), 0,
                     Handle_Z(), nullptr);
    sound->Update(0.02f);
    sink->InjectRemoval();
    // About a hundred updates; both the stopping of the tracks and the reopening of the sink
    // happen inside them, with no call from the test.
    Run(2.0f);
    for (int i = 0; i < SoundManager_Z::kTrackCount; ++i)
        EXPECT_EQ(sound->Track(i).inUse, 0) << i;
    EXPECT_TRUE(sound->IsReady());
    EXPECT_TRUE(sink->IsOpen());
    EXPECT_EQ(classes.Get<Sound_Z>(tone)->bufferId, -1) << "sample buffers are made again on the new device";
    // Track 0 is handed out again, and the old sample object can still be played after its buffer
    // was dropped.
    EXPECT_EQ(sound->PlaySound(tone, 0, Handle_Z(), nullptr), 0);
}

TEST_F(WinSoundTest, TheMuteMaskSilencesOneShotsAndLoopsByTheirOwnBits)
{
    const int shot = sound->PlaySound(Tone(1.0f), 0, Handle_Z(), nullptr);
    const int loop = sound->PlaySound(MakeSample("LOOP", MakeToneSamples(44100, 220.0f, 1.0f, 1000.0f),
                                                 Sound_Z::kFormat16Bit | Sound_Z::kFormatLooping),
                                      0, Handle_Z(), nullptr);
    struct Case { uint32_t mask; bool shotMuted; bool loopMuted; };
    // Bit 0 mutes one-shots and bit 1 loops; higher bits do nothing here. The order matters: 0xC
    // follows a mask that muted the loop, so it also checks that a mute is lifted again.
    const Case cases[] = {{0x1, true, false}, {0x2, false, true}, {0xC, false, false}, {0x3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        sound->SetMuteMask(c.mask);
        sound->Update(0.02f);
        EXPECT_EQ((sound->Track(shot).flags & SoundTrackFlag::kMuted) != 0, c.shotMuted);
        EXPECT_EQ((sound->Track(loop).flags & SoundTrackFlag::kMuted) != 0, c.loopMuted);
        // A muted track goes out at -10000, an audible one at full volume, 0.
        EXPECT_EQ(sound->Mixer().Snapshot(shot).GetVolume(), c.shotMuted ? -10000 : 0);
    }
}

TEST_F(WinSoundTest, ARandomPitchStaysWithinTheSpreadAroundTheSampleRate)
{
    // The first value is the spread downwards and the second upwards: 44100 * 0.9 = 39690 and
    // 44100 * 1.05 = 46305, the two bounds below.
    sound->SetPitchVariation(0.1f, 0.05f);
    const Handle_Z tone = Tone(0.1f);
    for (int i = 0; i < 40; ++i) {
        const int track = sound->PlaySound(tone, SoundPlayFlag::kRandomPitch, Handle_Z(), nullptr);
        ASSERT_GE(track, 0);
        EXPECT_GE(sound->Track(track).frequency, 39690);
        EXPECT_LE(sound->Track(track).frequency, 46305);
    }
}

TEST(WinSoundWithoutDevice, InitAnswersTrueAndEveryPlayAnswersMinusOne)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Sound_Z", &Construct<Sound_Z>);
    // The sink cannot create its file, which stands for a machine with no sound device. Init still
    // answers true, so callers must ask IsReady to learn whether anything can be heard.
    WinSound_Z sound(std::make_unique<host::WavSink>("/nonexistent-folder/out.wav"));
    EXPECT_TRUE(sound.Init());
    EXPECT_FALSE(sound.IsReady());
    const Handle_Z sample = classes->NewNamedObject(NameKeyOf("Sound_Z"), NameKeyOf("ANY"));
    EXPECT_EQ(sound.PlaySound(sample, 0, Handle_Z(), nullptr), -1);
    // One long step, longer than the two seconds in which a removed device is reopened above; the
    // device still stays closed.
    sound.Update(3.0f);
    EXPECT_FALSE(sound.CheckDevice());
    classes.DeleteAll();
}

} // namespace
