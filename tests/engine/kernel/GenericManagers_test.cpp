/*
 * Pins down what the save, movie and network classes answer by themselves, without a device, a
 * player or a connection behind them.
 */
#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/NetTransport_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

TEST(GenericManagers, SaveDeviceIsAlwaysReadyWithFixedFreeSpace)
{
    SaveGame_Z save;
    EXPECT_TRUE(save.Open());
    // Starts from values that differ from the expected ones, so GetStatus has to write both.
    int32_t state = -1;
    int32_t result = -1;
    save.GetStatus(state, result);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(save.GetFreeSpace(), 102400u);
}

TEST(GenericManagers, MovieMemoryHooksNeverAnswerNullAndIgnoreTheFailureMarks)
{
    void* block = Movie_Z::AllocateHook(64);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block, Movie_Z::FailedBlock());
    Movie_Z::FreeHook(block);
    // Neither null nor the failure mark is a block that was allocated, so the hook must let both
    // pass.
    Movie_Z::FreeHook(nullptr);
    Movie_Z::FreeHook(Movie_Z::FailedBlock());
    Movie_Z movie;
    EXPECT_STREQ(movie.GetExtension(), "BIK");
    EXPECT_TRUE(movie.CanPlay("INTRO", 0));
    EXPECT_FALSE(movie.IsPlaying());
}

namespace {

// Counts the calls to show whether TryStart got as far as Start.
class StartingNetManager : public NetManager_Z {
public:
    bool Start() override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

} // namespace

TEST(GenericManagers, NetworkStartIsRefusedWhileATransportExists)
{
    StartingNetManager manager;
    NetTransport_Z transport;
    {
        // The transport is registered only within this scope; the start below succeeds because the
        // slot is empty again.
        ScopedSlot<NetTransport_Z> slot(gData.netTransport, &transport);
        EXPECT_FALSE(manager.TryStart());
        EXPECT_EQ(manager.starts, 0);
    }
    EXPECT_TRUE(manager.TryStart());
    // With no transport in the way, the base class still refuses to start.
    EXPECT_FALSE(NetManager_Z().TryStart());
}
