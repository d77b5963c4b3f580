#include "platform/os/WinSndStream_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kDataOffset = 44;
constexpr uint32_t kHalf = WinSndStream_Z::kHalfBytes;

// Sample bytes that tell their offset in the data apart.
uint8_t DataByte(size_t i)
{
    return static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
}

// A music stream over a 16-bit mono file of dataBytes bytes behind a 44-byte header, its ring a
// buffer of a mixer that no output plays; the stream manager is driven by hand.
class StreamRing : public ::testing::Test {
protected:
    FakeFileSystem fs;
    ScopedPaths paths;
    StreamManager_Z manager{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> slot{gData.streamManager, &manager};
    host::AudioMixer mixer{1};
    int32_t ring = -1;
    WinSndStream_Z stream;

    void Open(uint32_t dataBytes, uint32_t streamFlags, std::vector<WaveMarker> fileMarkers = {})
    {
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        std::vector<uint8_t> file(kDataOffset + dataBytes);
        for (size_t i = 0; i < dataBytes; ++i)
            file[kDataOffset + i] = DataByte(i);
        fs.AddFile("/data/music.wav", std::move(file));
        ring = mixer.CreateStreamBuffer(host::AudioFormat{22050, 1, 16}, WinSndStream_Z::kRingBytes);
        ASSERT_TRUE(mixer.Duplicate(ring, 0));
        stream.Prepare("MUSIC", ".WAV");
        stream.flags = streamFlags;
        stream.outputFormat = {1, 22050, 16};
        stream.Bind(&mixer, ring, 0);
        for (const WaveMarker& marker : fileMarkers)
            stream.markers.Add(marker);
        stream.SetSegment(kDataOffset, static_cast<int32_t>(dataBytes));
        ASSERT_TRUE(manager.QueueOpen(false, "DB:\\MUSIC.WAV", stream, 0));
        Pump();
    }
    // Runs the stream thread until every queued read is done and reported.
    void Pump()
    {
        for (int i = 0; i < 40; ++i) {
            manager.ThreadPass();
            manager.Update();
        }
    }
    std::vector<uint8_t> Ring()
    {
        const host::AudioVoice voice = mixer.Snapshot(0);
        const uint8_t* bytes = voice.Buffer()->Bytes();
        return {bytes, bytes + WinSndStream_Z::kRingBytes};
    }
    // True when ring bytes [at, at + count) hold the data from dataAt on.
    bool RingHolds(const std::vector<uint8_t>& bytes, size_t at, size_t dataAt, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (bytes[at + i] != DataByte(dataAt + i))
                return false;
        return true;
    }
    static bool Silent(const std::vector<uint8_t>& bytes, size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
            if (bytes[i] != 0)
                return false;
        return true;
    }
};

} // namespace

TEST_F(StreamRing, AShortLineFillsBothHalvesAndEndsAfterItPlayed)
{
    Open(1000, 0);
    const std::vector<uint8_t> bytes = Ring();
    EXPECT_TRUE(RingHolds(bytes, 0, 0, 1000));
    EXPECT_TRUE(Silent(bytes, 1000, WinSndStream_Z::kRingBytes));
    EXPECT_EQ(stream.remaining, -1);
    EXPECT_EQ(stream.pendingReads, 0);
    EXPECT_TRUE(stream.CanStart());

    EXPECT_FALSE(stream.CheckHalf());
    mixer.SetCurrentPosition(0, 1000);
    EXPECT_TRUE(stream.CheckHalf());
    EXPECT_FALSE(stream.RefillNext()); // the voice update then stops the track
}

TEST_F(StreamRing, ALoopingFileWrapsToItsStartInsideTheSameHalf)
{
    Open(100000, WinSndStream_Z::kLoopFlag);
    const std::vector<uint8_t> bytes = Ring();
    EXPECT_TRUE(RingHolds(bytes, 0, 0, 100000));
    EXPECT_TRUE(RingHolds(bytes, 100000, 0, kHalf - 100000));
    // The second half goes on where the first stopped, wrapping again.
    const size_t carried = kHalf - 100000;
    EXPECT_TRUE(RingHolds(bytes, kHalf, carried, 100000 - carried));
    EXPECT_TRUE(RingHolds(bytes, kHalf + 100000 - carried, 0, 1000));
}

