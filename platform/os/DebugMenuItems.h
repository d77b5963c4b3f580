#pragma once

class DebugMenuTree;

/// Builds the debug menu's own pages: display, scene and debug switches, the renderer's lighting,
/// filtering, effect and debug modes, the material stages, the camera users and "Update Res". The
/// items act on gData's words and on the renderer in gData at the time they run. Main thread.
void BuildDebugMenu(DebugMenuTree& menu);
