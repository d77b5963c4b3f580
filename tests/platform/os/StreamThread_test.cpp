/*
 * Runs the stream manager with its real I/O thread on real files. Opening or reading a stream
 * places a request; the thread works through requests in passes, and Update on the main thread
 * brings the outcome back to the streams. The tests therefore alternate between waiting for a
 * finished pass and calling Update, and look at a stream's state or its memory after that.
 */
#include "platform/os/StreamThread.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "engine/io/WinStream_Z.h"
#include "platform/os/PosixThread.h"
#include "platform/os/QueryTimer.h"
#include "platform/os/WinFile_Z.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kSector = WinStream_Z::kSectorBytes;

// Steps of 31 from the seed, cut to one byte; the seed makes the contents of two files differ.
std::vector<char> Pattern(size_t count, int seed)
{
    std::vector<char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 31 + static_cast<size_t>(seed));
    return bytes;
}

// The stream manager with its real I/O thread over real files in a temporary folder. The main
// thread waits for finished passes, never for a time.
class StreamThreadTest : public ::testing::Test {
protected:
    std::string folder;
    ScopedPaths paths;
    // Declaration order matters: the manager uses the files, and the slot is destroyed before the
    // manager whose address it holds.
    WinFile_Z files;
    StreamManager_Z manager{files, [] { return QueryTimer(kTimerSeconds); }};
    ScopedSlot<StreamManager_Z> slot{gData.streamManager, &manager};

    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgeXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The root is set before the thread starts, so every DB: path the thread meets already
        // leads to the temporary folder.
        ScopedPaths::Set(kPathDbRoot, folder.c_str());
        ASSERT_TRUE(StartStreamThread(manager));
    }
    void TearDown() override
    {
        // The thread must be stopped before its files are deleted. The error code keeps a failed
        // removal from throwing.
        manager.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::vector<char> WriteFile(const char* name, size_t bytes, int seed)
    {
        std::vector<char> data = Pattern(bytes, seed);
        std::ofstream(folder + "/" + name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        return data;
    }
    // Runs frames until every stream has left the busy state.
    void RunUntilIdle(const std::vector<WinStream_Z*>& streams)
    {
        uint64_t passes = 0;
        for (int frame = 0; frame < 10000; ++frame) {
            // Handing back the last count makes each turn wait for a newer pass instead of
            // spinning on an old one.
            passes = manager.WaitForPassDone(passes);
            manager.Update();
            bool busy = false;
            for (const WinStream_Z* stream : streams)
                busy = busy || stream->GetState() == Stream_Z::State::Busy;
            if (!busy)
                return;
        }
        // FAIL leaves this helper alone; the calling test goes on and its own checks run.
        FAIL() << "streams still busy";
    }
};

} // namespace

TEST_F(StreamThreadTest, TheThreadRunsWithItsName)
{
    manager.WaitForPassDone(0);
    std::unique_ptr<PosixThread> probe = PosixThread::Start("ProbeThreadNameIsLong", 0x8000, [](void*) {}, nullptr);
    ASSERT_NE(probe, nullptr);
    probe->Join();
    // Linux thread names hold 15 characters and a terminator, so the longer name is cut.
    EXPECT_EQ(probe->GetName(), "ProbeThreadName");
    std::string seen;
    std::unique_ptr<PosixThread> self = PosixThread::Start(
        "SelfName", 0x8000,
        [](void* out) {
            char text[16] = {};
            pthread_getname_np(pthread_self(), text, sizeof(text));
            *static_cast<std::string*>(out) = text;
        },
        &seen);
    ASSERT_NE(self, nullptr);
    // The thread writes into seen, so it must be joined before the string is read.
    self->Join();
    EXPECT_EQ(seen, "SelfName");
}

TEST_F(StreamThreadTest, StreamsOpenAndReadOnTheThread)
{
    const std::vector<char> big = WriteFile("big.dpc", 3 * 0x100000 + kSector, 1);
    const std::vector<char> small = WriteFile("small.dpc", 4 * kSector, 2);
    WinStream_Z first;
    WinStream_Z second;
    WinStream_Z missing;
    // The upper-case name with a backslash finds big.dpc on a case-sensitive file system, so the
    // path is converted on the way.
    ASSERT_TRUE(first.Open("DB:\\BIG.DPC"));
    ASSERT_TRUE(second.Open("DB:\\SMALL.DPC"));
    ASSERT_TRUE(missing.Open("DB:\\MISSING.DPC"));
    RunUntilIdle({&first, &second, &missing});
    EXPECT_EQ(first.GetFileSize(), big.size());
    EXPECT_EQ(second.GetFileSize(), small.size());
    EXPECT_EQ(missing.GetState(), Stream_Z::State::Failed);
    EXPECT_TRUE(missing.HasError());

    std::vector<char> bigOut(big.size());
    std::vector<char> smallOut(2 * kSector);
    ASSERT_TRUE(first.Read(bigOut.data(), 0, static_cast<uint32_t>(big.size() / kSector)));
    // The low 24 bits give the sector: this start is expected to read sectors 2 and 3, with the 1
    // above them not moving the position.
    ASSERT_TRUE(second.Read(smallOut.data(), (1u << 24) + 2, 2));
    RunUntilIdle({&first, &second});
    EXPECT_EQ(first.GetState(), Stream_Z::State::Idle);
    EXPECT_EQ(bigOut, big);
    EXPECT_TRUE(std::equal(smallOut.begin(), smallOut.end(), small.begin() + 2 * kSector));
    EXPECT_GE(first.GetTimings().total, first.GetTimings().readTime);
}

TEST_F(StreamThreadTest, CancelsWhileTheThreadReads)
{
    WriteFile("big.dpc", 4 * 0x100000, 3);
    for (int round = 0; round < 20; ++round) {
        auto stream = std::make_unique<WinStream_Z>();
        ASSERT_TRUE(stream->Open("DB:\\BIG.DPC"));
        RunUntilIdle({stream.get()});
        auto destination = std::make_unique<std::vector<char>>(4 * 0x100000);
        ASSERT_TRUE(stream->Read(destination->data(), 0, 4 * 0x100000 / kSector));
        // Even rounds call the wait and odd ones cancel straight after the request, which varies
        // how far the read has got.
        if (round % 2 == 0)
            manager.WaitForPassDone(0);
        // Once Cancel returns the thread must not write into the memory any more.
        stream->Cancel();
        // Freed at once, so a late write by the thread would hit released memory.
        destination.reset();
        EXPECT_EQ(stream->GetState(), Stream_Z::State::Idle);
    }
    uint64_t passes = manager.WaitForPassDone(0);
    // Waiting for one more pass and then updating gives the thread time to let go of cancelled
    // reads before the slots are counted.
    passes = manager.WaitForPassDone(passes);
    manager.Update();
    for (int i = 0; i < StreamManager_Z::kMaxReadSlots; ++i)
        EXPECT_EQ(manager.GetReadState(i), StreamManager_Z::ReadState::Free);
}