TEST_F(StreamRing, ALoopShorterThanTheReadQueueComesRoundWithoutAGapInEveryHalf)
{
    // 3000 bytes come round 44 times in a half: far more passes than the eight reads the stream
    // manager queues. Each half starts at another place of the loop.
    constexpr uint32_t kLoop = 3000;
    Open(kLoop, WinSndStream_Z::kLoopFlag);
    auto holdsTheLoop = [&](const std::vector<uint8_t>& bytes, size_t from, size_t to, size_t loopAt) {
        for (size_t i = from; i < to; ++i)
            if (bytes[i] != DataByte((loopAt + i - from) % kLoop))
                return ::testing::AssertionFailure() << "ring byte " << i;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(holdsTheLoop(Ring(), 0, WinSndStream_Z::kRingBytes, 0));
    EXPECT_EQ(stream.pendingReads, 0);
    EXPECT_TRUE(stream.CanStart());

    // The voice plays into the second half: the first is filled again, going on where the second stopped.
    mixer.SetCurrentPosition(0, kHalf + 10);
    ASSERT_TRUE(stream.CheckHalf());
    ASSERT_TRUE(stream.RefillNext());
    Pump();
    EXPECT_TRUE(holdsTheLoop(Ring(), 0, kHalf, (2 * size_t{kHalf}) % kLoop));
    EXPECT_EQ(stream.pendingReads, 0);
}

TEST_F(StreamRing, AnEndTransitionWaitsForTheMarkerThatClosesTheSegment)
{
    const uint32_t x = NameKeyOf("X");
    const uint32_t y = NameKeyOf("Y");
    const uint32_t e = NameKeyOf("E");
    stream.segmentQueue.Add({x, y, 2});
    // E closes the data; X and Y inside it do not end the segment, so the switch waits for E.
    Open(120000, 0, {{x, kDataOffset + 40000}, {y, kDataOffset + 80000}, {e, kDataOffset + 120000}});
    EXPECT_EQ(stream.dataStart, static_cast<int32_t>(kDataOffset + 40000));
    const std::vector<uint8_t> bytes = Ring();
    EXPECT_TRUE(RingHolds(bytes, 0, 0, 120000));
    EXPECT_TRUE(RingHolds(bytes, 120000, 40000, kHalf - 120000));
    EXPECT_EQ(stream.segmentQueue.GetCount(), 0u);
}

TEST_F(StreamRing, ABarTransitionSwitchesAtTheFourthMarkerAfterTheLastBar)
{
    const uint32_t bar = NameKeyOf("BAR");
    const uint32_t nod = NameKeyOf("NOD");
    const uint32_t s = NameKeyOf("S");
    const uint32_t t = NameKeyOf("T");
    std::vector<WaveMarker> fileMarkers;
    for (uint32_t i = 1; i <= 8; ++i)
        fileMarkers.push_back({i == 4 ? nod : bar, static_cast<int32_t>(kDataOffset + i * 1000)});
    fileMarkers.push_back({s, kDataOffset + 50000});
    fileMarkers.push_back({t, kDataOffset + 60000});
    stream.segmentQueue.Add({s, t, 1});
    Open(100000, 0, fileMarkers);
    // The fourth marker is "NOD": it restarts the count, so the switch comes four markers later.
    const std::vector<uint8_t> bytes = Ring();
    EXPECT_TRUE(RingHolds(bytes, 0, 0, 8000));
    EXPECT_TRUE(RingHolds(bytes, 8000, 50000, 10000));
    EXPECT_EQ(stream.total, 10000);
}

TEST_F(StreamRing, ATransitionToMissingMarkersIsDropped)
{
    stream.segmentQueue.Add({NameKeyOf("NOPE"), NameKeyOf("NONE"), 0});
    Open(50000, 0, {{NameKeyOf("A"), kDataOffset + 1000}});
    EXPECT_EQ(stream.segmentQueue.GetCount(), 0u);
    EXPECT_TRUE(RingHolds(Ring(), 0, 0, 50000));
}
