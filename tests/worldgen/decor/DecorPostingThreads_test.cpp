#include "worldgen/terrain/DrawCommandQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The poster is held while more than the limit wait and goes on once the main thread drains;
// it waits outside the lock, so the main thread can take it at once.
TEST(DecorPostingThreads, APosterWaitsOutsideTheLockUntilTheMainThreadDrains)
{
    DrawCommandQueue queue;
    queue.SetCommandLimit(256);
    std::atomic<int> waits{0};
    std::atomic<bool> lockFreeWhileWaiting{true};
    std::atomic<bool> checked{false};
    queue.SetRoomSleep([&] {
        // The first wait looks at the lock before it counts itself: the main thread, which takes
        // the lock once it sees a wait, cannot be holding it yet.
        if (!checked.exchange(true)) {
            if (queue.Lock().try_lock())
                queue.Lock().unlock();
            else
                lockFreeWhileWaiting = false;
        }
        waits.fetch_add(1);
        std::this_thread::yield();
    });
    constexpr int kPosts = 600;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i)
            queue.Post(DrawCommandQueue::Kind::Show, 1);
        done = true;
    });
    while (waits.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ(queue.CountByKind()[4], 257u) << "a post goes ahead while at most 256 wait";
    EXPECT_TRUE(lockFreeWhileWaiting.load());
    while (!done.load()) {
        queue.ConsumeDrawCommands();
        std::this_thread::yield();
    }
    poster.join();
    EXPECT_GT(waits.load(), 0);
    EXPECT_LE(queue.CountByKind()[4], 257u);
    queue.ConsumeDrawCommands();
    EXPECT_EQ(queue.CommandCount(), 0);
}
