/*
 * Drives StreamManager_Z through opens, reads, cancels, errors and shutdown on a fake file system,
 * without a real thread. A request is queued, ThreadPass() does the file work, and Update()
 * reports the result to the stream and frees the slot, so the order of these calls decides what a
 * test sees. Slots are handed out from 0, which is why the tests look at slot 0 after their first
 * request. After an I/O error both calls stand still until RequestRetry() is followed by an
 * Update().
 */
#include "engine/io/StreamManager_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/Stream_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OpenState = StreamManager_Z::OpenState;
using ReadState = StreamManager_Z::ReadState;

constexpr uint32_t kMegabyte = 0x100000;

// Mixes the number of the 2,048-byte block into a sequence that would otherwise repeat every 256
// bytes, so data read from a neighbouring block is noticed: byte 0 is 0, while byte 2048 is 1 ^ 0
// = 1.
std::vector<uint8_t> Pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i >> 11) ^ (i * 13));
    return bytes;
}

// One callback as it arrived. The value is the file size for an open and the byte count for a
// read; the defaulted comparison lets a test match all three fields at once.
struct Report {
    bool failed;
    uint32_t value;
    int32_t userValue;
    bool operator==(const Report&) const = default;
};

// Keeps the callbacks in order of arrival, so a test can tell a missing report from a repeated one
// by the length of the list.
class RecordingStream : public Stream_Z {
public:
    void Opened(bool failed, uint32_t size, int32_t userValue) override { opens.push_back({failed, size, userValue}); }
    void ReadDone(bool failed, uint32_t count, int32_t userValue) override { reads.push_back({failed, count, userValue}); }
    std::vector<Report> opens;
    std::vector<Report> reads;
};

// The manager driven by hand: each ThreadPass() is one pass of the I/O thread, the clock is a number.
class StreamManagerTest : public ::testing::Test {
protected:
    FakeFileSystem fs;
    double now = 0.0;
    ScopedPaths paths;
    // Has to stay below fs and now: members are built in declaration order, and the manager is
    // given fs and a clock that reads now on each call, so a test moves time by assigning to it.
    StreamManager_Z manager{fs, [this] { return now; }};
    ScopedSlot<StreamManager_Z> slot{gData.streamManager, &manager};

    void SetUp() override
    {
        // The root is in upper case and the files below are in lower case, so the opens through
        // DB: also depend on letter case being ignored.
        ScopedPaths::Set(kPathDbRoot, "/DATA");
        ScopedPaths::Set(kPathProgramFolder, "/game/bin/");
        fs.AddFile("/data/big.dpc", Pattern(3 * kMegabyte));
        fs.AddFile("/data/small.dpc", Pattern(8 * 2048));
    }

    // Leaves the stream with an open file and one successful report carrying the user value 5. A
    // failed ASSERT in here returns from this helper only; the calling test goes on.
    void OpenAndReport(RecordingStream& stream, const char* name)
    {
        ASSERT_TRUE(manager.QueueOpen(true, name, stream, 5));
        manager.ThreadPass();
        ASSERT_TRUE(manager.Update());
        ASSERT_EQ(stream.opens.size(), 1u);
        ASSERT_FALSE(stream.opens[0].failed);
    }
};

} // namespace

TEST_F(StreamManagerTest, ReadsThreeMegabytesInThreePassesAndReportsOnce)
{
    RecordingStream stream;
    OpenAndReport(stream, "DB:\\BIG.DPC");
    EXPECT_EQ(stream.opens[0], (Report{false, 3 * kMegabyte, 5}));

    std::vector<uint8_t> destination(3 * kMegabyte);
    now = 10.0;
    ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 3 * kMegabyte, -1));
    now = 11.0;
    // A pass moves at most one megabyte of the read, so after two passes one megabyte is still
    // missing and nothing may be reported yet.
    for (int pass = 0; pass < 2; ++pass) {
        manager.ThreadPass();
        EXPECT_TRUE(manager.Update());
        EXPECT_TRUE(stream.reads.empty());
    }
    manager.ThreadPass();
    EXPECT_EQ(fs.Reads(), 3);
    now = 12.5;
    EXPECT_TRUE(manager.Update());
    // One more round after the report shows that the finished read is neither repeated nor
    // reported again.
    manager.ThreadPass();
    EXPECT_TRUE(manager.Update());
    ASSERT_EQ(stream.reads.size(), 1u);
    EXPECT_EQ(stream.reads[0], (Report{false, 3 * kMegabyte, -1}));
    EXPECT_EQ(destination, fs.Find("/data/big.dpc")->bytes);
    // Both times run from queueing at 10.0 to the Update at 12.5; the passes made at 11.0 don't
    // shorten either of them.
    EXPECT_FLOAT_EQ(stream.GetTimings().total, 2.5f);
    EXPECT_FLOAT_EQ(stream.GetTimings().queueWait, 2.5f);
}

