/*
 * Plays dialogue and music through a WinSound_Z that writes to a WAV file in a temporary folder,
 * with banks and music served from memory. Time passes through Frames, which runs the stream
 * manager and then the sound manager in steps of 0.05 seconds, so a request such as opening a bank
 * needs some frames before its result can be checked. The tests look at the manager's state after
 * such stretches, or at the samples once Written has shut the sound down.
 */
#include "platform/os/WinSound_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/io/StreamManager_Z.h"
#include "platform/host/audio/WavSink.h"
#include "platform/resources/Sound_Z.h"
#include "platform/resources/WaveInfo.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tools/sound/SoundBankWriter.h"
#include "tools/sound/WavCueWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The step is in radians per sample: 0.1 at 22050 Hz is a tone of about 351 Hz. The peak of 9000
// fits 16 bits and lies well above the 4000 that the dialogue test looks for.
std::vector<int16_t> Tone(size_t count, double step)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(9000 * std::sin(step * static_cast<double>(i)));
    return samples;
}

// The count is in samples, so 22050 gives 44100 bytes. They are copied out before the local
// samples go away, in the byte order of the host.
std::vector<uint8_t> ToneBytes(size_t count)
{
    const std::vector<int16_t> samples = Tone(count, 0.07);
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    return {bytes, bytes + samples.size() * 2};
}

// The sound manager over a WAV sink, its files in memory and the stream manager run by hand
// between frames.
class StreamedSound : public ::testing::Test {
protected:
    TempFolder folder;
    FakeFileSystem fs;
    ScopedPaths paths;
    // Installs the in-memory files and keeps the former ones for TearDown to put back.
    PlatformFile* previousFiles = SetPlatformFile(&fs);
    StreamManager_Z manager{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> streamSlot{gData.streamManager, &manager};
    // Starts as null because the sound manager is built later, in SetUp, which then fills the slot
    // itself.
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, nullptr};
    std::unique_ptr<WinSound_Z> sound;

    void SetUp() override
    {
        // The root is in capitals while the files are added under "/data", so the tests rely on
        // lookups that ignore letter case.
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        sound = std::make_unique<WinSound_Z>(std::make_unique<host::WavSink>(folder / "out.wav"));
        gData.soundManager = sound.get();
        ASSERT_TRUE(sound->Init());
        std::vector<SoundBankLine> lines(3);
        // Half a second of speech with an envelope, about 0.29 seconds without one, and 64 samples
        // whose envelope is nearly as long as their 128 bytes.
        lines[0] = {"TT 1", 22050, std::vector<uint8_t>(20, 200), Tone(22050 / 2, 0.1)};
        lines[1] = {"TT 2", 22050, {}, Tone(6400, 0.05)};
        lines[2] = {"SHORT", 22050, std::vector<uint8_t>(100, 7), Tone(64, 0.1)};
        fs.AddFile("/data/bank.sdx", WriteSoundBank(lines));
    }
    void TearDown() override
    {
        // The sound manager goes before the file system it reads from is swapped out. After
        // Written this is a second Shutdown, which must therefore be harmless.
        sound->Shutdown();
        sound.reset();
        SetPlatformFile(previousFiles);
    }
    void Frames(float seconds)
    {
        // The small margin absorbs rounding in the summed steps, so 0.1 seconds is two frames and
        // not three. Within a frame, reads are done and reported before the sound manager updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            manager.ThreadPass();
            manager.Update();
            sound->Update(0.05f);
        }
    }
    // A failed ASSERT leaves just this helper; the calling test goes on.
    void OpenBank()
    {
        sound->OpenSoundBank("BANK");
        Frames(0.1f);
        ASSERT_EQ(sound->Bank().EntryCount(), 3);
    }
    std::vector<int16_t> Written()
    {
        // Shutdown comes first so that the file is complete when read. Samples follow a 44-byte
        // header, low byte first: 0x28 0x23 becomes 0x2328, which is 9000. A file of 44 bytes or
        // less gives no samples.
        sound->Shutdown();
        const std::string bytes = TempFolder::Read(folder / "out.wav");
        std::vector<int16_t> out(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                          static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
        return out;
    }
};

} // namespace

TEST_F(StreamedSound, ADialogueLineOfTheOpenBankPlaysAndEnds)
{
    OpenBank();
    const int track = sound->PlayDialog("TT 1", 0, Handle_Z(0x200), nullptr, Handle_Z(), 0);
    ASSERT_GE(track, 0);
    EXPECT_TRUE(sound->IsDialogLoaded("TT 1"));
    EXPECT_TRUE(sound->IsDialogPlaying());
    Frames(0.2f);
    // The level is the envelope byte over 255, here 200 / 255 or about 0.78.
    EXPECT_FLOAT_EQ(sound->GetDialogLevel(Handle_Z(0x200)), 200.0f / 255.0f);
    Frames(1.0f);
    // Half a second of speech, then the track stopped by itself.
    EXPECT_FALSE(sound->IsDialogPlaying());
    const std::vector<int16_t> out = Written();
    int peak = 0;
    for (int16_t sample : out)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 4000);
}

