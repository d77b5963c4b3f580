/*
 * Measures seconds from a base time held in an atomic that the first start request sets.
 */
#include "platform/os/QueryTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

// Written by the first start request, read by every thread afterwards.
std::atomic<int64_t> baseNanoseconds{0};
std::atomic<bool> firstStart{true};

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

double QueryTimer(int request)
{
    if (request == kTimerStart) {
        // exchange returns the old value, so one caller alone sees true and stores the base; later
        // starts leave the clock running.
        if (firstStart.exchange(false))
            baseNanoseconds.store(NowNanoseconds());
        return 0.0;
    }
    if (request == kTimerSeconds)
        return static_cast<double>(NowNanoseconds() - baseNanoseconds.load()) * 1e-9;
    return -1.0;
}
