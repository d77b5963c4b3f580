#pragma once

#include <ctime>

/// Processor time of this thread in seconds, so that other work on a shared machine counts for neither
/// side of a comparison.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
