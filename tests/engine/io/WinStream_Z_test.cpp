/*
 * Drives a stream through open, read and cancel on a file held in memory and checks its state
 * after each step. A request only leaves the stream Busy; ThreadPass followed by Update on the
 * manager brings it back to Idle, so the order of those calls matters.
 */
#include "engine/io/WinStream_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr uint32_t kSector = WinStream_Z::kSectorBytes;
} // namespace

TEST(WinStream, QueuesSectorsAndTracksItsState)
{
    FakeFileSystem fs;
    ScopedPaths paths;
    ScopedPaths::Set(kPathDbRoot, "/DATA");
    StreamManager_Z manager{fs, [] { return 0.0; }};
    ScopedSlot<StreamManager_Z> slot{gData.streamManager, &manager};
    std::vector<uint8_t> bytes(8 * kSector);
    // Each byte holds the number of its sector, so the data read back shows where it came from.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i / kSector);
    fs.AddFile("/data/s.dpc", bytes);

    WinStream_Z stream;
    WinStream_Z twin;
    ASSERT_TRUE(stream.Open("DB:\\S.DPC"));
    EXPECT_EQ(stream.GetState(), Stream_Z::State::Busy);
    EXPECT_FALSE(twin.Open("DB:\\S.DPC"));
    EXPECT_EQ(twin.GetState(), Stream_Z::State::Idle);
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(stream.GetState(), Stream_Z::State::Idle);
    EXPECT_EQ(stream.GetFileSize(), bytes.size());

    std::vector<uint8_t> out(2 * kSector);
    // Bit 24 does not count towards the position: this reads sectors 5 and 6.
    ASSERT_TRUE(stream.Read(out.data(), (1u << 24) + 5, 2));
    EXPECT_EQ(stream.GetState(), Stream_Z::State::Busy);
    manager.ThreadPass();
    manager.Update();
    EXPECT_EQ(stream.GetState(), Stream_Z::State::Idle);
    EXPECT_EQ(out.front(), 5);
    EXPECT_EQ(out.back(), 6);

    // Sector 7 is the last, so two sectors run past the end.
    ASSERT_TRUE(stream.Read(out.data(), 7, 2));
    manager.ThreadPass();
    EXPECT_EQ(manager.GetIoError(), 1u);
    stream.Cancel();
    EXPECT_EQ(stream.GetState(), Stream_Z::State::Idle);
}