TEST_F(StreamManagerTest, ANinthReadIsRefusedUntilASlotIsReported)
{
    RecordingStream stream;
    OpenAndReport(stream, "DB:\\SMALL.DPC");
    std::vector<uint8_t> destination(9 * 2048);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(manager.QueueRead(stream, destination.data() + i * 2048, i * 2048, 2048, static_cast<int32_t>(i)));
    // The eight reads above hold all the read slots, so this one is turned away instead of being
    // kept for later.
    EXPECT_FALSE(manager.QueueRead(stream, destination.data() + 8 * 2048, 0, 2048, 8));
    manager.ThreadPass();
    manager.Update();
    // One pass completed only the first of the eight reads. Its slot becomes free in Update, not
    // in the pass, and the next read queued takes that same slot.
    ASSERT_EQ(stream.reads.size(), 1u);
    EXPECT_EQ(stream.reads[0].userValue, 0);
    EXPECT_EQ(manager.GetReadState(0), ReadState::Free);
    EXPECT_TRUE(manager.QueueRead(stream, destination.data() + 8 * 2048, 0, 2048, 8));
    EXPECT_EQ(manager.GetReadState(0), ReadState::Pending);
}

TEST_F(StreamManagerTest, RefusesANameAlreadyOpenAndReusesClosedSlots)
{
    RecordingStream first;
    RecordingStream second;
    RecordingStream third;
    ASSERT_TRUE(manager.QueueOpen(true, "DB:\\BIG.DPC", first, -1));
    ASSERT_TRUE(manager.QueueOpen(true, "db:\\small.dpc", second, -1));
    // The second stream holds this name in lower case, so the comparison must ignore case.
    EXPECT_FALSE(manager.QueueOpen(true, "DB:\\SMALL.DPC", third, -1));

    // With true the file is given up as well as the reads. Closing takes two steps: the pass
    // closes the file, then Update frees the slot, and the stream hears nothing of its open.
    manager.Cancel(first, true);
    manager.ThreadPass();
    EXPECT_EQ(manager.GetOpenState(0), OpenState::Closed);
    manager.Update();
    EXPECT_EQ(manager.GetOpenState(0), OpenState::Free);
    EXPECT_TRUE(first.opens.empty());
    // A free slot ahead of the open name must not hide it.
    EXPECT_FALSE(manager.QueueOpen(true, "DB:\\SMALL.DPC", third, -1));
    EXPECT_TRUE(manager.QueueOpen(true, "DB:\\BIG.DPC", third, -1));
    EXPECT_EQ(third.GetOpenSlot(), 0);
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(third.opens.size(), 1u);
    EXPECT_EQ(second.opens.size(), 1u);
}

TEST_F(StreamManagerTest, ACancelledPendingReadIsFreedWithoutAReport)
{
    RecordingStream stream;
    OpenAndReport(stream, "DB:\\SMALL.DPC");
    std::vector<uint8_t> destination(2048);
    ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 2048, -1));
    // With false only the read is dropped and the file stays open. The stream forgets its read at
    // once, while the slot stays Cancelled until an Update frees it.
    EXPECT_TRUE(manager.Cancel(stream, false));
    EXPECT_EQ(manager.GetReadState(0), ReadState::Cancelled);
    EXPECT_EQ(stream.GetReadId(), -1);
    manager.ThreadPass();
    EXPECT_EQ(fs.Reads(), 0);
    manager.Update();
    EXPECT_EQ(manager.GetReadState(0), ReadState::Free);
    EXPECT_TRUE(stream.reads.empty());
    EXPECT_EQ(manager.GetOpenState(0), OpenState::Open);
}