TEST_F(StreamedSound, DialogueQueriesFollowTheBankDirectory)
{
    OpenBank();
    // An entry of 136 bytes with a 100-byte envelope is one block: 128 bytes of speech.
    EXPECT_FLOAT_EQ(sound->GetDialogDuration("SHORT"), 64.0f / 22050.0f);
    EXPECT_GE(sound->PlayDialog("TT 2", 0, Handle_Z(0x300), nullptr, Handle_Z(), 0), 0);
    Frames(0.1f);
    EXPECT_FLOAT_EQ(sound->GetDialogLevel(Handle_Z(0x300)), -1.0f); // no envelope
    // A handle for which no line plays gives the same -1 as a line without an envelope.
    EXPECT_FLOAT_EQ(sound->GetDialogLevel(Handle_Z(0x999)), -1.0f);

    testing::internal::CaptureStderr();
    EXPECT_EQ(sound->PlayDialog("TT 9", 0, Handle_Z(), nullptr, Handle_Z(), 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Dialog Load error ! File not found : TT 9"),
              std::string::npos);

    // Only about 0.1 of the 0.29 seconds of "TT 2" has played, so it is the closing that ends the
    // line.
    sound->CloseSoundBank();
    EXPECT_FALSE(sound->IsDialogPlaying());
    EXPECT_EQ(sound->Bank().EntryCount(), 0);
}

TEST_F(StreamedSound, NewMusicWithAFadeFadesTheOldOneOutThenComesIn)
{
    WavCueFile wav;
    wav.sampleRate = 22050;
    wav.data = ToneBytes(22050 * 3);
    fs.AddFile("/data/one.wav", wav.Write());
    fs.AddFile("/data/two.wav", wav.Write());
    sound->PlayMusic("ONE", WinSndStream_Z::kLoopFlag, 0.0f);
    Frames(0.5f);
    ASSERT_TRUE(sound->IsMusicPlaying());
    const int first = sound->GetMusicTrack();

    sound->PlayMusic("TWO", WinSndStream_Z::kLoopFlag, 2.0f);
    Frames(1.0f);
    EXPECT_EQ(sound->GetMusicTrack(), first);
    // One second into a two-second fade the level is 1 - 1/2. The old track is still the music
    // track until the fade is over.
    EXPECT_NEAR(sound->GetMusicFade().level, 0.5f, 0.05f);
    // This makes 2.1 seconds in all, which leaves two frames past the end of the fade for the new
    // file to start.
    Frames(1.1f);
    ASSERT_TRUE(sound->IsMusicPlaying());
    EXPECT_EQ(std::string(sound->Stream(sound->GetMusicTrack()).name), "TWO");
    Frames(1.0f);
    // The new music takes two seconds to come in as well, so it is about halfway here and stays at
    // 1 after the next stretch.
    EXPECT_NEAR(sound->GetMusicFade().level, 0.5f, 0.05f);
    Frames(1.5f);
    EXPECT_FLOAT_EQ(sound->GetMusicFade().level, 1.0f);
}

TEST_F(StreamedSound, MusicCuesQueueOnlyWhileMusicPlays)
{
    // With no music the count is -1, which differs from an empty queue.
    EXPECT_EQ(sound->GetMusicCueCount(), -1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound->LoadMusic("ABSENT"), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("LoadMusic GetInfos Error ABSENT"), std::string::npos);
    WavCueFile wav;
    wav.data = ToneBytes(22050);
    fs.AddFile("/data/cues.wav", wav.Write());
    sound->PlayMusic("CUES", 0, 0.0f);
    sound->AddMusicCue(1, 2, 1, false);
    sound->AddMusicCue(3, 4, 2, false);
    EXPECT_EQ(sound->GetMusicCueCount(), 2);
    // The last argument drops the two waiting cues before this one is added, so the count is 1 and
    // not 3.
    sound->AddMusicCue(5, 6, 0, true);
    EXPECT_EQ(sound->GetMusicCueCount(), 1);
}

TEST_F(StreamedSound, TheSoundResourcesBehaveAsTheSoundManagerReliesOn)
{
    // A bank of its own whose first two lines share a name.
    std::vector<SoundBankLine> lines(3);
    // The two rates tell the entries with the same name apart: finding 22050 means the first one
    // was taken.
    lines[0] = {"TWICE", 22050, {}, Tone(640, 0.1)};
    lines[1] = {"TWICE", 11025, {}, Tone(640, 0.1)};
    lines[2] = {"TT 1", 22050, std::vector<uint8_t>(20, 200), Tone(22050 / 2, 0.1)};
    fs.AddFile("/data/twice.sdx", WriteSoundBank(lines));
    sound->OpenSoundBank("TWICE");
    Frames(0.1f);
    ASSERT_EQ(sound->Bank().EntryCount(), 3);
    // The cases run in this order on one shared bank. The one that closes it must come after those
    // that look up or play its lines.
    const struct {
        const char* what;
        std::function<bool()> holds;
    } cases[] = {
        {"a bank lookup takes the first matching entry, in any letter case",
         [&] {
             const WinSoundBF_Z::Entry* entry = sound->Bank().Find("twice");
             return entry != nullptr && entry->rate == 22050 && entry == sound->Bank().Find("TWICE");
         }},
        {"a released dialogue track is silent, without voice or read-ahead, its clock at -1, and the bank's "
         "file stays open for the next line",
         [&] {
             const int track = sound->PlayDialog("TT 1", 0, Handle_Z(0x200), nullptr, Handle_Z(), 0);
             Frames(0.1f);
             // The track must really have been playing, or the checks after StopTrack would prove
             // nothing.
             if (track < 0 || !sound->Mixer().IsPlaying(track))
                 return false;
             sound->StopTrack(track);
             // Evaluated before the next line starts, since that line may take the same track.
             const bool released = !sound->Mixer().IsPlaying(track) && !sound->Mixer().HasBuffer(track) &&
                                   sound->GetTrackClock(track) == -1.0f &&
                                   sound->GetDialogLevel(Handle_Z(0x200)) == -1.0f;
             const int next = sound->PlayDialog("TWICE", 0, Handle_Z(), nullptr, Handle_Z(), 0);
             Frames(0.05f);
             return released && next >= 0 && sound->IsDialogPlaying();
         }},
        {"a closed bank answers no lookup",
         [&] {
             sound->CloseSoundBank();
             return sound->Bank().Find("TWICE") == nullptr && sound->Bank().Find("TT 1") == nullptr;
         }},
        {"WAV labels come sorted by position, those without a cue point last",
         [&] {
             WavCueFile wav;
             wav.data.assign(4000, 0);
             // Labels find their cue by id. Id 9 has no cue and id 8 lies far beyond the 4000 data
             // bytes, so both end up at -1 behind EARLY and LATE. The order between those two is
             // left unchecked.
             wav.cues = {{5, 1500}, {2, 20}, {8, 0x7FFFFFFF}};
             wav.labels = {{9, "NONE"}, {5, "LATE"}, {2, "EARLY"}, {8, "PAST"}};
             fs.AddFile("/data/cues.wav", wav.Write());
             WaveInfo info;
             if (!ReadWaveInfo("DB:CUES.WAV", info) || info.markers.GetCount() != 4)
                 return false;
             return info.markers[0].labelKey == NameKeyOf("EARLY") && info.markers[1].labelKey == NameKeyOf("LATE") &&
                    info.markers[2].position == -1 && info.markers[3].position == -1;
         }},
        {"a sample minimised gives its play's buffer back",
         [&] {
             std::vector<uint8_t> bytes;
             // Builds the resource by hand, each word low byte first: 22050 is 0x5622 and is
             // stored as 22 56 00 00. The 64 matches the number of payload bytes appended below.
             for (const uint32_t word : {NameKeyOf("BEEP"), 22050u, 64u})
                 for (int b = 0; b < 4; ++b)
                     bytes.push_back(static_cast<uint8_t>(word >> (8 * b)));
             bytes.push_back(Sound_Z::kFormat16Bit);
             bytes.push_back(0);
             bytes.resize(bytes.size() + 64, 0x11);
             Sound_Z sample;
             ByteReader reader(bytes.data(), bytes.size());
             if (!sample.ReadKey(reader) || !sample.Load(reader))
                 return false;
             sample.bufferId = sound->CreateSoundBuffer(&sample);
             // The id is kept because Minimize sets the member to -1. A one-byte write then serves
             // as the probe: it works while the buffer exists and must fail once it has been given
             // back.
             const int32_t buffer = sample.bufferId;
             const uint8_t byte = 0;
             const bool made = buffer >= 0 && sound->Mixer().WriteBuffer(buffer, 0, &byte, 1);
             sample.Minimize();
             return made && sample.bufferId == -1 && sample.GetData() == nullptr &&
                    !sound->Mixer().WriteBuffer(buffer, 0, &byte, 1);
         }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds()) << c.what;
}
