#pragma once

#include <cstdint>

/// The road-traffic switch: the traffic manipulator runs only while it is 1 (its value at start);
/// "TrafficON" and "TrafficOFF" set and clear it. Main thread.
inline constinit uint8_t TrafficSwitch = 1;

/// The network verbose switch read by the network code, 1 at start; "VerboseNetwork" inverts it.
/// Main thread.
inline constinit uint8_t NetworkVerbose = 1;
