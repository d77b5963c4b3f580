#pragma once

/// QueryTimer requests.
constexpr int kTimerStart = 1;     ///< starts the engine clock on its first call; answers 0
constexpr int kTimerSeconds = 5;   ///< seconds since the start (since the clock's origin before it)

/// The engine clock over the monotonic system clock; any other request answers -1. Any thread.
double QueryTimer(int request);
