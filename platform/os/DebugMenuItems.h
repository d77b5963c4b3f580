#pragma once

#include <cstdint>

class DebugMenuTree;

/// Whether viewport v (0 to 3) shows its free camera user: the game manager's byte, which lives
/// above the platform and is lent by the program entry.
using CameraUserQuery = bool (*)(int32_t viewport);

/// Builds the debug menu's own pages: display, scene and debug switches, the renderer's lighting,
/// filtering, effect and debug modes, the material stages, the camera users and "Update Res". The
/// items act on gData's words and on the renderer in gData at the time they run. The "Camera User"
/// items are checked by cameraUserOn (never without one). Main thread.
void BuildDebugMenu(DebugMenuTree& menu, CameraUserQuery cameraUserOn = nullptr);
