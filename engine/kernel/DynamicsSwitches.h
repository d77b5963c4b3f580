#pragma once

#include <cstdint>

/// The physics code's switches that debug commands flip: the process-wide dynamics-paused flag
/// (every rigid body stops while it is set; "PauseTheDynamics" toggles it) and two display
/// options of the physics debugging ("DisplaySurfaceBox", "DebugDynamicInfo"). Main thread.
struct DynamicsSwitches {
    uint8_t paused = 0;
    uint8_t surfaceBox = 0;
    uint8_t dynamicInfo = 0;
};
DynamicsSwitches& GetDynamicsSwitches();