TEST_F(StreamManagerTest, ADestroyedStreamClosesItsFileAndHearsNothing)
{
    // Lives outside the inner block, so the buffer outlasts the stream that queued a read into it.
    std::vector<uint8_t> destination(2048);
    {
        RecordingStream stream;
        OpenAndReport(stream, "DB:\\SMALL.DPC");
        ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 2048, -1));
    }
    // The destructor has the effect of a cancel with close: the slots are only marked here, and
    // the pass and Update below still have to release them.
    EXPECT_EQ(manager.GetOpenState(0), OpenState::CloseRequested);
    EXPECT_EQ(manager.GetReadState(0), ReadState::Cancelled);
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(fs.OpenHandles(), 0);
    EXPECT_EQ(manager.GetOpenState(0), OpenState::Free);
}

TEST_F(StreamManagerTest, AfterAReadErrorNothingMovesUntilTheRetry)
{
    RecordingStream stream;
    OpenAndReport(stream, "DB:\\SMALL.DPC");
    std::vector<uint8_t> destination(2048);
    ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 2048, 2048, -1));
    fs.FailReads(1);
    manager.ThreadPass();
    EXPECT_EQ(manager.GetIoError(), 1u);

    const int reads = fs.Reads();
    const int opens = fs.Opens();
    // While the error stands, Update returns false and counts a frame, and a pass touches no file.
    // Three rounds therefore give 3 error frames and an unchanged number of reads.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(manager.Update());
        manager.ThreadPass();
    }
    EXPECT_EQ(manager.GetErrorFrames(), 3);
    EXPECT_EQ(fs.Reads(), reads);
    EXPECT_EQ(manager.GetReadState(0), ReadState::Failed);

    manager.RequestRetry();
    // The retry request is acted on here: the failed read goes back to Pending and its file is
    // marked to be opened anew before it is read.
    EXPECT_TRUE(manager.Update());
    EXPECT_EQ(manager.GetReadState(0), ReadState::Pending);
    EXPECT_EQ(manager.GetOpenState(0), OpenState::ReopenRequested);
    // No pass has run since the first retry, so the error is still set and this Update must return
    // false.
    manager.RequestRetry();
    EXPECT_FALSE(manager.Update());

    manager.ThreadPass();
    EXPECT_EQ(manager.GetIoError(), 0u);
    // A single pass reopens the file and repeats the read. The one open handle at the end shows
    // that the old handle was closed.
    EXPECT_EQ(fs.Opens(), opens + 1);
    EXPECT_EQ(fs.Reads(), reads + 1);
    EXPECT_TRUE(manager.Update());
    ASSERT_EQ(stream.reads.size(), 1u);
    EXPECT_FALSE(stream.reads[0].failed);
    const std::vector<uint8_t>& bytes = fs.Find("/data/small.dpc")->bytes;
    EXPECT_TRUE(std::equal(destination.begin(), destination.end(), bytes.begin() + 2048));
    EXPECT_EQ(fs.OpenHandles(), 1);
}

TEST_F(StreamManagerTest, AFailedRetryStopsTheManagerAgain)
{
    RecordingStream stream;
    // Two failures use up the first open and the first retry; the second retry succeeds, and only
    // then does the stream get its single report.
    fs.FailOpens(2);
    ASSERT_TRUE(manager.QueueOpen(true, "DB:\\SMALL.DPC", stream, -1));
    manager.ThreadPass();
    EXPECT_EQ(manager.GetIoError(), 1u);
    EXPECT_FALSE(manager.Update());
    manager.RequestRetry();
    EXPECT_TRUE(manager.Update());
    manager.ThreadPass();
    EXPECT_EQ(manager.GetIoError(), 1u);
    EXPECT_FALSE(manager.Update());
    manager.RequestRetry();
    EXPECT_TRUE(manager.Update());
    manager.ThreadPass();
    EXPECT_TRUE(manager.Update());
    ASSERT_EQ(stream.opens.size(), 1u);
    EXPECT_FALSE(stream.opens[0].failed);
    EXPECT_TRUE(stream.reads.empty());
}

