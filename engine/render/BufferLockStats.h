#pragma once

#include <cstdint>

/// Lock bookkeeping of the null back end's buffers: every lock must be followed by one unlock
/// of the same buffer. A lock that gave nothing is not counted.
struct BufferLockStats {
    int32_t openLocks = 0;              ///< locks not yet unlocked, over every buffer
    int32_t locks = 0;
    int32_t unlocks = 0;
    int32_t strayUnlocks = 0;           ///< unlocks of a buffer that was not locked

    bool IsBalanced() const { return openLocks == 0 && strayUnlocks == 0; }

    /// Counts a lock that gave storage; depth is the locked buffer's own count of open locks.
    void CountLock(int32_t& depth)
    {
        ++depth;
        ++locks;
        ++openLocks;
    }

    /// Counts an unlock of the buffer whose open locks depth counts: stray when it had none.
    void CountUnlock(int32_t& depth)
    {
        if (depth == 0) {
            ++strayUnlocks;
            return;
        }
        --depth;
        ++unlocks;
        --openLocks;
    }
};
