#pragma once

/// One frame: updates every manager once in the fixed order between the renderer's begin and end,
/// serves the end of a pause, and measures the time that the next frame simulates (the delta of
/// GetFrameClock()). Main thread; takes no lock.
void _CoreMainLoop();

/// Sets the pause flags of the game module, the manipulator manager, the material manager, the
/// game manager and the input manager, in this order (missing managers are skipped).
void PauseManagers();
/// Clears the same five pause flags in the same order.
void UnpauseManagers();