TEST_F(StreamManagerTest, AMissingOrEmptyFileIsReportedAsAFailedOpen)
{
    fs.AddFile("/data/empty.dpc", {});
    for (const char* name : {"DB:\\MISSING.DPC", "DB:\\EMPTY.DPC"}) {
        SCOPED_TRACE(name);
        RecordingStream stream;
        RecordingStream other;
        ASSERT_TRUE(manager.QueueOpen(true, name, stream, 9));
        std::vector<uint8_t> destination(2048);
        // Queued before the open is known to fail, so the read has to fail along with it, with its
        // own user value, in the same Update.
        ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 2048, 4));
        ASSERT_TRUE(manager.QueueOpen(true, "DB:\\SMALL.DPC", other, -1));
        manager.ThreadPass();
        // A file that is missing or empty isn't an I/O error: the manager keeps running, and the
        // other stream's open completes in the same pass.
        EXPECT_EQ(manager.GetIoError(), 0u);
        EXPECT_TRUE(manager.Update());
        EXPECT_EQ(stream.opens, (std::vector<Report>{{true, 0, 9}}));
        EXPECT_EQ(stream.reads, (std::vector<Report>{{true, 0, 4}}));
        EXPECT_EQ(stream.GetOpenSlot(), -1);
        EXPECT_EQ(other.opens.size(), 1u);
        EXPECT_EQ(manager.GetOpenState(0), OpenState::Free);
        EXPECT_EQ(manager.GetReadState(0), ReadState::Free);
        // The next round opens the same small file again and expects slot 0 for its own stream, so
        // this one must be closed and its slot freed first.
        other.Cancel();
        manager.Cancel(other, true);
        manager.ThreadPass();
        manager.Update();
    }
    EXPECT_EQ(fs.OpenHandles(), 0);
}

TEST_F(StreamManagerTest, NamesWithoutADriveOpenBehindTheProgramFolder)
{
    RecordingStream stream;
    std::vector<uint8_t> destination(2048);
    fs.AddFile("/game/bin/local.dpc", Pattern(2048));
    // False goes with a name that has no drive; the path is then built from the program folder set
    // in SetUp. One pass handles both the open and the read.
    ASSERT_TRUE(manager.QueueOpen(false, "local.dpc", stream, -1));
    ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 2048, -1));
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(stream.opens, (std::vector<Report>{{false, 2048, -1}}));
    EXPECT_EQ(stream.reads, (std::vector<Report>{{false, 2048, -1}}));
}

TEST_F(StreamManagerTest, AReadWithoutAnOpenFileWaitsAndTouchesNothing)
{
    RecordingStream stream;
    std::vector<uint8_t> destination(2048);
    ASSERT_TRUE(manager.QueueRead(stream, destination.data(), 0, 2048, -1));
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(fs.Reads(), 0);
    EXPECT_EQ(manager.GetReadState(0), ReadState::Pending);
    manager.Cancel(stream, false);
    // No pass is needed to free a cancelled read that never started; Update alone does it.
    manager.Update();
    EXPECT_EQ(manager.GetReadState(0), ReadState::Free);
    EXPECT_TRUE(stream.reads.empty());
}

TEST_F(StreamManagerTest, ShutdownClosesEveryFile)
{
    RecordingStream stream;
    OpenAndReport(stream, "DB:\\SMALL.DPC");
    EXPECT_EQ(fs.OpenHandles(), 1);
    manager.Shutdown();
    EXPECT_EQ(fs.OpenHandles(), 0);
    EXPECT_TRUE(manager.IsQuitRequested());
    // Once quit is requested this call has to return although no further pass will run; a wait
    // here would hang the test.
    EXPECT_EQ(manager.WaitForPassDone(0), 0u);
}
