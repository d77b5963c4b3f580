#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <thread>

// The log reads the debug flags on whichever thread writes a line (the shader compile thread among
// them) while the debug menu switches them on the main thread. The ThreadSanitizer build runs this.
TEST(LogThreads, LinesWrittenOnAnotherThreadWhileTheMenuSwitchesTheFlags)
{
    ScopedSlot<Console_Z> noConsole{gData.console, nullptr};
    const uint32_t saved = gData.debugFlags[0];
    gData.debugFlags[0] |= kDebugFlagDisableConsole;     // every line is read and dropped, silently
    constexpr uint32_t kNoOmni = 0x1000000u;
    DebugMenuTree menu;
    menu.AddCheck(
        "No Omni", 40010, [] { gData.debugFlags[0] ^= kNoOmni; },
        [] { return (gData.debugFlags[0] & kNoOmni) != 0; });

    std::thread writer([] {
        for (int i = 0; i < 2000; ++i)
            LogF(kLogChannel, 0, "compiled %d", i);
    });
    for (int i = 0; i < 2000; ++i)
        EXPECT_TRUE(menu.Choose(40010));
    writer.join();
    EXPECT_EQ(gData.debugFlags[0] & kNoOmni, saved & kNoOmni);
    gData.debugFlags[0] = saved;
}
