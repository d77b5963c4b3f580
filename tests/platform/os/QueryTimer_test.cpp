/*
 * Checks the clock and the free memory figure against the running machine, by order and tolerance
 * where the exact value cannot be known.
 */
#include "platform/os/QueryTimer.h"

#include "platform/os/FreeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

TEST(QueryTimer, CountsMonotonicSecondsFromTheFirstStart)
{
    EXPECT_EQ(QueryTimer(2), -1.0);
    EXPECT_EQ(QueryTimer(kTimerStart), 0.0);
    double last = QueryTimer(kTimerSeconds);
    EXPECT_GE(last, 0.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = QueryTimer(kTimerSeconds);
        // Equal readings pass, since two calls may fall within one tick; a smaller one stops the
        // test.
        ASSERT_GE(now, last);
        last = now;
    }
    // A later start does not move the clock back.
    EXPECT_EQ(QueryTimer(kTimerStart), 0.0);
    EXPECT_GE(QueryTimer(kTimerSeconds), last);
}

TEST(FreeMemory, ComesFromTheSystem)
{
    std::ifstream meminfo("/proc/meminfo");
    ASSERT_TRUE(meminfo.good());
    uint64_t freeKb = 0;
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream words(line);
        std::string key;
        uint64_t kb = 0;
        words >> key >> kb;
        // Other lines of the listing are parsed too but add nothing; the two wanted figures are in
        // kilobytes.
        if (key == "MemFree:" || key == "SwapFree:")
            freeKb += kb;
    }
    const uint64_t reported = GetFreeMemory();
    ASSERT_GT(reported, 0u);
    const double differenceMb = (static_cast<double>(reported) - static_cast<double>(freeKb) * 1024.0) / 1048576.0;
    // Memory use moves between the two readings, so they may differ by up to 256 MB either way.
    EXPECT_LT(differenceMb < 0 ? -differenceMb : differenceMb, 256.0);
}
